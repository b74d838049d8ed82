// LVGL's text font as both of its forms (C source, binary file) hold it:
// the glyphs by character, each one's bitmap, and the character maps; for
// write/lvgl*.cpp alone.
#ifndef RAWFONT_WRITE_LVGLFONT_H
#define RAWFONT_WRITE_LVGLFONT_H

#include <string>
#include <vector>

#include "screens.h"

namespace rawfont {

// A character map: a run of consecutive characters (glyph ids from
// first), or a sparse list of them, each as its offset from the start.
struct LvglMap {
	uint32_t start = 0, length = 0;
	unsigned first = 0;            // the glyph id of its first character
	std::vector<unsigned> offsets; // sparse: each character's offset from start; empty: a run
};

// The font made of a glyph set: glyph id n + 1 is glyphs[n], bitmaps[n]
// its pixels (bpp bits each in a row from the high bits, or run-length
// coded), and the metrics LVGL keeps.
struct LvglFont {
	std::vector<Keyed> glyphs;
	std::vector<std::string> bitmaps;
	std::vector<size_t> bits; // of each bitmap, its last byte's spare bits not counted
	std::vector<LvglMap> maps;
	int bpp = 1;
	int format = 0; // 0 plain, 1 run-length coded after each row's XOR with the row above, 2 coded alone
	int ascent = 0, descent = 0; // the highest ink row's top, the lowest's bottom (negative: below the baseline)
	int ulpos = 0, ulthick = 1;  // the underline's top row from the baseline, its rows
	std::vector<std::string> notes;
};
LvglFont lvglmodel(const GlyphSet &s, bool compress);

// The run-length coding that LVGL decodes (bpp 2 to 4), of levels; bits:
// how many of its bits it takes.
std::string lvglrle(const std::vector<uint8_t> &levels, int bpp, size_t &bits);

} // namespace rawfont

#endif
