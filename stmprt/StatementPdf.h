#pragma once
// Each printed statement also drawn into a PDF of its own (KW_STATEMENT_PDF),
// with the page model and renderer of kwprint, exactly as the station's
// printer type prints it. The printer stream itself is unchanged.
#include <set>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "platform/Settings.h"
#include "stmprt/StatementSession.h"

namespace kw::stmprt {

// Whether this build can draw PDFs (it was built with Cairo).
bool StatementPdfAvailable();

// Gives back what the renderer keeps for the whole process (fonts, Cairo's
// static data), once no statement is drawn any more: at the end of the run.
void ReleaseStatementPdfCaches();

// Why the settings cannot be run with ("" when they can): KW_STATEMENT_PDF in
// a build without Cairo, or a pattern whose folder is missing, is not a
// folder or cannot be written by this account, or a KW_PAPER that names no paper.
std::string StatementPdfRefusal(const platform::Settings& settings);

// The folder a file-name pattern writes into: its part before the last "/"
// ahead of the first "%" field ("." when there is none).
std::string StatementPdfFolder(const std::string& pattern);

// At the end of a run: when statements went without their PDF, says how
// many and why on the message line, and waits for Esc.
void ReportStatementsWithoutPdf(StatementSession& session);

// At the end of a run: when PDF names took the record number because another
// statement of the run had the name, says how many, and waits for Esc.
void ReportPdfNamesWithRecord(StatementSession& session);

// The file name of a statement: "%a" is the account code with its blanks
// removed (any character that could reach another folder, or is not a
// letter, digit, "-" or "_", becomes "_"), the strftime fields come from the
// statement date (MM/DD/YY, two-digit years through the century window),
// "%%" is a percent sign.
std::string StatementPdfName(const std::string& pattern, const std::string& statementDate,
                             const std::string& accountCode);

// What the PDF says of itself, and its sheet.
struct StatementPdfFacts {
    std::string title;   // "Statement 5210677 12/22/26"
    std::string author;  // the business name of the installation ("" for none)
    std::string paper;   // KW_PAPER: "letter" (or "") or "a4"
};

// The title of an account's statement of a date.
std::string StatementPdfTitle(const std::string& accountCode, const std::string& statementDate);

// A name no other statement of the run has taken: the name itself, else the
// record number joined to it before its extension ("AB_CD-R123.pdf"; two
// account codes may give one name). The name given back is marked taken.
std::string UnusedStatementPdfName(const std::string& name, int recordNo,
                                   std::set<std::string>& taken);

// The PDF of one statement's print stream for a printer type.
platform::Result<std::string> StatementPdfBytes(int printerType, std::string_view stream,
                                                const StatementPdfFacts& facts = {});

// Copies the printer stream of one statement while it lives; Finish draws it
// into its file. A statement that is not finished (skipped, cancelled) gets
// no file. The first file that cannot be written shows its reason on the
// message line once; the run goes on printing, without PDFs from there on.
class StatementPdfCopy {
  public:
    explicit StatementPdfCopy(StatementSession& session);
    ~StatementPdfCopy();
    StatementPdfCopy(const StatementPdfCopy&) = delete;
    StatementPdfCopy& operator=(const StatementPdfCopy&) = delete;

    void Finish();

  private:
    StatementSession& session_;
    bool active_ = false;
    bool missed_ = false;  // the PDFs stopped earlier in the run: this one gets none
    std::string stream_;
};

}  // namespace kw::stmprt
