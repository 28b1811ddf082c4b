/*
 * Turns laid-out pages into PDF or PNG bytes with Cairo, with page coordinates in points.
 * RenderPdf and RenderPng each make a surface, set the transformation that places or scales the
 * page, and hand the context to DrawPage, which paints the paper, then the text runs through
 * DrawRun, then the graphics rectangles. AppendBytes gathers Cairo's output in a string, and the
 * context is released and Cairo's status checked before that string is returned.
 */
#include "render/PageRenderer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/CodePage437.h"

namespace kw::render {
namespace {

constexpr const char* kFontFamily = "DejaVu Sans Mono";
constexpr double kBaseline = 9.5;       // points below the top of a 1/6-inch line
constexpr double kUnderlineDrop = 1.6;  // points below the baseline
constexpr double kUnderlineWidth = 0.7;
constexpr double kGlyphWidthPerEm = 0.6;  // DejaVu Sans Mono's advance, near enough for the height

// Cairo hands over its output piece by piece. The closure is the receiving string, which has to
// outlive the surface writing to it.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceCloser {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextCloser {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceCloser>;
using Context = std::unique_ptr<cairo_t, ContextCloser>;

// The horizontal advance of one character at a font size of 1.
double AdvancePerEm(cairo_t* cr, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // Measuring at a large size keeps any rounding of the advance small. The size stays set in the
    // context until DrawRun replaces it with its own font matrix.
    cairo_set_font_size(cr, 1000.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "0", &extents);
    return extents.x_advance > 0 ? extents.x_advance / 1000.0 : kGlyphWidthPerEm;
}

void DrawRun(cairo_t* cr, const TextRun& run, double advancePerEm) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           run.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    const double narrow = kPointsPerInch / run.pitch;
    cairo_matrix_t matrix;
    // Width and height scale separately. The width makes a glyph's advance equal run.advance; the
    // height follows the pitch alone, so a wide run at 10 pitch takes 14.4 points a character but
    // stands as tall as a normal one.
    cairo_matrix_init_scale(&matrix, run.advance / advancePerEm, narrow / kGlyphWidthPerEm);
    cairo_set_font_matrix(cr, &matrix);
    const double baseline = run.y + kBaseline;
    // Each character at its own column, so that columns line up exactly.
    for (size_t i = 0; i < run.text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(run.text[i]);
        // A blank draws nothing but keeps its column, because i still counts it; an underline runs
        // on beneath it.
        if (byte == ' ') continue;
        cairo_move_to(cr, run.x + static_cast<double>(i) * run.advance, baseline);
        cairo_show_text(cr, platform::Cp437ToUtf8(byte).c_str());
    }
    if (run.underline) {
        cairo_set_line_width(cr, kUnderlineWidth);
        cairo_move_to(cr, run.x, baseline + kUnderlineDrop);
        cairo_line_to(cr, run.Right(), baseline + kUnderlineDrop);
        cairo_stroke(cr);
    }
}

void DrawPage(cairo_t* cr, const Page& page) {
    // A new image surface starts out black, so the paper has to be painted before black text can
    // show.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);

    cairo_font_options_t* options = cairo_font_options_create();
    // With metrics hinting on, advances could be rounded to whole pixels and vary with the
    // resolution. This must be set before AdvancePerEm measures.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);

    const double normalAdvance = AdvancePerEm(cr, false);
    const double boldAdvance = AdvancePerEm(cr, true);
    for (const TextRun& run : page.text) DrawRun(cr, run, run.bold ? boldAdvance : normalAdvance);
    // The rectangles gather in one path that the single fill below paints; with no graphics that
    // fill draws nothing.
    for (const GraphicsRect& r : page.graphics) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_fill(cr);
}

platform::Status Check(cairo_status_t status, const char* what) {
    if (status == CAIRO_STATUS_SUCCESS) return platform::Status::Ok();
    return platform::Status::Fail(std::string(what) + ": " + cairo_status_to_string(status));
}

}  // namespace

platform::Result<Paper> PaperNamed(const std::string& name) {
    std::string lower;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 may be.
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty() || lower == "letter") return Paper::AsPrinted;
    if (lower == "a4") return Paper::A4;
    return platform::Error{"the paper is letter or a4, not \"" + name + "\""};
}

platform::Result<std::string> RenderPdf(const Printout& printout, const PdfDocument& document) {
    std::string bytes;
    if (printout.pages.empty()) return platform::Error{"The printout has no pages"};
    // The sheet of a page, and where the page lies on it.
    struct Sheet {
        double width, height, left, top;
    };
    // The 1e-3 tolerance lets a page of letter width pass as letter despite rounding in its width.
    auto sheetOf = [&](const Page& page) {
        // A letter page is centred on the sheet (A4 is a little narrower and
        // taller: the sides lose what a letter sheet's margins hold); the
        // wide fanfold of a wide carriage keeps its own size.
        if (document.paper != Paper::A4 || page.width > kPageWidth + 1e-3)
            return Sheet{page.width, page.height, 0, 0};
        // For a 612 by 792 point page this gives left -8.4 and top 24.9, so a strip of 8.4 points
        // falls off the sheet at either side.
        return Sheet{kA4Width, kA4Height, (kA4Width - page.width) / 2,
                     (kA4Height - page.height) / 2};
    };
    const Sheet first = sheetOf(printout.pages.front());
    Surface surface(
        cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, first.width, first.height));
    const std::pair<cairo_pdf_metadata_t, const std::string*> metadata[] = {
        {CAIRO_PDF_METADATA_TITLE, &document.title},
        {CAIRO_PDF_METADATA_AUTHOR, &document.author},
        {CAIRO_PDF_METADATA_CREATOR, &document.creator},
    };
    for (const auto& [key, value] : metadata)
        if (!value->empty()) cairo_pdf_surface_set_metadata(surface.get(), key, value->c_str());
    Context cr(cairo_create(surface.get()));
    for (const Page& page : printout.pages) {
        const Sheet sheet = sheetOf(page);
        // Cairo takes a new page size only before anything is drawn on that page, so this comes
        // first in the loop.
        cairo_pdf_surface_set_size(surface.get(), sheet.width, sheet.height);
        // Without the save and restore, the translations of successive pages would add up.
        cairo_save(cr.get());
        cairo_translate(cr.get(), sheet.left, sheet.top);
        DrawPage(cr.get(), page);
        cairo_restore(cr.get());
        cairo_show_page(cr.get());
    }
    // A Cairo context keeps its first error and ignores later drawing, so one check after the loop
    // covers the pages.
    if (auto s = Check(cairo_status(cr.get()), "Cannot draw the PDF"); !s)
        return platform::Error{s.message()};
    // Finishing the surface writes the rest of the PDF into bytes, so the string is complete only
    // after it, and the status is read again for errors in that last step.
    cr.reset();
    cairo_surface_finish(surface.get());
    if (auto s = Check(cairo_surface_status(surface.get()), "Cannot write the PDF"); !s)
        return platform::Error{s.message()};
    return bytes;
}

platform::Result<std::string> RenderPng(const Page& page, double dpi) {
    const double scale = dpi / kPointsPerInch;
    // Subtracting 1e-6 keeps a tiny floating-point excess from adding a pixel: 612 points at 300
    // dpi stay 2550 pixels wide, while a true fraction still rounds up.
    const int width = static_cast<int>(std::ceil(page.width * scale - 1e-6));
    const int height = static_cast<int>(std::ceil(page.height * scale - 1e-6));
    // Cairo's images go up to 32767 pixels a side: a letter page at 3000 dpi would be 33000 high
    // and is refused, as is a dpi of 0.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return platform::Error{"The page is too large for an image at " + std::to_string(dpi) +
                               " dots an inch"};
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (auto s = Check(cairo_surface_status(surface.get()), "Cannot make the image"); !s)
        return platform::Error{s.message()};
    Context cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    DrawPage(cr.get(), page);
    if (auto s = Check(cairo_status(cr.get()), "Cannot draw the image"); !s)
        return platform::Error{s.message()};
    cr.reset();
    std::string bytes;
    if (auto s = Check(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes),
                       "Cannot write the image");
        !s)
        return platform::Error{s.message()};
    return bytes;
}

void ReleaseRendererCaches() {
    // Cairo goes first because its cached fonts hold fontconfig objects, which must be given back
    // before fontconfig shuts down.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace kw::render
