/*
 * Chooses the display for the settings and implements the terminal one. Drawing, bells and
 * restoring go to a shared terminal session, while snapshots go to a separate file writer, so the
 * two outputs meet only in the bell.
 */
#include "platform/Display.h"
#include "platform/SnapshotFile.h"
#include "platform/TerminalSession.h"

namespace kw::platform {
namespace {

// The page on a real terminal; snapshots go to KW_SCREEN all the same.
class TerminalDisplay : public Display {
  public:
    TerminalDisplay(std::shared_ptr<TerminalSession> session, const std::string& screenPath)
        : session_(std::move(session)), snapshots_(screenPath) {}
    // SessionOf hands out shared ownership, so the session may outlive this display; the terminal
    // is therefore restored here and not left to the last owner. Restore may already have been
    // called by then.
    ~TerminalDisplay() override { Restore(); }

    void Present(const ScreenImage& image) override { session_->Present(image); }
    void Bell() override {
        session_->Bell();
        // Counted as well as rung, so that the next snapshot can report it.
        snapshots_.CountBell();
    }
    void Snapshot(const ScreenImage& image) override { snapshots_.Write(image); }
    void Restore() override { session_->Restore(); }

    const std::shared_ptr<TerminalSession>& Session() const { return session_; }

  private:
    std::shared_ptr<TerminalSession> session_;
    SnapshotFile snapshots_;
};

}  // namespace

// Null for a display of another kind, such as the headless one, so callers must check.
std::shared_ptr<TerminalSession> SessionOf(Display& display) {
    auto* terminal = dynamic_cast<TerminalDisplay*>(&display);
    return terminal != nullptr ? terminal->Session() : nullptr;
}

Result<std::unique_ptr<Display>> MakeDisplay(const Settings& settings) {
    std::string screenPath = settings.screenPath.value_or("");
    if (settings.display == DisplayKind::Headless) return MakeHeadlessDisplay(screenPath);
    if (settings.display == DisplayKind::Unchosen)
        return Error{
            "Standard output is not a terminal, and nothing says to run without one. Run the "
            "program in a terminal, or headless with KW_DISPLAY=headless and a key script "
            "(KW_KEYS=FILE, or the keys on standard input)."};
    // Reached only when a terminal was chosen; the other cases return before a session is started.
    std::string whyNot;
    auto session = TerminalSession::Start(whyNot);
    if (!session) return Error{"This terminal cannot show the page: " + whyNot + "."};
    return std::unique_ptr<Display>(
        std::make_unique<TerminalDisplay>(std::move(session), screenPath));
}

}  // namespace kw::platform
