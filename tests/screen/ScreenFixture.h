#pragma once
// Shared test fixture of the screen tests: a display that records what it is
// asked to do, a key source playing a scripted list of keys, a fixed clock,
// the default key tables of KW3.MAS, and a Screen built on them.
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/Dates.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/KeySource.h"
#include "screen/KeyTables.h"
#include "screen/Screen.h"

namespace kw::screen::testing {

// Keeps every page it is shown and every snapshot; counts bells.
class RecordingDisplay : public platform::Display {
  public:
    void Present(const platform::ScreenImage& image) override { presented.push_back(image); }
    void Bell() override { ++bells; }
    void Snapshot(const platform::ScreenImage& image) override { snapshots.push_back(image); }
    void Restore() override { ++restores; }

    std::vector<platform::ScreenImage> presented;
    std::vector<platform::ScreenImage> snapshots;
    int bells = 0;
    int restores = 0;
};

// Plays the keys queued in it, then reports the end of the script.
class ScriptedKeys : public platform::KeySource {
  public:
    platform::KeyEvent Next() override {
        ++reads;
        if (onRead) onRead();
        if (events.empty()) return {platform::KeyEvent::Kind::End, ""};
        platform::KeyEvent event = events.front();
        events.pop_front();
        return event;
    }

    // Key code texts as they stand ("27", "072").
    ScriptedKeys& Codes(std::initializer_list<const char*> codes) {
        for (const char* code : codes) events.push_back({platform::KeyEvent::Kind::Key, code});
        return *this;
    }
    // Each character typed as its code ("A" -> "65").
    ScriptedKeys& Type(std::string_view text) {
        for (char ch : text) {
            events.push_back(
                {platform::KeyEvent::Kind::Key, std::to_string(static_cast<unsigned char>(ch))});
        }
        return *this;
    }
    ScriptedKeys& Esc() { return Codes({"27"}); }
    ScriptedKeys& Enter() { return Codes({"13"}); }
    ScriptedKeys& Backspace() { return Codes({"8"}); }
    ScriptedKeys& Snap() {
        events.push_back({platform::KeyEvent::Kind::Snapshot, ""});
        return *this;
    }

    std::deque<platform::KeyEvent> events;
    int reads = 0;
    std::function<void()> onRead;  // runs at each read, before the key is taken
};

class FixedClock : public platform::Clock {
  public:
    explicit FixedClock(platform::DateTime now) : now_(now) {}
    platform::DateTime Now() const override { return now_; }
    void Set(platform::DateTime now) { now_ = now; }

  private:
    platform::DateTime now_;
};

// The tables of the default key-table file KW3.MAS, each in ascending order of
// its codes right-justified to 3 characters.
inline KeyTables DefaultKeyTables() {
    KeyTables t;
    t.tables = {
        {},                                                                // (unused)
        {{"27", "ESC"}},                                                   // 1
        {{"43", "PLUS"}},                                                  // 2
        {{"9", "TAB"}},                                                    // 3
        {{"072", "UP"}, {"075", "LFT"}, {"077", "RHT"}, {"080", "DOWN"}},  // 4
        {{"45", "HYPHEN"}},                                                // 5
        {{"42", "STAR"}},                                                  // 6
        {{"13", "CR"}, {"073", "PGUP"}, {"081", "PGDN"}},                  // 7
        {{"42", "STAR"}},                                                  // 8
        {},                                                                // 9
        {{"32", "SPCBR"}},                                                 // 10
    };
    return t;
}

// A Screen on a recording display, scripted keys and a clock fixed at
// 1995-01-31 14:05, with the default key tables loaded and station " 3".
struct ScreenFixture {
    RecordingDisplay display;
    ScriptedKeys keys;
    FixedClock clock{platform::DateTime{1995, 1, 31, 14, 5, 0}};
    base::DateTexts dates;
    Screen s{display, keys, clock, dates};

    ScreenFixture() {
        s.keyTables = DefaultKeyTables();
        s.workstationNumber = " 3";
        s.companyName = "Sunshine Cleaners";
    }

    // count characters of a row from col.
    std::string Text(int row, int col, int count) const {
        return s.video.RowText(row).substr(static_cast<std::size_t>(col - 1),
                                           static_cast<std::size_t>(count));
    }
    // The attribute bytes of a row from col to col + count - 1 all equal attr.
    bool AttrsAre(int row, int col, int count, std::uint8_t attr) const {
        for (int c = col; c < col + count; ++c) {
            if (s.video.AttributeAt(row, c) != attr) return false;
        }
        return true;
    }
    int CursorRow() const { return s.video.Image().cursorRow; }
    int CursorCol() const { return s.video.Image().cursorCol; }
};

// A page of 80 blanks in attribute 0x02 on every row.
inline std::string BlankRow() { return std::string(80, ' '); }

}  // namespace kw::screen::testing
