/*
 * Plays scripted keystrokes into input fields and compares the entry text, the screen cells, the
 * cursor and the number of unread keys with what each case expects. Keys turns a readable script
 * into key codes, Queue appends them to the fixture's events, and InputField or EditField reads
 * them until the field ends. ExitKeyTables, AutoExitWhenFull and EchoOn have to be set before each
 * field that needs them, because a finished field puts them back to their defaults. The last tests
 * call the key table lookups directly and check how a bad table selection stops the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ProgramEnd.h"
#include "screen/FieldEditor.h"
#include "screen/ScreenFixture.h"

namespace kw::screen {
namespace {

using testing::ScreenFixture;

// Key script pieces: "<NNN>" sends the key code text NNN, anything else is typed.
std::vector<std::string> Keys(std::initializer_list<std::string_view> parts) {
    std::vector<std::string> codes;
    for (std::string_view part : parts) {
        // The code text is kept as written, leading zeros included: "<072>" is the up arrow, while
        // a typed 'H' gives "72", and the lookups treat the two as different keys. A piece of one
        // or two characters is always typed, so a lone "<" needs no escape.
        if (part.size() > 2 && part.front() == '<' && part.back() == '>') {
            codes.emplace_back(part.substr(1, part.size() - 2));
            continue;
        }
        // Without the cast, a byte above 127 could become a negative number where char is signed.
        for (char ch : part) codes.push_back(std::to_string(static_cast<unsigned char>(ch)));
    }
    return codes;
}

void Queue(ScreenFixture& f, const std::vector<std::string>& codes) {
    for (const auto& code : codes) f.keys.events.push_back({platform::KeyEvent::Kind::Key, code});
}

struct FieldCase {
    const char* name;
    const char* type;
    int width, decimals;
    // A digit other than 0 at position n switches table n on, so "10005" selects tables 1 and 5,
    // and "0000001" selects table 7 alone.
    const char* tables;  // ExitKeyTables for the field
    std::vector<std::string> keys;
    const char* lastEntry;
    const char* shown;         // the field's columns afterwards
    // Shows that a field ended by itself: "ABCDEF" in a field of 5 leaves the F unread, so 1.
    std::size_t keysLeft = 0;  // keys not read when the field ended
    bool autoExit = true;
};

// Rows and columns count from 1, so the cell offsets computed further down subtract 1 from each.
constexpr int kRow = 5;
constexpr int kCol = 10;

class FieldEditorTest : public ::testing::Test {
  protected:
    ScreenFixture f;
};

TEST_F(FieldEditorTest, FieldsOfEveryType) {
    const std::vector<FieldCase> cases = {
        // Text
        {"A Esc on empty", "A", 5, 0, "1", Keys({"<27>"}), "ESC", "_____"},
        {"A Esc after typing", "A", 5, 0, "1", Keys({"AB", "<27>", "<13>"}), "AB", "AB   "},
        {"A full ends it", "A", 5, 0, "", Keys({"ABCDEF"}), "ABCDE", "ABCDE", 1},
        {"A range 32-125", "A", 5, 0, "", Keys({"<126>", "<31>", "} a", "<13>"}), "} a", "} a  "},
        {"A Enter on empty", "A", 3, 0, "1", Keys({"<13>"}), "", "   "},
        {"A leading blanks shown cut", "A", 4, 0, "", Keys({"  x", "<13>"}), "  x", "x   "},
        {"A backspace", "A", 5, 0, "", Keys({"ABC", "<8>", "<8>", "Z", "<13>"}), "AZ", "AZ   "},
        {"A backspace on empty", "A", 3, 0, "", Keys({"<8>", "Q", "<13>"}), "Q", "Q  "},
        // Dates
        {"D fills and ends", "D", 6, 0, "", Keys({"0101", "<13>", "95"}), "010195", "01/01/95"},
        {"D refuses letters", "D", 6, 0, "", Keys({"01a0/195"}), "010195", "01/01/95"},
        {"D waits for Enter", "D", 6, 0, "", Keys({"0101957", "<13>"}), "010195", "01/01/95", 0,
         false},
        {"D backspace", "D", 6, 0, "", Keys({"123", "<8>", "<8>", "20195"}), "120195", "12/01/95"},
        // Whole numbers
        {"I minus first fills", "I", 3, 0, "", Keys({"-123", "9"}), "-123", "-123", 1},
        {"I minus only first", "I", 3, 0, "", Keys({"1-2", "<13>"}), "12", "  12"},
        {"I right-justified", "I", 3, 0, "", Keys({"5", "<13>"}), "5", "   5"},
        {"I width digits", "I", 3, 0, "", Keys({"1234", "<13>"}), "123", " 123"},
        {"I no point", "I", 3, 0, "", Keys({"1.5", "<13>"}), "15", "  15"},
        {"I minus alone is 0", "I", 3, 0, "", Keys({"-", "<13>"}), "-", "   0"},
        {"PI full", "PI", 3, 0, "", Keys({"-1234"}), "123", "123", 1},
        {"PI empty is 0", "PI", 3, 0, "", Keys({"<13>"}), "", "  0"},
        // Numbers with decimals
        {"PF 12.5", "PF", 4, 2, "", Keys({"12.5", "<13>"}), "12.5", "  12.50"},
        {"PF second point", "PF", 4, 2, "", Keys({"1..2", "<13>"}), "1.2", "   1.20"},
        {"PF third decimal", "PF", 4, 2, "", Keys({"1.234", "<13>"}), "1.23", "   1.23"},
        {"PF integer digits", "PF", 4, 2, "", Keys({"12345", "<13>"}), "1234", "1234.00"},
        {"PF no minus", "PF", 4, 2, "", Keys({"-3", "<13>"}), "3", "   3.00"},
        {"PF full", "PF", 2, 1, "", Keys({"12.34"}), "12.3", "12.3", 1},
        {"PR rounds", "PR", 3, 1, "", Keys({"12.", "<13>"}), "12.", " 12.0"},
        {"PF no decimals", "PF", 3, 0, "", Keys({"42", "<13>"}), "42", " 42"},
        {"F negative", "F", 3, 1, "", Keys({"-1.5", "<13>"}), "-1.5", "  -1.5"},
        {"R full", "R", 2, 1, "", Keys({"-12.5", "7"}), "-12.5", "-12.5", 1},
        {"F minus after digits", "F", 3, 1, "", Keys({"2-", "<13>"}), "2", "   2.0"},
        // Yes/no
        {"L lower case", "L", 1, 0, "", Keys({"y"}), "Y", "Y"},
        {"L refuses others", "L", 1, 0, "", Keys({"X1", "n"}), "N", "N"},
        {"L Enter on empty", "L", 1, 0, "1", Keys({"<13>"}), "", "_"},
        // Key only
        {"K waits for table key", "K", 1, 0, "1", Keys({"AB", "<13>", "<072>", "<8>", "<27>"}),
         "ESC", "_"},
        {"K Enter from table 7", "K", 1, 0, "0000001", Keys({"x", "<13>"}), "CR", "_"},
        {"K 10005 hyphen", "K", 1, 0, "10005", Keys({"<43>", "-"}), "HYPHEN", "_"},
        // Special keys act only on an empty field
        {"hyphen on empty", "A", 5, 0, "10005", Keys({"-"}), "HYPHEN", "_____"},
        {"hyphen after typing", "A", 5, 0, "10005", Keys({"A-", "<13>"}), "A-", "A-   "},
        {"arrow on empty", "A", 5, 0, "103400", Keys({"<080>"}), "DOWN", "_____"},
        {"arrow after typing", "A", 5, 0, "103400", Keys({"A", "<080>", "<13>"}), "A", "A    "},
        {"arrow without tables", "A", 5, 0, "", Keys({"<072>", "B", "<13>"}), "B", "B    "},
        {"arrow not in tables", "A", 5, 0, "1", Keys({"<072>", "<13>"}), "", "     "},
        {"zeros activate nothing", "A", 5, 0, "000", Keys({"<072>", "<27>", "<13>"}), "", "     "},
        {"tab after clearing", "A", 5, 0, "123", Keys({"A", "<9>", "<8>", "<9>"}), "TAB", "_____"},
        {"space bar table 10", "A", 5, 0, "0000000001", Keys({" "}), "SPCBR", "_____"},
    };
    // Special keys count only while the entry is empty. In "tab after clearing" the first Tab is
    // ignored because A has been typed; the backspace empties the field, and the second Tab then
    // ends it as TAB.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps unread keys and old screen contents from reaching the
        // next one.
        ScreenFixture fx;
        fx.s.input.ExitKeyTables = c.tables;
        fx.s.input.AutoExitWhenFull = c.autoExit;
        Queue(fx, c.keys);
        InputField(fx.s, kCol, kRow, c.type, c.width, c.decimals);
        EXPECT_EQ(fx.s.input.LastEntry, c.lastEntry);
        const std::string shown = c.shown;
        EXPECT_EQ(fx.Text(kRow, kCol, static_cast<int>(shown.size())), shown);
        EXPECT_TRUE(fx.AttrsAre(kRow, kCol, static_cast<int>(shown.size()), 0x0F));
        // The column just after the field must be blank.
        EXPECT_EQ(fx.Text(kRow, kCol + static_cast<int>(shown.size()), 1), " ");
        EXPECT_EQ(fx.keys.events.size(), c.keysLeft);
        // The one-shot settings are back at their defaults.
        EXPECT_TRUE(fx.s.input.ExitKeyTables.empty());
        EXPECT_TRUE(fx.s.input.AutoExitWhenFull);
        EXPECT_TRUE(fx.s.input.EchoOn);
    }
}

TEST_F(FieldEditorTest, DateShowsSlashesWhileTyping) {
    Queue(f, Keys({"0101", "<13>", "95"}));
    InputField(f.s, kCol, kRow, "D", 6, 0);
    // The page shown before each key: before Enter, and before the 9.
    ASSERT_GE(f.display.presented.size(), 6u);
    // One page is presented before each key is read, so index 4 is the page after the four digits
    // 0101, when Enter is about to be read.
    const auto& beforeEnter = f.display.presented[4];
    std::string row;
    for (int col = kCol; col < kCol + 8; ++col) {
        // A row takes 160 bytes, two for each of 80 columns, with the character first. Row 5,
        // column 10 starts at 4 * 160 + 9 * 2 = 658.
        row += static_cast<char>(beforeEnter.cells[(kRow - 1) * 160 + (col - 1) * 2]);
    }
    EXPECT_EQ(row, "01/01/__");
    // Four digits and two slashes are passed, so the cursor waits six columns in, on the first
    // digit of the year.
    EXPECT_EQ(beforeEnter.cursorCol, kCol + 6);
    EXPECT_EQ(f.s.input.LastEntry, "010195");
    EXPECT_EQ(f.CursorRow(), kRow);
    EXPECT_EQ(f.CursorCol(), kCol);  // back at the field's start
}

TEST_F(FieldEditorTest, BackspaceRestoresTheUnderscore) {
    Queue(f, Keys({"AB", "<8>", "<13>"}));
    InputField(f.s, kCol, kRow, "A", 4, 0);
    // Pages 0 to 2 precede A, B and the backspace.
    const auto& afterBackspace = f.display.presented[3];  // shown before Enter
    // Here kCol * 2, without subtracting 1, is the field's second position, where the B stood.
    EXPECT_EQ(afterBackspace.cells[(kRow - 1) * 160 + kCol * 2], '_');
    EXPECT_EQ(afterBackspace.cursorCol, kCol + 1);
    EXPECT_EQ(f.s.input.LastEntry, "A");
}

TEST_F(FieldEditorTest, TemplatesOfTheTypes) {
    // K and L show one position whatever the width. A date of 6 digits takes 8 columns because of
    // its slashes, and the signed types show one underscore more than their width. The point
    // appears only when there are decimals. Each expected text ends with the blank that follows
    // the field.
    const std::vector<std::tuple<const char*, int, int, const char*>> cases = {
        {"K", 5, 0, "_ "},        {"L", 3, 0, "_ "},     {"A", 4, 0, "____ "},
        {"D", 6, 0, "__/__/__ "}, {"PI", 3, 0, "___ "},  {"I", 3, 0, "____ "},
        {"PF", 4, 2, "____.__ "}, {"PR", 4, 0, "____ "}, {"F", 3, 1, "____._ "},
        {"R", 3, 0, "____ "},
    };
    for (const auto& [type, width, decimals, want] : cases) {
        ScreenFixture fx;
        // Table 1 is needed for Esc to end the field. It does so with nothing typed, which leaves
        // the empty template on the screen to be compared.
        fx.s.input.ExitKeyTables = "1";
        Queue(fx, Keys({"<27>"}));
        InputField(fx.s, kCol, kRow, type, width, decimals);
        const std::string shown = want;
        EXPECT_EQ(fx.Text(kRow, kCol, static_cast<int>(shown.size())), shown) << type;
        ASSERT_FALSE(fx.display.presented.empty());
        EXPECT_EQ(fx.display.presented[0].cursorCol, kCol) << type;
        EXPECT_EQ(fx.display.presented[0].cursorRow, kRow) << type;
    }
}

TEST_F(FieldEditorTest, FieldOnRow24IsShownOnRow25) {
    // Row 24 is blanked first so that anything the field wrote there would show up in the check
    // below.
    f.s.video.ClearRow(24);
    Queue(f, Keys({"OK", "<13>"}));
    InputField(f.s, 40, 24, "A", 3, 0);
    EXPECT_EQ(f.Text(25, 40, 3), "OK ");
    EXPECT_EQ(f.Text(24, 40, 3), "   ");
    EXPECT_EQ(f.CursorRow(), 25);
}

TEST_F(FieldEditorTest, FirstKeystrokeFromLastEntry) {
    // EditField takes the first character of LastEntry as if it had just been typed, so only Enter
    // has to be queued.
    f.s.input.LastEntry = "7";
    Queue(f, Keys({"<13>"}));
    EditField(f.s, kCol, kRow, "PI", 3, 0);
    EXPECT_EQ(f.s.input.LastEntry, "7");
    EXPECT_EQ(f.Text(kRow, kCol, 3), "  7");

    // InputField empties LastEntry first: nothing is pre-typed.
    f.s.input.LastEntry = "7";
    Queue(f, Keys({"<13>"}));
    InputField(f.s, kCol, kRow, "PI", 3, 0);
    EXPECT_EQ(f.s.input.LastEntry, "");

    // The handed-over key is an ordinary key: it may be a special key too.
    f.s.input.LastEntry = "-x";
    f.s.input.ExitKeyTables = "10005";
    // No key is queued here: the '-' handed over ends the field through table 5, and the x after
    // it is not used.
    EditField(f.s, kCol, kRow, "A", 3, 0);
    EXPECT_EQ(f.s.input.LastEntry, "HYPHEN");
    EXPECT_TRUE(f.keys.events.empty());
}

TEST_F(FieldEditorTest, EchoOffHidesTheCharactersAndTheRedisplay) {
    f.s.input.EchoOn = false;
    Queue(f, Keys({"AB", "<13>"}));
    InputField(f.s, kCol, kRow, "A", 4, 0);
    EXPECT_EQ(f.s.input.LastEntry, "AB");
    EXPECT_EQ(f.Text(kRow, kCol, 4), "____");
    // Two characters were typed, yet the cursor is one column in, not two.
    EXPECT_EQ(f.display.presented.back().cursorCol, kCol + 1);  // moved onto the 2nd position
    EXPECT_TRUE(f.s.input.EchoOn);
}

TEST_F(FieldEditorTest, KeyScriptRunningOutEndsTheField) {
    Queue(f, Keys({"AB"}));
    try {
        InputField(f.s, kCol, kRow, "A", 5, 0);
        // FAIL is reached only if the field returns normally; running out of keys must throw
        // ProgramEnd instead.
        FAIL() << "the field ended without a key";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.status, platform::kExitKeysRanOut);
    }
}

// The key-table selections the programs use, against the default KW3.MAS tables.
TEST_F(FieldEditorTest, LookupExitKeySearchesTheActiveTablesInOrder) {
    // Codes are compared as text, so "027" does not find Esc under "27", nor "72" the up arrow
    // under "072". An empty want means that no active table holds the code.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"1", "27", "ESC"},
        {"1", "43", ""},
        {"12", "43", "PLUS"},
        {"12", "9", ""},
        {"123", "9", "TAB"},
        {"123", "27", "ESC"},
        {"103400", "9", "TAB"},
        {"103400", "072", "UP"},
        {"103400", "077", "RHT"},
        {"103400", "43", ""},
        {"103400", "45", ""},
        {"10005", "45", "HYPHEN"},
        {"12345078", "42", "STAR"},  // table 6 is off; table 8 names it
        {"12345078", "13", "CR"},
        {"12345078", "081", "PGDN"},
        {"12345078", "073", "PGUP"},
        {"12345078", "32", ""},
        {"0000000001", "32", "SPCBR"},
        {"", "27", ""},
        {"000", "27", ""},
        {"1", "027", ""},
        {"4", "72", ""},
        // Window selections after completion with the tail of "1004007001"
        {"1004007001", "32", "SPCBR"},
        {"1004007001", "43", ""},
        {"1234507801", "32", "SPCBR"},
        {"1234507801", "42", "STAR"},
    };
    for (const auto& [tables, code, want] : cases) {
        f.s.input.ExitKeyTables = tables;
        std::string name = "stale";
        bool found = false;
        LookupExitKey(f.s, code, name, found);
        EXPECT_EQ(found, std::string(want) != "") << tables << " " << code;
        // The name is compared only after a hit.
        if (found) {
            EXPECT_EQ(name, want) << tables << " " << code;
        }
    }
}

TEST_F(FieldEditorTest, SearchKeyTableHalvesOverRightJustifiedCodes) {
    // The halving search needs the entries in ascending order of their codes right-justified to
    // three characters. A blank sorts before '0', so "  8", " 13", " 27" and " 99" come before
    // "072" and "081"; a new entry must keep to this order.
    f.s.keyTables.tables.push_back(
        {{"8", "BKSP"}, {"13", "CR"}, {"27", "ESC"}, {"99", "C"}, {"072", "UP"}, {"081", "PGDN"}});
    // Tables are numbered from 1, so the count after the push is the new table's number.
    const int table = f.s.keyTables.TableCount();
    for (const auto& [code, want] :
         std::vector<std::pair<const char*, const char*>>{{"8", "BKSP"},
                                                          {"13", "CR"},
                                                          {"27", "ESC"},
                                                          {"99", "C"},
                                                          {"072", "UP"},
                                                          {"081", "PGDN"},
                                                          {"1234072", "UP"}}) {
        std::string name;
        bool found = false;
        // Only the last three characters of a longer code count: "1234072" is searched as "072"
        // and gives UP.
        SearchKeyTable(f.s, code, name, table, found);
        EXPECT_TRUE(found) << code;
        EXPECT_EQ(name, want) << code;
    }
    // Nothing found: the name is emptied and found left as the caller set it.
    std::string name = "stale";
    // Starting from true shows that a miss does not clear the flag, so a caller has to set it to
    // false before searching.
    bool found = true;
    SearchKeyTable(f.s, "50", name, table, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(name, "");
    found = false;
    SearchKeyTable(f.s, "27", name, 9, found);  // table 9 has no entries
    EXPECT_FALSE(found);
}

TEST_F(FieldEditorTest, UndefinedTableStopsTheProgram) {
    struct Case {
        const char* tables;
        const char* key;
        bool stops;
    };
    // Position 11 names a table that does not exist. The program stops only when the search gets
    // that far: 65 is not in table 1, so the second case goes on to table 11, while in the third
    // 27 ends the field first. The last selection has ten positions, so the A is simply typed.
    const std::vector<Case> cases = {
        {"00000000001", "65", true},
        {"10000000001", "65", true},
        {"10000000001", "27", false},  // found in table 1 before table 11 is reached
        {"1000000000", "65", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables + std::string(" ") + c.key);
        ScreenFixture fx;
        fx.s.input.ExitKeyTables = c.tables;
        // These are key codes already, so Keys is not used. The 13 ends the field in the case
        // where the A is accepted as text.
        Queue(fx, {c.key, "13"});
        try {
            InputField(fx.s, 20, 10, "A", 3, 0);
            // Reached only when the field ended normally, so a case that should have stopped fails
            // here.
            EXPECT_FALSE(c.stops);
        } catch (const platform::ProgramEnd& end) {
            EXPECT_TRUE(c.stops);
            EXPECT_EQ(end.status, platform::kExitFatal);
            EXPECT_EQ(end.message, "TABLE STRING REFERS TO UNDEFINED TABLE");
            // Printed where the cursor stood (the field's start), then a line end.
            EXPECT_EQ(fx.Text(10, 20, 40), " TABLE STRING REFERS TO UNDEFINED TABLE ");
            EXPECT_EQ(fx.CursorRow(), 11);
            EXPECT_EQ(fx.CursorCol(), 1);
        }
    }
}

}  // namespace
}  // namespace kw::screen
