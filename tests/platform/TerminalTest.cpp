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

TEST(TerminalTest, ThePageIsDrawnThroughTheCodePageAndTheTerminalRestored) {
    TerminalRun run = RunInTerminal(25, 80, nullptr, [] {
        auto display = MakeDisplay(TerminalSettings());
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
        auto display = MakeDisplay(TerminalSettings());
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
        auto display = MakeDisplay(TerminalSettings());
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

TEST(TerminalTest, ASmallTerminalShowsANotice) {
    TerminalRun run = RunInTerminal(20, 60, nullptr, [] {
        auto display = MakeDisplay(TerminalSettings());
        display->Present(BoxImage());
        display->Restore();
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("of at least 80 columns and 25 rows;"), std::string::npos);
    EXPECT_EQ(run.output.find("╔"), std::string::npos);
}

TEST(TerminalTest, TheNoticeGivesWayToThePageWhenTheTerminalGrows) {
    TempDir dir;
    std::string keysFile = dir.File("keys.txt");
    int step = 0;
    auto react = [&step](int master, const std::string& output) {
        if (step == 0 && output.find("Please make it larger.") != std::string::npos) {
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
    TerminalRun run = RunInTerminal(20, 60, react, [&] {
        auto display = MakeDisplay(TerminalSettings());
        auto keys = MakeKeySource(TerminalSettings(), *display);
        display->Present(BoxImage());
        std::string code = keys->Next().code;
        display->Restore();
        std::ofstream(keysFile) << code;
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(dir.Read("keys.txt"), "121");
}

TEST(TerminalTest, WithoutAUsableTerminalTheDisplayIsHeadless) {
    TempDir dir;
    std::string screens = dir.File("screens.txt");
    std::string complaints = dir.File("stderr.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int err = open(complaints.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, STDERR_FILENO);
        setenv("TERM", "no-such-kw-terminal", 1);
        Settings settings = TerminalSettings();
        settings.screenPath = screens;
        auto display = MakeDisplay(settings);
        display->Present(BoxImage());
        display->Snapshot(BoxImage());
        display->Restore();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(dir.Read("stderr.txt").find("headless"), std::string::npos);
    EXPECT_EQ(dir.Read("screens.txt"), FormatSnapshot(BoxImage(), 1, 0));
}

}  // namespace
}  // namespace kw::platform
