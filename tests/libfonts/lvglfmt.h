// The parts of an LVGL text font that its C and binary forms share, and
// how LVGL draws every glyph of them.
#ifndef ONOFF_TESTS_LIBFONTS_LVGLFMT_H
#define ONOFF_TESTS_LIBFONTS_LVGLFMT_H

#include <string>
#include <vector>

#include "libfonts.h"

namespace libfonts {

struct Dsc {
	size_t bitmap = 0;
	unsigned adv = 0; // 1/16 px
	int w = 0, h = 0, x = 0, y = 0;
};

struct Cmap {
	uint32_t start = 0, length = 0, gid = 0;
	std::vector<unsigned> list, ofs;
	int type = 0;
};

enum { Format0Full, SparseFull, Format0Tiny, SparseTiny };

struct Fmt {
	std::string bitmap;
	std::vector<Dsc> dsc;
	std::vector<Cmap> cmaps;
	int bpp = 0, format = 0;
};

// Every code 1 .. 0x10ffff but the tab that a character map finds, drawn
// into out, with the bitmap's depth, format and size.
void drawall(const Fmt &f, Lvgl &out);

} // namespace libfonts

#endif
