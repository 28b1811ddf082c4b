#include "print/CutShortPrintout.h"

#include <exception>
#include <utility>

namespace kw::print {

CutShortPrintout::CutShortPrintout(Printer& printer, std::string normalPitch,
                                   std::function<void()> onIncomplete)
    : printer_(printer),
      normalPitch_(std::move(normalPitch)),
      onIncomplete_(std::move(onIncomplete)),
      unwindingBefore_(std::uncaught_exceptions()) {}

CutShortPrintout::~CutShortPrintout() {
    if (std::uncaught_exceptions() <= unwindingBefore_) return;
    // The program is already ending: nothing here may end it another way.
    try {
        if (printer_.EndFormCutShort(normalPitch_) && onIncomplete_) onIncomplete_();
    } catch (...) {
    }
}

}  // namespace kw::print
