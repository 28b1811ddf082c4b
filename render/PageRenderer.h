#pragma once
// Draws the pages of a printout with Cairo: the whole printout as one PDF, or
// one page as a PNG image. Text in DejaVu Sans Mono (bold and underline
// drawn), each character in its print column, code page 437 as Unicode.
#include <string>

#include "platform/Result.h"
#include "render/PageModel.h"

namespace kw::render {

// The sheet the PDF's pages are drawn on.
enum class Paper {
    AsPrinted,  // each page as large as the printer's paper (US letter, as the forms are)
    A4,         // A4, a letter page centred on it (a wider page keeps its own size)
};

// What a print-to-PDF driver records about the document: its title, author
// and the program that made it (Cairo's PDF metadata).
struct PdfDocument {
    std::string title;
    std::string author;   // "" for none
    std::string creator;  // "kw 1.0.0"
    Paper paper = Paper::AsPrinted;
};

// The bytes of a PDF file holding every page.
platform::Result<std::string> RenderPdf(const Printout& printout, const PdfDocument& document = {});

// The paper a setting names: "letter" (or nothing) and "a4", in any case.
platform::Result<Paper> PaperNamed(const std::string& name);

// The bytes of a PNG image of one page at dpi dots an inch.
platform::Result<std::string> RenderPng(const Page& page, double dpi);

// Frees the caches of fonts that Cairo and fontconfig keep for the whole
// process, once nothing is drawn any more (the end of the program).
void ReleaseRendererCaches();

}  // namespace kw::render
