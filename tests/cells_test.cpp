// The cells (cells.cpp) end to end: the cell height, what was read and
// what written, the refusals of the cell rule.
#include <gtest/gtest.h>

#include <cstdlib>

#include "named.h"

namespace {

// What the cell rule refuses, one command line a row (see checkrows).
TEST(Cells, Refusals)
{
	checkrows({
		{"code page without a table", {"-c", "latin1", "p1"}, 1, 0, "has no Unicode table: give --from PAGE to say what its codes mean, or -c font"},
		{"code page of a raw font", {"-c", "cp437", "-h", "3", "raw3"}, 1, 0, "has no Unicode map: give --from PAGE"},
		{"font wider than 8", {"p2w16"}, 1, 0, "the font is 16 pixels wide, the cell 8"},
	});
}

// --cell-height: the font's own cell in the middle of the one written,
// the odd row below; a smaller cell cut the same way, and a glyph that
// loses a set pixel is unfit.
TEST(Cells, CellHeightPadsAndCuts)
{
	writefile(fxdir() + "/three.txt", "height 3\nglyphs 128\nglyph 41\n#.......\n.#......\n..#.....\n"
				      "glyph 42\n........\n#.......\n........\n");
	struct { const char *h; std::string a, b; bool unfit; } cases[] = {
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
			EXPECT_EQ(cell(r.out, 0x41, h), c.unfit && !crop ? std::string(static_cast<size_t>(h), '\0') : c.a);
			if (!c.b.empty()) {
				EXPECT_EQ(cell(r.out, 0x42, h), c.b);
			}
			EXPECT_NE(r.err.find("cell 8x" + std::string(c.h) + ", code page font\n"), std::string::npos) << r.err;
			EXPECT_NE(r.err.find("onoff -f -h " + std::string(c.h) + " FILE\n"), std::string::npos) << r.err;
			bool said = r.err.find(std::string(crop ? "cut to the cell" : "did not fit the cell (blank)") + ": 0x41\n") != std::string::npos;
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


} // namespace
