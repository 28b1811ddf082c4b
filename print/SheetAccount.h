#pragma once
// Where the paper stands on its form, in print lines: the line of the sheet
// the next line goes to, and whether anything has been printed on the sheet.
// The printer uses it so that a page never runs past the last line of its
// form unannounced and a form feed never feeds a sheet that holds nothing.
namespace kw::print {

class SheetAccount {
  public:
    // The paper stands at the top of a form of that many lines (0 or less:
    // the form is not known, and nothing is followed until the next call).
    void StartForm(int lines);
    // The paper moved by an amount not counted in lines (graphics rows): the
    // position is known again after the next form feed.
    void LoseTrack() { tracked_ = false; }
    // A line end: the next line, or the top of the next sheet after the last.
    void LineEnded();
    // A form feed: the top of the next sheet.
    void FormFed();
    // Something visible went onto the current sheet.
    void Printed() { sheetHoldsPrint_ = true; }
    // The caller has started its own page on the current sheet.
    void PageStarted() { ranOn_ = false; }

    // The position is followed, and nothing visible stands on the current sheet.
    bool SheetBlank() const { return Followed() && !sheetHoldsPrint_; }
    // The paper ran past the last line of the previous form onto the current
    // sheet, which holds nothing yet and no page of the caller's.
    bool RanOntoBlankSheet() const { return SheetBlank() && ranOn_; }
    bool Followed() const { return tracked_ && formLines_ > 0; }
    int FormLines() const { return formLines_; }
    // Lines ended since the top of the current sheet.
    int SheetLine() const { return sheetLine_; }

  private:
    int formLines_ = 0;
    int sheetLine_ = 0;
    bool tracked_ = false;
    bool sheetHoldsPrint_ = false;
    bool ranOn_ = false;
};

}  // namespace kw::print
