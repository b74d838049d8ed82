// BDF, PCF, TrueType and OpenType, through FreeType, over the bytes in
// memory.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "font.h"

namespace rawfont {

namespace {

// The library, the face and the bytes under it live as long as any
// function of the Font that reads glyphs through them.
struct Face {
	// FreeType reads a memory face straight from this buffer without copying it, so the string
	// must keep its address and contents until FT_Done_Face.
	std::string bytes;
	FT_Library lib = nullptr;
	FT_Face face = nullptr;
	// Passed to each glyph load in rendered(); readfreetype adds FT_LOAD_NO_BITMAP when it scales
	// outlines.
	FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
	Face() = default;
	// A copy would release the same two handles a second time.
	Face(const Face &) = delete;
	Face &operator=(const Face &) = delete;
	~Face()
	{
		// The face goes first, because FT_Done_FreeType destroys the faces still open in its
		// library. Either handle may be null when fail() throws partway through readfreetype.
		if (face)
			FT_Done_Face(face);
		if (lib)
			FT_Done_FreeType(lib);
	}
};

// Compares without regard to the case of ASCII letters by setting bit 0x20 on both sides. A null a
// equals nothing; b must not be null. The final test makes both end together, so a mere prefix
// does not match.
bool equal(const char *a, const char *b)
{
	if (!a)
		return false;
	for (; *a && *b; a++, b++)
		if ((*a | 0x20) != (*b | 0x20))
			return false;
	return *a == *b;
}

// Reads a numeric BDF or PCF property; -1 stands for one that is absent or not a number, so
// callers treat a negative value as missing.
long property(FT_Face face, const char *name)
{
	BDF_PropertyRec p;
	if (FT_Get_BDF_Property(face, name, &p))
		return -1;
	if (p.type == BDF_PROPERTY_TYPE_INTEGER)
		return p.u.integer;
	if (p.type == BDF_PROPERTY_TYPE_CARDINAL)
		return static_cast<long>(p.u.cardinal);
	return -1;
}

// Rounds FreeType's 26.6 fixed point to whole pixels: 96 (1.5 pixels) gives 128 >> 6 = 2, and 95
// gives 1.
int pixels(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Draws at whatever size is currently selected on the face. The next load overwrites FreeType's
// glyph slot, so the pixels are copied out, one element a pixel.
Glyph rendered(Face &f, long index)
{
	Glyph g;
	if (FT_Load_Glyph(f.face, static_cast<FT_UInt>(index), f.flags))
		return g; // a glyph that cannot be drawn is drawn blank
	FT_GlyphSlot s = f.face->glyph;
	const FT_Bitmap &b = s->bitmap;
	g.w = static_cast<int>(b.width);
	g.h = static_cast<int>(b.rows);
	g.left = s->bitmap_left;
	g.top = s->bitmap_top;
	g.advance = pixels(s->advance.x);
	g.px.resize(static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
	for (int y = 0; y < g.h; y++) {
		// Rows lie pitch bytes apart, which can be more than the pixels need; the signed offset
		// keeps the pitch's sign.
		const unsigned char *row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
		for (int x = 0; x < g.w; x++) {
			// Mono pixels are packed from the high bit: x = 10 is bit 5 of byte 1. Gray counts as
			// set from 128 up, and other modes come out blank.
			bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? row[x / 8] >> (7 - x % 8) & 1
				  : b.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] >= 128
				  : false;
			g.px[static_cast<size_t>(y * g.w + x)] = on;
		}
	}
	return g;
}

std::string strikes(FT_Face face)
{
	std::string s;
	for (int i = 0; i < face->num_fixed_sizes; i++)
		s += (i ? ", " : "") + std::to_string(face->available_sizes[i].height);
	return s.empty() ? "none" : s;
}

// FreeType quietly cuts a BDF bitmap to its BBX; a bitmap of other rows
// or wider rows than its BBX says is a broken font, and is refused.
void checkbdf(const std::string &d)
{
	// rows is -1 outside a bitmap and otherwise counts the rows read since BITMAP.
	std::string name;
	long w = 0, h = 0, rows = -1;
	size_t i = 0;
	std::string line;
	for (int n = 1; nextline(d, i, line); n++) {
		std::string at = "line " + std::to_string(n) + ": glyph '" + name + "'";
		if (line.compare(0, 10, "STARTCHAR ") == 0) {
			name = line.substr(10, 40);
		} else if (line.compare(0, 4, "BBX ") == 0) {
			char *end = nullptr;
			// The second strtol carries on where the first stopped; the two offsets after the size
			// are not read.
			w = strtol(line.c_str() + 4, &end, 10);
			h = strtol(end, &end, 10);
			if (w < 0 || h < 0 || w > 4096 || h > 4096)
				fail(at + ": a bad BBX");
		} else if (line == "BITMAP") {
			rows = 0;
		} else if (line == "ENDCHAR") {
			// A glyph that had no BITMAP line still has rows at -1 and is not checked.
			if (rows >= 0 && rows != h)
				fail(at + ": a bitmap of " + std::to_string(rows) + " rows, its BBX says " + std::to_string(h));
			rows = -1;
		} else if (rows >= 0) {
			// Two hex digits a byte: a width of 9 needs 2 bytes, so at most 4 digits pass. Shorter
			// rows are accepted, and nextline has already dropped trailing blanks.
			if (static_cast<long>(line.size()) > 2 * ((w + 7) / 8))
				fail(at + ": a bitmap row wider than its BBX");
			rows++;
		}
	}
}

} // namespace

bool isfreetype(const std::string &d)
{
	// The explicit length keeps the zero bytes, at which a plain literal would end.
	static const std::string magic[] = {"STARTFONT", "\1fcp", std::string("\0\1\0\0", 4), "OTTO", "true", "ttcf"};
	for (const std::string &m : magic)
		if (d.compare(0, m.size(), m) == 0)
			return true;
	return false;
}

Font readfreetype(const std::string &data, int size)
{
	if (data.compare(0, 9, "STARTFONT") == 0)
		checkbdf(data);
	auto f = std::make_shared<Face>();
	// Copied before the face is opened, since the face will point into this copy and not into the
	// caller's string.
	f->bytes = data;
	if (FT_Init_FreeType(&f->lib))
		fail("cannot start FreeType");
	FT_Error e = FT_New_Memory_Face(f->lib, reinterpret_cast<const FT_Byte *>(f->bytes.data()),
					static_cast<FT_Long>(f->bytes.size()), 0, &f->face);
	if (e)
		fail("FreeType cannot read it (error " + std::to_string(e) + ")");
	FT_Face face = f->face;
	const char *kind = FT_Get_Font_Format(face);
	Font font;
	font.format = kind ? kind : "FreeType";
	if (face->family_name)
		font.name = std::string(face->family_name) + (face->style_name ? std::string(" ") + face->style_name : "");
	// FreeType picks a Unicode charmap by itself when opening; a face without one gets its first
	// map, so that codes can still be looked up.
	if (face->num_charmaps > 0 && !face->charmap)
		FT_Set_Charmap(face, face->charmaps[0]);

	bool bdf = font.format == "BDF" || font.format == "PCF";
	if (bdf) {
		if (face->num_fixed_sizes < 1)
			fail(font.format + " font without a bitmap strike");
		if (FT_Select_Size(face, 0))
			fail("FreeType cannot select its strike");
		const FT_Bitmap_Size &strike = face->available_sizes[0];
		long ascent = property(face, "FONT_ASCENT"), descent = property(face, "FONT_DESCENT");
		// Both must be present and add up to at least one row; the caps apply before the values
		// narrow to int.
		if (ascent >= 0 && descent >= 0 && ascent + descent > 0) {
			font.height = static_cast<int>(std::min(ascent + descent, 10000L));
			font.ascent = static_cast<int>(std::min(ascent, 10000L));
		} else { // no such properties: the pixel size, on FreeType's baseline
			font.height = pixels(strike.y_ppem);
			font.ascent = pixels(face->size->metrics.ascender);
		}
		font.width = std::max(1, static_cast<int>(strike.width));
		const char *encoding = nullptr, *registry = nullptr;
		// The call returns 0 on success, and && keeps the strings from being compared after a
		// failure. ISO8859-1 counts as Unicode because its codes equal the first 256 code points.
		bool unicode = !FT_Get_BDF_Charset_ID(face, &encoding, &registry) &&
			       (equal(registry, "ISO10646") || (equal(registry, "ISO8859") && equal(encoding, "1")));
		font.defaultpage = unicode ? "latin1" : "font";
		font.codeischar = unicode;
		// Capturing f by value shares ownership of the face. FreeType's index 0 means no glyph and
		// becomes noglyph.
		font.bycode = [f](uint32_t n) {
			FT_UInt gi = f->face->charmap ? FT_Get_Char_Index(f->face, n) : 0;
			return gi ? static_cast<long>(gi) : noglyph;
		};
		if (unicode)
			font.bychar = font.bycode;
		else
			font.nochars = std::string("is in the charset ") + (registry ? registry : "?") + "-" +
				       (encoding ? encoding : "?") + ", which has no Unicode map";
	} else {
		if (size <= 0)
			fail("a " + font.format + " font needs -s PIXELS (its bitmap strikes: " + strikes(face) + ")");
		// An exact strike is preferred to scaling the outlines; of several strikes with the same
		// height, the last is taken.
		int strike = -1;
		for (int i = 0; i < face->num_fixed_sizes; i++)
			if (face->available_sizes[i].height == size)
				strike = i;
		if (strike >= 0) {
			if (FT_Select_Size(face, strike))
				fail("FreeType cannot select the strike of " + std::to_string(size));
		} else if (FT_IS_SCALABLE(face)) {
			// A width of 0 tells FreeType to use the height for both.
			if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)))
				fail("FreeType cannot render at " + std::to_string(size) + " pixels");
			// Keeps embedded bitmaps from being loaded in place of the scaled outlines.
			f->flags |= FT_LOAD_NO_BITMAP;
		} else {
			fail("no bitmap strike of " + std::to_string(size) + " pixels (it has: " + strikes(face) + ")");
		}
		// These return nonzero on failure, so Latin-1 is tried only without a Unicode map. This
		// must precede the measuring loop below, which looks characters up through the selected
		// map.
		if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) && FT_Select_Charmap(face, FT_ENCODING_ADOBE_LATIN_1))
			fail("has neither a Unicode nor a Latin-1 charmap");
		font.defaultpage = "latin1";
		font.height = size;
		font.bychar = [f](uint32_t c) {
			FT_UInt gi = FT_Get_Char_Index(f->face, c);
			return gi ? static_cast<long>(gi) : noglyph;
		};
		// The width: the advance of a monospaced face, or else the widest
		// advance among the glyphs written (0 here).
		if (FT_IS_FIXED_WIDTH(face))
			font.width = pixels(face->size->metrics.max_advance);
		// The baseline: the face's own ascender, lowered so that the
		// deepest descender of printable ASCII fits, then raised so that
		// the tallest of them fits; where both cannot, the tops win.
		int top = 0, bottom = 0;
		for (uint32_t c = 0x20; c < 0x7f; c++) {
			long gi = font.bychar(c);
			if (gi == noglyph)
				continue;
			Glyph g = rendered(*f, gi);
			// Blank glyphs such as the space must not affect the extents.
			bool any = std::find(g.px.begin(), g.px.end(), 1) != g.px.end();
			if (any) {
				top = std::max(top, g.top);
				// The rows below the baseline: a glyph 12 high with its top at 9 reaches 3 below.
				bottom = std::max(bottom, g.h - g.top);
			}
		}
		int ascent = pixels(face->size->metrics.ascender);
		// With size 16, ascender 14, bottom 4 and top 11, this gives 12, which the next line
		// keeps. With top 13 the next line raises it to 13, and the deepest descender loses a row.
		ascent = std::min(ascent, size - bottom);
		font.ascent = std::max(ascent, top);
	}
	// Every load goes through the one shared face, so calls on this font or its copies must not
	// overlap.
	font.load = [f](long gi) { return rendered(*f, gi); };
	return font;
}

} // namespace rawfont
