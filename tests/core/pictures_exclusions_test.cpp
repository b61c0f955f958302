// "Больше не показывать эту картинку": the list of pictures taken out of the
// rotation, as the settings file keeps it.
#include "pictures/core/exclusions.h"
#include "settings/core/profile_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(Exclusions, APictureIsExcludedOnceWhateverTheSpellingOfItsPath) {
    // Of the four entries, the empty one and the second spelling of a.jpg are dropped; the
    // spelling met first is the one kept.
    pictures::Exclusions excluded({"C:\\Фото\\a.jpg", "", "c:/Фото/A.JPG", "D:\\b.png"});
    EXPECT_EQ(excluded.paths(), (Lines{"C:\\Фото\\a.jpg", "D:\\b.png"}));
    EXPECT_TRUE(excluded.contains("c:\\Фото\\A.jpg"));
    EXPECT_TRUE(excluded.contains("D:/B.PNG"));
    // Matching takes the whole path: another extension, or only the folder, is not excluded.
    EXPECT_FALSE(excluded.contains("C:\\Фото\\a.jpeg"));
    EXPECT_FALSE(excluded.contains("C:\\Фото"));
    EXPECT_TRUE(excluded.add("E:\\c.gif"));
    // add returns false for a path already held in another spelling, and it is not counted, so the
    // caption says three.
    EXPECT_FALSE(excluded.add("e:\\C.GIF"));
    EXPECT_EQ(excluded.restoreCaption(), "Вернуть скрытые картинки (3)");
    excluded.clear();
    EXPECT_TRUE(excluded.empty());
    EXPECT_FALSE(excluded.contains("D:\\b.png"));
}

TEST(Exclusions, TheSettingsFileGetsTheSectionOnlyWhileItHoldsAny) {
    const std::string old = "[Option]\r\nrandom=1\r\n";
    pictures::Exclusions excluded(settings::profileSectionLines(old, pictures::kExcludedSection));
    EXPECT_TRUE(excluded.empty());
    // With no paths, replacing the section leaves the file byte for byte as it was.
    EXPECT_EQ(settings::replaceProfileSection(old, pictures::kExcludedSection, excluded.paths()), old)
        << "a file of a user who never excluded anything stays as it is";

    // A space, '=' and brackets in a path must survive a save and a reload unchanged.
    excluded.add("C:\\Фото\\a b=c.jpg");
    excluded.add("C:\\Фото\\[1].jpg");
    const std::string saved = settings::replaceProfileSection(old, pictures::kExcludedSection, excluded.paths());
    EXPECT_EQ(pictures::Exclusions(settings::profileSectionLines(saved, pictures::kExcludedSection)).paths(),
              excluded.paths());

    excluded.clear();
    // Clearing and saving again removes the section and gives back the original text.
    EXPECT_EQ(settings::replaceProfileSection(saved, pictures::kExcludedSection, excluded.paths()), old);
}

}  // namespace
