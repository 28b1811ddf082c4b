/*
 * Collects the printer stream of one statement and draws it into a PDF file of its own.
 * StatementPdfCopy hooks a buffer to the printer when constructed; Finish unhooks it, picks a
 * name, draws the pages and writes the file, while the destructor only unhooks. The run state
 * carries what must outlast one statement: the names taken, the first failure, which stops later
 * PDFs, and the counts reported at the end of the run. Without Cairo, stubs replace the drawing
 * functions and no copy becomes active.
 */
#include "stmprt/StatementPdf.h"

#include <cctype>
#include <cstdio>

#include "base/Dates.h"
#include "base/ProgramVersion.h"
#include "platform/BlockFile.h"
#include "platform/FolderAccess.h"
#include "platform/SharedFiles.h"
#include "screen/FileErrors.h"
#include "screen/Messages.h"

#ifdef KW_HAVE_CAIRO
#include "render/FileNamePattern.h"
#include "render/PageRenderer.h"
#include "render/PrinterStream.h"
#endif

namespace kw::stmprt {

// Why KW_PAPER cannot be drawn on ("" when it can).
std::string StatementPdfPaperRefusal(const std::string& paper);

namespace {

// The account code as a part of a file name.
std::string FileNameAccount(const std::string& code) {
    // "AB/C D" becomes "AB_CD". Different codes can come out alike, as "AB/C" and "AB.C" do, which
    // is why UnusedStatementPdfName exists. The characters are taken as unsigned because isalnum
    // is undefined for negative values.
    std::string out;
    for (unsigned char c : code) {
        if (c == ' ') continue;
        out += std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_';
    }
    return out;
}

platform::DateTime DateOf(const std::string& mmddyy) {
    // Reads two digits at a fixed place. Text that is too short or not numeric gives 0, so stoi is
    // reached only with two digits and cannot throw.
    auto number = [&](std::size_t at) {
        if (mmddyy.size() < at + 2) return 0;
        const std::string part = mmddyy.substr(at, 2);
        return std::isdigit(static_cast<unsigned char>(part[0])) &&
                       std::isdigit(static_cast<unsigned char>(part[1]))
                   ? std::stoi(part)
                   : 0;
    };
    platform::DateTime date;
    date.month = number(0);
    date.day = number(3);
    // The all-zero date names no day of any century: its year stays 0.
    const bool noDate = date.month == 0 && date.day == 0 && number(6) == 0;
    date.year = noDate ? 0 : base::FullYear(number(6));
    return date;
}

// Creates the file, refusing a link in its place. When the write fails the file is removed, so no
// partial PDF is left behind.
platform::Status WriteFile(const std::string& path, const std::string& bytes) {
    auto file =
        platform::BlockFile::Open(path, platform::BlockFile::Mode::Create, platform::Links::Refuse);
    if (!file) return file.status();
    if (auto s = file->WriteAt(0, bytes); !s) {
        std::remove(path.c_str());
        return s;
    }
    return platform::Status::Ok();
}

// The reason a statement's file failed, short enough for the message line:
// the system's own words, or the link found in the file's place.
std::string PdfFailureReason(const std::string& path, const std::string& why) {
    // A link refusal is worded again with the bare file name, as the full path could fill the
    // message line. Other texts keep what follows their last ": ", so "x.pdf: No space left"
    // becomes "No space left".
    if (why == platform::LinkRefusal(path)) {
        const std::size_t slash = path.rfind('/');
        return platform::LinkRefusal(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    const std::size_t colon = why.rfind(": ");
    return colon == std::string::npos ? why : why.substr(colon + 2);
}

}  // namespace

#ifdef KW_HAVE_CAIRO
bool StatementPdfAvailable() { return true; }

void ReleaseStatementPdfCaches() { render::ReleaseRendererCaches(); }

// Works in two passes: the account replaces "%a" here, then ExpandTimeFields fills the date
// fields. The order matters, since "%a" would otherwise be read as strftime's weekday name.
std::string StatementPdfName(const std::string& pattern, const std::string& statementDate,
                             const std::string& accountCode) {
    std::string withAccount;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 'a') {
                // The account goes through strftime as plain text.
                for (char c : FileNameAccount(accountCode)) withAccount += c;
                ++i;
                continue;
            }
            // Other pairs are copied whole, so the second "%" of "%%a" is not mistaken for the
            // start of "%a". A single "%" at the very end is copied as it stands.
            withAccount += pattern.substr(i, 2);
            ++i;
            continue;
        }
        withAccount += pattern[i];
    }
    return render::ExpandTimeFields(withAccount, DateOf(statementDate));
}

// A stream without pages, or an unknown paper, comes back as an error text, which Finish treats
// like a failed write.
platform::Result<std::string> StatementPdfBytes(int printerType, std::string_view stream,
                                                const StatementPdfFacts& facts) {
    const render::Printout printout = render::InterpretPrinterStream(printerType, stream);
    if (printout.pages.empty()) return platform::Error{"the statement printed nothing"};
    auto paper = render::PaperNamed(facts.paper);
    if (!paper) return platform::Error{"KW_PAPER: " + paper.message()};
    return render::RenderPdf(
        printout, {facts.title, facts.author, std::string("kw ") + base::ProjectVersion(), *paper});
}

std::string StatementPdfPaperRefusal(const std::string& paper) {
    auto named = render::PaperNamed(paper);
    return named ? "" : "KW_PAPER: " + named.message();
}
#else
// This answer keeps StatementPdfCopy inactive and makes StatementPdfRefusal return before it asks
// about the paper, so the stubs below are not reached from either.
bool StatementPdfAvailable() { return false; }

void ReleaseStatementPdfCaches() {}

std::string StatementPdfName(const std::string&, const std::string&, const std::string&) {
    return "";
}

platform::Result<std::string> StatementPdfBytes(int, std::string_view, const StatementPdfFacts&) {
    return platform::Error{"this build draws no PDFs (it was built without Cairo)"};
}

std::string StatementPdfPaperRefusal(const std::string&) { return ""; }
#endif

namespace {

// Blanks at both ends dropped.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Blank text leaves here, because substr would throw on a start of npos.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string StatementPdfTitle(const std::string& accountCode, const std::string& statementDate) {
    return "Statement " + Trimmed(accountCode) + " " + Trimmed(statementDate);
}

std::string StatementPdfFolder(const std::string& pattern) {
    // Cutting at the first "%" leaves the part that is the same for each statement.
    // "/out/%Y/%a.pdf" gives "/out", "/%a.pdf" gives "/" and "%a.pdf" gives ".".
    const std::string fixed = pattern.substr(0, pattern.find('%'));
    const std::size_t slash = fixed.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : fixed.substr(0, slash);
}

std::string UnusedStatementPdfName(const std::string& name, int recordNo,
                                   std::set<std::string>& taken) {
    // insert both tests and marks the name. Only names in this set are compared, not files already
    // on disk.
    if (taken.insert(name).second) return name;
    const std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    // A dot starts an extension only inside the last path part and not as its first character.
    // "/a.b/X" and "/a/.pdf" therefore have none, and the record number goes at their end.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        dot = name.size();
    // For record 123, a taken "AB.pdf" becomes "AB-R123.pdf", and if that is taken too,
    // "AB-R123-2.pdf", counting up until a name is free.
    const std::string stem = name.substr(0, dot) + "-R" + std::to_string(recordNo);
    const std::string extension = name.substr(dot);
    std::string candidate = stem + extension;
    // An account code may itself end in "-R" and a number.
    for (int n = 2; !taken.insert(candidate).second; ++n)
        candidate = stem + "-" + std::to_string(n) + extension;
    return candidate;
}

std::string StatementPdfRefusal(const platform::Settings& settings) {
    // PDFs not asked for are no reason to refuse, so KW_PAPER and the folder go unchecked then.
    // Otherwise the first obstacle found is the one returned.
    if (!settings.statementPdf || settings.statementPdf->empty()) return "";
    if (!StatementPdfAvailable())
        return "KW_STATEMENT_PDF is set, but this build cannot write PDF files (it was built "
               "without Cairo); unset KW_STATEMENT_PDF or use a build with Cairo";
    if (const std::string paper = StatementPdfPaperRefusal(settings.paper); !paper.empty())
        return paper;
    const std::string folder = StatementPdfFolder(*settings.statementPdf);
    if (const std::string why = platform::WhyNoFilesIn(folder); !why.empty())
        return "the statement PDF folder " + folder + " " + why +
               " (KW_STATEMENT_PDF=" + *settings.statementPdf +
               "): no statement PDF can be written there; make the folder, or name one this "
               "account can write";
    return "";
}

void ReportStatementsWithoutPdf(StatementSession& session) {
    const RunState& state = session.runState;
    if (state.StatementsWithoutPdf == 0) return;
    // Counts the statement that failed and the finished ones after it: if the third of ten printed
    // statements fails, this is 8. PdfFailure still holds that first reason.
    const unsigned n = state.StatementsWithoutPdf;
    screen::ShowInfoLine(session.ctx.screen, state.PdfFailure.substr(0, 80));
    screen::WaitEscWithMessage(
        session.ctx.screen,
        "\a" + std::to_string(n) + (n == 1 ? " Statement Has No PDF" : " Statements Have No PDF"));
}

void ReportPdfNamesWithRecord(StatementSession& session) {
    const unsigned n = session.runState.PdfNamesWithRecord;
    if (n == 0) return;
    // Said at the end, so the shop knows which files to look for.
    screen::ShowKeyBar(
        session.ctx.screen,
        " * " + std::to_string(n) + " PDF Names Took The Record Number (Account Codes Alike) * ");
    screen::WaitEsc(session.ctx.screen);
}

StatementPdfCopy::StatementPdfCopy(StatementSession& session) : session_(session) {
    const auto& pattern = session.ctx.settings.statementPdf;
    if (!pattern || pattern->empty() || !StatementPdfAvailable()) return;
    // A failure stored earlier in the run stops PDFs for the rest of it. The statement is only
    // marked here and counted in Finish, so one that is skipped doesn't add to the total. A new
    // run starts with a fresh RunState and tries again.
    if (!session.runState.PdfFailure.empty()) {
        missed_ = true;
        return;
    }
    active_ = true;
    // The pitch string goes to the printer once, before the first statement:
    // each statement's own file begins with it.
    stream_ = session.settings.PrintPitch;
    // The printer now holds the address of a member, so this object must stay in place until it is
    // unhooked; copying is deleted for that reason.
    session.data.printer.CopyTo(&stream_);
}

StatementPdfCopy::~StatementPdfCopy() {
    // Covers a statement that ends without Finish; the printer would otherwise go on writing into
    // a destroyed string.
    if (active_) session_.data.printer.CopyTo(nullptr);
}

void StatementPdfCopy::Finish() {
    RunState& state = session_.runState;
    // Comes before the active_ test, since a missed statement is never active.
    if (missed_) ++state.StatementsWithoutPdf;
    if (!active_) return;
    // Unhooked before drawing, so the buffer is complete and later output stays out of it.
    // Clearing active_ also makes a second Finish draw nothing.
    session_.data.printer.CopyTo(nullptr);
    active_ = false;
    // The account code comes from the customer working copy, which must still hold this
    // statement's customer when Finish is called.
    const std::string wanted =
        StatementPdfName(*session_.ctx.settings.statementPdf, session_.run.StatementDate,
                         session_.data.customerState.Customer.Code);
    const std::string name = UnusedStatementPdfName(wanted, state.StatementRecord, state.PdfNames);
    const StatementPdfFacts facts{
        StatementPdfTitle(session_.data.customerState.Customer.Code, session_.run.StatementDate),
        Trimmed(session_.ctx.shared.BusinessName()), session_.ctx.settings.paper};
    // Drawing and writing errors end in one status, so both are handled the same way below.
    auto pdf = StatementPdfBytes(session_.ctx.shared.PrinterType, stream_, facts);
    platform::Status written = pdf ? WriteFile(name, *pdf) : pdf.status();
    if (written) {
        // Counted only once the file is written, so the closing report names files that exist.
        if (name != wanted) ++state.PdfNamesWithRecord;
        return;
    }
    // Told once: the reason of the system (or the link planted in the file's
    // place), and that the run goes on without PDFs.
    ++state.StatementsWithoutPdf;
    // This text also acts as the stop signal: the next StatementPdfCopy finds it and draws
    // nothing.
    state.PdfFailure = written.message();
    screen::Screen& s = session_.ctx.screen;
    screen::ShowInfoLine(s, state.PdfFailure.substr(0, 80));
    // The cut to 60 characters comes before the ending is joined on, so a long reason can't push
    // "; Printing Goes On" off the line; the whole is at most 78 characters.
    screen::WaitEscWithMessage(
        s,
        ("\aStatement PDFs Stopped: " + PdfFailureReason(name, written.message())).substr(0, 60) +
            "; Printing Goes On");
}

}  // namespace kw::stmprt
