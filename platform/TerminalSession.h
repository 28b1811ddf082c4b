#pragma once
// The ncurses session of a real terminal, shared by the terminal display
// (which draws into it) and the terminal keyboard (which reads from it).
// Used inside the platform layer only.
#include <curses.h>

#include <memory>
#include <string>

#include "platform/Display.h"

namespace kw::platform {

class TerminalSession {
  public:
    // Takes over the terminal of standard input and output; none (with the
    // reason, naming TERM, in whyNot) when there is no usable terminal.
    static std::shared_ptr<TerminalSession> Start(std::string& whyNot);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Shows the page, redrawing only the cells that changed since the last
    // time; a notice instead while the terminal is smaller than the page.
    void Present(const ScreenImage& image);
    void Bell();
    // Ends curses and puts the cursor shape back; safe to call again.
    void Restore();
    bool Active() const { return active_; }
    bool TooSmall() const;

    // The next key as ncurses gives it (get_wch's answer and key).
    int GetKey(wint_t& key);
    // The terminal changed its size: ask it for the page's size again when it
    // became too small, and draw everything again.
    void Resized();
    // Draws the whole screen again (Ctrl-L), whatever the terminal shows now.
    void RedrawAll();

  private:
    TerminalSession() = default;
    void SetUpColours();
    // Asks a terminal smaller than the page to grow, once each time it is small.
    void AskForPageSize();
    void DrawCell(int row, int col, std::uint8_t character, std::uint8_t attribute);
    void DrawAll();
    void ShowNotice();
    void PlaceCursor();
    short PairFor(int foreground, int background);

    SCREEN* screen_ = nullptr;
    bool active_ = false;
    bool colours_ = false;
    bool colours16_ = false;
    bool cursorShapes_ = false;  // the terminal takes DECSCUSR cursor shapes
    bool shapeChanged_ = false;
    bool pairReady_[256] = {};
    ScreenImage wanted_;  // the page the program last presented
    bool haveWanted_ = false;
    ScreenImage shown_;  // the page as it stands on the terminal
    bool haveShown_ = false;
    bool noticeShown_ = false;
    bool askedForSize_ = false;
    bool sizeAsked_ = false;  // the terminal was asked for its own size
    int originalRows_ = 0;    // its answer (0: none), given back at the end
    int originalCols_ = 0;
    bool utf8_ = true;  // the locale's character set is UTF-8
    int shownCursor_ = -1;  // curs_set state last sent
    std::string shownShape_;
};

// The session behind a display, when that display is the terminal.
std::shared_ptr<TerminalSession> SessionOf(Display& display);

}  // namespace kw::platform
