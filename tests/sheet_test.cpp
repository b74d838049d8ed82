// The sheet (write/sheet.cpp): every cell of the PNG read back pixel by
// pixel, its labels, a sheet that cannot be written; and the pictures of
// the README and the docs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "fixtures.h"
#include "named.h"

namespace {

// The sheet, read back pixel by pixel.  Its margins (room for the
// labels) are restated here, the one place in the tests: write/sheet.cpp
// keeps them as constants of its own, which neither a header nor the
// program's output shows (a note for the sheet's room: were they named in
// write/write.h, this would read them from there).
const int left = 20, top = 12;
unsigned pixel(const Png &p, int code, int height, int scale, int x, int y)
{
	int cx = left + code % 16 * (8 * scale + 1), cy = top + code / 16 * (height * scale + 1);
	return p.rgb(cx + x * scale + scale / 2, cy + y * scale + scale / 2);
}

TEST(Sheet, ShowsEveryCell)
{
	Result r = rawfontfx({"-q", "-o", "/dev/null", "--sheet", "f.png", "f.bdf"});
	ASSERT_EQ(r.status, 0) << r.err;
	Png p;
	ASSERT_TRUE(readpng(fxdir() + "/f.png", p));
	std::string bytes = readfile(fxdir() + "/f.png");
	ASSERT_GT(bytes.size(), 26u);
	EXPECT_EQ(bytes[25], 3); // a palette's picture, of whatever depth: the pixels below are what is seen
	EXPECT_EQ(p.w, left + 16 * 25 + 1);
	EXPECT_EQ(p.h, top + 16 * 25 + 1);
	const unsigned set = 0x202020, clear = 0xe8e8e8, missing = 0xf4b8b8, unfit = 0xf4d890;
	// "A" drawn, "B" did not fit, 0x43 has no glyph
	EXPECT_EQ(pixel(p, 'A', 8, 3, 2, 0), set);
	EXPECT_EQ(pixel(p, 'A', 8, 3, 0, 0), clear);
	EXPECT_EQ(pixel(p, 'B', 8, 3, 0, 0), unfit);
	EXPECT_EQ(pixel(p, 'C', 8, 3, 0, 0), missing);
	// The labels: ink above each column and beside each row.
	for (int col = 0; col < 16; col++) {
		bool ink = false;
		for (int y = 0; y < top - 2; y++)
			for (int x = 0; x < 24; x++)
				ink = ink || p.rgb(left + col * 25 + x, y) == 0x000060;
		EXPECT_TRUE(ink) << col;
	}
	for (int row = 0; row < 16; row++) {
		bool ink = false;
		for (int y = 0; y < 24; y++)
			for (int x = 0; x < left - 2; x++)
				ink = ink || p.rgb(x, top + row * 25 + y) == 0x000060;
		EXPECT_TRUE(ink) << row;
	}

	// The grid: a line of the gap's grey left of and above every cell
	// and closing the last, paper outside it.
	const unsigned gap = 0xa0a0a0, paper = 0xffffff;
	for (int k = 0; k <= 16; k++)
		for (int t = 0; t < 16 * 25 + 1; t++) {
			ASSERT_EQ(p.rgb(left - 1 + k * 25, top - 1 + t), gap) << "column line " << k << " at " << t;
			ASSERT_EQ(p.rgb(left - 1 + t, top - 1 + k * 25), gap) << "row line " << k << " at " << t;
		}
	EXPECT_EQ(p.rgb(left - 2, top - 2), paper);
	EXPECT_EQ(p.rgb(left - 2, p.h - 1), paper);
	EXPECT_EQ(p.rgb(p.w - 1, top - 2), paper);
	// Each label drawn in the sample font (examples/sample.bin, which
	// SampleFont.TextMatchesBin keeps the same as the font embedded), in
	// the 8 pixels in the middle of its column's or row's 24: a column's
	// last hex digit 2 pixels from the top, a row's two first digits 2
	// pixels from the left.
	const std::string font = readfile(SOURCE_DIR "/examples/sample.bin");
	ASSERT_EQ(font.size(), 128u * 8);
	auto label = [&](const std::string &text, int x0, int y0) {
		for (size_t k = 0; k < text.size(); k++)
			for (int y = 0; y < 8; y++)
				for (int x = 0; x < 8; x++) {
					bool ink = static_cast<unsigned char>(font[static_cast<size_t>(text[k]) * 8 +
										   static_cast<size_t>(y)]) &
						   0x80 >> x;
					int px = x0 + static_cast<int>(k) * 8 + x, py = y0 + y;
					EXPECT_EQ(p.rgb(px, py) == 0x000060, ink)
						<< "label " << text << " at " << px << "," << py;
				}
	};
	const char *digits = "0123456789abcdef";
	for (int k = 0; k < 16; k++) {
		label(std::string(1, digits[k]), left + k * 25 + 8, 2);
		label(std::string(1, digits[k]) + "0", 2, top + k * 25 + 8);
	}

	// A sheet that cannot be written: status 1, nothing written at all.
	r = rawfontfx({"-q", "-o", "none.bin", "--sheet", "nosuch/f.png", "f.bdf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("rawfont: 'nosuch/f.png': no folder 'nosuch'\n"), std::string::npos) << r.err;
	EXPECT_NE(access((fxdir() + "/none.bin").c_str(), F_OK), 0);
	r = rawfontfx({"-q", "--sheet", "nosuch/f.png", "f.bdf"});
	EXPECT_EQ(r.out, "");
}

// The README's picture of the sample font is current: its cells show the
// bytes of examples/sample.bin.
TEST(Sheet, SampleIsCurrent)
{
	Png p;
	ASSERT_TRUE(readpng(SOURCE_DIR "/docs/sample.png", p));
	std::string bin = readfile(SOURCE_DIR "/examples/sample.bin");
	ASSERT_EQ(bin.size(), 128u * 8);
	ASSERT_EQ(p.h, top + 8 * 25 + 1);
	for (int n = 0; n < 128; n++)
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++) {
				bool on = static_cast<unsigned char>(bin[static_cast<size_t>(n * 8 + y)]) & 0x80 >> x;
				ASSERT_EQ(pixel(p, n, 8, 3, x, y) == 0x202020, on) << "code " << n << " row " << y;
			}
}

// The docs' picture of CP437's frames in DejaVu Sans Mono is the sheet
// rawfont draws of it now, pixel for pixel.
TEST(Sheet, FramesPictureIsCurrent)
{
	std::string f = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
	NEED(f);
	std::string d = maketempdir();
	Result r = runrawfont(d, {"-q", "-c", "cp437", "--cell-height", "16", "-o", "/dev/null", "--sheet", "now.png",
				  "--scale", "2", f});
	ASSERT_EQ(r.status, 0) << r.err;
	Png now, shown;
	ASSERT_TRUE(readpng(d + "/now.png", now));
	ASSERT_TRUE(readpng(SOURCE_DIR "/docs/cp437-frames.png", shown));
	ASSERT_EQ(now.w, shown.w);
	ASSERT_EQ(now.h, shown.h);
	for (int y = 0; y < now.h; y++)
		for (int x = 0; x < now.w; x++)
			ASSERT_EQ(now.rgb(x, y), shown.rgb(x, y)) << x << "," << y;
}

// The sheet, every pixel of it: paper in the margins but for the labels in
// the sample font, the gap lines around each cell, and in each cell the
// pixels of the bytes written.
const unsigned paper = 0xffffff, gap = 0xa0a0a0, set = 0x202020, label = 0x000060;

// The picture a sheet must be, but for the colour of clear cell pixels
// (0: any colour but set's).
// A raw font of `width` pixels a row, (width + 7) / 8 bytes.
std::vector<unsigned> expected(const std::string &raw, int height, int width, int scale, int &w, int &h)
{
	static const std::string sample = readfile(SOURCE_DIR "/examples/sample.bin");
	int rb = (width + 7) / 8;
	int count = static_cast<int>(raw.size()) / (height * rb), cw = width * scale, ch = height * scale;
	// The left margin holds the last row's label: its code's digits, at
	// least two, 8 pixels each and 2 each side.
	int rows = (count + 15) / 16, places = 0;
	for (int r = (rows - 1) * 16; r > 0; r >>= 4)
		places++;
	const int margin = 4 + 8 * std::max(2, places);
	w = margin + 16 * (cw + 1) + 1;
	h = top + (count + 15) / 16 * (ch + 1) + 1;
	std::vector<unsigned> px(static_cast<size_t>(w * h), paper);
	auto put = [&](int x, int y, unsigned c) { px.at(static_cast<size_t>(y * w + x)) = c; };
	auto text = [&](int x, int y, const std::string &s) {
		for (size_t k = 0; k < s.size(); k++)
			for (int r = 0; r < 8; r++)
				for (int c = 0; c < 8; c++)
					if (static_cast<unsigned char>(
						    sample.at(static_cast<size_t>(s[k]) * 8 + static_cast<size_t>(r))) &
					    0x80 >> c)
						put(x + static_cast<int>(k) * 8 + c, y + r, label);
	};
	// The gap, the labels, then the cells.
	for (int y = top - 1; y < h; y++)
		for (int x = margin - 1; x < w; x++)
			put(x, y, gap);
	const char *digits = "0123456789abcdef";
	for (int col = 0; col < 16; col++)
		text(margin + col * (cw + 1) + (cw - 8) / 2, 2, std::string(1, digits[col]));
	for (int row = 0; row < (count + 15) / 16; row++)
		text(2, top + row * (ch + 1) + (ch - 8) / 2,
		     (row >= 256 ? std::string(1, digits[row >> 8 & 15]) : "") +
			     (row >= 16 ? std::string(1, digits[row >> 4 & 15]) : "") + digits[row & 15] + "0");
	for (int n = 0; n < count; n++)
		for (int y = 0; y < ch; y++)
			for (int x = 0; x < cw; x++) {
				int col = x / scale;
				bool on = static_cast<unsigned char>(
						  raw[static_cast<size_t>((n * height + y / scale) * rb + col / 8)]) &
					  0x80 >> (col % 8);
				put(margin + n % 16 * (cw + 1) + x, top + n / 16 * (ch + 1) + y, on ? set : 0);
			}
	return px;
}

TEST(Sheet, EveryPixel)
{
	std::string dir = maketempdir();
	writefile(dir + "/f8.psf", psf1(8, 256, false));
	writefile(dir + "/f16.psf", psf1(16, 256, false));
	// raw fonts of odd widths, where a column's label cannot stand in the
	// middle, and of one narrower than the label
	std::string wide, narrow;
	for (int i = 0; i < 128 * 5 * 2; i++)
		wide += static_cast<char>(i * 73 + i / 7);
	for (int i = 0; i < 256 * 7; i++)
		narrow += static_cast<char>(i * 29 + i / 5);
	writefile(dir + "/w9.bin", wide);
	writefile(dir + "/w5.bin", narrow);
	std::string many; // glyphs past 4096: labels of four digits
	for (int i = 0; i < 4097 * 8; i++)
		many += static_cast<char>(i * 37 + i / 3);
	writefile(dir + "/many.bin", many);
	struct {
		const char *font;
		int height, width;
		const char *scale;
		const char *count;
		std::vector<std::string> raw; // how a raw font is read
		const char *out = "f.bin";    // the font written beside the sheet
	} cases[] = {
		{"f8.psf", 8, 8, "1", "256", {}},
		{"f16.psf", 16, 8, "2", "256", {}},
		{"f8.psf", 8, 8, "3", "128", {}},
		{"w9.bin", 5, 9, "1", "128", {"-h", "5", "-w", "9"}},
		{"w9.bin", 5, 9, "3", "128", {"-h", "5", "-w", "9"}},
		{"w5.bin", 7, 5, "1", "256", {"-h", "7", "-w", "5", "--cell-width", "5"}},
		// counts that leave the last row of cells part full, or one cell in it
		{"f8.psf", 8, 8, "2", "40", {}, "f.psf"},
		{"f8.psf", 8, 8, "1", "17", {}, "f.psf"},
		{"f8.psf", 8, 8, "2", "1", {}, "f.psf"},
		// past 256 codes, where a row's label has three digits
		{"f8.psf", 8, 8, "1", "257", {}, "f.psf"},
		{"f16.psf", 16, 8, "2", "512", {}, "f.psf"},
		{"w9.bin", 5, 9, "1", "300", {"-h", "5", "-w", "9"}, "f.psf"},
		{"many.bin", 8, 8, "1", "4097", {"-h", "8"}, "f.psf"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.font) + " at " + c.scale);
		std::vector<std::string> args = c.raw;
		for (const char *a :
		     {"-q", "-c", "font", "-n", c.count, "-o", c.out, "--sheet", "f.png", "--scale", c.scale, c.font})
			args.push_back(a);
		Result r = runrawfont(dir, args);
		ASSERT_EQ(r.status, 0) << r.err;
		Png p;
		ASSERT_TRUE(readpng(dir + "/f.png", p));
		int w = 0, h = 0;
		std::string font = readfile(dir + "/" + c.out);
		size_t bytes = static_cast<size_t>(std::stoi(c.count) * c.height * ((c.width + 7) / 8));
		if (std::string(c.out) == "f.psf") // its glyphs after the header of 32 bytes, or PSF1's of 4
			font = font.substr(font[0] == '\x36' ? 4 : 32, bytes);
		// Read back, the sheet is the font it shows: as many glyphs, each
		// as written.
		Result b = runrawfont(dir, {"-q", "-c", "font", "--to", "psf2", "-o", "back.psf", "f.png"});
		ASSERT_EQ(b.status, 0) << b.err;
		std::string back = readfile(dir + "/back.psf");
		int n = std::stoi(c.count);
		EXPECT_EQ(back.substr(16, 4),
			  std::string({static_cast<char>(n & 0xff), static_cast<char>(n >> 8), 0, 0}));
		EXPECT_TRUE(back.substr(32) == font);
		std::vector<unsigned> want = expected(font, c.height, c.width, std::stoi(c.scale), w, h);
		ASSERT_EQ(p.w, w);
		ASSERT_EQ(p.h, h);
		int wrong = 0;
		for (int y = 0; y < h && wrong < 5; y++)
			for (int x = 0; x < w && wrong < 5; x++) {
				unsigned got = p.rgb(x, y), need = want[static_cast<size_t>(y * w + x)];
				if (need ? got != need : got == set || got == paper || got == gap || got == label) {
					ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got
						      << ", not " << need;
					wrong++;
				}
			}
	}
}

} // namespace
