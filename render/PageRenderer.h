#pragma once
// Draws the pages of a printout with Cairo: the whole printout as one PDF, or
// one page as a PNG image. Text in DejaVu Sans Mono (bold and underline
// drawn), each character in its print column, code page 437 as Unicode.
#include <string>

#include "platform/Result.h"
#include "render/PageModel.h"

namespace kw::render {

// The bytes of a PDF file holding every page.
platform::Result<std::string> RenderPdf(const Printout& printout);

// The bytes of a PNG image of one page at dpi dots an inch.
platform::Result<std::string> RenderPng(const Page& page, double dpi);

// Frees the caches of fonts that Cairo and fontconfig keep for the whole
// process, once nothing is drawn any more (the end of the program).
void ReleaseRendererCaches();

}  // namespace kw::render
