// Readers of the fonts of four libraries of small screens (Adafruit GFX,
// u8g2, u8x8 and LVGL), each following what the library's own drawing code
// does with the font's bytes, so that a test can see a font as the library
// draws it.  dump() prints a font in the text of the oracle dumps that pin
// each reader to its library.  Every reader throws std::runtime_error with
// one message on a font it cannot read.
#ifndef ONOFF_TESTS_LIBFONTS_H
#define ONOFF_TESTS_LIBFONTS_H

#include <cstdint>
#include <string>
#include <vector>

namespace libfonts {

// A glyph as drawn: its box of w by h pixels at (x, y) from the pen, in
// each format's own sense of x and y (below), its advance in pixels as the
// library returns it, and its pixels row by row (levels 0 .. 2^bpp - 1).
struct Glyph {
	uint32_t code = 0;
	int adv = 0;
	int x = 0, y = 0, w = 0, h = 0;
	int bpp = 1;
	std::vector<uint8_t> px;
};

// GFXfont: x, y are xOffset, yOffset (the top row, y down from the
// baseline).
struct Gfx {
	std::string name;
	int first = 0, last = 0, yadvance = 0;
	size_t bitmapbytes = 0;
	std::vector<Glyph> glyphs; // first .. last
};
Gfx readgfx(const std::string &text);
std::string dump(const Gfx &f);

// u8g2: x, y are the BBX offsets (y the bottom row, up from the baseline).
struct U8g2 {
	std::string name;
	int count = 0, bbxmode = 0;
	int bits[7] = {}; // per 0, per 1, width, height, x, y, delta x
	int bbw = 0, bbh = 0, bbx = 0, bby = 0;
	int ascent = 0, descent = 0, ascentpara = 0, descentpara = 0;
	size_t bytes = 0;
	std::vector<Glyph> glyphs; // every code 0 .. 65535 the font has
};
U8g2 readu8g2(const std::string &ctext);
U8g2 u8g2frombytes(const std::string &bytes, const std::string &name);
std::string dump(const U8g2 &f);

// u8x8: a glyph is tw by th tiles of 8x8 pixels; x = y = 0.
struct U8x8 {
	std::string name;
	int first = 0, last = 0, tw = 0, th = 0;
	size_t bytes = 0;
	std::vector<Glyph> glyphs; // first .. last
};
U8x8 readu8x8(const std::string &ctext);
std::string dump(const U8x8 &f);

// LVGL: x, y are ofs_x, ofs_y (the bottom row, up from the baseline).
struct Lvgl {
	std::string name;
	int lineheight = 0, baseline = 0, ulpos = 0, ulthick = 0, subpx = 0;
	int bpp = 0, bitmapformat = 0;
	std::vector<int> cmaptypes; // LVGL's numbers: 0 format0 full, 1 sparse full, 2 format0 tiny, 3 sparse tiny
	size_t bitmapbytes = 0;
	std::vector<Glyph> glyphs; // every code 1 .. 0x10ffff found, but 9
};
// A C font as LVGL of that major version compiles it.
Lvgl readlvglc(const std::string &ctext, int major = 9);
// A binary font as lv_binfont_create_from_buffer loads it.
Lvgl readlvglbin(const std::string &bytes, const std::string &name);
std::string dump(const Lvgl &f);

// The bytes of a file.
std::string slurp(const std::string &path);

} // namespace libfonts

#endif
