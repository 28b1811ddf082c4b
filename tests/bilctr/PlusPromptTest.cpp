// The "+ to confirm" prompt of the build and the zeroing: Esc says no, "+"
// says yes; any other key, Enter and Tab included, is taken by the key field
// and changes nothing, as only the Esc and plus tables can end it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bilctr/PlusPrompt.h"
#include "screen/ScreenFixture.h"

namespace kw::bilctr {
namespace {

TEST(PlusPromptTest, EscSaysNoPlusSaysYesOtherKeysChangeNothing) {
    struct Case {
        std::string what;
        std::vector<const char*> keys;  // key code texts
        bool confirmed;
    };
    const std::vector<Case> cases = {
        {"plus", {"43"}, true},
        {"Esc", {"27"}, false},
        {"a letter and a digit, then plus", {"88", "55", "43"}, true},
        {"Y, then Esc", {"89", "27"}, false},
        {"Enter and minus are not in its tables", {"13", "45", "43"}, true},
        {"Tab and a blank, then Esc", {"9", "32", "27"}, false},
    };
    for (const Case& c : cases) {
        screen::testing::ScreenFixture f;
        for (const char* key : c.keys) f.keys.Codes({key});
        f.s.video.WriteText(22, 1, std::string(80, 'x'));  // an old key bar
        const bool confirmed = ConfirmWithPlus(f.s, "<Esc>=ABORT", "Press <+> To Go On");
        EXPECT_EQ(confirmed, c.confirmed) << c.what;
        EXPECT_TRUE(f.keys.events.empty()) << c.what << ": keys left over";
        EXPECT_EQ(f.keys.reads, static_cast<int>(c.keys.size())) << c.what;
        // The prompt shows the key bar and the message.
        const std::string bar = f.s.video.RowText(22);
        EXPECT_NE(bar.find("<Esc>=ABORT"), std::string::npos) << c.what << ": " << bar;
        EXPECT_EQ(bar.find('x'), std::string::npos) << c.what << ": " << bar;
        EXPECT_EQ(f.s.video.RowText(25).substr(0, 18), "Press <+> To Go On") << c.what;
        EXPECT_EQ(f.s.input.ExitKeyTables, "") << c.what << ": the one-shot tables stay set";
    }
}

}  // namespace
}  // namespace kw::bilctr
