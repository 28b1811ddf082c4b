#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Display.h"
#include "platform/Settings.h"

namespace kw::platform {
namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// The printer log lies in the user's own state folder unless KW_PRINTER_LOG
// names one; with no home at all a command's output is dropped.
TEST(SettingsTest, ThePrinterLogDefaultsToTheUsersStateFolder) {
    const struct {
        std::optional<std::string> setting, state, home;
        std::string log;
    } cases[] = {
        {"/var/log/kw/printer.log", "/s", "/h", "/var/log/kw/printer.log"},
        {std::nullopt, "/s", "/h", "/s/kw/printer.log"},
        {std::nullopt, "relative", "/h", "/h/.local/state/kw/printer.log"},  // not a base folder
        {std::nullopt, "", "/h", "/h/.local/state/kw/printer.log"},
        {std::nullopt, std::nullopt, "/h", "/h/.local/state/kw/printer.log"},
        {"", std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        ScopedVariable setting("KW_PRINTER_LOG", c.setting);
        ScopedVariable state("XDG_STATE_HOME", c.state);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(Settings::FromEnvironment().printerLog, c.log)
            << c.setting.value_or("-") << " " << c.state.value_or("-") << " "
            << c.home.value_or("-");
    }
}

// Headless only when asked for: KW_DISPLAY says so, or a key script is given.
// With standard output no terminal (as under the tests) and neither, nothing
// is chosen and the program refuses to start rather than wait silently.
TEST(SettingsTest, TheDisplayIsHeadlessOnlyWhenAskedFor) {
    if (isatty(STDOUT_FILENO)) GTEST_SKIP() << "standard output is a terminal here";
    const struct {
        std::optional<std::string> display, keys;
        DisplayKind chosen;
    } cases[] = {
        {std::nullopt, std::nullopt, DisplayKind::Unchosen},
        {"", std::nullopt, DisplayKind::Unchosen},
        {"nonsense", std::nullopt, DisplayKind::Unchosen},
        {std::nullopt, "keys.txt", DisplayKind::Headless},
        {"headless", std::nullopt, DisplayKind::Headless},
        {"terminal", std::nullopt, DisplayKind::Terminal},
        {"terminal", "keys.txt", DisplayKind::Terminal},
        {"headless", "keys.txt", DisplayKind::Headless},
    };
    for (const auto& c : cases) {
        ScopedVariable display("KW_DISPLAY", c.display);
        ScopedVariable keys("KW_KEYS", c.keys);
        EXPECT_EQ(Settings::FromEnvironment().display, c.chosen)
            << c.display.value_or("-") << " " << c.keys.value_or("-");
    }
}

TEST(SettingsTest, NoChosenDisplayIsARefusalThatSaysHowToRun) {
    Settings settings;
    settings.display = DisplayKind::Unchosen;
    auto display = MakeDisplay(settings);
    ASSERT_FALSE(display.ok());
    EXPECT_NE(display.message().find("KW_DISPLAY=headless"), std::string::npos)
        << display.message();
    EXPECT_NE(display.message().find("terminal"), std::string::npos) << display.message();
}

}  // namespace
}  // namespace kw::platform
