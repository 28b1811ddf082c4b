// The terminal display and keyboard in a pseudo-terminal of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "platform/Display.h"
#include "platform/KeySource.h"
#include "support/TempDir.h"

namespace kw::platform {
namespace {

using test::TempDir;

ScreenImage BoxImage() {
    ScreenImage image;
    for (std::size_t at = 0; at < image.cells.size(); at += 2) {
        image.cells[at] = ' ';
        image.cells[at + 1] = 0x02;
    }
    const std::uint8_t box[] = {201, 205, 205, 187};
    for (int i = 0; i < 4; ++i) {
        image.cells[static_cast<std::size_t>(i * 2)] = box[i];
        image.cells[static_cast<std::size_t>(i * 2 + 1)] = 0x0F;
    }
    return image;
}

// What the child wrote to its terminal, and how it ended.
struct TerminalRun {
    std::string output;
    int exitCode = -1;
};

// Runs body in a child whose terminal is a pseudo-terminal of rows x cols;
// react sees the terminal and all output so far each time more arrives.
template <typename Body>
TerminalRun RunInTerminal(int rows, int cols,
                          const std::function<void(int, const std::string&)>& react, Body body) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("TERM", "xterm", 1);
        _exit(body());
    }
    TerminalRun run;
    if (child < 0) return run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        pollfd in{master, POLLIN, 0};
        int ready = poll(&in, 1, 100);
        if (ready > 0) {
            char buffer[4096];
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // EIO: the child has closed its side
            run.output.append(buffer, static_cast<std::size_t>(n));
        }
        if (ready > 0 && react) react(master, run.output);
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

// Types keys once the first screen is drawn (the cursor shape follows it).
std::function<void(int, const std::string&)> TypeAfterFirstScreen(std::string keys) {
    auto sent = std::make_shared<bool>(false);
    return [keys, sent](int master, const std::string& output) {
        if (*sent || output.find("\033[3 q") == std::string::npos) return;
        *sent = write(master, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    };
}

Settings TerminalSettings() {
    Settings settings;
    settings.display = DisplayKind::Terminal;
    return settings;
}

// The terminal display, in a child: it ends with status 99 when there is none.
std::unique_ptr<Display> DisplayOrExit(const Settings& settings) {
    auto display = MakeDisplay(settings);
    if (!display) _exit(99);
    return std::move(display.value());
}

// In the terminal: the box drawn, one key read and its code written to keysFile.
int DrawBoxAndReadOneKey(const std::string& keysFile) {
    auto display = DisplayOrExit(TerminalSettings());
    auto keys = MakeKeySource(TerminalSettings(), *display);
    display->Present(BoxImage());
    std::string code = keys->Next().code;
    display->Restore();
    std::ofstream(keysFile) << code;
    return 0;
}

TEST(TerminalTest, ThePageIsDrawnThroughTheCodePageAndTheTerminalRestored) {
    TerminalRun run = RunInTerminal(25, 80, nullptr, [] {
        auto display = DisplayOrExit(TerminalSettings());
        ScreenImage image = BoxImage();
        display->Present(image);
        image.cells[2 * 81] = 'Z';  // one changed cell, black on white
        image.cells[2 * 81 + 1] = 0x70;
        display->Present(image);
        display->Bell();
        display->Restore();
        display->Restore();
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("╔══╗"), std::string::npos);
    EXPECT_NE(run.output.find("Z"), std::string::npos);
    EXPECT_NE(run.output.find("\033[47m"), std::string::npos);  // white background
    EXPECT_NE(run.output.find("\033[32m"), std::string::npos);  // green, the normal colour
    EXPECT_NE(run.output.find("\a"), std::string::npos);
    EXPECT_NE(run.output.find("\033[3 q"), std::string::npos);   // the underline cursor of 12-13
    EXPECT_NE(run.output.rfind("\033[0 q"), std::string::npos);  // and the terminal's own again
    EXPECT_EQ(run.output.find("of at least 80 columns"), std::string::npos);
}

// The key code texts of the first count keys read in a terminal of 25 by 80
// where typed is typed once the first page is up, each followed by a blank.
std::string KeyCodesOf(const std::string& typed, int count) {
    TempDir dir;
    std::string keysFile = dir.File("keys.txt");
    TerminalRun run = RunInTerminal(25, 80, TypeAfterFirstScreen(typed), [&] {
        auto display = DisplayOrExit(TerminalSettings());
        Settings settings = TerminalSettings();
        auto keys = MakeKeySource(settings, *display);
        display->Present(BoxImage());
        std::ofstream out(keysFile);
        for (int i = 0; i < count; ++i) out << keys->Next().code << ' ';
        display->Restore();
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    return dir.Read("keys.txt");
}

TEST(TerminalTest, KeysArriveAsKeyCodeTexts) {
    // A, Enter, Backspace (DEL and ^H), Esc alone.
    EXPECT_EQ(KeyCodesOf("A\r\x7f\x08\033", 5), "65 13 8 8 27 ");
}

TEST(TerminalTest, KeypadAndFunctionKeysGiveExtendedCodes) {
    // Up, Home, F1, Del, PgDn, é, then q.
    EXPECT_EQ(KeyCodesOf("\033OA\033OH\033OP\033[3~\033[6~\xc3\xa9q", 7),
              "072 071 059 083 081 130 113 ");
}

// Cursor and function keys read alike in the application form (ESC O A,
// what the terminal sends after the keypad sequence) and the normal form
// (ESC [ A, what it sends in normal cursor-key mode): neither reads as Esc.
TEST(TerminalTest, CursorKeysReadInBothCursorKeyForms) {
    const struct {
        const char* name;
        const char* typed;
        const char* codes;
    } cases[] = {
        {"Up", "\033[A\033OA", "072 072 "},
        {"Down", "\033[B\033OB", "080 080 "},
        {"Right", "\033[C\033OC", "077 077 "},
        {"Left", "\033[D\033OD", "075 075 "},
        {"Home", "\033[H\033OH\033[1~", "071 071 071 "},
        {"End", "\033[F\033OF\033[4~", "079 079 079 "},
        {"F1", "\033OP\033[11~", "059 059 "},
        {"F4", "\033OS\033[14~", "062 062 "},
        {"F5 F10", "\033[15~\033[21~", "063 068 "},
    };
    for (const auto& c : cases) {
        const std::string codes = c.codes;
        const int count = static_cast<int>(codes.size() / 4) + 1;  // and the q after them
        EXPECT_EQ(KeyCodesOf(std::string(c.typed) + "q", count), codes + "113 ") << c.name;
    }
}

// Ctrl-L draws the whole screen again and is no key of the program's.
TEST(TerminalTest, CtrlLRedrawsTheWholeScreen) {
    TempDir dir;
    std::string keysFile = dir.File("keys.txt");
    auto step = std::make_shared<int>(0);
    auto redrawFrom = std::make_shared<std::size_t>(0);
    auto react = [step, redrawFrom](int master, const std::string& output) {
        if (*step == 0 && output.find("\033[3 q") != std::string::npos) {
            *redrawFrom = output.size();
            *step = write(master, "\x0c", 1) == 1 ? 1 : -1;
        } else if (*step == 1 && output.find("╔══╗", *redrawFrom) != std::string::npos) {
            *step = write(master, "q", 1) == 1 ? 2 : -1;
        }
    };
    TerminalRun run = RunInTerminal(25, 80, react, [&] { return DrawBoxAndReadOneKey(keysFile); });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(*step, 2) << "the page was not drawn again after Ctrl-L";
    EXPECT_NE(run.output.find("\033[2J", *redrawFrom), std::string::npos) << "no clear screen";
    EXPECT_EQ(dir.Read("keys.txt"), "113");
}

// The keypad's + - * type 43, 45, 42 whether the terminal sends them as
// characters or, its keypad still in application mode, as ESC O sequences.
// The keypad goes back to numeric mode at once, before any key is read, also
// while the cursor is hidden (nothing else flushes the output then).
TEST(TerminalTest, KeypadOperatorsTypeTheirCharacters) {
    TempDir dir;
    std::string keysFile = dir.File("keys.txt");
    auto sent = std::make_shared<bool>(false);
    auto react = [sent](int master, const std::string& output) {
        std::size_t transmit = output.find("\033[?1h\033=");
        if (*sent || transmit == std::string::npos ||
            output.find("\033>", transmit) == std::string::npos)
            return;
        std::string typed = "+-*\033Ok\033Om\033Ojq";
        *sent = write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
    };
    TerminalRun run = RunInTerminal(25, 80, react, [&] {
        auto display = DisplayOrExit(TerminalSettings());
        auto keys = MakeKeySource(TerminalSettings(), *display);
        ScreenImage image = BoxImage();
        image.cursorStart = image.cursorEnd = 14;  // hidden, as while a window waits
        display->Present(image);
        std::ofstream out(keysFile);
        for (int i = 0; i < 7; ++i) out << keys->Next().code << ' ';
        display->Restore();
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(dir.Read("keys.txt"), "43 45 42 43 45 42 113 ");
}

// The cursor shape alone, kept after the program: nothing drawn, no reset.
TEST(TerminalTest, TheCursorShapeAloneIsSetAndKept) {
    const struct {
        int start, end;
        const char* output;
    } cases[] = {
        {12, 13, "\033[?25h\033[3 q"},  // the normal cursor: an underline
        {0, 13, "\033[?25h\033[1 q"},   // a block
        {14, 14, "\033[?25l"},          // hidden
    };
    for (const auto& c : cases) {
        TerminalRun run = RunInTerminal(25, 80, nullptr, [&] {
            SetTerminalCursorShape(c.start, c.end);
            return 0;
        });
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, c.output) << c.start << "-" << c.end;
    }
}

// A terminal smaller than the page is asked to grow to it (the xterm
// window-size request, keeping a dimension that is large enough); while it
// stays small, a notice says which size is needed and how to get it.
TEST(TerminalTest, ASmallTerminalIsAskedToGrowAndShowsANotice) {
    const struct {
        int rows, cols;
        const char* request;
        const char* size;
    } cases[] = {
        {20, 60, "\033[8;25;80t", "this one has 60 columns and 20 rows."},
        {20, 120, "\033[8;25;120t", "this one has 120 columns and 20 rows."},
        {40, 79, "\033[8;40;80t", "this one has 79 columns and 40 rows."},
    };
    for (const auto& c : cases) {
        TerminalRun run = RunInTerminal(c.rows, c.cols, nullptr, [] {
            auto display = DisplayOrExit(TerminalSettings());
            display->Present(BoxImage());
            display->Restore();
            return 0;
        });
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.request), std::string::npos) << c.cols << "x" << c.rows;
        EXPECT_NE(run.output.find("of at least 80 columns and 25 rows;"), std::string::npos);
        EXPECT_NE(run.output.find(c.size), std::string::npos) << c.cols << "x" << c.rows;
        EXPECT_NE(run.output.find("Please make it larger:"), std::string::npos);
        EXPECT_EQ(run.output.find("╔"), std::string::npos);
    }
    // A terminal of the page's size is asked nothing.
    TerminalRun fits = RunInTerminal(25, 80, nullptr, [] {
        auto display = DisplayOrExit(TerminalSettings());
        display->Present(BoxImage());
        display->Restore();
        return 0;
    });
    EXPECT_EQ(fits.output.find("\033[8;"), std::string::npos);
}

TEST(TerminalTest, TheNoticeGivesWayToThePageWhenTheTerminalGrows) {
    TempDir dir;
    std::string keysFile = dir.File("keys.txt");
    int step = 0;
    auto react = [&step](int master, const std::string& output) {
        if (step == 0 && output.find("Please make it larger:") != std::string::npos) {
            ssize_t ignored = write(master, "x", 1);  // not taken while the page cannot be seen
            (void)ignored;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));  // read before the resize
            winsize size{};
            size.ws_row = 25;
            size.ws_col = 80;
            ioctl(master, TIOCSWINSZ, &size);
            step = 1;
        } else if (step == 1 && output.find("╔══╗") != std::string::npos) {
            ssize_t ignored = write(master, "y", 1);
            (void)ignored;
            step = 2;
        }
    };
    TerminalRun run = RunInTerminal(20, 60, react, [&] { return DrawBoxAndReadOneKey(keysFile); });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(dir.Read("keys.txt"), "121");
}

// A TERM without a description that can place the cursor (unknown, dumb, or
// not set) is refused with a message naming TERM: no page is drawn, no key
// read from the terminal as a key script.
TEST(TerminalTest, AnUnusableTerminalIsRefusedNamingTerm) {
    TempDir dir;
    const struct {
        const char* term;  // nullptr: not set
        const char* named;
    } cases[] = {
        {"no-such-kw-terminal", "TERM=no-such-kw-terminal"},
        {"dumb", "TERM=dumb"},
        {"", "TERM is not set"},
        {nullptr, "TERM is not set"},
    };
    for (const auto& c : cases) {
        std::string message = dir.File("message.txt");
        TerminalRun run = RunInTerminal(25, 80, nullptr, [&] {
            if (c.term == nullptr)
                unsetenv("TERM");
            else
                setenv("TERM", c.term, 1);
            auto display = MakeDisplay(TerminalSettings());
            std::ofstream(message) << display.message();
            return display ? 0 : 1;
        });
        const char* shown = c.term ? c.term : "(unset)";
        EXPECT_EQ(run.exitCode, 1) << shown;
        EXPECT_NE(dir.Read("message.txt").find(c.named), std::string::npos)
            << shown << ": " << dir.Read("message.txt");
        EXPECT_EQ(run.output.find("\033["), std::string::npos)
            << shown << ": the terminal was used";
    }
}

}  // namespace
}  // namespace kw::platform
