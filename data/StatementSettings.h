#pragma once
// The statement settings (file-table entry 19): a text file read in the
// ordinary text-input way, holding 5 whole numbers, then 20 texts. The
// statement program only reads it; the installation builder writes it.
#include <array>
#include <string>
#include <string_view>

#include "data/FileTable.h"
#include "data/Network.h"
#include "platform/FileSet.h"
#include "platform/Result.h"
#include "screen/Screen.h"

namespace kw::data {

constexpr int kSettingsFileEntry = 19;
constexpr int kSettingsFileNo = 12;
constexpr int kStmtNumberCount = 5;
constexpr int kStmtTextCount = 20;

struct StatementSettings {
    // StmtNumbers(1) to (5) and StmtTexts(1) to (20); index 0 unused.
    //  StmtNumbers(2): layout, 0 pre-printed forms, other plain paper
    //  StmtTexts(2): pitch "1" compressed, "3" normal, else 12 per inch
    //  StmtTexts(4): days from today to the proposed next billing date
    //  StmtTexts(5): past-due notice line; (6): period-to-date finance-charge notice
    //  StmtTexts(7), (8), (9): general message lines; (10): annual finance-charge rate in percent
    std::array<long, kStmtNumberCount + 1> StmtNumbers{};
    std::array<std::string, kStmtTextCount + 1> StmtTexts{};
    // The pitch control string chosen from StmtTexts(2) for this workstation's
    // printer when the statement program loads the settings.
    std::string PrintPitch;

    bool PrePrintedForms() const { return StmtNumbers[2] == 0; }

    friend bool operator==(const StatementSettings&, const StatementSettings&) = default;
};

// The items of the file: 5 whole numbers (16-bit), then 20 texts; missing items
// read as 0 or "". PrintPitch is left empty.
StatementSettings DecodeStatementSettings(std::string_view text);
// The file's text: the 5 numbers on the first line, then each text on a line
// of its own. A text holding a double quote is refused.
platform::Result<std::string> EncodeStatementSettings(const StatementSettings& settings);

// The settings file read: PrepareFileNames(19), the file read whole as file 12,
// closed and released. A file that cannot be opened or read is shown as a file
// error (the user presses Esc) and gives empty settings (numbers 0, texts "").
// PrintPitch is left empty: the statement program chooses it for its printer.
StatementSettings ReadStmtSettings(screen::Screen& screen, platform::FileSet& files,
                                   const FileTable& table, Network& network);

}  // namespace kw::data
