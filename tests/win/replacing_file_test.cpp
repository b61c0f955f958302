// A file replaced through a temporary file beside it keeps to the services it
// was made with: the conversion's writer thread never looks up the services
// in force, so whatever a test installs meanwhile changes nothing.
#include "platform/replacing_file.h"

#include "platform/core/paths.h"
#include "support/temp_folder.h"
#include "support/win_failing_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Services = wintest::FailingFiles<platform::RealServices>;

TEST(ReplacingFile, KeepsToTheServicesItWasMadeWith) {
    support::TempFolder folder;
    const std::string target = folder.file("target.bin");
    for (wintest::FileStep step : {wintest::FileStep::Create, wintest::FileStep::Write, wintest::FileStep::Flush,
                                   wintest::FileStep::Close, wintest::FileStep::Replace}) {
        SCOPED_TRACE(static_cast<int>(step));
        support::writeFile(target, "old");
        Services made;
        platform::ReplacingFile file(made, target);
        // Installed after the file was made, these would break the step.
        Services later;
        later.failAt = step;
        platform::ScopedServices installed(later);

        const std::string bytes = "new contents";
        EXPECT_TRUE(file.create());
        EXPECT_TRUE(file.writeAt(0, bytes.data(), bytes.size()));
        EXPECT_TRUE(file.finish());
        EXPECT_TRUE(file.commit());
        EXPECT_EQ(support::readFile(target), bytes);
        EXPECT_FALSE(support::fileExists(file.temporary()));
        EXPECT_EQ(made.created, std::vector<std::string>{file.temporary()});
        EXPECT_TRUE(platform::isTemporaryNameOf(platform::fileNamePart(file.temporary()), "target.bin"));
        EXPECT_EQ(made.written, bytes.size());
        EXPECT_TRUE(later.created.empty());
        EXPECT_EQ(later.written, 0u);
    }
}

}  // namespace
