// The fonts of the libraries of small screens, written from the glyphs
// each in its own box: u8g2's and u8x8's C arrays and LVGL's C font and
// binary font; for write/ alone.
#ifndef RAWFONT_WRITE_SCREENS_H
#define RAWFONT_WRITE_SCREENS_H

#include <string>
#include <vector>

#include "../cells/glyphs.h"
#include "write.h"

namespace rawfont {

// The glyphs by the character each shows first (by its code where it
// shows none), in the order of those characters; a character that an
// earlier glyph shows is left to that one, with a note.
struct Keyed {
	uint32_t key;
	const Boxed *glyph;
};
std::vector<Keyed> bycharacter(const GlyphSet &s, std::vector<std::string> &notes);

// A C name: label, or one made of the output's name ("font" on standard
// output).
std::string cname(const Writing &w);

// A C array of the bytes, under a comment that says what it is and in
// the section that the library's macro names (U8G2_FONT_SECTION, ...).
std::string carray(const std::string &bytes, const std::string &name, const std::string &section,
		   const std::string &what);

// u8g2's font (C array), its glyphs by character; u8x8's tile font, its
// glyphs by code (0 to 255).
FontFile u8g2font(const GlyphSet &s, const std::string &name, const std::string &title);
FontFile u8x8font(const GlyphSet &s, const std::string &name, const std::string &title);

// LVGL's text font, its glyphs by character, as C source that LVGL 8 and
// 9 compile (an lv_font_t named name) or as LVGL's binary font file; the
// bitmaps run-length coded where compress is true (bpp 2 to 4).
FontFile lvglfont(const GlyphSet &s, const std::string &name, const std::string &title, bool compress);
FontFile lvglbinary(const GlyphSet &s, bool compress);

} // namespace rawfont

#endif
