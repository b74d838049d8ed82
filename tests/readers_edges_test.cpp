// The readers at their edges: the text drawing's lines and numbers, the
// BDF properties that size the cell, grey bitmaps, outlines that reach
// past the window drawn, the line box's bound and the magic of a bare
// Windows .fnt.
#include <gtest/gtest.h>

#include <stdexcept>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

// Runs rawfont on a font written to `name`.
Result on(const std::string &name, const std::string &font, std::vector<std::string> args)
{
	writefile(dir() + "/" + name, font);
	args.insert(args.begin(), "-q");
	args.push_back(name);
	return runrawfont(dir(), args);
}

std::string replaced(std::string s, const std::string &from, const std::string &to)
{
	size_t at = s.find(from);
	if (at == std::string::npos)
		throw std::runtime_error("no '" + from + "' in the fixture");
	return s.replace(at, from.size(), to);
}

TEST(TextDrawing, LinesAndNumbers)
{
	struct {
		const char *text;
		const char *err; // "" where it is read
		int row0 = -1;   // glyph 0x41's first row, where it is read
	} cases[] = {
		// blanks after a line: spaces, tabs, CRLF, mixed
		{"height 1 \nglyphs 128\t\nglyph 41  \n#....... \n", "", 0x80},
		{"height 1\nglyphs 128\nglyph 41\t\n#.......\t\t\n", "", 0x80},
		{"height 1\r\nglyphs 128 \t\r\nglyph 41\t \r\n.#......\t\r\n", "", 0x40},
		// a tab between a keyword and its value
		{"height\t1\nglyphs\t128\nglyph\t41\n#.......\n", "", 0x80},
		// numbers of up to 4 digits
		{"height 0001\nglyphs 0256\nglyph 41\n.......#\n", "", 0x01},
		{"height 00001\nglyphs 128\n", "line 1: height must be 1 to 64"},
		{"height 18446744073709551617\nglyphs 128\n", "line 1: height must be 1 to 64"},
		{"height 0\nglyphs 128\n", "line 1: height must be 1 to 64"},
		{"height 1x\nglyphs 128\n", "line 1: height must be 1 to 64"},
		{"height 1\nglyphs 12x\n", "line 2: glyphs must be 1 to 1048576"},
		{"height 1\nglyphs 0\n", "line 2: glyphs must be 1 to 1048576"},
		{"height 1\nglyphs 1048577\n", "line 2: glyphs must be 1 to 1048576"},
		// a width of 1 to 32, a row as wide
		{"height 1\nglyphs 128\nwidth 9\nglyph 41\n.#.......\n", "", 0x40},
		{"height 1\nglyphs 128\nwidth 33\n", "line 3: width must be 1 to 32"},
		{"height 1\nglyphs 128\nglyph 00\n#.......\nheight 2\n",
		 "line 5: height and glyphs must come before the first glyph"},
		// no glyph drawn: a blank font
		{"height 1\nglyphs 128\n", "", 0},
		{"width 0\nheight 1\nglyphs 128\n", "line 1: width must be 1 to 32"},
		// any other line
		{"height 1\nglyphs 128\nglyph 41\n#...x...\n", "line 4: cannot read '#...x...'"},
		{"; a note, and nothing drawn\n\n", "cannot tell its format (a raw font needs -h ROWS)"},
		// glyph numbers are hexadecimal, of up to six digits
		{"height 1\nglyphs 128\nglyph 4g\n#.......\n", "line 3: bad glyph number '4g'"},
		{"height 1\nglyphs 128\nglyph g\n#.......\n", "line 3: bad glyph number 'g'"},
		{"height 1\nglyphs 128\nglyph 041\n#.......\n", "", 0x80},
		{"height 1\nglyphs 128\nglyph 0000041\n#.......\n", "line 3: bad glyph number '0000041'"},
		{"height 1\nglyphs 128\nglyph 4A\n#.......\nglyph 41\n#.......\n", "", 0x80},
		// the size lines come first, both of them
		{"height 1\nglyph 00\n#.......\n", "line 2: height and glyphs must come first"},
		{"glyphs 128\nglyph 00\n#.......\n", "line 2: height and glyphs must come first"},
		{"height 1\n", "a text drawing without its height and glyphs lines"},
		{"glyphs 128\n", "a text drawing without its height and glyphs lines"},
		// glyph 00's rows are counted like any other's
		{"height 2\nglyphs 128\nglyph 00\n#.......\n", "line 3: glyph 00 has 1 row, not 2"},
		{"height 2\nglyphs 128\nglyph 00\n#.......\n#.......\nglyph 41\n#.......\n",
		 "line 6: glyph 41 has 1 row, not 2"},
		{"height 2\nglyphs 128\nglyph 05\n#.......\n#.......\n#.......\n",
		 "line 6: glyph 05 has more than 2 rows"},
		{"height 64\nglyphs 128\n", "", 0}, // the tallest
		{"height 1\nglyphs 128\nglyph 41\n#.......\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
		 "line 5: cannot read 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'"}, // cut to 40
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		Result r = on("t.txt", c.text, {"-c", "font"});
		if (*c.err) {
			EXPECT_EQ(r.status, 1);
			EXPECT_NE(r.err.find(std::string("'t.txt': ") + c.err + "\n"), std::string::npos) << r.err;
			continue;
		}
		ASSERT_EQ(r.status, 0) << r.err;
		ASSERT_GE(r.out.size(), 256u);
		EXPECT_EQ(static_cast<unsigned char>(r.out[r.out.size() / 256 * 0x41]), c.row0);
	}
}

// FONT_ASCENT and FONT_DESCENT make the cell where both are given; the
// pixel size does where they are not.
TEST(Bdf, PropertiesSizeTheCell)
{
	const std::string props = "STARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\n";
	struct {
		const char *name;
		std::string props;
		size_t rows; // 0: refused
		const char *err;
	} cases[] = {
		{"both", props, 8, ""},
		{"taller", "STARTPROPERTIES 4\nFONT_ASCENT 7\nFONT_DESCENT 3\n", 10, ""},
		// the one missing is taken from FONTBOUNDINGBOX (6 up, 2 down)
		{"ascent only", "STARTPROPERTIES 3\nFONT_ASCENT 6\n", 8, ""},
		{"descent only", "STARTPROPERTIES 3\nFONT_DESCENT 5\n", 11, ""},
		// a negative one: the pixel size
		{"negative descent", "STARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT -3\n", 8, ""},
		{"huge", "STARTPROPERTIES 4\nFONT_ASCENT 20000\nFONT_DESCENT 2\n", 0,
		 "a cell of 10000 rows is taller than 64"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		Result r = on("p.bdf", replaced(bdf(), props, c.props), {});
		if (!c.rows) {
			EXPECT_EQ(r.status, 1);
			EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
			continue;
		}
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(r.out.size(), 256 * c.rows);
	}
	// The taller cell holds the 8 rows in its middle: "A" stands on the
	// baseline, 7 rows down.
	Result r = on("p.bdf", replaced(bdf(), props, "STARTPROPERTIES 4\nFONT_ASCENT 7\nFONT_DESCENT 3\n"), {});
	ASSERT_EQ(r.out.size(), 2560u);
	EXPECT_EQ(cell(r.out, 'A', 10), std::string("\0\x20\x50\x88\xf8\x88\x88\0\0\0", 10));
}

// A BDF of 8 bits a pixel: a pixel is set where it is at least half
// covered, row by row.
TEST(Bdf, GreyPixelsAtHalf)
{
	std::string font = "STARTFONT 2.1\n"
			   "FONT -test-grey-medium-r-normal--4-40-75-75-c-10-iso10646-1\n"
			   "SIZE 4 75 75 8\n"
			   "FONTBOUNDINGBOX 1 5 0 0\n"
			   "STARTPROPERTIES 4\nFONT_ASCENT 5\nFONT_DESCENT 0\n"
			   "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n"
			   "CHARS 1\n"
			   "STARTCHAR A\nENCODING 65\nSWIDTH 250 0\nDWIDTH 1 0\nBBX 1 5 0 0\nBITMAP\n"
			   "FF\n7F\n80\n00\n81\nENDCHAR\n"
			   "ENDFONT\n";
	Result r = on("grey.bdf", font, {});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 5);
	EXPECT_EQ(cell(r.out, 'A', 5), std::string("\x80\0\x80\0\x80", 5));
	// 12 pixels a row: each in its own bit of two bytes
	std::string wide = font;
	wide.replace(wide.find("FONTBOUNDINGBOX 1 5"), 19, "FONTBOUNDINGBOX 12 1");
	const std::string glyph = "DWIDTH 1 0\nBBX 1 5 0 0\nBITMAP\nFF\n7F\n80\n00\n81\n";
	wide.replace(wide.find(glyph), glyph.size(), "DWIDTH 12 0\nBBX 12 1 0 0\nBITMAP\nFF00FF00FF00FF0080FF7F00\n");
	wide.replace(wide.find("FONT_ASCENT 5"), 13, "FONT_ASCENT 1");
	r = on("greywide.bdf", wide, {});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 2);
	EXPECT_EQ(cell(r.out, 0x41, 2), std::string("\xaa\xc0", 2));
}

// Sets the ascender and descender of a TrueType font's hhea table, in
// font units.
void sethhea(std::string &font, int ascender, int descender)
{
	size_t entry = font.find("hhea");
	ASSERT_NE(entry, std::string::npos);
	size_t at = 0;
	for (int k = 0; k < 4; k++)
		at = at << 8 | static_cast<unsigned char>(font[entry + 8 + static_cast<size_t>(k)]);
	for (int v : {ascender, descender}) {
		at += 2; // past the version, then past the ascender
		font[at + 2] = static_cast<char>(static_cast<unsigned>(v) >> 8 & 0xff);
		font[at + 3] = static_cast<char>(static_cast<unsigned>(v) & 0xff);
	}
}

TEST(Outlines, LineBoxBound)
{
	// At 16 pixels, 128 rows of line is the most taken (twice 64 rows,
	// more than four times the size).
	struct {
		int ascender;
		bool taken;
	} cases[] = {{7000, true}, {7070, false}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.ascender);
		std::string font = ttf(1000, {{'A', 100, 0, 300, 700, 400}});
		sethhea(font, c.ascender, -1000);
		Result r = on("box.ttf", font, {"-s", "16", "--cell-height", "16"});
		EXPECT_EQ(r.status, c.taken ? 0 : 1) << r.err;
		if (!c.taken) {
			EXPECT_NE(r.err.find("at 16 pixels its line is 130 rows high, more than 4 times the size"),
				  std::string::npos)
				<< r.err;
		}
	}
}

// A TrueType font whose only charmap is a symbol one has no characters
// to take.
TEST(Outlines, SymbolCharmapOnly)
{
	std::string font = ttf(1000, {{'A', 100, 0, 300, 700, 400}});
	size_t entry = font.find("cmap");
	ASSERT_NE(entry, std::string::npos);
	size_t at = 0;
	for (int k = 0; k < 4; k++)
		at = at << 8 | static_cast<unsigned char>(font[entry + 8 + static_cast<size_t>(k)]);
	font[at + 7] = 0; // platform 3, encoding 0: symbol
	Result r = on("symbol.ttf", font, {"-s", "10"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("'symbol.ttf': has neither a Unicode nor a Latin-1 charmap\n"), std::string::npos)
		<< r.err;
}

// A printable glyph that rises above the ascender widens the line box to
// hold it, a solid one too.
TEST(Outlines, PrintableGlyphWidensTheLineBox)
{
	Result r = on("tall.ttf", ttf(1000, {{'A', 100, 0, 500, 1000, 600}}), {"-s", "10"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 12);
	std::string a = cell(r.out, 'A', 12);
	EXPECT_EQ(a, std::string(10, '\x78') + std::string(2, '\0'));
}

// A glyph too tall to render whole is drawn only where the cell can reach;
// with --crop, what lies inside the cell is kept as it is.
TEST(Outlines, HugeNarrowGlyphCropped)
{
	std::string font = ttf(16, {{'A', 0, -16000, 4, 16000, 8}, {'B', 15, -16000, 16, 16000, 8}});
	Result r = on("narrow.ttf", font, {"-s", "16", "--cell-height", "16", "--crop"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 16);
	EXPECT_EQ(cell(r.out, 'A', 16), std::string(16, '\xf0'));
	EXPECT_EQ(cell(r.out, 'B', 16), std::string(16, '\0'));
	// Without --crop both are left blank for ink outside the cell.
	r = runrawfont(dir(), {"-s", "16", "--cell-height", "16", "narrow.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("0x41-0x42"), std::string::npos) << r.err;
}

// A printable glyph too tall to render whole widens the cell as far as
// the window drawn for it: ascender and descender and 128 rows on each
// side, a row more on each side where it reaches past.
TEST(Outlines, HugeGlyphWidensTheCellToTheWindow)
{
	struct {
		int y0, y1;
		const char *err;
	} cases[] = {
		// the ascender is 12, the descender 3
		{-130, 130, "a cell of 260 rows"},     // inside the window
		{0, 16000, "a cell of 144 rows"},      // past its top: 12 + 128 + 1, and 3
		{-16000, 0, "a cell of 144 rows"},     // past its bottom: 12, and 3 + 128 + 1
		{-16000, 16000, "a cell of 273 rows"}, // past both
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.err);
		Result r = on("tall.ttf", ttf(16, {{'A', 0, c.y0, 4, c.y1, 8}}), {"-s", "16"});
		EXPECT_EQ(r.status, 1);
		EXPECT_NE(r.err.find(std::string(c.err) + " is taller than 64"), std::string::npos) << r.err;
	}
}

// A bare Windows .fnt is told by its version, 2 or 3, and a header of at
// least 118 bytes; FreeType then reads it.
TEST(Freetype, BareFntMagic)
{
	struct {
		char version;
		size_t size;
		bool fnt;
	} cases[] = {{2, 118, true}, {3, 118, true}, {2, 117, false}, {4, 118, false}, {0, 118, false}};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.size));
		std::string font(c.size, '\0');
		font[1] = c.version;
		Result r = on("bare.fnt", font, {});
		EXPECT_EQ(r.status, 1);
		EXPECT_EQ(r.err.find("FreeType cannot read it") != std::string::npos, c.fnt) << r.err;
	}
}

// An outline font's cell: the face's line box, widened where a printable
// ASCII glyph reaches past it, and by nothing else.
TEST(Outlines, LineBoxWidenedByPrintableAsciiAlone)
{
	std::string dir = maketempdir();
	// "A" within the line box; DEL, past the printable ones, far above and below it.
	TtfGlyph a{'A', 100, 0, 500, 700, 600}, del{0x7f, 100, -900, 500, 1700, 600};
	writefile(dir + "/box.ttf", ttf(1000, {a, del}));
	// "_" reaches a fifth of an em under the descender, "|" a fifth above the ascender.
	writefile(dir + "/tall.ttf", ttf(1000, {a, {'_', 100, -400, 500, -300, 600}, {'|', 200, 0, 300, 1000, 600}}));
	struct {
		const char *font, *size, *cell;
	} cases[] = {
		{"box.ttf", "10", "cell 6x10"},
		{"tall.ttf", "10", "cell 6x14"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.font) + " at " + c.size);
		Result r = runrawfont(dir, {"-s", c.size, c.font});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(c.cell), std::string::npos) << r.err;
	}
}

// A BDF glyph's BBX: an empty glyph's BBX of no size is read, one of a
// negative size or larger than a bitmap format may declare is refused.
// A BDF of an "A" and a space whose BBX is w by h, its bitmap as many
// rows of one pixel as the BBX says.
std::string withbbx(int w, int h)
{
	std::string s = "STARTFONT 2.1\nFONT x\nSIZE 2 75 75\nFONTBOUNDINGBOX 8 2 0 0\n"
			"STARTPROPERTIES 2\nFONT_ASCENT 2\nFONT_DESCENT 0\nENDPROPERTIES\nCHARS 2\n"
			"STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 2 0 0\nBITMAP\nC0\nC0\nENDCHAR\n"
			"STARTCHAR space\nENCODING 32\nSWIDTH 500 0\nDWIDTH 8 0\nBBX " +
			std::to_string(w) + " " + std::to_string(h) + " 0 0\nBITMAP\n";
	for (int y = 0; y < h; y++)
		s += "80\n";
	return s + "ENDCHAR\nENDFONT\n";
}

TEST(Bdf, BbxOfNoSizeReadAndBadSizesRefused)
{
	std::string dir = maketempdir();
	struct {
		int w, h;
		bool bad;
	} cases[] = {
		{0, 0, false},                   // the usual space
		{1, 0, false}, {1, 4096, false}, // read, and does not fit the cell
		{-1, 1, true}, {1, -1, true},    {4097, 1, true}, {1, 4097, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
		writefile(dir + "/bbx.bdf", withbbx(c.w, c.h));
		Result r = runrawfont(dir, {"-c", "font", "bbx.bdf"});
		if (c.bad) {
			EXPECT_EQ(r.status, 1);
			EXPECT_EQ(r.err, "rawfont: 'bbx.bdf': line 23: glyph 'space': a bad BBX\n");
			EXPECT_EQ(r.out, "");
			continue;
		}
		ASSERT_EQ(r.status, 0) << r.err;
		ASSERT_EQ(r.out.size(), 256u * 2);
		EXPECT_EQ(cell(r.out, 'A', 2), "\xc0\xc0");
		EXPECT_EQ(cell(r.out, ' ', 2), std::string(2, '\0'));
	}
}

} // namespace
