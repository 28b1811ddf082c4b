#pragma once
// Padding, centring and rounding of field values.
#include <string>

#include "base/DecimalReal.h"

namespace kw::screen {

void PadLeft(int& mode, int width, long number, std::string& text);
void PadRight(int& mode, int width, long number, std::string& text);
void CenterText(int width, std::string& text);
// Rounds value to decimals places (an exact half away from zero) and formats it in width.
void FormatDecimal(std::string& text, int& width, int decimals, base::DecimalReal& value);

}  // namespace kw::screen
