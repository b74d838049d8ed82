// The glyphs written, each in its own box: what the formats that keep a
// box a glyph (BDF, .hex, Adafruit GFX, LVGL, u8g2) write, where the cell
// formats (raw, source rows, PSF, the sheet) place every glyph in one cell.
#ifndef RAWFONT_CELLS_GLYPHS_H
#define RAWFONT_CELLS_GLYPHS_H

#include <cstdint>
#include <string>
#include <vector>

#include "../font.h"

namespace rawfont {

// One glyph in the box of its ink.  x and y place the box as BDF's BBX
// does: its left column stands x columns right of the origin (negative:
// left of it), its bottom row y rows above the baseline (0: the row that
// stands on the baseline; negative: below it, a descender).
struct Boxed {
	long code = 0;               // the code it is written at: a character where the set is chosen by Unicode
	std::vector<uint32_t> chars; // every character it shows, its first first; empty: none known
	std::vector<std::vector<uint32_t>> sequences; // the sequences of characters it shows
	int advance = 0;                              // the columns the pen moves on after it
	long fineadvance =
		-1; // the advance in 1/65536 pixel where the font gives it finer than whole pixels (an outline's, unhinted); else -1
	int x = 0, y = 0;            // the box's place, as above
	int width = 0, height = 0;   // 0 x 0 for a glyph without ink
	std::vector<uint8_t> pixels; // height rows of width levels, the top row first: 0 clear to (1 << bpp) - 1
	std::string failed;          // why the font could not draw it (then it has no ink), or ""

	uint8_t level(int col, int row) const
	{
		return pixels[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
	}
};

// The glyphs chosen, in the order written (by code), and what the font
// says of them all.
struct GlyphSet {
	std::vector<Boxed> glyphs;
	int bpp = 1;                 // the bits of a pixel's level: 1, 2, 4 or 8
	int ascent = 0, descent = 0; // the font's rows above and below the baseline
	int lineheight = 0;          // from one line's baseline to the next's
	bool proportional = false;   // the glyphs have advances of their own
	long defaultchar = -1;       // the character drawn for one that is missing, or -1
	std::string name, family, style, format;
	std::vector<long> missing;      // codes asked for that no glyph shows
	std::vector<std::string> notes; // what the user should hear of
};

} // namespace rawfont

#endif
