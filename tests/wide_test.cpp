// Cells of any width from 1 to 32: the raw rows, the drawing, the sheet
// and .hex in a cell of its own width.
#include <gtest/gtest.h>

#include <sstream>

#include "fixtures.h"

namespace {

// Fonts of every width from 1 to 32: the raw font holds the PSF's own
// rows, (W + 7) / 8 bytes each; the drawing has rows of W characters and
// reads back to the same bytes; the raw font read with -w W too.
class Wide : public ::testing::Test {
protected:
	static std::string d()
	{
		static std::string t = maketempdir();
		return t;
	}
};

TEST_F(Wide, EveryWidthRoundTrips)
{
	for (int w = 1; w <= 32; w++) {
		SCOPED_TRACE(w);
		std::string name = "w" + std::to_string(w) + ".psf", psf = psf2(w, 3, false);
		writefile(d() + "/" + name, psf);
		size_t rb = static_cast<size_t>((w + 7) / 8);
		Result r = runrawfont(d(), {name});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_TRUE(r.out == psf.substr(32, 256 * 3 * rb)); // the file's own rows
		int cw = w < 8 ? 8 : w;
		EXPECT_NE(r.err.find(", cell " + std::to_string(w) + "x3, code page font\n"), std::string::npos)
			<< r.err;
		EXPECT_EQ(r.err.find("convert it with: onoff") != std::string::npos, w <= 8) << r.err;
		EXPECT_EQ(r.err.find("onoff reads 8-pixel-wide fonts: for it, add --cell-width 8") != std::string::npos,
			  w > 8)
			<< r.err;
		Result t = runrawfont(d(), {"-q", "-t", name});
		ASSERT_EQ(t.status, 0) << t.err;
		EXPECT_EQ(t.out.find("\nwidth ") != std::string::npos, w > 8) << t.out.substr(0, 200);
		writefile(d() + "/w.txt", t.out);
		Result back = runrawfont(d(), {"-q", "w.txt"});
		ASSERT_EQ(back.status, 0) << back.err;
		EXPECT_TRUE(back.out == r.out);
		std::string again = runrawfont(d(), {"-q", "-t", "w.txt"}).out; // the same drawing, but its first line
		EXPECT_TRUE(again.substr(again.find('\n')) == t.out.substr(t.out.find('\n')));
		// Every drawn row is as wide as the cell.
		std::istringstream in(t.out);
		for (std::string l; std::getline(in, l);)
			if (!l.empty() && l.find_first_not_of("#.") == std::string::npos) {
				ASSERT_EQ(l.size(), static_cast<size_t>(cw)) << l;
			}
		writefile(d() + "/w.raw", r.out);
		Result raw = runrawfont(d(), {"-q", "-h", "3", "-w", std::to_string(w), "w.raw"});
		ASSERT_EQ(raw.status, 0) << raw.err;
		EXPECT_TRUE(raw.out == r.out);
		// In a cell of 16, 24 or 32: each row 2, 3 or 4 bytes, the font at
		// the left.
		for (size_t cb : {2u, 3u, 4u}) {
			if (cb < rb)
				continue;
			Result c = runrawfont(d(), {"-q", "--cell-width", std::to_string(8 * cb), name});
			ASSERT_EQ(c.out.size(), 256u * 3 * cb);
			for (size_t i = 0; i < 256 * 3; i++)
				ASSERT_EQ(c.out.substr(i * cb, cb),
					  r.out.substr(i * rb, rb) + std::string(cb - rb, '\0'))
					<< i << " in " << 8 * cb;
		}
	}
}

TEST_F(Wide, CellWidthCropAndTheReport)
{
	writefile(d() + "/w12.psf", psf2(12, 4, false));
	// A cell narrower than the font: refused, or cut with --crop.
	Result r = runrawfont(d(), {"--cell-width", "10", "w12.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("the font is 12 pixels wide, the cell 10 (--crop keeps what lies inside the cell)"),
		  std::string::npos)
		<< r.err;
	r = runrawfont(d(), {"--cell-width", "10", "--crop", "w12.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string full = runrawfont(d(), {"-q", "w12.psf"}).out;
	ASSERT_EQ(r.out.size(), full.size());
	for (size_t i = 0; i < full.size(); i += 2) {
		ASSERT_EQ(r.out[i], full[i]);
		ASSERT_EQ(static_cast<unsigned char>(r.out[i + 1]), static_cast<unsigned char>(full[i + 1]) & 0xc0)
			<< i;
	}
	EXPECT_NE(r.err.find("cell 10x4, code page font\n"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("cut to the cell: "), std::string::npos) << r.err;
	// The sheet has cells of the cell's width.
	r = runrawfont(d(), {"-q", "-o", "/dev/null", "--sheet", "w12.png", "--scale", "2", "w12.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	Png p;
	ASSERT_TRUE(readpng(d() + "/w12.png", p));
	EXPECT_EQ(p.w, 20 + 16 * (12 * 2 + 1) + 1);
	EXPECT_EQ(p.h, 12 + 16 * (4 * 2 + 1) + 1);
	// A row of glyph 0x41: its 12 pixels on the sheet are the raw bits.
	for (int x = 0; x < 12; x++) {
		bool on = static_cast<unsigned char>(full[static_cast<size_t>((0x41 * 4) * 2 + x / 8)]) >> (7 - x % 8) &
			  1;
		EXPECT_EQ(p.rgb(20 + 1 * 25 + x * 2, 12 + 4 * 9), on ? 0x202020u : 0xe8e8e8u) << x;
	}
}

TEST_F(Wide, HexIs8WideUnlessTheCellIs16)
{
	writefile(d() + "/f.hex", hexfont());
	Result r = runrawfont(d(), {"f.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("cell 8x16"), std::string::npos) << r.err;
	EXPECT_NE(r.err.find("did not fit the cell (blank): 0xe9\n"), std::string::npos) << r.err;
	r = runrawfont(d(), {"--cell-width", "16", "f.hex"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("cell 16x16"), std::string::npos) << r.err;
	EXPECT_EQ(r.err.find("did not fit"), std::string::npos) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 16 * 2);
	std::string e = r.out.substr(0xe9 * 32, 32), a = r.out.substr(0x41 * 32, 32);
	EXPECT_EQ(e.substr(0, 4), std::string("\0\0\xff\xff", 4));
	EXPECT_EQ(e.substr(28, 4), std::string("\0\0\xff\xff", 4));
	EXPECT_EQ(a.substr(8, 4), std::string("\x18\0\x24\0", 4)); // 8 wide, at the left
}

} // namespace

namespace {

// A drawing without rows is 8 wide; one of width 32 keeps its undrawn
// glyphs and the bits past its rows clear.
TEST(WideDrawing, NoRowsAndUndrawnGlyphs)
{
	std::string d = maketempdir();
	writefile(d + "/none.txt", "height 2\nglyphs 128\n");
	Result r = runrawfont(d, {"none.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("cell 8x2, code page font\n"), std::string::npos) << r.err;
	EXPECT_EQ(r.out, std::string(256 * 2, '\0'));
	writefile(d + "/w32.txt", "height 1\nglyphs 128\nwidth 32\n\nglyph 41\n#..............................#\n");
	r = runrawfont(d, {"w32.txt"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("cell 32x1, code page font\n"), std::string::npos) << r.err;
	ASSERT_EQ(r.out.size(), 256u * 4);
	std::string want(256 * 4, '\0');
	want[0x41 * 4] = '\x80';
	want[0x41 * 4 + 3] = '\x01';
	EXPECT_TRUE(r.out == want);
}

} // namespace
