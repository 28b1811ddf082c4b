#pragma once
// The printed blocks of one customer in a customer report: address (2 lines),
// detail (2 lines) and accounts receivable (3 lines).
#include "base/Dates.h"
#include "data/CustomerRecord.h"
#include "print/Printer.h"

namespace kw::cusrep {

constexpr int kAddressLines = 2;
constexpr int kDetailLines = 2;
constexpr int kArLines = 3;

void PrintAddressBlock(print::Printer& printer, const data::CustomerRecord& customer);
void PrintDetailBlock(print::Printer& printer, base::DateTexts& dates,
                      const data::CustomerRecord& customer);
void PrintArBlock(print::Printer& printer, base::DateTexts& dates,
                  const data::CustomerRecord& customer);

}  // namespace kw::cusrep
