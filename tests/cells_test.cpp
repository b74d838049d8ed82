// The cells (cells.cpp) end to end: the cell height, what was read and
// what written, the refusals of the cell rule; and makecells and fitsize
// in process, a table of cases each.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "fixtures.h"
#include "lib.h"
#include "named.h"
#include "read/readers.h"

namespace {

// What the cell rule refuses, one command line a row (see checkrows).
TEST(Cells, Refusals)
{
	checkrows({
		{"code page without a table",
		 {"-c", "latin1", "p1"},
		 1,
		 0,
		 "has no Unicode table: give --from PAGE to say what its codes mean, or -c font"},
		{"code page of a raw font",
		 {"-c", "cp437", "-h", "3", "raw3"},
		 1,
		 0,
		 "has no Unicode map: give --from PAGE"},
		{"font wider than the cell",
		 {"--cell-width", "8", "p2w16"},
		 1,
		 0,
		 "the font is 16 pixels wide, the cell 8"},
		{"cell width 0", {"--cell-width", "0", "p1"}, 2, 0, "--cell-width takes 1 to 32, not '0'"},
		{"cell width 33", {"--cell-width", "33", "p1"}, 2, 0, "--cell-width takes 1 to 32, not '33'"},
	});
}

// --cell-height: the font's own cell in the middle of the one written,
// the odd row below; a smaller cell cut the same way, and a glyph that
// loses a set pixel is unfit.
TEST(Cells, CellHeightPadsAndCuts)
{
	writefile(fxdir() + "/three.txt", "height 3\nglyphs 128\nglyph 41\n#.......\n.#......\n..#.....\n"
					  "glyph 42\n........\n#.......\n........\n");
	struct {
		const char *h;
		std::string a, b;
		bool unfit;
	} cases[] = {
		{"3", rows({0x80, 0x40, 0x20}), rows({0, 0x80, 0}), false},
		{"6", rows({0, 0x80, 0x40, 0x20, 0, 0}), rows({0, 0, 0x80, 0, 0, 0}), false},
		{"5", rows({0, 0x80, 0x40, 0x20, 0}), rows({0, 0, 0x80, 0, 0}), false},
		{"4", rows({0x80, 0x40, 0x20, 0}), rows({0, 0x80, 0, 0}), false},
		{"2", rows({0x80, 0x40}), rows({0, 0x80}), true},
		{"1", rows({0x40}), rows({0x80}), true},
		{"64", std::string(30, '\0') + rows({0x80, 0x40, 0x20}) + std::string(31, '\0'), "", false},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.h);
		int h = atoi(c.h);
		for (bool crop : {false, true}) {
			std::vector<std::string> args = {"--cell-height", c.h, "-n", "128", "three.txt"};
			if (crop)
				args.insert(args.begin(), "--crop");
			Result r = rawfontfx(args);
			ASSERT_EQ(r.status, 0) << r.err;
			ASSERT_EQ(r.out.size(), 128u * static_cast<size_t>(h));
			EXPECT_EQ(cell(r.out, 0x41, h),
				  c.unfit && !crop ? std::string(static_cast<size_t>(h), '\0') : c.a);
			if (!c.b.empty()) {
				EXPECT_EQ(cell(r.out, 0x42, h), c.b);
			}
			EXPECT_NE(r.err.find("cell 8x" + std::string(c.h) + ", code page font\n"), std::string::npos)
				<< r.err;
			EXPECT_NE(r.err.find("onoff -f -h " + std::string(c.h) + " FILE\n"), std::string::npos)
				<< r.err;
			bool said = r.err.find(std::string(crop ? "cut to the cell" : "did not fit the cell (blank)") +
					       ": 0x41\n") != std::string::npos;
			EXPECT_EQ(said, c.unfit) << r.err;
			EXPECT_EQ(r.err.find("rows read") != std::string::npos, h != 3) << r.err;
		}
	}
	// The BDF fixture (ascent 6, descent 2) in 10 rows: one row above.
	Result r = rawfontfx({"-q", "--cell-height", "10", "f.bdf"});
	EXPECT_EQ(cell(r.out, 'A', 10), rows({0, 0x20, 0x50, 0x88, 0xf8, 0x88, 0x88, 0, 0, 0}));
	EXPECT_EQ(cell(r.out, 'g', 10), rows({0, 0, 0, 0, 0x38, 0x48, 0x38, 0x08, 0x30, 0}));
	for (const char *bad : {"0", "65", "8x"})
		EXPECT_EQ(rawfontfx({"--cell-height", bad, "f.bdf"}).status, 2) << bad;
	// A cell over 64 rows is refused, unless --cell-height puts it in fewer.
	writefile(fxdir() + "/tall.psf", psf1(65, 256, false));
	r = rawfontfx({"tall.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("a cell of 65 rows is taller than 64"), std::string::npos) << r.err;
	writefile(fxdir() + "/tall64.psf", psf1(64, 256, false));
	EXPECT_EQ(rawfontfx({"-q", "tall64.psf"}).status, 0);
	r = rawfontfx({"-q", "--crop", "--cell-height", "64", "tall.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 7, 64), psfglyph(7, 65).substr(0, 64)); // the bottom row cut
}

// What was read and what was written, where they differ.
TEST(Cells, ReportsGlyphsReadAndWritten)
{
	writefile(fxdir() + "/raw16", std::string(256 * 16, '\x11'));
	Result r = rawfontfx({"-h", "8", "raw16"});
	EXPECT_NE(r.err.find("rawfont: 512 glyphs of 8 rows read, 256 written\n"), std::string::npos) << r.err;
	r = rawfontfx({"-h", "16", "raw16"});
	EXPECT_EQ(r.err.find("read"), std::string::npos) << r.err;
	r = rawfontfx({"-n", "128", "p512"});
	EXPECT_NE(r.err.find("rawfont: 512 glyphs of 8 rows read, 128 written\n"), std::string::npos) << r.err;
}

using rawfont::Cells;
using rawfont::Font;
using rawfont::Glyph;
using rawfont::Layout;
using rawfont::noglyph;

// Rows of 8 columns in these tables: bit 7 the leftmost, and `out` for
// ink outside the row.
constexpr uint16_t out = 0x100;

// A layout of count glyphs, cellheight rows, cropped or not, in a cell of
// cellwidth pixels (0: the font's).
Layout lay(int count, int cellheight, bool crop, int cellwidth = 0)
{
	Layout l;
	l.count = count;
	l.cellheight = cellheight;
	l.crop = crop;
	l.cellwidth = cellwidth;
	return l;
}

// A glyph of a test font: its top row stands `top` rows above the
// baseline.
struct G {
	int top;
	std::vector<uint16_t> rows;
	int advance = 8;
	std::string failed = "";
};

// A font of the glyphs given, glyph i at code i and, where chars is set,
// at the character 'A' + i.
Font font(int width, int height, int ascent, std::vector<G> glyphs, bool codes = true, bool chars = false)
{
	Font f;
	f.format = "BDF";
	f.name = "test";
	f.width = width;
	f.height = height;
	f.ascent = ascent;
	f.glyphs = static_cast<long>(glyphs.size());
	long n = f.glyphs;
	f.load = [glyphs](long i, Glyph &g) {
		const G &t = glyphs.at(static_cast<size_t>(i));
		g.top = t.top;
		g.rows.clear();
		for (uint16_t r : t.rows) // columns 0..7 to the top of the row, "out" to elsewhere
			g.rows.push_back(static_cast<uint64_t>(r & 0xff) << 24 | (r & out ? rawfont::elsewhere : 0));
		g.advance = t.advance;
		g.failed = t.failed;
	};
	if (codes)
		f.bycode = [n](uint32_t c) { return static_cast<long>(c) < n ? static_cast<long>(c) : noglyph; };
	if (chars) {
		f.bychar = [n](uint32_t c) { return c >= 'A' && c < 'A' + n ? static_cast<long>(c - 'A') : noglyph; };
		f.charof = [](long g) { return 'A' + g; };
	} else {
		f.nochars = "a BDF font of no Unicode map";
	}
	return f;
}

// Three rows, the baseline under row 1: a diagonal; a dot on row 1; a
// glyph with ink outside the columns; a row of ink whose top stands
// above the cell but whose set row is inside; a glyph that failed.
std::vector<G> three()
{
	return {
		{2, {0x80, 0x40, 0x20}}, {1, {0x01}}, {2, {0x80, out}}, {5, {0, 0, 0, 0xff}}, {2, {}, 8, "cannot draw"},
	};
}

TEST(Cells, MakecellsTable)
{
	struct {
		const char *name;
		Font f;
		const char *page, *from;
		Layout lay;
		std::string err; // a piece of the Failure; "" where none
		int width, height;
		std::vector<std::pair<int, std::string>> cells;
		size_t missing; // how many codes have no glyph
		int firstmissing;
		std::vector<int> unfit, failed;
		std::vector<std::pair<int, long>> chars;
	} cases[] = {
		{"own cell",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(128, 0, false),
		 "",
		 8,
		 3,
		 {{0, rows({0x80, 0x40, 0x20})},
		  {1, rows({0, 0x01, 0})},
		  {2, rows({0, 0, 0})},
		  {3, rows({0xff, 0, 0})},
		  {4, rows({0, 0, 0})},
		  {5, rows({0, 0, 0})}},
		 123,
		 5,
		 {2},
		 {4},
		 {{0, -1}, {5, -1}}},
		{"cropped",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(128, 0, true),
		 "",
		 8,
		 3,
		 {{2, rows({0x80, 0, 0})}},
		 123,
		 5,
		 {2},
		 {4},
		 {}},
		{"256 codes",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(256, 0, false),
		 "",
		 8,
		 3,
		 {{0, rows({0x80, 0x40, 0x20})}, {255, rows({0, 0, 0})}},
		 251,
		 5,
		 {2},
		 {4},
		 {}},
		{"cell of 6: one row above, two below",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(128, 6, false),
		 "",
		 8,
		 6,
		 {{0, rows({0, 0x80, 0x40, 0x20, 0, 0})},
		  {1, rows({0, 0, 0x01, 0, 0, 0})},
		  {3, rows({0, 0xff, 0, 0, 0, 0})}},
		 123,
		 5,
		 {2},
		 {4},
		 {}},
		{"cell of 4: the odd row below",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(128, 4, false),
		 "",
		 8,
		 4,
		 {{0, rows({0x80, 0x40, 0x20, 0})}, {1, rows({0, 0x01, 0, 0})}},
		 123,
		 5,
		 {2},
		 {4},
		 {}},
		{"cell of 2",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(128, 2, false),
		 "",
		 8,
		 2,
		 {{0, rows({0, 0})}, {1, rows({0, 0x01})}, {3, rows({0xff, 0})}},
		 123,
		 5,
		 {0, 2},
		 {4},
		 {}},
		{"cell of 2, cropped",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(128, 2, true),
		 "",
		 8,
		 2,
		 {{0, rows({0x80, 0x40})}},
		 123,
		 5,
		 {0, 2},
		 {4},
		 {}},
		{"cell of 1, cropped",
		 font(8, 3, 2, three()),
		 "font",
		 nullptr,
		 lay(128, 1, true),
		 "",
		 8,
		 1,
		 {{0, rows({0x40})}, {1, rows({0x01})}},
		 123,
		 5,
		 {0, 2, 3},
		 {4},
		 {}},
		{"by character",
		 font(8, 3, 2, three(), false, true),
		 "ascii",
		 nullptr,
		 lay(128, 0, false),
		 "",
		 8,
		 3,
		 {{'A', rows({0x80, 0x40, 0x20})}, {'B', rows({0, 0x01, 0})}, {0, rows({0, 0, 0})}},
		 123,
		 0,
		 {'C'},
		 {'E'},
		 {{'A', 'A'}, {0, 0}, {0x7f, 0x7f}}},
		{"own order, characters by charof",
		 font(8, 3, 2, three(), true, true),
		 "font",
		 nullptr,
		 lay(128, 0, false),
		 "",
		 8,
		 3,
		 {{0, rows({0x80, 0x40, 0x20})}},
		 123,
		 5,
		 {2},
		 {4},
		 {{0, 'A'}, {4, 'E'}, {5, -1}}},
		{"codes read through --from",
		 font(8, 3, 2, three()),
		 "ascii",
		 "latin1",
		 lay(128, 0, false),
		 "",
		 8,
		 3,
		 {{0, rows({0x80, 0x40, 0x20})}, {1, rows({0, 0x01, 0})}},
		 123,
		 5,
		 {2},
		 {4},
		 {{1, 1}}},
		{"proportional: as wide as its widest",
		 font(0, 3, 2, {{2, {0x80}, 5}, {2, {0x80}, 7}, {2, {0x80}, 3}}),
		 "font",
		 nullptr,
		 lay(128, 0, false),
		 "",
		 7,
		 3,
		 {{1, rows({0x80, 0, 0})}},
		 125,
		 3,
		 {},
		 {},
		 {}},
		{"proportional, 9 wide, cropped",
		 font(0, 3, 2, {{2, {0x80}, 9}}),
		 "font",
		 nullptr,
		 lay(128, 0, true, 8),
		 "",
		 9,
		 3,
		 {{0, rows({0x80, 0, 0})}},
		 127,
		 1,
		 {},
		 {},
		 {}},
		{"proportional, 9 wide",
		 font(0, 3, 2, {{2, {0x80}, 9}}),
		 "font",
		 nullptr,
		 lay(128, 0, false, 8),
		 "the font is 9 pixels wide, the cell 8 (--crop keeps what lies inside the cell)",
		 0,
		 0,
		 {},
		 0,
		 0,
		 {},
		 {},
		 {}},
		{"9 wide",
		 font(9, 3, 2, {{2, {0x80}}}),
		 "font",
		 nullptr,
		 lay(128, 0, false, 8),
		 "the font is 9 pixels wide",
		 0,
		 0,
		 {},
		 0,
		 0,
		 {},
		 {},
		 {}},
		{"9 wide, cropped",
		 font(9, 3, 2, {{2, {0x80}}}),
		 "font",
		 nullptr,
		 lay(128, 0, true, 8),
		 "",
		 9,
		 3,
		 {},
		 127,
		 1,
		 {},
		 {},
		 {}},
		{"no order of its own",
		 font(8, 3, 2, three(), false, true),
		 "font",
		 nullptr,
		 lay(128, 0, false),
		 "a BDF font has no order of its own: give a code page with -c",
		 0,
		 0,
		 {},
		 0,
		 0,
		 {},
		 {},
		 {}},
		{"no characters",
		 font(8, 3, 2, three()),
		 "ascii",
		 nullptr,
		 lay(128, 0, false),
		 "a BDF font of no Unicode map: give --from PAGE to say what its codes mean, or -c font",
		 0,
		 0,
		 {},
		 0,
		 0,
		 {},
		 {},
		 {}},
		{"no cell",
		 font(8, 0, 0, three()),
		 "font",
		 nullptr,
		 lay(128, 0, false),
		 "a cell of no rows",
		 0,
		 0,
		 {},
		 0,
		 0,
		 {},
		 {},
		 {}},
		{"no cell, though a cell height",
		 font(8, 0, 0, three()),
		 "font",
		 nullptr,
		 lay(128, 4, false),
		 "a cell of no rows",
		 0,
		 0,
		 {},
		 0,
		 0,
		 {},
		 {},
		 {}},
		{"65 rows",
		 font(8, 65, 60, {{60, {0x80}}}),
		 "font",
		 nullptr,
		 lay(128, 0, false),
		 "a cell of 65 rows is taller than 64, the most onoff reads (--cell-height puts it in fewer)",
		 0,
		 0,
		 {},
		 0,
		 0,
		 {},
		 {},
		 {}},
		{"64 rows",
		 font(8, 64, 60, {{60, {0x80}}}),
		 "font",
		 nullptr,
		 lay(128, 0, false),
		 "",
		 8,
		 64,
		 {},
		 127,
		 1,
		 {},
		 {},
		 {}},
		{"65 rows in 64",
		 font(8, 65, 60, {{60, {0x80}}}),
		 "font",
		 nullptr,
		 lay(128, 64, false),
		 "",
		 8,
		 64,
		 {{0, rows({0x80}) + std::string(63, '\0')}},
		 127,
		 1,
		 {},
		 {},
		 {}},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		rawfont::Page page = rawfont::findpage(c.page), from;
		if (c.from)
			from = rawfont::findpage(c.from);
		Cells got;
		try {
			got = rawfont::makecells(c.f, page, c.from ? &from : nullptr, c.lay);
		} catch (const rawfont::Failure &e) {
			EXPECT_NE(c.err, "") << e.msg;
			EXPECT_EQ(e.msg.find(c.err), 0u) << e.msg;
			continue;
		}
		ASSERT_EQ(c.err, "");
		EXPECT_EQ(got.width, c.width);
		EXPECT_EQ(got.height, c.height);
		EXPECT_EQ(got.count, c.lay.count);
		EXPECT_EQ(got.page, c.page);
		EXPECT_EQ(got.from, c.from ? c.from : "");
		ASSERT_EQ(got.bytes.size(), static_cast<size_t>(c.lay.count * c.height));
		ASSERT_EQ(got.chars.size(), static_cast<size_t>(c.lay.count));
		std::string bytes(got.bytes.begin(), got.bytes.end());
		for (auto &[n, want] : c.cells)
			EXPECT_EQ(cell(bytes, n, c.height), want) << "code " << n;
		EXPECT_EQ(got.missing.size(), c.missing);
		if (c.missing) {
			EXPECT_EQ(got.missing[0], c.firstmissing);
		}
		EXPECT_EQ(got.unfit, c.unfit);
		EXPECT_EQ(got.failed, c.failed);
		std::vector<std::string> notes, said;
		for (int n : c.failed)
			notes.push_back("the glyph of " + rawfont::hexcode(n) + " is blank: cannot draw");
		for (const std::string &n : got.notes) // the rows cut have tests of their own
			if (n.rfind("the cell of ", 0) != 0)
				said.push_back(n);
		EXPECT_EQ(said, notes);
		for (auto &[n, ch] : c.chars)
			EXPECT_EQ(got.chars[static_cast<size_t>(n)], ch) << "code " << n;
	}
}

// A face of every size s from 1: a cell of s rows, its baseline s / 5
// above the bottom; "A" as tall as the cell and s / 2 wide (the face that
// wide too, where fixed), and where asked an "é" that fits up to size
// `eacute` (-1: never); "A" cannot be drawn above size `draws` (0: at
// every size), and 17 rows tall, more than a cell of 16, at the three
// sizes from `taller` on (0: none).
rawfont::Sizes face(std::vector<int> strikes, bool scalable, bool fixed, int eacute = 0, int draws = 0, int taller = 0)
{
	rawfont::Sizes z;
	z.strikes = std::move(strikes);
	z.scalable = scalable;
	z.at = [fixed, eacute, draws, taller](int s) {
		bool tall = taller && s >= taller && s < taller + 3;
		std::vector<G> g = {
			{s - s / 5, std::vector<uint16_t>(static_cast<size_t>(tall ? 17 : s), 0x80), s / 2}};
		if (draws && s > draws)
			g[0] = {s - s / 5, {}, s / 2, "too large"};
		if (eacute)
			g.push_back({eacute < 0 || s > eacute ? s + 100 : s - s / 5, {0x80}, 1});
		Font f = font(fixed ? s / 2 : 0, s, s - s / 5, g, false, false);
		f.format = "TrueType";
		f.bychar = [eacute](uint32_t c) { return c == 'A' ? 0 : eacute && c == 0xe9 ? 1 : noglyph; };
		f.size = s;
		return f;
	};
	return z;
}

TEST(Cells, FitsizeTable)
{
	struct {
		const char *name;
		rawfont::Sizes sizes;
		const char *page;
		Layout lay;
		std::string err; // the Failure; "" where none
		int size, cellheight;
		std::string why;
	} cases[] = {
		{"outlines in the cell of 16", face({}, true, false), "ascii", lay(128, 0, false), "", 16, 16,
		 "at 17 pixels 'A' does not fit the cell"},
		{"outlines in a cell of 20", face({}, true, false), "ascii", lay(256, 20, true), "", 17, 20,
		 "at 18 pixels the widest glyph is 9 wide"},
		{"a fixed face in a cell of 20", face({}, true, true), "ascii", lay(128, 20, false), "", 17, 20,
		 "at 18 pixels the face is 9 wide"},
		{"a fixed face in the cell of 16", face({}, true, true), "ascii", lay(128, 0, false), "", 16, 16,
		 "at 17 pixels 'A' does not fit the cell"},
		{"a cell of 3", face({}, true, false), "ascii", lay(128, 3, false), "", 3, 3,
		 "at 4 pixels 'A' does not fit the cell"},
		{"strikes, largest first", face({8, 30, 12}, false, false), "ascii", lay(128, 0, false), "", 12, 16,
		 "at 30 pixels the widest glyph is 15 wide"},
		{"a strike that fits before the outlines", face({12}, true, false), "ascii", lay(128, 0, false), "", 12,
		 16, ""},
		{"a strike too large, then the outlines", face({30}, true, false), "ascii", lay(128, 0, false), "", 16,
		 16, "at 17 pixels 'A' does not fit the cell"},
		{"a strike too large alone", face({30}, false, false), "ascii", lay(128, 0, false),
		 "no size fits a cell of 8x16", 0, 0, ""},
		{"no sizes", face({}, false, false), "ascii", lay(128, 0, false), "no size fits a cell of 8x16", 0, 0,
		 ""},
		{"no sizes in a cell of 5", face({}, false, false), "ascii", lay(128, 5, false),
		 "no size fits a cell of 8x5", 0, 0, ""},
		// No size fits "é": the largest at which the printable ASCII fit.
		{"strikes, ASCII only", face({20, 14, 10}, false, false, -1), "latin1", lay(256, 0, false), "", 14, 16,
		 "at 20 pixels the widest glyph is 10 wide"},
		{"a strike, ASCII only", face({14, 10}, false, false, -1), "latin1", lay(256, 0, false), "", 14, 16,
		 ""},
		{"a strike, ASCII only, before the outlines", face({10}, true, false, -1), "latin1", lay(256, 0, false),
		 "", 10, 16, ""},
		{"with é where the page has none", face({}, true, false, -1), "ascii", lay(128, 0, false), "", 16, 16,
		 "at 17 pixels 'A' does not fit the cell"},
		// What stopped the next size up, named by character.
		{"a strike where é does not fit", face({14, 10}, false, false, 12), "latin1", lay(256, 0, false), "",
		 10, 16, "at 14 pixels U+00E9 does not fit the cell"},
		{"outlines where é fits up to 12", face({}, true, false, 12), "latin1", lay(256, 0, false), "", 12, 16,
		 "at 13 pixels U+00E9 does not fit the cell"},
		{"outlines that cannot be drawn above 10", face({}, true, false, 0, 10), "ascii", lay(128, 0, false),
		 "", 10, 16, "at 11 pixels 'A' cannot be drawn"},
		{"monospaced outlines that cannot be drawn above 10", face({}, true, true, 0, 10), "ascii",
		 lay(128, 0, false), "", 10, 16, "at 11 pixels 'A' cannot be drawn"},
		// Three sizes in a row that do not fit end no search.
		{"outlines that do not fit at 9 to 11", face({}, true, false, 0, 0, 9), "ascii", lay(128, 0, false), "",
		 16, 16, "at 17 pixels 'A' does not fit the cell"},
		// Outlines, ASCII only: the largest size at which printable
		// ASCII fits, as no size fits every glyph.
		{"outlines, ASCII only", face({}, true, false, -1), "latin1", lay(256, 0, false), "", 16, 16,
		 "at 17 pixels 'A' does not fit the cell"},
	};
	// The search from the metrics and the one from 1 alike.
	for (auto &c : cases)
		for (bool fromone : {false, true}) {
			SCOPED_TRACE(std::string(c.name) + (fromone ? ", from 1" : ""));
			rawfont::Page page = rawfont::findpage(c.page);
			rawfont::Fit fit;
			try {
				fit = rawfont::fitsize(c.sizes, page, nullptr, c.lay, fromone);
			} catch (const rawfont::Failure &e) {
				EXPECT_EQ(e.msg, c.err);
				continue;
			}
			ASSERT_EQ(c.err, "");
			EXPECT_EQ(fit.font.size, c.size);
			EXPECT_EQ(fit.layout.cellheight, c.cellheight);
			EXPECT_EQ(fit.layout.count, c.lay.count);
			EXPECT_EQ(fit.layout.crop, c.lay.crop);
			EXPECT_EQ(fit.why, c.why);
		}
}

// A layout crops only where it is asked to: a font wider than the cell
// is refused by default, and kept inside the cell with crop.
TEST(Cells, CropOnlyWhenAsked)
{
	rawfont::Font f = rawfont::readraw(std::string(256 * 2 * 2, '\xff'), 2, 16);
	rawfont::Page page = rawfont::findpage("font");
	rawfont::Layout l;
	l.cellwidth = 8;
	try {
		rawfont::makecells(f, page, nullptr, l);
		ADD_FAILURE() << "a font 16 wide in a cell of 8 without crop";
	} catch (const rawfont::Failure &e) {
		EXPECT_EQ(e.msg, "the font is 16 pixels wide, the cell 8 (--crop keeps what lies inside the cell)");
	}
	l.crop = true;
	rawfont::Cells c = rawfont::makecells(f, page, nullptr, l);
	EXPECT_EQ(c.cellwidth, 8);
	EXPECT_EQ(c.bytes, std::vector<unsigned char>(256 * 2, 0xff));
}

// A font wider than rawfont's widest cell, cut to it with --crop: every
// row is the font's own, and --crop asks for nothing more (no widths).
TEST(Cells, CropKeepsTheRowsOfAFortyPixelFont)
{
	std::string dir = maketempdir();
	writefile(dir + "/w.psf", psf2(40, 8, false));
	Result r = runrawfont(dir, {"--crop", "-o", "out.bin", "w.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string want;
	for (int g = 0; g < 256; g++)
		for (int y = 0; y < 8; y++)
			want += std::string(4, static_cast<char>(rowof(g, y))); // the left 32 of 40 pixels
	std::string got = readfile(dir + "/out.bin");
	ASSERT_EQ(got.size(), want.size());
	for (size_t k = 0; k < want.size(); k += 4)
		ASSERT_EQ(got.substr(k, 4), want.substr(k, 4)) << "glyph " << k / 32 << " row " << k % 32 / 4;
}

TEST(Cells, CropIsNotProportional)
{
	std::string dir = maketempdir();
	writefile(dir + "/w.psf", psf2(40, 8, false));
	Result r = runrawfont(dir, {"-q", "--crop", "-a", "ca65", "w.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out.find("_widths"), std::string::npos);
	Result p = runrawfont(dir, {"-q", "--crop", "--proportional", "-a", "ca65", "w.psf"});
	ASSERT_EQ(p.status, 0) << p.err;
	EXPECT_NE(p.out.find("font_w_widths:\n"), std::string::npos);
}

// Reverse video in a cell wider than the glyphs: ink and paper swap over
// the cell's own pixels, and the bits past its width stay clear.
TEST(Cells, ReverseVideoSwapsTheCellsPixelsOnly)
{
	std::string dir = maketempdir();
	writefile(dir + "/t.txt", "height 2\nglyphs 128\n; U+0020\nglyph 20\n........\n........\n"
				  "; U+0041\nglyph 41\n#......#\n.#....#.\n");
	writefile(dir + "/rv.txt", "0x41\t0x0041\n0x81\t<RV>+0x0020\n0x82\t<RV>+0x0041\n");
	// 12 pixels a row: two bytes, of which the second has 4 pixels.
	Result r = runrawfont(dir, {"-q", "-c", "rv.txt", "--cell-width", "12", "t.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 4);
	EXPECT_EQ(r.out.substr(0x41 * 4, 4), std::string("\x81\x00\x42\x00", 4));
	EXPECT_EQ(r.out.substr(0x81 * 4, 4), "\xff\xf0\xff\xf0");
	EXPECT_EQ(r.out.substr(0x82 * 4, 4), "\x7e\xf0\xbd\xf0");
}

// Each width of a cell's row, 1 to 4 bytes, places a glyph whose top lies
// below the cell's top on its own rows: the dot of glyph 1 on row 1.
TEST(Cells, EveryRowWidthPlacesAGlyphBelowTheCellsTop)
{
	rawfont::Page page = rawfont::findpage("font");
	for (int w : {8, 12, 20, 28}) {
		SCOPED_TRACE(w);
		Cells c = rawfont::makecells(font(8, 3, 2, three()), page, nullptr, lay(128, 0, false, w));
		ASSERT_EQ(c.cellwidth, w);
		EXPECT_TRUE(c.pixel(1, 1, 7));
		EXPECT_FALSE(c.pixel(1, 0, 7) || c.pixel(1, 2, 7));
	}
}

// A code in reverse video takes none of its glyph's further characters,
// even where it comes before the plain code of that glyph: glyph 250 of
// the fixture shows U+0005 and then 'A', and code 2, a plain U+0005,
// keeps the 'A' that code 1, U+0005 in reverse video, comes to first.
TEST(Cells, ReverseVideoTakesNoFurtherCharacters)
{
	std::string dir = maketempdir();
	writefile(dir + "/t.psf", psf1(8, 256, true));
	writefile(dir + "/rv.txt", "0x01\t<RV>+0x0005\n0x02\t0x0005\n");
	Result r = runrawfont(dir, {"-q", "-c", "rv.txt", "--to", "psf2", "-o", "out.psf", "t.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	Font f = rawfont::readpsf(readfile(dir + "/out.psf"));
	auto has = [](const std::vector<uint32_t> &v, uint32_t ch) {
		return std::find(v.begin(), v.end(), ch) != v.end();
	};
	EXPECT_TRUE(has(f.charsof(2), 'A'));
	EXPECT_FALSE(has(f.charsof(1), 'A'));
}

// Under -c font and --from PAGE, a code past the page's 256 has no
// character: of a font of 300 glyphs, code 0x41 is 'A' and 299 none.
TEST(Cells, CodesPastThePageHaveNoCharacter)
{
	rawfont::Page page = rawfont::findpage("font"), from = rawfont::findpage("cp437");
	Cells c = rawfont::makecells(font(8, 3, 2, std::vector<G>(300, G{2, {0x80}})), page, &from, lay(300, 0, false));
	ASSERT_EQ(c.chars.size(), 300u);
	EXPECT_EQ(c.chars[0x41], 'A');
	EXPECT_EQ(c.chars[256], -1);
	EXPECT_EQ(c.chars[299], -1);
}

// Each advance kept is held to the cell: one wider than the cell is the
// cell's width, one below 0 is 0.
TEST(Cells, AdvancesHeldToTheCell)
{
	rawfont::Page page = rawfont::findpage("font");
	Layout l = lay(128, 0, true, 8);
	l.advances = true;
	Cells c = rawfont::makecells(font(0, 3, 2, {G{2, {0x80}, 12}, G{2, {0x80}, -3}, G{2, {0x80}, 5}}), page,
				     nullptr, l);
	ASSERT_EQ(c.advances.size(), 128u);
	EXPECT_EQ(c.advances[0], 8);
	EXPECT_EQ(c.advances[1], 0);
	EXPECT_EQ(c.advances[2], 5);
}

// A glyph that does not fit is blank, uncropped, in reverse video too,
// for a font file and with advances kept as for a raw font: glyph 2, 'C',
// has ink outside the columns.
TEST(Cells, AnUnfitGlyphInReverseVideoIsBlank)
{
	std::string dir = maketempdir();
	writefile(dir + "/rv.txt", "0x43\t0x0043\n0xc3\t<RV>+0x0043\n");
	rawfont::Page page = rawfont::findpage(dir + "/rv.txt");
	for (bool further : {false, true}) {
		SCOPED_TRACE(further);
		Layout l = lay(256, 0, false);
		l.further = l.advances = further;
		Cells c = rawfont::makecells(font(8, 3, 2, three(), true, true), page, nullptr, l);
		EXPECT_EQ(c.unfit, (std::vector<int>{0x43, 0xc3}));
		std::string bytes(c.bytes.begin(), c.bytes.end());
		EXPECT_EQ(cell(bytes, 0xc3, 3), rows({0, 0, 0}));
	}
}

// The fit's short way, for a monospaced face, asks every code, code 0
// too: where é, code 0 of the page, stops fitting past 10 pixels, the
// face is fitted at 10.
TEST(Cells, TheFitAsksCodeZeroToo)
{
	std::string dir = maketempdir();
	writefile(dir + "/zero.txt", "0x00\t0x00E9\n0x41\t0x0041\n");
	rawfont::Page page = rawfont::findpage(dir + "/zero.txt");
	rawfont::Fit fit = rawfont::fitsize(face({}, true, true, 10), page, nullptr, lay(256, 0, false));
	EXPECT_EQ(fit.font.size, 10);
	EXPECT_EQ(fit.why, "at 11 pixels U+00E9 does not fit the cell");
}

} // namespace

namespace {

// The limits of the cell hold for every caller of the placing, not only
// for the run, which checks them first: a code page's 256 codes, a cell
// of 64 rows at most, and the rows of the cell the layout gives.
TEST(Cells, LimitsOfTheLayoutBeforeAnyGlyph)
{
	rawfont::Page cp437 = rawfont::findpage("cp437"), own = rawfont::findpage("font");
	EXPECT_THROW(rawfont::checkcount(cp437, lay(257, 0, false)), rawfont::Failure);
	EXPECT_NO_THROW(rawfont::checkcount(cp437, lay(256, 0, false)));
	EXPECT_NO_THROW(rawfont::checkcount(own, lay(257, 0, false)));
	EXPECT_THROW(rawfont::makecells(font(8, 3, 2, three(), true, true), cp437, nullptr, lay(257, 0, false)),
		     rawfont::Failure);
	Font tall = font(8, 65, 60, three()), low = font(8, 12, 10, three());
	EXPECT_THROW(rawfont::makecells(tall, own, nullptr, lay(3, 0, false)), rawfont::Failure);
	EXPECT_THROW(rawfont::checkrows(tall, lay(3, 0, false)), rawfont::Failure);
	EXPECT_EQ(rawfont::checkrows(tall, lay(3, 16, false)), 16);
	EXPECT_EQ(rawfont::checkrows(low, lay(3, 0, false)), 12);
	EXPECT_EQ(rawfont::checkrows(low, lay(3, 5, true)), 5);
}

} // namespace
