// The memory of a frame decoded whole: its pages given back as the rows on
// them are finished, from either end, each page once, and only whole pages
// (a page still holding a row the decoder writes is kept).
#include "pictures/core/frame_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;  // offset, size

class RecordingMemory : public pictures::FrameMemory {
public:
    explicit RecordingMemory(std::size_t size) : FrameMemory(nullptr, size, 100) {}
    Ranges given;

protected:
    void giveBack(std::size_t offset, std::size_t size) override { given.emplace_back(offset, size); }
};

TEST(FrameMemory, GivesBackEachWholePageOnce) {
    struct Step {
        bool fromEnd;  // doneFrom (bottom-up), else doneBefore (top-down)
        std::size_t offset;
    };
    struct Case {
        const char* name;
        std::size_t size;
        std::vector<Step> steps;
        Ranges given;
    };
    const Case cases[] = {
        {"top-down, a page at a time", 450, {{false, 150}, {false, 320}, {false, 450}},
         {{0, 100}, {100, 200}, {300, 150}}},
        {"top-down, inside a page: nothing", 450, {{false, 99}, {false, 0}}, {}},
        {"bottom-up, the partial last page first", 450, {{true, 420}, {true, 399}, {true, 250}, {true, 0}},
         {{400, 50}, {300, 100}, {0, 300}}},
        {"bottom-up, a step back changes nothing", 450, {{true, 200}, {true, 350}}, {{200, 250}}},
        {"both ends meet: each page once", 500, {{false, 250}, {true, 150}, {true, 0}, {false, 500}},
         {{0, 200}, {200, 300}}},
    };
    for (const Case& c : cases) {
        RecordingMemory memory(c.size);
        for (const Step& step : c.steps) {
            if (step.fromEnd) memory.doneFrom(step.offset);
            else memory.doneBefore(step.offset);
        }
        EXPECT_EQ(memory.given, c.given) << c.name;
    }
}

TEST(FrameMemory, HeapMemoryHoldsTheFrame) {
    const auto memory = pictures::heapFrameMemory(10000);
    ASSERT_NE(memory->data(), nullptr);
    EXPECT_EQ(memory->size(), 10000u);
    memory->data()[9999] = 7;
    memory->doneBefore(10000);  // the heap keeps its bytes until the memory goes
    EXPECT_EQ(memory->data()[9999], 7);
}

}  // namespace
