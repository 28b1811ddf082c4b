// kwprint: draws the pages a printer of one of the fourteen printer types
// prints from a print stream, as a PDF file and PNG images.
#include <algorithm>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "base/ProgramVersion.h"
#include "platform/BlockFile.h"
#include "platform/Clock.h"
#include "platform/DosFileSystem.h"
#include "platform/Settings.h"
#include "render/FileNamePattern.h"
#include "render/PageRenderer.h"
#include "render/PrinterStream.h"
#include "tools/kwprint/CommandLine.h"
#include "tools/kwprint/StationPrinter.h"

namespace {

using namespace kw;

// Messages go to standard error because standard output carries the list of images written. The
// returned 1 lets a caller report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "kwprint: " << message << "\n";
    return 1;
}

// The whole stream is held in memory, since the interpreter takes it as one string. An empty path
// and "-" both mean standard input.
platform::Result<std::string> ReadInput(const std::string& path) {
    if (path.empty() || path == "-") {
        // Stream buffer iterators take each byte as it is, where >> would drop the blanks and line
        // ends of the print stream.
        std::string bytes((std::istreambuf_iterator<char>(std::cin)),
                          std::istreambuf_iterator<char>());
        return bytes;
    }
    auto file = platform::BlockFile::Open(path, platform::BlockFile::Mode::ReadOnly);
    if (!file) return platform::Error{file.message()};
    auto size = file->Size();
    if (!size) return platform::Error{size.message()};
    // The buffer is made to the size reported and then cut to the count really read. If a file of
    // 1000 bytes yields only 900, the 100 zero bytes left at the end must not reach the
    // interpreter as print data.
    std::string bytes(static_cast<size_t>(*size), '\0');
    auto read = file->ReadAt(0, bytes.data(), bytes.size());
    if (!read) return platform::Error{read.message()};
    bytes.resize(*read);
    return bytes;
}

platform::Status WriteOutput(const std::string& path, const std::string& bytes) {
    auto file = platform::BlockFile::Open(path, platform::BlockFile::Mode::Create);
    if (!file) return file.status();
    return file->WriteAt(0, bytes);
}

// What the printer did not understand, and what fell off the paper: never silent.
void ReportSkipped(const render::Printout& printout, int printerType) {
    // These are warnings only: the run goes on and its exit status does not change.
    if (printout.skippedBytes > 0) {
        std::cerr << "kwprint: " << printout.skippedBytes << " byte"
                  << (printout.skippedBytes == 1 ? "" : "s") << " not understood by printer type "
                  << printerType << " skipped:";
        for (const auto& [shown, count] : printout.skipped) {
            std::cerr << "\n  " << shown << " (" << count << (count == 1 ? " time)" : " times)");
        }
        std::cerr << "\n";
    }
    if (printout.cutOffCharacters > 0) {
        std::cerr << "kwprint: " << printout.cutOffCharacters
                  << " characters or graphics columns beyond the right edge of the paper were not "
                     "drawn\n";
    }
}

}  // namespace

// Declared ahead because Run answers --help with it. It stands outside the unnamed namespace, as
// its definition below does.
kw::base::ProgramHelp Help();

namespace {

// Works in the order options, printer type, input, page range, outputs, and returns the exit
// status. Each step ends the run when it fails, so a bad station or page range is found before any
// file is made.
int Run(int argc, char** argv) {
    auto options = kwprint::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::cerr << "kwprint: " << options.message() << "\n" << kwprint::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << base::HelpText(Help());
        return 0;
    }
    if (options->version) {
        std::cout << base::VersionText("kwprint");
        return 0;
    }
    const platform::Settings settings = platform::Settings::FromEnvironment();

    // A station replaces a type given by --type, as its lookup comes second.
    int printerType = options->printerType.value_or(0);
    if (options->station) {
        platform::DosFileSystem fs(settings);
        auto type = kwprint::StationPrinterType(fs, *options->station);
        if (!type) return Fail(type.message());
        // The number comes from a data file, so it is checked before use: a station whose code has
        // the value 0 stops here, and the message points to --type as the way round the table.
        if (*type < 1 || *type > 14) {
            return Fail("station " + std::to_string(*options->station) + " has printer type " +
                        std::to_string(*type) + "; give --type 1 to 14");
        }
        printerType = *type;
    }

    auto input = ReadInput(options->input);
    if (!input) return Fail("cannot read " + options->input + ": " + input.message());
    // The whole stream is interpreted even when few pages are wanted, because pages get their
    // numbers from the full printout. The warnings therefore also cover pages that are not drawn.
    const render::Printout printout = render::InterpretPrinterStream(printerType, *input);
    ReportSkipped(printout, printerType);
    // This has to come before the range check: with no pages, the default first page 1 would
    // exceed the count 0 and turn an empty printout into a failure.
    if (printout.pages.empty()) {
        std::cerr << "kwprint: the stream printed nothing; no file written\n";
        return 0;
    }

    // The pages asked for, numbered as in the whole printout.
    const int pageCount = static_cast<int>(printout.pages.size());
    if (options->firstPage > pageCount) {
        return Fail("the stream printed " + std::to_string(pageCount) + " page" +
                    (pageCount == 1 ? "" : "s") + "; there is no page " +
                    std::to_string(options->firstPage));
    }
    // A range that ends too late is only shortened, unlike one that starts too late. With 5 pages
    // and --pages 3-9, the note says 3 to 5, and the loop stops at min(9, 5) and copies indexes 2,
    // 3 and 4.
    const int lastPage = options->lastPage == 0 ? pageCount : options->lastPage;
    if (lastPage > pageCount) {
        std::cerr << "kwprint: the stream printed " << pageCount << " pages; drawing "
                  << options->firstPage << " to " << pageCount << "\n";
    }
    render::Printout chosen;
    for (int n = options->firstPage; n <= std::min(lastPage, pageCount); ++n) {
        chosen.pages.push_back(printout.pages[static_cast<size_t>(n - 1)]);
    }

    // The time is taken once, so that the PDF and the images of one run get the same time in their
    // names.
    auto clock = platform::MakeClock(settings.clock);
    if (!clock) return Fail(clock.message());
    const platform::DateTime now = (*clock)->Now();

    if (!options->pdf.empty()) {
        const std::string name = render::ExpandTimeFields(options->pdf, now);
        render::PdfDocument document;
        document.title = options->input.empty() ? "standard input" : options->input;
        document.author = kwprint::InstallationBusinessName(platform::DosFileSystem(settings));
        document.creator = std::string("kw ") + base::ProjectVersion();
        // Anything but "a4", including the empty default, keeps the paper as printed.
        document.paper = options->paper == "a4" ? render::Paper::A4 : render::Paper::AsPrinted;
        // The document is complete in memory before its file is opened, so a failure in drawing
        // creates no PDF file.
        auto pdf = render::RenderPdf(chosen, document);
        if (!pdf) return Fail(pdf.message());
        if (auto written = WriteOutput(name, *pdf); !written)
            return Fail("cannot write " + name + ": " + written.message());
    }
    if (!options->pngPrefix.empty()) {
        const std::string prefix = render::ExpandTimeFields(options->pngPrefix, now);
        // Each image is named by its page number and listed once written, so
        // that a script knows which files this run made.
        for (size_t i = 0; i < chosen.pages.size(); ++i) {
            // The index counts within the chosen pages, so the first page is added back: with
            // --pages 3-5, index 0 is page 3 and index 2 is page 5.
            const int page = options->firstPage + static_cast<int>(i);
            const std::string name = kwprint::PngPageName(prefix, page);
            auto png = render::RenderPng(chosen.pages[i], options->dpi);
            if (!png) return Fail(png.message());
            if (auto written = WriteOutput(name, *png); !written)
                return Fail("cannot write " + name + ": " + written.message());
            // Flushed at once, so that when a later page fails the names of the images already
            // made have still gone out. Those images stay on disk.
            std::cout << name << "\n" << std::flush;
        }
    }
    return 0;
}

}  // namespace

// What --help says: the usage of CommandLine and the exit statuses.
kw::base::ProgramHelp Help() {
    std::string synopsis = kw::kwprint::Usage();
    // The seven characters are cut off by length without a look at them, so the text of Usage()
    // has to keep starting with "usage: ".
    synopsis = synopsis.substr(std::string("usage: ").size());
    if (!synopsis.empty() && synopsis.back() == '\n') synopsis.pop_back();
    return kw::base::ProgramHelp{
        "kwprint", synopsis,
        "Settings: KW_CLOCK (YYYY-MM-DD[ HH:MM:SS]) fills the strftime fields of the\n"
        "output names instead of the clock.\n",
        "  0  the pages were drawn\n"
        "  1  the input could not be read or an output could not be written\n"
        "  2  bad usage\n"};
}

int main(int argc, char** argv) {
    // The status is kept so that the caches are released on every way out of Run, after the
    // printout and documents it held are gone.
    const int status = Run(argc, argv);
    render::ReleaseRendererCaches();
    return status;
}
