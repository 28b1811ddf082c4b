// KW_STATEMENT_PDF: every printed statement also drawn into a PDF of its own.
// The names by account and statement date, and a statement run of the
// fixture installation read back with pdfinfo and pdftotext (poppler-utils).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

#include "base/ProgramVersion.h"
#include "data/ArItem.h"
#include "stmprt/StatementPdf.h"
#include "support/InstallationDamage.h"

namespace kw::stmprt {
namespace {

TEST(StatementPdf, FileNamesComeFromTheAccountAndTheStatementDate) {
    if (!StatementPdfAvailable()) GTEST_SKIP() << "built without Cairo";
    struct Case {
        const char* pattern;
        const char* date;
        const char* code;
        const char* name;
    } cases[] = {
        {"/srv/kw/statements/%a-%Y%m%d.pdf", "12/24/26", "5358802",
         "/srv/kw/statements/5358802-20261224.pdf"},
        {"%a.pdf", "01/05/99", "SMITH  JOH", "SMITHJOH.pdf"},
        {"%a-%y.pdf", "01/05/00", "SMITH  JOH", "SMITHJOH-00.pdf"},
        {"%a.pdf", "12/24/26", "../../ETC", "______ETC.pdf"},
        {"%a.pdf", "12/24/26", "A/B%n", "A_B_n.pdf"},
        {"100%%-%a.pdf", "12/24/26", "X", "100%-X.pdf"},
        // The all-zero statement date names its files with zeros, not with
        // a day it does not name; the weekday of a calendar date is filled.
        {"%a-%Y%m%d.pdf", "00/00/00", "5358802", "5358802-00000000.pdf"},
        {"%a-%y-%m-%d.pdf", "00/00/00", "5358802", "5358802-00-00-00.pdf"},
        {"%a-%Y%m%d-%a.pdf", "02/29/00", "X", "X-20000229-X.pdf"},
        {"%Y%m%d-%A.pdf", "12/24/26", "X", "20261224-Thursday.pdf"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatementPdfName(c.pattern, c.date, c.code), c.name);
}

TEST(StatementPdf, ANameTakenInTheRunGetsTheRecordNumber) {
    if (!StatementPdfAvailable()) GTEST_SKIP() << "built without Cairo";
    // Account codes that differ only in characters a file name cannot hold.
    const std::string dotted = StatementPdfName("pdf/%a.pdf", "12/24/26", "AB.CD");
    const std::string comma = StatementPdfName("pdf/%a.pdf", "12/24/26", "AB,CD");
    ASSERT_EQ(dotted, comma);
    struct Case {
        const char* name;
        int record;
        const char* given;
    } cases[] = {
        {"pdf/AB_CD.pdf", 12, "pdf/AB_CD.pdf"},
        {"pdf/AB_CD.pdf", 123, "pdf/AB_CD-R123.pdf"},
        {"pdf/AB_CD.pdf", 7, "pdf/AB_CD-R7.pdf"},
        {"pdf/AB_CD-R7.pdf", 99, "pdf/AB_CD-R7-R99.pdf"},  // a code ending like a record number
        {"pdf/AB_CD.pdf", 7, "pdf/AB_CD-R7-2.pdf"},        // taken by that code's own file
        {"no.dot/AB", 5, "no.dot/AB"},
        {"no.dot/AB", 5, "no.dot/AB-R5"},  // a dot of the folder is no extension
        {"x/.pdf", 3, "x/.pdf"},
        {"x/.pdf", 3, "x/.pdf-R3"},
    };
    std::set<std::string> taken;
    for (const Case& c : cases)
        EXPECT_EQ(UnusedStatementPdfName(c.name, c.record, taken), c.given) << c.name;
    EXPECT_EQ(taken.size(), std::size(cases));
}

TEST(StatementPdf, WithoutCairoTheSettingIsRefusedAtStartUp) {
    platform::Settings settings;
    EXPECT_EQ(StatementPdfRefusal(settings), "");
    settings.statementPdf = "%a.pdf";
    EXPECT_EQ(StatementPdfRefusal(settings).empty(), StatementPdfAvailable());
    if (StatementPdfAvailable()) return;
    // The program itself: status 1 and the reason, before anything else.
    test::TempDir dir;
    const std::string run = "cd '" + dir.Path() + "' && KW_STATEMENT_PDF='%a.pdf' '" +
                            std::string(KW_BIN_DIR) + "/stmprt' </dev/null >out.txt 2>&1";
    const int status = std::system(run.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(dir.Read("out.txt").find("built without Cairo"), std::string::npos)
        << dir.Read("out.txt");
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

std::string Collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else {
            if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
            out += c;
        }
    }
    return out;
}

// The text lines of a print stream: control strings taken out.
std::vector<std::string> PrintedLines(const std::string& stream) {
    // PCL sequences: ESC, a parameter and a group character, a value, a
    // terminating capital; or ESC and one capital.
    const std::string text =
        std::regex_replace(stream, std::regex("\x1b([!-/][`-~][-+0-9.]*[@-Z]|[@-Z])"), "");
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            std::string collapsed = Collapsed(line);
            while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
            while (!collapsed.empty() && collapsed.front() == ' ') collapsed.erase(0, 1);
            lines.push_back(collapsed);
            line.clear();
        } else if (static_cast<unsigned char>(c) >= 32) {
            line += c;
        }
    }
    return lines;
}

// The code of the customer of this name, as a file name carries it.
std::string CodeOf(const test::DemoInstallation& inst, const std::string& last) {
    const std::string file = inst.dir.Read("KWC1.DAT");
    for (std::size_t at = 0; at + 248 <= file.size(); at += 248) {
        if (file.compare(at + 11, last.size(), last) != 0) continue;
        std::string code;
        for (char c : file.substr(at + 1, 10))
            if (c != ' ') code += c;
        return code;
    }
    return "";
}

TEST(StatementPdf, AStatementRunWritesOnePdfPerPrintedStatement) {
    if (!StatementPdfAvailable()) GTEST_SKIP() << "built without Cairo";
    if (std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    test::DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    // ROSA DELGADO gets 70 charges more: her statement runs to several pages.
    const std::string rosa = CodeOf(inst, "DELGADO");
    ASSERT_FALSE(rosa.empty());
    for (int i = 0; i < 70; ++i) {
        std::string code = rosa, kind = "4", number = std::to_string(900000 + i), key;
        data::MakeItemKey(code, kind, number, key);
        int record = 0;
        ASSERT_EQ(inst.Kit("KWA1.IDX", "I\\1\\" + key, &record), 0);
        data::ItemRecord item;
        item.ItemType = "4";
        item.ItemDate = "121526";
        item.ItemDepartment = static_cast<std::int16_t>(i % 10);
        item.ItemTicket = std::to_string(70000 + i);
        item.ItemPieces = 2;
        item.ItemAmount = base::DecimalReal::FromText(std::to_string(10 + i) + ".25");
        inst.WriteRecord("KWA1.DAT", 128, record, *data::EncodeItemRecord(item));
    }
    // Everyone in telephone order, pausing before each statement: the second
    // (KAREN LEE) is skipped.
    inst.dir.Write("keys.txt", "1 <DOWN> <DOWN> N Y N Y <TAB> 1 - P S P P P P P <ESC>\n");
    std::filesystem::create_directory(inst.dir.File("pdf"));
    const std::string run =
        "cd '" + inst.dir.Path() +
        "' && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK='2026-12-22 09:05:00' "
        "KW_KEYS=keys.txt KW_PRINTER=printer.prn KW_STATEMENT_PDF='pdf/%a-%Y%m%d.pdf' '" +
        std::string(KW_BIN_DIR) + "/stmprt' </dev/null >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0);

    std::set<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(inst.dir.File("pdf")))
        files.insert(f.path().filename().string());
    const std::string karen = CodeOf(inst, "LEE");
    EXPECT_EQ(files.size(), 6u);
    EXPECT_EQ(files.count(karen + "-20261222.pdf"), 0u) << "the skipped statement has a file";
    ASSERT_EQ(files.count(rosa + "-20261222.pdf"), 1u);

    // Her statement in the printer stream: from her heading to the next one.
    const std::string stream = inst.dir.Read("printer.prn");
    const std::size_t start = stream.find("TO: ROSA DELGADO");
    ASSERT_NE(start, std::string::npos);
    // Her later pages carry her heading again: the next statement is another name's.
    std::size_t next = stream.find("TO: ", start + 4);
    while (next != std::string::npos && stream.compare(next, 16, "TO: ROSA DELGADO") == 0)
        next = stream.find("TO: ", next + 4);
    const std::size_t end = next == std::string::npos ? stream.size() : stream.rfind('\f', next);
    const std::size_t from = stream.rfind('\f', start) + 1;  // the form feed before her heading
    const std::string statement = stream.substr(from, end - from);
    int pages = 0;
    for (std::size_t at = statement.find("Page:"); at != std::string::npos;
         at = statement.find("Page:", at + 1))
        ++pages;
    ASSERT_GE(pages, 2);

    const std::string pdf = inst.dir.File("pdf/" + rosa + "-20261222.pdf");
    const std::string info = Output("pdfinfo '" + pdf + "'");
    std::smatch pdfPages;
    ASSERT_TRUE(std::regex_search(info, pdfPages, std::regex("Pages: +([0-9]+)"))) << info;
    EXPECT_EQ(std::stoi(pdfPages[1]), pages) << "pages of her PDF";
    // What a print-to-PDF driver records: the statement's account and date,
    // the business of the installation, the program and its version; letter
    // paper, as the forms are.
    EXPECT_NE(info.find("Title:           Statement " + rosa + " 12/22/26\n"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Author:          Kingsway Cleaners\n"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("Creator:         kw ") + base::ProjectVersion() + "\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    const std::string text = Collapsed(Output("pdftotext -layout '" + pdf + "' -"));
    EXPECT_NE(text.find(rosa), std::string::npos) << "the account number";
    for (int i = 0; i < 70; ++i)
        EXPECT_NE(text.find(std::to_string(70000 + i)), std::string::npos) << "entry " << i;
    // Every line of her statement, the balance and every entry line among them.
    for (const std::string& line : PrintedLines(statement)) {
        if (line.empty()) continue;
        EXPECT_NE(text.find(line), std::string::npos) << "missing line: " << line;
    }
}

TEST(StatementPdf, ThePatternsFolderIsItsPartBeforeTheFirstField) {
    const struct {
        const char* pattern;
        const char* folder;
    } cases[] = {
        {"%a.pdf", "."},
        {"pdf/%a.pdf", "pdf"},
        {"/srv/kw/pdf/%a-%Y%m%d.pdf", "/srv/kw/pdf"},
        {"/srv/kw/%Y/%m/%a.pdf", "/srv/kw"},
        {"/%a.pdf", "/"},
        {"statement.pdf", "."},
        {"out/statement.pdf", "out"},
    };
    for (const auto& c : cases) EXPECT_EQ(StatementPdfFolder(c.pattern), c.folder) << c.pattern;
}

// A folder the PDFs cannot go into ends the start-up with status 1 and the
// reason, before the screen: the run never starts to fail on every statement.
TEST(StatementPdf, AFolderThatCannotTakeThePdfsIsRefusedBeforeTheScreen) {
    if (!StatementPdfAvailable()) GTEST_SKIP() << "built without Cairo";
    test::DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    inst.dir.Write("keys.txt", "1 <TAB> 1 - <SNAP> <ESC> <ESC>\n");
    inst.dir.Write("a-file", "");
    const struct {
        const char* pattern;
        const char* said;
    } cases[] = {
        {"no-such-folder/%a.pdf", "the statement PDF folder no-such-folder does not exist"},
        {"a-file/%a.pdf", "the statement PDF folder a-file is not a folder"},
        {"no-such-folder/%Y/%a.pdf", "the statement PDF folder no-such-folder does not exist"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(inst.dir.File("screen.txt"));
        const std::string run = "cd '" + inst.dir.Path() +
                                "' && env -u KW_STATION KW_DISPLAY=headless "
                                "KW_KEYS=keys.txt KW_SCREEN=screen.txt KW_PRINTER=printer.prn "
                                "KW_STATEMENT_PDF='" +
                                c.pattern + "' '" + std::string(KW_BIN_DIR) +
                                "/stmprt' </dev/null >/dev/null 2>err.txt";
        const int status = std::system(run.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.pattern;
        EXPECT_NE(inst.dir.Read("err.txt").find(c.said), std::string::npos)
            << c.pattern << ": " << inst.dir.Read("err.txt");
        EXPECT_FALSE(std::filesystem::exists(inst.dir.File("screen.txt"))) << c.pattern;
        EXPECT_FALSE(std::filesystem::exists(inst.dir.File("printer.prn"))) << c.pattern;
    }
    EXPECT_FALSE(std::filesystem::exists(inst.dir.File("no-such-folder")));
}

TEST(StatementPdf, KwPaperA4DrawsTheStatementsOnA4AndABadPaperIsRefused) {
    if (!StatementPdfAvailable()) GTEST_SKIP() << "built without Cairo";
    if (std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") != 0)
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    test::DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    inst.dir.Write("keys.txt", "1 <DOWN> <DOWN> N Y N Y <TAB> 1 - P S P P P P P <ESC>\n");
    std::filesystem::create_directory(inst.dir.File("pdf"));
    const std::string run = "cd '" + inst.dir.Path() +
                            "' && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK='2026-12-22 "
                            "09:05:00' KW_KEYS=keys.txt KW_PRINTER=printer.prn "
                            "KW_STATEMENT_PDF='pdf/%a.pdf' KW_PAPER=";
    const std::string program =
        " '" + std::string(KW_BIN_DIR) + "/stmprt' </dev/null >out.txt 2>&1";
    ASSERT_EQ(std::system((run + "A4" + program).c_str()), 0) << inst.dir.Read("out.txt");
    int files = 0;
    for (const auto& f : std::filesystem::directory_iterator(inst.dir.File("pdf"))) {
        ++files;
        const std::string info = Output("pdfinfo '" + f.path().string() + "'");
        EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos)
            << info;
        const std::string text = Output("pdftotext -layout '" + f.path().string() + "' -");
        EXPECT_NE(text.find("Kingsway Cleaners"), std::string::npos) << text;
    }
    EXPECT_GT(files, 0);
    const int refused = std::system((run + "legal" + program).c_str());
    EXPECT_EQ(WEXITSTATUS(refused), 1);
    EXPECT_NE(inst.dir.Read("out.txt").find("KW_PAPER: the paper is letter or a4, not \"legal\""),
              std::string::npos)
        << inst.dir.Read("out.txt");
}

TEST(StatementPdf, StatementsOfOneNameNeverShareAFile) {
    if (!StatementPdfAvailable()) GTEST_SKIP() << "built without Cairo";
    test::DemoInstallation inst;
    ASSERT_TRUE(inst.ok);
    // A pattern without the account: all seven statements of the run want one name.
    inst.dir.Write("keys.txt",
                   "1 <TAB> 1 - <SNAP> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC> <ESC>\n");
    std::filesystem::create_directory(inst.dir.File("pdf"));
    const std::string run =
        "cd '" + inst.dir.Path() +
        "' && env -u KW_STATION KW_DISPLAY=headless KW_CLOCK='2026-12-22 09:05:00' "
        "KW_KEYS=keys.txt KW_SCREEN=screen.txt KW_PRINTER=printer.prn "
        "KW_STATEMENT_PDF='pdf/run-%Y.pdf' '" +
        std::string(KW_BIN_DIR) + "/stmprt' </dev/null >/dev/null 2>&1";
    const int status = std::system(run.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::set<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(inst.dir.File("pdf")))
        files.insert(f.path().filename().string());
    EXPECT_EQ(files.size(), 7u) << "one file per statement";
    EXPECT_EQ(files.count("run-2026.pdf"), 1u);
    for (const std::string& name : files)
        EXPECT_TRUE(std::regex_match(name, std::regex("run-2026(-R[0-9]+)?\\.pdf"))) << name;
    // The end of the run says how many took the record number.
    const std::string screens = inst.dir.Read("screen.txt");
    EXPECT_NE(screens.find("6 PDF Names Took The Record Number"), std::string::npos)
        << screens.substr(screens.size() > 4000 ? screens.size() - 4000 : 0);
}

}  // namespace
}  // namespace kw::stmprt
