// A run of rawfont: the request, every option resolved, and the
// conversion it asks for, from reading the font to the report.
#ifndef RAWFONT_RUN_H
#define RAWFONT_RUN_H

#include <optional>
#include <string>
#include <vector>

#include "cells/cells.h"
#include "page/page.h"
#include "read/read.h"
#include "write/write.h"

namespace rawfont {

struct Request {
	std::string font;                   // its path; "-": standard input
	std::vector<std::string> fallbacks; // the fonts that stand in for what it lacks, in turn
	std::string output;                 // "" or "-": standard output
	const Output *out = nullptr;        // what is written there, a row of the table of outputs
	std::string sheet;                  // where the sheet goes too, or "": none
	int scale = 3;                      // the sheet's image pixels a font pixel
	std::optional<Page> page, from;     // -c and --from; none: the font's own
	// The input, where it is no format told by its bytes: a raw font of
	// rows rows width pixels wide, a picture of grid's cells, or a
	// listing of onoff -s shifted.
	int rows = 0, width = 8;
	Grid grid;
	int shifted = -1;
	int size = 0;  // the pixel size, or 0: the largest that fits the cell
	int count = 0; // the glyphs written, or 0 where out writes every glyph: as many as the font has
	int cellheight = 0, cellwidth = 0, raise = 0;
	Layout::Boxes boxes = Layout::outlineboxes;
	bool crop = false, proportional = false, quiet = false;
	Rendering rendering;   // the levels and the hinter that outlines are drawn with
	bool compress = false; // LVGL's bitmaps run-length coded
	Source src;            // the source text's options, where out is a dialect's
};

// Reads, converts and writes what the request asks, and reports it
// unless quiet; every failure is thrown as a Failure.  The outputs are
// refused before the font is read where they cannot be written.
void run(const Request &r);
// The same from the font's bytes, read already (gunzipped: they were
// compressed), for the outputs that run has checked.
void convert(const Request &r, const std::string &data, bool gunzipped = false);

} // namespace rawfont

#endif
