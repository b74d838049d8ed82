// Fonts read back from pictures: rawfont's own sheet at every scale and
// cell, edited in its own colours, and a plain grid of cells (--grid).
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <iterator>

#include "named.h"
#include "xorshift.h"

namespace {

// A random raw font: count glyphs of h rows of (w + 7) / 8 bytes, the
// bits right of the width clear, as rawfont writes them.
std::string randomfont(int w, int h, int count)
{
	size_t rb = (static_cast<size_t>(w) + 7) / 8;
	std::string d(static_cast<size_t>(count * h) * rb, '\0');
	for (size_t i = 0; i < d.size(); i++) {
		unsigned keep = i % rb + 1 < rb || w % 8 == 0 ? 0xff : 0xff00u >> (w % 8) & 0xff;
		d[i] = static_cast<char>(rnd(256) & keep);
	}
	return d;
}

// An RGB picture of w x h pixels, written as a PNG file.
struct Picture {
	int w, h;
	std::vector<unsigned char> px;
	Picture(int w_, int h_, unsigned fill) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_) * 3)
	{
		for (int y = 0; y < h; y++)
			for (int x = 0; x < w; x++)
				set(x, y, fill);
	}
	void set(int x, int y, unsigned c)
	{
		unsigned char *p = &px[static_cast<size_t>(y * w + x) * 3];
		p[0] = static_cast<unsigned char>(c >> 16);
		p[1] = static_cast<unsigned char>(c >> 8);
		p[2] = static_cast<unsigned char>(c);
	}
	unsigned get(int x, int y) const
	{
		const unsigned char *p = &px[static_cast<size_t>(y * w + x) * 3];
		return static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2];
	}
	void save(const std::string &path) const
	{
		png_image im{};
		im.version = PNG_IMAGE_VERSION;
		im.width = static_cast<png_uint_32>(w);
		im.height = static_cast<png_uint_32>(h);
		im.format = PNG_FORMAT_RGB;
		ASSERT_TRUE(png_image_write_to_file(&im, path.c_str(), 0, px.data(), 0, nullptr));
	}
	// Saved with an alpha channel: the pixels of colour `clear` fully
	// transparent (and black beneath), the rest opaque.
	void saveclear(const std::string &path, unsigned clear) const
	{
		std::vector<unsigned char> rgba;
		for (int y = 0; y < h; y++)
			for (int x = 0; x < w; x++) {
				unsigned c = get(x, y);
				bool see = c == clear;
				for (unsigned v : {c >> 16 & 0xff, c >> 8 & 0xff, c & 0xff})
					rgba.push_back(static_cast<unsigned char>(see ? 0 : v));
				rgba.push_back(see ? 0 : 0xff);
			}
		png_image im{};
		im.version = PNG_IMAGE_VERSION;
		im.width = static_cast<png_uint_32>(w);
		im.height = static_cast<png_uint_32>(h);
		im.format = PNG_FORMAT_RGBA;
		ASSERT_TRUE(png_image_write_to_file(&im, path.c_str(), 0, rgba.data(), 0, nullptr));
	}
	// The picture cut or grown to w x h, the pixels added of colour fill.
	Picture resized(int nw, int nh, unsigned fill) const
	{
		Picture q(nw, nh, fill);
		for (int y = 0; y < std::min(h, nh); y++)
			for (int x = 0; x < std::min(w, nw); x++)
				q.set(x, y, get(x, y));
		return q;
	}
};

// A sheet as a picture: read with the test fixtures, each pixel as RGB.
Picture load(const std::string &path)
{
	Png p;
	EXPECT_TRUE(readpng(path, p));
	Picture out(p.w, p.h, 0);
	for (int y = 0; y < p.h; y++)
		for (int x = 0; x < p.w; x++)
			out.set(x, y, p.rgb(x, y));
	return out;
}

struct Sheet {
	int w, h, scale, count;
};

// raw -> --sheet -> rawfont -> raw: the same bytes, the geometry told
// from the picture alone.
TEST(Pictures, SheetRoundTrips)
{
	const Sheet sheets[] = {
		{8, 16, 3, 256}, {8, 8, 1, 128},   {8, 14, 8, 256},  {1, 1, 1, 128}, {1, 64, 2, 128},  {32, 1, 5, 256},
		{5, 7, 4, 128},  {12, 20, 6, 256}, {32, 64, 8, 128}, {9, 3, 7, 256}, {16, 16, 2, 128}, {3, 30, 1, 256},
	};
	std::string dir = maketempdir();
	for (const Sheet &s : sheets) {
		std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " at " + std::to_string(s.scale) +
				   ", " + std::to_string(s.count);
		writefile(dir + "/in.bin", randomfont(s.w, s.h, s.count));
		std::vector<std::string> cell{"-h",           std::to_string(s.h), "-w", std::to_string(s.w),
					      "--cell-width", std::to_string(s.w)};
		std::vector<std::string> out = cell;
		for (std::string a : {"-q", "-n", "", "-o", "raw.bin", "--sheet", "s.png", "--scale", "", "in.bin"})
			out.push_back(a);
		out[cell.size() + 2] = std::to_string(s.count);
		out[cell.size() + 8] = std::to_string(s.scale);
		Result made = runrawfont(dir, out);
		ASSERT_EQ(made.status, 0) << what << made.err;
		Result back = runrawfont(dir, {"-q", "-n", std::to_string(s.count), "-o", "back.bin", "s.png"});
		ASSERT_EQ(back.status, 0) << what << back.err;
		EXPECT_EQ(readfile(dir + "/back.bin"), readfile(dir + "/raw.bin")) << what;
	}
}

// A sheet cut to its first row of cells, down to cells of one pixel: the
// 16 glyphs it shows.
TEST(Pictures, SheetOfOneRow)
{
	std::string dir = maketempdir();
	std::string font = randomfont(8, 1, 128);
	writefile(dir + "/in.bin", font);
	ASSERT_EQ(runrawfont(dir, {"-q", "-h", "1", "-n", "128", "-o", "/dev/null", "--sheet", "s.png", "--scale", "1",
				   "in.bin"})
			  .status,
		  0);
	Picture s = load(dir + "/s.png");
	s.resized(s.w, 12 + 2 + 1, 0).save(dir + "/row.png");
	Result r = runrawfont(dir, {"-q", "-n", "128", "-o", "-", "row.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, font.substr(0, 16) + std::string(112, '\0'));
}

// A blank font and one of blocks of pixels keep their cell: the reading
// 8 pixels wide comes first.
TEST(Pictures, SheetOfBlocksKeepsWidthEight)
{
	std::string dir = maketempdir();
	std::string font(256 * 16, '\0');
	for (size_t i = 0; i < font.size(); i++)
		font[i] = static_cast<char>(i % 3 ? 0xf0 : 0x00);
	writefile(dir + "/in.bin", font);
	ASSERT_EQ(runrawfont(dir, {"-q", "-h", "16", "-o", "/dev/null", "--sheet", "s.png", "--scale", "2", "in.bin"})
			  .status,
		  0);
	Result r = runrawfont(dir, {"-q", "-o", "-", "s.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, font);
	// A blank font 3 pixels square at scale 3: no scale past 8 is tried,
	// so its cells of 9 pixels are not read as 1 pixel at scale 9.
	writefile(dir + "/blank.bin", std::string(128 * 3, '\0'));
	ASSERT_EQ(runrawfont(dir, {"-q", "-h", "3", "-w", "3", "--cell-width", "3", "-n", "128", "-o", "/dev/null",
				   "--sheet", "b.png", "--scale", "3", "blank.bin"})
			  .status,
		  0);
	r = runrawfont(dir, {"-q", "-n", "128", "-o", "-", "b.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, std::string(128 * 3, '\0'));
	// A blank font 8 pixels wide at scale 1 is 8 wide, not 1 at scale 8.
	writefile(dir + "/blank8.bin", std::string(256 * 8, '\0'));
	ASSERT_EQ(
		runrawfont(dir, {"-q", "-h", "8", "-o", "/dev/null", "--sheet", "b8.png", "--scale", "1", "blank8.bin"})
			.status,
		0);
	r = runrawfont(dir, {"-o", "-", "b8.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, std::string(256 * 8, '\0'));
	EXPECT_NE(r.err.find(", cell 8x8,"), std::string::npos) << r.err;
}

// Edits in the sheet's colours, or any dark and any light, survive; a
// block of both is refused by its glyph and pixel; a PNG that is no sheet
// needs --grid.
TEST(Pictures, SheetEdits)
{
	std::string dir = maketempdir();
	writefile(dir + "/in.bin", std::string(128 * 8, '\0'));
	ASSERT_EQ(runrawfont(dir, {"-q", "-h", "8", "--cell-width", "16", "-o", "/dev/null", "--sheet", "s.png",
				   "--scale", "3", "in.bin"})
			  .status,
		  0);
	Picture p = load(dir + "/s.png");
	int cw = 16 * 3 + 1, ch = 8 * 3 + 1;
	auto paint = [&](int code, int x, int y, unsigned c) {
		for (int j = 0; j < 3; j++)
			for (int i = 0; i < 3; i++)
				p.set(20 + code % 16 * cw + x * 3 + i, 12 + code / 16 * ch + y * 3 + j, c);
	};
	paint(0x41, 0, 0, 0x202020);  // the set colour
	paint(0x41, 15, 7, 0x7f0000); // dark
	paint(0x42, 3, 2, 0x000000);
	paint(0x43, 1, 1, 0xa0a0a0); // light: paper
	paint(0x44, 2, 3, 0x7e7f86); // just darker than half: ink
	paint(0x45, 4, 4, 0x877b83); // half exactly: paper
	p.save(dir + "/e.png");
	Result r = runrawfont(dir, {"-q", "-n", "128", "-o", "-", "e.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string want(128 * 8 * 2, '\0');
	want[0x41 * 16] = '\x80';
	want[0x41 * 16 + 15] = '\x01';
	want[0x42 * 16 + 4] = '\x10';
	want[0x44 * 16 + 6] = '\x20';
	EXPECT_EQ(r.out, want);
	// The same picture with its margins made transparent: what shows
	// through is the paper.
	p.saveclear(dir + "/t.png", 0xffffff);
	r = runrawfont(dir, {"-q", "-n", "128", "-o", "-", "t.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, want);

	p.set(20 + 0x42 % 16 * cw + 5 * 3 + 2, 12 + 0x42 / 16 * ch + 6 * 3 + 1, 0x000000);
	p.save(dir + "/b.png");
	r = runrawfont(dir, {"-q", "-n", "128", "-o", "-", "b.png"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("glyph 0x42: its pixel (5, 6) is a 3x3 block of ink and paper both"), std::string::npos)
		<< r.err;
	// One picture pixel set in a blank sheet, in the first glyph or the
	// last, within a block or at its left edge: a block of both at every
	// scale.
	for (auto [code, x] : {std::pair{0x00, 7}, {0x7f, 7}, {0x00, 6}}) {
		Picture q = load(dir + "/s.png");
		q.set(20 + code % 16 * cw + x, 12 + code / 16 * ch + 4, 0x000000);
		q.save(dir + "/b.png");
		r = runrawfont(dir, {"-q", "-n", "128", "-o", "-", "b.png"});
		EXPECT_EQ(r.status, 1) << code;
		EXPECT_NE(r.err.find("glyph " + std::string(code ? "0x7f" : "0x00") + ": its pixel ("),
			  std::string::npos)
			<< r.err;
	}

	// A stray pixel in the margins or on a gap line, the left and right
	// ends of the gap rows included.
	Picture s = load(dir + "/s.png");
	int w = s.w, h = s.h;
	for (auto [x, y] : {std::pair{0, 0},
			    {19, 40},
			    {100, 11},
			    {20 + cw - 1, 50},
			    {60, 12 + 5 * ch - 1},
			    {w - 1, 11},
			    {w - 1, 12 + 4 * ch - 1},
			    {20, 12 + 3 * ch - 1},
			    {19, 12 + 6 * ch - 1}}) {
		Picture q = s;
		q.set(x, y, 0x123456);
		q.save(dir + "/n.png");
		r = runrawfont(dir, {"-q", "-o", "-", "n.png"});
		EXPECT_EQ(r.status, 1) << x << "," << y;
		EXPECT_NE(r.err.find("is a PNG picture but no rawfont sheet"), std::string::npos) << r.err;
	}
	// A sheet cut or grown: a column more of the gap's colour, a row cut
	// from a cell, the top margin and its gap line alone, or with a row
	// more.
	for (auto [cutw, cuth] : {std::pair{w + 1, h}, {w - 1, h}, {w, h - 1}, {w, 13}, {w, 14}, {w, 11}}) {
		s.resized(cutw, cuth, 0xa0a0a0).save(dir + "/n.png");
		r = runrawfont(dir, {"-q", "-o", "-", "n.png"});
		EXPECT_EQ(r.status, 1) << cutw << "x" << cuth;
		EXPECT_NE(r.err.find("is a PNG picture but no rawfont sheet"), std::string::npos)
			<< cutw << "x" << cuth << r.err;
	}
	// The sheet's margins and grid around cells of 300 x 8 pixels: no
	// scale from 1 to 8 makes a cell of 32 wide or less of them.
	const int bw = 300, bh = 8, pw = 20 + 16 * (bw + 1) + 1, ph = 12 + bh + 1 + 1;
	Picture big(pw, ph, 0xffffff);
	for (int y = 11; y < ph; y++)
		for (int x = 19; x < pw; x++)
			if ((x - 19) % (bw + 1) == 0 || (y - 11) % (bh + 1) == 0)
				big.set(x, y, 0xa0a0a0);
			else
				big.set(x, y, 0xe8e8e8);
	big.save(dir + "/big.png");
	r = runrawfont(dir, {"-q", "-o", "-", "big.png"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(
		r.err.find(
			"a sheet of cells of 300 x 8 pixels, which no scale from 1 to 8 makes a cell of at most 32 x 64"),
		std::string::npos)
		<< r.err;
}

// In a grid a pixel is ink at half luminance (0.299 R + 0.587 G + 0.114 B)
// or below: each colour in a cell of one pixel.
TEST(Pictures, GridInkByLuminance)
{
	const struct {
		unsigned colour;
		bool ink;
	} colours[] = {
		{0x000000, true}, {0xffffff, false}, {0xff0000, true},  {0x00ff00, false},
		{0x0000ff, true}, {0xffff00, false}, {0x00ffff, false}, {0xff00ff, true},
		{0x877b83, true}, {0x818079, false}, {0x7f7f7f, true},  {0x808080, false},
	};
	std::string dir = maketempdir();
	Picture p(16, 16, 0xffffff);
	std::string want(256, '\0');
	for (size_t k = 0; k < std::size(colours); k++) {
		p.set(static_cast<int>(k), 0, colours[k].colour);
		want[k] = colours[k].ink ? '\x80' : '\0';
	}
	p.save(dir + "/g.png");
	Result r = runrawfont(dir, {"-q", "--grid", "1x1", "-o", "-", "g.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), want.size());
	for (size_t k = 0; k < std::size(colours); k++)
		EXPECT_EQ(r.out[k], want[k]) << std::hex << colours[k].colour;
	EXPECT_EQ(r.out, want);
}

// The picture's size: up to 32768 pixels a side is read, the picture's
// own layout telling the rest.
TEST(Pictures, Sizes)
{
	std::string dir = maketempdir();
	const struct {
		int w, h;
		std::vector<std::string> args;
		std::string err; // "" where it is read
	} cases[] = {
		{1, 1, {}, "is a PNG picture but no rawfont sheet"},
		{16, 32768, {"--grid", "1x64"}, ""},
		{32768, 1, {}, "is a PNG picture but no rawfont sheet"},
		{32769, 1, {}, "a picture of 32769 x 1 pixels; at most 32768 a side is read"},
		{16, 32769, {"--grid", "1x64"}, "a picture of 16 x 32769 pixels; at most 32768 a side is read"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
		Picture p(c.w, c.h, 0xffffff);
		p.set(c.w - 1, c.h - 1, 0);
		p.save(dir + "/p.png");
		std::vector<std::string> args = c.args;
		for (const char *a : {"-q", "-o", "out.bin", "p.png"})
			args.push_back(a);
		Result r = runrawfont(dir, args);
		if (c.err.empty()) {
			EXPECT_EQ(r.status, 0) << r.err;
			continue;
		}
		EXPECT_EQ(r.status, 1);
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
	}
}

// A PNG that libpng cannot read, cut short in its header or in its
// pixels, or whose header claims more pixels than are read.
TEST(Pictures, Unreadable)
{
	std::string dir = maketempdir();
	writefile(dir + "/in.bin", std::string(128 * 8, '\x55'));
	ASSERT_EQ(
		runrawfont(dir, {"-q", "-h", "8", "-n", "128", "-o", "/dev/null", "--sheet", "s.png", "in.bin"}).status,
		0);
	std::string png = readfile(dir + "/s.png");
	// The picture with a header of w x h pixels, its checksum made anew.
	auto sized = [&png](unsigned w, unsigned h) {
		std::string s = png;
		for (int k = 0; k < 4; k++) {
			s[16 + static_cast<size_t>(k)] = static_cast<char>(w >> (24 - 8 * k));
			s[20 + static_cast<size_t>(k)] = static_cast<char>(h >> (24 - 8 * k));
		}
		uLong crc = crc32(0, reinterpret_cast<const Bytef *>(s.data() + 12), 17);
		for (int k = 0; k < 4; k++)
			s[29 + static_cast<size_t>(k)] = static_cast<char>(crc >> (24 - 8 * k));
		return s;
	};
	const struct {
		std::string png, err;
	} cases[] = {
		{png.substr(0, 20), "a broken PNG picture: its chunk at byte 8 runs past the end of the file"},
		{png.substr(0, png.size() / 2), "a broken PNG picture: its chunk at byte "},
		// a chunk after the header that says it holds 1.3 GB: refused
		// before libpng makes room for it
		{png.substr(0, 33) + std::string("PLTEsPLT", 8) + png.substr(33),
		 "a broken PNG picture: its chunk at byte 33 runs past the end of the file"},
		{sized(32768, 2730), "libpng cannot read the picture: "}, // 256 MiB of RGB at most
		{sized(32768, 2731), "a picture too large to read"},
	};
	for (const auto &c : cases) {
		writefile(dir + "/p.png", c.png);
		Result r = runrawfont(dir, {"-q", "-o", "-", "p.png"});
		EXPECT_EQ(r.status, 1) << c.png.size();
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
	}
}

// A grid: 16 cells a row, no margins, dark pixels (half luminance or
// below) ink, the first code at the top left; its size must fit the cells.
TEST(Pictures, Grid)
{
	std::string dir = maketempdir();
	Picture p(16 * 5, 3 * 7, 0xffffff);
	p.set(0, 0, 0x000000);              // code 0, pixel (0, 0)
	p.set(16 * 5 - 1, 6, 0x800000);     // code 15, pixel (4, 6): dark red
	p.set(5 * 1 + 2, 7 + 3, 0x808080);  // code 17: just past half, paper
	p.set(5 * 2 + 1, 14 + 2, 0x7f7f7f); // code 34, pixel (1, 2)
	p.save(dir + "/g.png");
	Result r = runrawfont(dir, {"-q", "--grid", "5x7", "-n", "128", "-o", "-", "g.png"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string want(128 * 7, '\0');
	want[0] = '\x80';
	want[15 * 7 + 6] = '\x08';
	want[34 * 7 + 2] = '\x40';
	EXPECT_EQ(r.out, want);
	// --from says what its codes mean, as for a raw font.
	r = runrawfont(dir,
		       {"-q", "--grid", "5x7", "--from", "cp437", "-c", "latin1", "-n", "128", "-o", "-", "g.png"});
	EXPECT_EQ(r.status, 0) << r.err;

	struct Bad {
		std::string grid, err;
	} bads[] = {
		{"4x7", "a grid of 16 cells 4 wide is 64 pixels wide; this picture is 80 x 21"},
		{"5x4", "a grid of cells 4 high is a whole number of rows of 4 pixels; this picture is 80 x 21"},
	};
	for (const Bad &b : bads) {
		r = runrawfont(dir, {"-q", "--grid", b.grid, "-o", "-", "g.png"});
		EXPECT_EQ(r.status, 1);
		EXPECT_NE(r.err.find(b.err), std::string::npos) << r.err;
	}
	for (std::string g : {"0x7", "33x7", "5x65", "5x0", "5", "x7", "5x7x"}) {
		r = runrawfont(dir, {"--grid", g, "-o", "-", "g.png"});
		EXPECT_EQ(r.status, 2) << g;
		EXPECT_NE(r.err.find("--grid takes WxH"), std::string::npos) << r.err;
	}
	writefile(dir + "/raw.bin", std::string(128 * 7, '\0'));
	r = runrawfont(dir, {"--grid", "5x7", "-o", "-", "raw.bin"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("--grid reads a PNG picture"), std::string::npos) << r.err;
	EXPECT_EQ(runrawfont(dir, {"--grid", "5x7", "-h", "7", "-o", "-", "raw.bin"}).status, 2);
}

} // namespace
