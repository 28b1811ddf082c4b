// The rendered pages: bar codes in the PNG images read back by zbar, the PDF's
// pages and sizes, and the kwprint command run on print streams.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ComposedStreams.h"
#include "support/TempDir.h"
#include "render/PageRenderer.h"
#include "render/PrinterStream.h"

namespace kw::render {
namespace {

// Runs a shell command; its standard output and exit status.
struct CommandResult {
    std::string output;
    int status = -1;
};
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The font caches of Cairo and fontconfig are freed when the tests end, as
// kwprint frees them, so that the leak checker sees only real leaks.
class RendererCaches : public ::testing::Environment {
  public:
    void TearDown() override { ReleaseRendererCaches(); }
};
[[maybe_unused]] ::testing::Environment* const kRendererCaches =
    ::testing::AddGlobalTestEnvironment(new RendererCaches);

bool HaveZbar() { return RunCommand("command -v zbarimg >/dev/null 2>&1").status == 0; }

// What zbar reads in an image: one "TYPE:text" line per symbol.
std::string Zbar(const std::string& path) {
    return RunCommand("zbarimg --quiet '" + path + "' 2>/dev/null").output;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// The bar codes of the graphics families the label program's tests do not
// render (those are types 7, 8, 9 and 2): the rendered image reads back as
// the digits.
TEST(RenderedOutputTest, ZbarReadsTheBarCodeOfTheOtherGraphicsTypes) {
    if (!HaveZbar()) GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    ::kw::test::TempDir dir;
    for (int type : {1, 10, 11, 3, 4, 5, 6}) {
        for (bool card : {false, true}) {
            SCOPED_TRACE("type " + std::to_string(type) + (card ? " card" : " label"));
            const Printout out = InterpretPrinterStream(
                type, test::LabelStream(type, "5551234", card, card ? 3 : 0));
            ASSERT_EQ(out.pages.size(), 1u);
            auto png = RenderPng(out.pages[0], 150);
            ASSERT_TRUE(png.ok()) << png.message();
            const std::string name = "label" + std::to_string(type) + (card ? "c" : "") + ".png";
            dir.Write(name, *png);
            EXPECT_EQ(Zbar(dir.File(name)), "CODE-39:5551234\n");
        }
    }
}

TEST(RenderedOutputTest, PdfHoldsOnePageOfTheFormsSizePerForm) {
    const Printout out =
        InterpretPrinterStream(9, test::LabelStream(9, "5551234") + test::ReportPage(9, 3));
    ASSERT_EQ(out.pages.size(), 2u);
    auto pdf = RenderPdf(out);
    ASSERT_TRUE(pdf.ok()) << pdf.message();
    EXPECT_EQ(pdf->substr(0, 5), "%PDF-");
    EXPECT_EQ(Count(*pdf, "/Type /Page\n") + Count(*pdf, "/Type /Page "), 2u);
    EXPECT_EQ(Count(*pdf, "/MediaBox [ 0 0 612 264 ]"), 1u);  // the 22-line label form
    EXPECT_EQ(Count(*pdf, "/MediaBox [ 0 0 612 792 ]"), 1u);  // the 66-line report form
    EXPECT_NE(pdf->find("DejaVuSansMono"), std::string::npos);
}

TEST(RenderedOutputTest, PngIsThePageAtTheResolutionAsked) {
    const Printout out = InterpretPrinterStream(7, test::LabelStream(7, "5551234"));
    ASSERT_EQ(out.pages.size(), 1u);
    for (int dpi : {72, 150, 300}) {
        auto png = RenderPng(out.pages[0], dpi);
        ASSERT_TRUE(png.ok()) << png.message();
        ASSERT_GT(png->size(), 24u);
        EXPECT_EQ(png->substr(1, 3), "PNG");
        auto be32 = [&](size_t at) {
            return (static_cast<unsigned char>((*png)[at]) << 24) |
                   (static_cast<unsigned char>((*png)[at + 1]) << 16) |
                   (static_cast<unsigned char>((*png)[at + 2]) << 8) |
                   static_cast<unsigned char>((*png)[at + 3]);
        };
        EXPECT_EQ(be32(16), static_cast<unsigned>(8.5 * dpi));
        EXPECT_EQ(be32(20), static_cast<unsigned>(22 * dpi / 6));
    }
}

// The command: standard input, strftime fields in the names from KW_CLOCK,
// one image per page, the printer type of a station, and what it skipped.
class KwprintCommandTest : public ::testing::Test {
  protected:
    std::string Run(const std::string& arguments, const std::string& env = "") {
        const std::string command = "cd '" + dir.Path() + "' && " + env +
                                    " '" KW_BIN_DIR "/kwprint' " + arguments +
                                    " 2>err.txt; echo $?";
        return RunCommand(command).output;
    }
    std::string Errors() const { return dir.Read("err.txt"); }
    ::kw::test::TempDir dir;
};

TEST_F(KwprintCommandTest, OnePdfPerRunNamedByTheClock) {
    dir.Write("job.prn", test::LabelStream(9, "5551234") + test::LabelStream(9, "5550000"));
    EXPECT_EQ(Run("--type 9 --pdf 'job-%Y%m%d-%H%M%S.pdf' --png 'page-%H%M' < job.prn",
                  "KW_CLOCK='2024-01-02 03:04:05'"),
              "page-0304-001.png\npage-0304-002.png\n0\n");  // the images made, listed
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(dir.Read("job-20240102-030405.pdf").substr(0, 5), "%PDF-");
    EXPECT_TRUE(dir.Exists("page-0304-001.png"));
    EXPECT_TRUE(dir.Exists("page-0304-002.png"));
    EXPECT_FALSE(dir.Exists("page-0304-003.png"));
}

TEST_F(KwprintCommandTest, StationNamesThePrinterTypeAndSkippedBytesAreReported) {
    auto record = [](const std::string& items) {
        std::string r = items + "\r\n";
        return r + std::string(64 - r.size(), ' ');
    };
    dir.Write("KW2.MAS", record("3,0,0") + record("7,0,0,0,0,0") + record(" 8 ,0,0,0,0,0") +
                             record("0,0,0,0,0,0"));
    // Type 8's bar code (with its ESC "n1") is understood; a bell byte is not.
    dir.Write("job.prn", "\x07" + test::LabelStream(8, "5551234"));
    EXPECT_EQ(Run("--station 2 --png out job.prn"), "out-001.png\n0\n");
    EXPECT_NE(Errors().find("1 byte not understood by printer type 8 skipped"), std::string::npos)
        << Errors();
    EXPECT_NE(Errors().find("byte 7 (1 time)"), std::string::npos) << Errors();
    EXPECT_TRUE(dir.Exists("out-001.png"));

    EXPECT_EQ(Run("--station 3 --png out job.prn"), "1\n");
    EXPECT_NE(Errors().find("station 3 has printer type 0"), std::string::npos) << Errors();
    EXPECT_EQ(Run("--station 9 --png out job.prn"), "1\n");
    EXPECT_NE(Errors().find("no record for station 9"), std::string::npos) << Errors();
}

// --pages draws a range; the images keep their page numbers, only the new
// ones are listed, and no other file is touched.
TEST_F(KwprintCommandTest, PagesDrawsARangeAndListsItsImages) {
    std::string job;
    for (const char* code : {"5551234", "5550000", "5559999", "5558888"})
        job += test::LabelStream(9, code);
    dir.Write("job.prn", job);
    dir.Write("out-001.png", "kept");
    EXPECT_EQ(Run("--type 9 --png out --pages 2-3 job.prn"), "out-002.png\nout-003.png\n0\n");
    EXPECT_EQ(dir.Read("out-001.png"), "kept");
    EXPECT_FALSE(dir.Exists("out-004.png"));
    EXPECT_EQ(Run("--type 9 --png one --pages 4 job.prn"), "one-004.png\n0\n");
    EXPECT_EQ(Run("--type 9 --png past --pages 3-9 job.prn"), "past-003.png\npast-004.png\n0\n");
    EXPECT_NE(Errors().find("drawing 3 to 4"), std::string::npos) << Errors();
    EXPECT_EQ(Run("--type 9 --png none --pages 5-6 job.prn"), "1\n");
    EXPECT_NE(Errors().find("there is no page 5"), std::string::npos) << Errors();
    EXPECT_EQ(Run("--type 9 --pdf two.pdf --pages 2-3 job.prn"), "0\n");
    EXPECT_EQ(dir.Read("two.pdf").substr(0, 5), "%PDF-");
}

TEST_F(KwprintCommandTest, WrongCommandLinesAndInputsAreRefused) {
    const struct {
        std::string arguments;
        std::string status;
        std::string message;
    } cases[] = {
        {"--pdf x.pdf in.prn", "2\n", "give --type N or --station S"},
        {"--type 15 --pdf x.pdf", "2\n", "--type must be a printer type from 1 to 14"},
        {"--type 9 in.prn", "2\n", "give --pdf FILE or --png PREFIX"},
        {"--type 9 --pdf", "2\n", "--pdf needs a value"},
        {"--type 9 --station 1 --pdf x.pdf", "2\n", "not both"},
        {"--type 9 --pdf x.pdf missing.prn", "1\n", "cannot read missing.prn"},
        {"--type 9 --pdf nodir/x.pdf in.prn", "1\n", "cannot write nodir/x.pdf"},
        {"--station 1 --pdf x.pdf in.prn", "1\n", "Kw2.Mas Not Found"},
        {"--type 9 --pdf x.pdf empty.prn", "0\n", "printed nothing"},
        {"--type 9 --pdf x.pdf --pages 3-2 in.prn", "2\n", "--pages must be A-B"},
        {"--type 9 --pdf x.pdf --pages 0 in.prn", "2\n", "--pages must be A-B"},
        {"--type 9 --pdf x.pdf --pages 2- in.prn", "2\n", "--pages must be A-B"},
    };
    dir.Write("in.prn", "HELLO\r\n");
    dir.Write("empty.prn", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(Run(c.arguments), c.status);
        EXPECT_NE(Errors().find(c.message), std::string::npos) << Errors();
    }
    EXPECT_FALSE(dir.Exists("x.pdf"));
}

}  // namespace
}  // namespace kw::render
