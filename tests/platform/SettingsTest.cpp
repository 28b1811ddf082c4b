#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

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

}  // namespace
}  // namespace kw::platform
