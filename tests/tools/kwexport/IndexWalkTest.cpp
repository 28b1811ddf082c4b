// The tools' walk of an index, on an index the real kit made: every entry in
// key order, and an end instead of a loop when the index is damaged.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/IndexAccess.h"
#include "indexkit/IndexKit.h"
#include "platform/DosFileSystem.h"
#include "platform/RecordLocks.h"
#include "support/TempDir.h"
#include "tools/installation/IndexWalk.h"

namespace kw::installation {
namespace {

using namespace std::string_literals;
using Visited = std::vector<std::pair<std::string, int>>;

// The real kit; with stepFindsFirst, an "A" step is answered as "F" would be:
// the first entry again, as a damaged tree can give.
class KitUnderTest final : public data::IndexKitPort {
  public:
    explicit KitUnderTest(indexkit::IndexKit& kit) : kit_(kit) {}
    void Command(std::string& command, int& result, int& recordNo, int& keyOffset) override {
        if (stepFindsFirst && command.rfind("A\\", 0) == 0) {
            const std::size_t keyNoEnd = command.find('\\', 2);
            const std::size_t fileStart = command.find('\\', keyNoEnd + 1) + 1;
            const std::size_t fileEnd = command.find('\\', fileStart);
            command = "F\\" + command.substr(2, keyNoEnd - 2) + "\\" +
                      command.substr(fileStart, fileEnd - fileStart);
        }
        kit_.Command(command, result, recordNo, keyOffset);
    }
    const std::array<std::uint8_t, 1024>& KeyBuffer() const override { return kit_.KeyBuffer(); }
    int KeyLength(int fileNo) const override { return kit_.KeyLength(fileNo); }

    bool stepFindsFirst = false;

  private:
    indexkit::IndexKit& kit_;
};

class IndexWalkTest : public testing::Test {
  protected:
    IndexWalkTest() {
        Kit("C\\F:T.IDX\\6\\1\\A\\3");
        // Keys with a zero byte inside come before any key with a letter there.
        for (const std::string& key : {"AB\0D"s, "ABA"s, "AB\0C"s, "B"s}) Kit("I\\3\\" + key);
        Kit("K\\3");
    }
    void Kit(std::string command) {
        int result = 0, record = 0, offset = 0;
        kit_.Command(command, result, record, offset);
        ASSERT_EQ(result, 0) << command;
    }
    // Walks key 1 of T.IDX; the walk's result.
    int Walk(Visited& visited, int stopAfter = 100) {
        IndexWalk walk(port_, fs_, 3);
        EXPECT_EQ(walk.Open("F:T.IDX"), 0);
        return walk.Walk(1, [&](const std::string& key, int record) {
            visited.emplace_back(key, record);
            return static_cast<int>(visited.size()) < stopAfter;
        });
    }

    test::TempDir dir_;
    platform::DosFileSystem fs_{{{'F', dir_.Path()}}, dir_.Path()};
    platform::RecordLocks locks_;
    indexkit::IndexKit kit_{fs_, locks_};
    KitUnderTest port_{kit_};
};

// Each step starts from the whole key: one with a zero byte inside is passed
// on to the next entry, not to the key without it (which would skip "AB\0D").
TEST_F(IndexWalkTest, VisitsEveryEntryInKeyOrderWithZeroBytesLeftOutOfTheKey) {
    Visited visited;
    EXPECT_EQ(Walk(visited), 0);
    EXPECT_EQ(visited, (Visited{{"ABC", 3}, {"ABD", 1}, {"ABA", 2}, {"B", 4}}));
    visited.clear();
    EXPECT_EQ(Walk(visited, 2), 0);  // stopped by the visitor
    EXPECT_EQ(visited.size(), 2u);
}

TEST_F(IndexWalkTest, StepThatDoesNotMoveForwardEndsTheWalkAsDamage) {
    port_.stepFindsFirst = true;
    Visited visited;
    EXPECT_EQ(Walk(visited), 17);
    EXPECT_EQ(visited, (Visited{{"ABC", 3}}));
}

}  // namespace
}  // namespace kw::installation
