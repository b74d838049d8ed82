// The cells: the glyph of each code placed in a cell of the size written,
// with what went wrong; and the size of a face of several sizes that fits
// the cell.
#ifndef RAWFONT_CELLS_H
#define RAWFONT_CELLS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "../font.h"
#include "../page/page.h"

namespace rawfont {

// Every glyph placed in its cell, with what went wrong.
struct Cells {
	int width = 0, height = 0, count = 0; // width: the font's, or its widest advance
	int cellwidth = onoffwidth;           // the pixels of a row of the cell
	int baseline = 0;          // rows from the cell's top to the baseline, the row under the glyphs' feet
	bool proportional = false; // the font's glyphs have advances of their own
	std::string page, from;
	// count * height rows of rowbytes() bytes, bit 7 of the first the
	// leftmost pixel, the bits past the cell's width clear.
	std::vector<unsigned char> bytes;
	std::vector<int> advances;  // with Layout::advances: the advance of each code, 0 for none
	std::vector<long> chars;    // the character of each code, or -1
	std::vector<bool> reversed; // the codes in reverse video, which show no character of their own
	// The further characters the font's own map gave each code's glyph,
	// none that another code has; and its sequences of characters.
	std::vector<std::vector<long>> also;
	std::vector<std::vector<std::vector<uint32_t>>> sequences;
	bool byglyph = false;            // the font's glyphs in its own order (Layout::byglyph)
	std::vector<int> missing, unfit; // codes with no glyph; glyphs cut off
	std::vector<int> failed;         // glyphs that could not be drawn (blank)
	std::vector<std::string> notes;  // what the user should hear of

	int rowbytes() const { return (cellwidth + 7) / 8; }
	// Row y of code n, bit 31 its leftmost pixel; pixel x of it.
	uint32_t row(int n, int y) const
	{
		size_t rb = static_cast<size_t>(rowbytes()),
		       at = (static_cast<size_t>(n) * static_cast<size_t>(height) + static_cast<size_t>(y)) * rb;
		uint32_t r = 0;
		for (size_t k = 0; k < rb; k++)
			r |= static_cast<uint32_t>(bytes[at + k]) << (24 - 8 * k);
		return r;
	}
	bool pixel(int n, int y, int x) const { return row(n, y) >> (31 - x) & 1; }
};
struct Layout {
	int count = 256;    // glyphs written
	int cellheight = 0; // rows of the cell; 0: the font's own
	int cellwidth = 0;  // pixels of the cell; 0: 8, or the font's own where it is wider
	bool crop = false;
	int raise = 0;         // rows every glyph is moved up (down where negative)
	bool advances = false; // keep each glyph's advance (--proportional)
	// Box drawing and block characters drawn to the cell's edges rather
	// than taken from the font: for outline faces (whose frames would not
	// join), always, or never.
	enum Boxes { outlineboxes, drawnboxes, fontboxes } boxes = outlineboxes;
	bool byglyph = false; // the font's glyphs in its own order, code n glyph n
	bool further = false; // each glyph's further characters and sequences (Cells::also), for a font file
};
// The glyph that a code of a page stands for in a font: through the
// font's own map, or through the page (from) that says what the font's
// codes mean.
class Chars {
public:
	// A code's own character comes before another code's further one;
	// a code in reverse video does not show its character.
	Chars(const Font &font, const Page *from);
	// Whether the font can be asked for any glyph this way.
	bool any() const { return codes ? static_cast<bool>(f.bycode) : static_cast<bool>(f.bychar); }
	// The font's glyph of character ch, or noglyph.
	long glyph(long ch) const;
	// The glyph that code n stands for under the page (noglyph: none) and
	// its character (-1: none): the glyph of its own character, else of
	// the first further one the font has.
	struct Pick {
		long glyph = noglyph;
		long ch = -1;
	};
	Pick pick(const Page &page, int n) const;
	const Page *from() const { return codes; }

private:
	const Font &f;
	const Page *codes = nullptr;   // what the font's codes mean, or null
	std::map<long, uint32_t> code; // character -> the first code that has it
};

// Whether every set pixel of glyph g falls inside a cell of `height`
// rows and `width` pixels (1 to 32) where its baseline is on row `base`:
// what placing it would find.
bool fits(const Glyph &g, int base, int height, int width);

// The limits of the cell a layout asks, each checked before any glyph is
// placed or drawn (a Failure says which): a code page's 256 codes; and
// the rows of the cell, which are returned: 1 to 64 of the font's height
// where the layout gives none.
void checkcount(const Page &page, const Layout &lay);
int checkrows(const Font &f, const Layout &lay);
// from: the page that says what the font's codes mean, or null.
// fallbacks: fonts whose glyphs stand in, in turn, for the characters the
// font lacks, on the same baseline.
Cells makecells(const Font &font, const Page &page, const Page *from, const Layout &layout,
		const std::vector<const Font *> &fallbacks = {});

// A face of several sizes at the largest size that fits the cell: the
// font at that size, the layout it fits (a cell of fitheight rows where
// none was given), and what stopped the next size up.
constexpr int fitheight = 16, fitwidth = onoffwidth;
struct Fit {
	Font font;
	Layout layout;
	std::string why;
};
// The outline sizes are tried where the face's metrics say the answer
// lies; fromone: every size from 1 in turn, which gives the same answer.
Fit fitsize(const Sizes &sizes, const Page &page, const Page *from, const Layout &layout, bool fromone = false);

} // namespace rawfont

#endif
