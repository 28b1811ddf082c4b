#include "platform/TerminalSession.h"

#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/CodePage437.h"
#include "platform/TerminalCharacters.h"
#include "platform/TerminalCursor.h"

namespace kw::platform {
namespace {

constexpr int kEscapeDelayMs = 25;  // Esc answers at once; keypad sequences still arrive whole

// The curses colour of each of the eight CGA colours (blue 1, green 2, red 4).
constexpr short kCgaToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal's character set is the locale's: whether it is UTF-8.
bool UseTerminalLocale() {
    std::setlocale(LC_CTYPE, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// NO_COLOR set and not empty: no colours (see no-color.org).
bool ColoursRefused() {
    const char* refused = std::getenv("NO_COLOR");
    return refused != nullptr && *refused != '\0';
}

std::string ImageShapeSequence(const ScreenImage& image) {
    return ShapeSequence(image.cursorStart, image.cursorEnd);
}

// The terminal's answer to the text-area size request (CSI 18 t), CSI 8 ;
// rows ; columns t, read for a short while; other bytes that arrive meanwhile
// (keys typed) go back to curses in their order. Rows 0 when none came.
struct WindowSize {
    int rows = 0;
    int cols = 0;
};
WindowSize AskWindowSize() {
    constexpr int kAnswerMilliseconds = 300;
    SendToTerminal("\033[18t");
    std::string got;
    WindowSize size;
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, kAnswerMilliseconds) <= 0) break;
        char c = 0;
        if (::read(STDIN_FILENO, &c, 1) != 1) break;
        got += c;
        const std::size_t at = got.find("\033[8;");
        if (at != std::string::npos && c == 't') {
            if (std::sscanf(got.c_str() + at, "\033[8;%d;%dt", &size.rows, &size.cols) != 2)
                size = {};
            got.erase(at);
            break;
        }
    }
    for (auto it = got.rbegin(); it != got.rend(); ++it) ungetch(static_cast<unsigned char>(*it));
    return size.rows > 0 && size.cols > 0 ? size : WindowSize{};
}

// The keypad sequence (smkx) of most terminals also puts the keypad into
// application mode, where + - * and the digits arrive as ESC O sequences that
// many terminal descriptions do not name (they would read as Esc and two
// letters). The keypad goes back to numeric mode, so it types its characters
// as the PC's keypad does; the cursor keys keep the mode smkx gave them.
void KeepKeypadNumeric() {
    const char* transmit = tigetstr("smkx");
    if (transmit == nullptr || transmit == reinterpret_cast<char*>(-1)) return;
    if (std::strstr(transmit, "\033=") == nullptr) return;
    SendToTerminal("\033>");
}

// Cursor and function keys arrive in the application form (ESC O A) or the
// normal form (ESC [ A) depending on the terminal's cursor-key mode, which
// the terminal description names only one of. Every form reads as its key.
void DefineEveryKeyForm() {
    static constexpr struct {
        const char* sequence;
        int key;
    } kForms[] = {
        {"\033[A", KEY_UP},      {"\033OA", KEY_UP},      {"\033[B", KEY_DOWN},
        {"\033OB", KEY_DOWN},    {"\033[C", KEY_RIGHT},   {"\033OC", KEY_RIGHT},
        {"\033[D", KEY_LEFT},    {"\033OD", KEY_LEFT},    {"\033[H", KEY_HOME},
        {"\033OH", KEY_HOME},    {"\033[1~", KEY_HOME},   {"\033[7~", KEY_HOME},
        {"\033[F", KEY_END},     {"\033OF", KEY_END},     {"\033[4~", KEY_END},
        {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},
        {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},  {"\033OP", KEY_F(1)},
        {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
        {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
        {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
        {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
        {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
        {"\033[[A", KEY_F(1)},   {"\033[[B", KEY_F(2)},   {"\033[[C", KEY_F(3)},
        {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},
    };
    for (const auto& form : kForms) {
        // Only forms the description leaves free: its own bindings stay.
        if (key_defined(form.sequence) == 0) define_key(form.sequence, form.key);
    }
}

// Whether TERM names a description with cursor addressing (TERM=dumb has
// none); asked before curses takes the terminal, so a refusal sends nothing.
bool CanPlaceCursor(const char* term) {
    if (term == nullptr || *term == '\0') return false;
    int error = 0;
    if (setupterm(term, STDOUT_FILENO, &error) != OK) return false;
    const char* address = tigetstr("cup");
    const bool usable = address != nullptr && address != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return usable;
}

// Why the terminal of TERM cannot show the page.
std::string UnusableTerminal(const char* term) {
    if (term == nullptr || *term == '\0')
        return "TERM is not set: set it to the type of this terminal (e.g. TERM=xterm-256color)";
    return std::string("TERM=") + term +
           " names no terminal description that can place the cursor; set TERM to the type "
           "of this terminal (e.g. TERM=xterm-256color)";
}

}  // namespace

std::shared_ptr<TerminalSession> TerminalSession::Start(std::string& whyNot) {
    const bool utf8 = UseTerminalLocale();
    std::fflush(stdout);
    const char* term = std::getenv("TERM");
    SCREEN* screen = CanPlaceCursor(term) ? newterm(nullptr, stdout, stdin) : nullptr;
    if (screen == nullptr) {
        whyNot = UnusableTerminal(term);
        return nullptr;
    }
    std::shared_ptr<TerminalSession> session(new TerminalSession());
    session->screen_ = screen;
    session->active_ = true;
    session->utf8_ = utf8;
    set_term(screen);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    DefineEveryKeyForm();
    KeepKeypadNumeric();
    set_escdelay(kEscapeDelayMs);
    session->cursorShapes_ = TakesCursorShapes();
    session->SetUpColours();
    session->AskForPageSize();
    return session;
}

TerminalSession::~TerminalSession() {
    Restore();
    if (screen_ != nullptr) delscreen(screen_);
}

void TerminalSession::SetUpColours() {
    // Without colours the page is drawn as on a monochrome screen: bright as
    // bold, a coloured background as reverse.
    if (ColoursRefused() || !has_colors() || start_color() == ERR) return;
    colours16_ = COLORS >= 16 && COLOR_PAIRS > 128;
    colours_ = colours16_ || (COLORS >= 8 && COLOR_PAIRS >= 64);
}

short TerminalSession::PairFor(int foreground, int background) {
    // With 16 colours pairs 1-128 stand for foreground 0-15 on background
    // 0-7; with 8 colours pairs 1-63 for foreground 0-7 on 0-7 (pair 0, the
    // terminal's own colours, is left alone; callers never ask for 0 on 0).
    short pair = static_cast<short>(colours16_ ? 1 + foreground * 8 + background
                                               : foreground * 8 + background);
    if (!pairReady_[pair]) {
        short fg = static_cast<short>(kCgaToCurses[foreground & 7] + ((foreground & 8) ? 8 : 0));
        init_pair(pair, fg, kCgaToCurses[background]);
        pairReady_[pair] = true;
    }
    return pair;
}

void TerminalSession::DrawCell(int row, int col, std::uint8_t character, std::uint8_t attribute) {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    attr_t style = (attribute & 0x80) ? A_BLINK : A_NORMAL;
    short pair = 0;
    if (colours16_) {
        pair = PairFor(foreground, background);
    } else if (colours_) {
        if ((foreground & 7) == background) {
            // Eight colours cannot show it apart: a blank in the background colour.
            character = ' ';
            foreground = background == 7 ? 0 : 7;
        }
        pair = PairFor(foreground & 7, background);
        if (foreground & 8) style |= A_BOLD;
    } else {
        // Monochrome the way the PC's monochrome adapter shows the same bytes.
        if (background != 0)
            style |= A_REVERSE;
        else if ((foreground & 7) == 1)
            style |= A_UNDERLINE;
        else if (foreground == 0)
            style |= A_INVIS;
        if (foreground & 8) style |= A_BOLD;
    }
    cchar_t cell;
    if (!utf8_) {
        if (const cchar_t* drawing = LineDrawingCell(character)) {
            wchar_t drawn[CCHARW_MAX + 1] = {};
            attr_t set = A_NORMAL;
            short ignored = 0;
            getcchar(drawing, drawn, &set, &ignored, nullptr);
            setcchar(&cell, drawn, style | set, pair, nullptr);
            mvadd_wch(row, col, &cell);
            return;
        }
    }
    wchar_t text[2] = {
        utf8_ ? static_cast<wchar_t>(Cp437ToUnicode(character)) : InLocaleCharacterSet(character),
        L'\0'};
    setcchar(&cell, text, style, pair, nullptr);
    mvadd_wch(row, col, &cell);
}

void TerminalSession::DrawAll() {
    erase();
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenCols; ++col) {
            std::size_t at = static_cast<std::size_t>((row * kScreenCols + col) * 2);
            DrawCell(row, col, wanted_.cells[at], wanted_.cells[at + 1]);
        }
    }
}

void TerminalSession::ShowNotice() {
    erase();
    attrset(A_NORMAL);
    const std::string noticeLines[] = {
        "This program needs a terminal",
        "of at least 80 columns and 25 rows;",
        "this one has " + std::to_string(COLS) + " columns and " + std::to_string(LINES) + " rows.",
        "Please make it larger:",
        "drag the window's corner, maximise",
        "it or choose a smaller font (in a",
        "console: stty cols 80 rows 25).",
        "The page comes back by itself.",
    };
    int row = 0;
    for (const std::string& line : noticeLines) mvaddnstr(row++, 0, line.c_str(), COLS);
    curs_set(0);
    shownCursor_ = 0;
    refresh();
    noticeShown_ = true;
    haveShown_ = false;
}

bool TerminalSession::TooSmall() const {
    return active_ && (LINES < kScreenRows || COLS < kScreenCols);
}

void TerminalSession::PlaceCursor() {
    int row = std::min(std::max(wanted_.cursorRow, 1), kScreenRows) - 1;
    int col = std::min(std::max(wanted_.cursorCol, 1), kScreenCols) - 1;
    move(row, col);
    int visibility = wanted_.cursorVisible() ? 1 : 0;
    if (visibility != shownCursor_) {
        curs_set(visibility);
        shownCursor_ = visibility;
    }
}

void TerminalSession::Present(const ScreenImage& image) {
    wanted_ = image;
    haveWanted_ = true;
    if (!active_) return;
    if (TooSmall()) {
        ShowNotice();
        return;
    }
    if (!haveShown_ || noticeShown_) {
        DrawAll();
        noticeShown_ = false;
    } else {
        for (std::size_t at = 0; at < wanted_.cells.size(); at += 2) {
            if (wanted_.cells[at] != shown_.cells[at] ||
                wanted_.cells[at + 1] != shown_.cells[at + 1]) {
                int cell = static_cast<int>(at / 2);
                DrawCell(cell / kScreenCols, cell % kScreenCols, wanted_.cells[at],
                         wanted_.cells[at + 1]);
            }
        }
    }
    shown_ = wanted_;
    haveShown_ = true;
    PlaceCursor();
    refresh();
    if (cursorShapes_ && wanted_.cursorVisible()) {
        std::string shape = ImageShapeSequence(wanted_);
        if (shape != shownShape_) {
            SendToTerminal(shape);
            shownShape_ = shape;
            shapeChanged_ = true;
        }
    }
}

void TerminalSession::Bell() {
    if (active_) beep();
}

void TerminalSession::Restore() {
    if (!active_) return;
    active_ = false;
    curs_set(1);
    endwin();
    if (shapeChanged_) SendToTerminal("\033[0 q");
    // The size the terminal had before it was asked to grow, when it told it.
    if (originalRows_ > 0)
        SendToTerminal("\033[8;" + std::to_string(originalRows_) + ";" +
                       std::to_string(originalCols_) + "t");
    std::fflush(stdout);
}

int TerminalSession::GetKey(wint_t& key) {
    if (!active_) return ERR;
    // What curses has read ahead already comes first.
    wtimeout(stdscr, 0);
    int kind = get_wch(&key);
    if (kind != ERR) return kind;
    // Then the wait for the terminal is ours: curses restarts its own wait
    // after a signal, poll never does, so a stop signal ends the wait.
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, -1) <= 0) return ERR;
    wtimeout(stdscr, -1);
    return get_wch(&key);
}

void TerminalSession::AskForPageSize() {
    if (!TooSmall()) {
        askedForSize_ = false;
        return;
    }
    if (askedForSize_) return;
    // The xterm window-size request (CSI 8 ; rows ; columns t), which most
    // terminal emulators honour; a terminal that does sends a resize. Its
    // size is asked for first, the first time, to be given back at the end.
    askedForSize_ = true;
    if (!sizeAsked_) {
        sizeAsked_ = true;
        const WindowSize original = AskWindowSize();
        originalRows_ = original.rows;
        originalCols_ = original.cols;
    }
    SendToTerminal("\033[8;" + std::to_string(std::max(LINES, kScreenRows)) + ";" +
                   std::to_string(std::max(COLS, kScreenCols)) + "t");
}

void TerminalSession::Resized() {
    if (!active_) return;
    AskForPageSize();
    RedrawAll();
}

void TerminalSession::RedrawAll() {
    if (!active_) return;
    haveShown_ = false;
    clearok(curscr, TRUE);
    if (haveWanted_) {
        Present(wanted_);
    } else if (TooSmall()) {
        ShowNotice();
    } else {
        refresh();
    }
}

}  // namespace kw::platform
