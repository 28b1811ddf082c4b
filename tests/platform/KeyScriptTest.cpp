#include <gtest/gtest.h>

#include <sstream>
#include <string_view>
#include <vector>

#include "platform/KeySource.h"
#include "platform/ScriptKeySource.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

// "S" for a snapshot, else the key code texts, up to the end of the script.
std::vector<std::string> Drain(KeySource& keys) {
    std::vector<std::string> out;
    for (;;) {
        KeyEvent event = keys.Next();
        if (event.kind == KeyEvent::Kind::End) break;
        out.push_back(event.kind == KeyEvent::Kind::Snapshot ? "S" : event.code);
        if (out.size() > 1000) break;
    }
    return out;
}

using V = std::vector<std::string>;

// The codes of text typed character by character (ASCII).
V Typed(std::string_view text) {
    V codes;
    for (char c : text) codes.push_back(std::to_string(static_cast<unsigned char>(c)));
    return codes;
}

V Join(V a, const V& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(KeyScriptTest, ScriptsGiveKeyCodes) {
    struct Case {
        const char* script;
        V keys;
    } cases[] = {
        {"", {}},
        {"AB", {"65", "66"}},
        {"<ESC> <ENTER>\n<TAB>\t<BKSP> <SPACE>", {"27", "13", "9", "8", "32"}},
        {"<UP> <DOWN> <LEFT> <RIGHT>", {"072", "080", "075", "077"}},
        {"<PGUP> <PGDN> <HOME> <END> <INS> <DEL>", {"073", "081", "071", "079", "082", "083"}},
        {"<F1> <F2> <F9> <F10>", {"059", "060", "067", "068"}},
        {"<LT> <CODE:072> <CODE:13> <CODE:0133>", {"60", "072", "13", "0133"}},
        {"Y <SNAP> N", {"89", "S", "78"}},
        {"# a comment <ESC>\n   # indented comment\nx # not", {"120", "35", "110", "111", "116"}},
        {"a\r\nb\r\n", {"97", "98"}},  // CR LF line ends
        {"12.5", {"49", "50", "46", "53"}},
        // Other tokens are typed as they stand.
        {"<esc> <F11> <CODE:7x>", Join(Join(Typed("<esc>"), Typed("<F11>")), Typed("<CODE:7x>"))},
        {"<CODE:> <> <ESC><ENTER>",
         Join(Join(Typed("<CODE:>"), Typed("<>")), Typed("<ESC><ENTER>"))},
        {"ü é", {"129", "130"}},  // typed as their code page 437 bytes
        {"A€B", {"65", "66"}},    // a character the code page lacks is passed over
        {"<", {"60"}},
    };
    for (const Case& c : cases) {
        auto keys = MakeScriptKeySource(c.script);
        EXPECT_EQ(Drain(*keys), c.keys) << c.script;
        EXPECT_EQ(keys->Next().kind, KeyEvent::Kind::End) << "stays at the end: " << c.script;
    }
}

TEST(KeyScriptTest, StreamScriptsAreReadAsTheyArrive) {
    std::istringstream in("<ESC>\n# skipped\n\nQ\n");
    auto keys = MakeStreamKeySource(in);
    EXPECT_EQ(keys->Next().code, "27");
    EXPECT_EQ(in.tellg(), 6);  // only the first line read so far
    EXPECT_EQ(keys->Next().code, "81");
    EXPECT_EQ(keys->Next().kind, KeyEvent::Kind::End);
}

TEST(KeyScriptTest, KeySourceReadsKwKeysOrEndsAtOnce) {
    TempDir dir;
    auto display = MakeHeadlessDisplay("");
    Settings settings;
    settings.keysPath = dir.Write("keys.txt", "<F10> Z\n");
    auto keys = MakeKeySource(settings, *display);
    EXPECT_EQ(Drain(*keys), (std::vector<std::string>{"068", "90"}));

    settings.keysPath = dir.File("missing.txt");
    ::testing::internal::CaptureStderr();
    auto none = MakeKeySource(settings, *display);
    std::string complaint = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(none->Next().kind, KeyEvent::Kind::End);
    EXPECT_NE(complaint.find("missing.txt"), std::string::npos);

    settings.keysPath = dir.Path();  // a folder cannot be read either
    ::testing::internal::CaptureStderr();
    auto folder = MakeKeySource(settings, *display);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(folder->Next().kind, KeyEvent::Kind::End);
}

}  // namespace
}  // namespace kw::platform
