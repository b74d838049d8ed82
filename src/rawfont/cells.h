// The cells: the glyph of each code placed in a cell of the size written,
// with what went wrong; and the size of a face of several sizes that fits
// the cell.
#ifndef RAWFONT_CELLS_H
#define RAWFONT_CELLS_H

#include <string>
#include <vector>

#include "font.h"
#include "page.h"

namespace rawfont {

// Every glyph placed in its cell, with what went wrong.
struct Cells {
	int width = 0, height = 0, count = 0;
	std::string page, from;
	std::vector<unsigned char> bytes; // count * height rows, bit 7 leftmost
	std::vector<long> chars;          // the character of each code, or -1
	std::vector<int> missing, unfit;  // codes with no glyph; glyphs cut off
	std::vector<int> failed;          // glyphs that could not be drawn (blank)
	std::vector<std::string> notes;   // what the user should hear of
};
struct Layout {
	int count = 256;     // glyphs written
	int cellheight = 0;  // rows of the cell; 0: the font's own
	bool crop = false;
	int raise = 0;       // rows every glyph is moved up (down where negative)
};
// from: the page that says what the font's codes mean, or null.
Cells makecells(const Font &font, const Page &page, const Page *from, const Layout &layout);

// A face of several sizes at the largest size that fits the cell: the
// font at that size, the layout it fits (a cell of fitheight rows where
// none was given), and what stopped the next size up.
constexpr int fitheight = 16;
struct Fit {
	Font font;
	Layout layout;
	std::string why;
};
Fit fitsize(const Sizes &sizes, const Page &page, const Page *from, const Layout &layout);

} // namespace rawfont

#endif
