// libFuzzer target: a printer stream of any bytes, as kwprint and the
// statement PDFs read it: byte 0 the printer type, the rest the stream,
// interpreted into pages and, for a stream of a few pages, drawn into a PDF.
// Nothing may crash, hang or leak.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/PageRenderer.h"
#include "render/PrinterStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What the renderer keeps for the whole process (fonts, Cairo's static
    // data) is given back at the end, as kwprint and stmprt do.
    static const int released = std::atexit([] { kw::render::ReleaseRendererCaches(); });
    (void)released;
    if (size < 1) return 0;
    const int printerType = 1 + data[0] % 14;
    const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    const kw::render::Printout printout = kw::render::InterpretPrinterStream(printerType, stream);
    if (printout.skippedBytes < 0 || printout.cutOffCharacters < 0) std::abort();
    if (!printout.pages.empty() && printout.pages.size() <= 2) {
        auto pdf = kw::render::RenderPdf(printout);
        if (pdf && pdf->rfind("%PDF", 0) != 0) std::abort();
    }
    return 0;
}
