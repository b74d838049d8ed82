// The sheet, every pixel of it: paper in the margins but for the labels in
// the sample font, the gap lines around each cell, and in each cell the
// pixels of the bytes written.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

const unsigned paper = 0xffffff, gap = 0xa0a0a0, set = 0x202020, label = 0x000060;
const int left = 20, top = 12;

// The picture a sheet must be, but for the colour of clear cell pixels
// (0: any colour but set's).
std::vector<unsigned> expected(const std::string &raw, int height, int scale, int &w, int &h)
{
	static const std::string sample = readfile(SOURCE_DIR "/examples/sample.bin");
	int count = static_cast<int>(raw.size()) / height, cw = 8 * scale, ch = height * scale;
	w = left + 16 * (cw + 1) + 1;
	h = top + count / 16 * (ch + 1) + 1;
	std::vector<unsigned> px(static_cast<size_t>(w * h), paper);
	auto put = [&](int x, int y, unsigned c) { px.at(static_cast<size_t>(y * w + x)) = c; };
	auto text = [&](int x, int y, const std::string &s) {
		for (size_t k = 0; k < s.size(); k++)
			for (int r = 0; r < 8; r++)
				for (int c = 0; c < 8; c++)
					if (static_cast<unsigned char>(sample.at(static_cast<size_t>(s[k]) * 8 + static_cast<size_t>(r))) & 0x80 >> c)
						put(x + static_cast<int>(k) * 8 + c, y + r, label);
	};
	// The gap, the labels over it (past 256 codes a row's label has three
	// digits, which reach into the grid), then the cells over those.
	for (int y = top - 1; y < h; y++)
		for (int x = left - 1; x < w; x++)
			put(x, y, gap);
	const char *digits = "0123456789abcdef";
	for (int col = 0; col < 16; col++)
		text(left + col * (cw + 1) + (cw - 8) / 2, 2, std::string(1, digits[col]));
	for (int row = 0; row < count / 16; row++)
		text(2, top + row * (ch + 1) + (ch - 8) / 2, (row >= 256 ? std::string(1, digits[row >> 8 & 15]) : "") + (row >= 16 ? std::string(1, digits[row >> 4 & 15]) : "") + digits[row & 15] + "0");
	for (int n = 0; n < count; n++)
		for (int y = 0; y < ch; y++)
			for (int x = 0; x < cw; x++) {
				bool on = static_cast<unsigned char>(raw[static_cast<size_t>(n * height + y / scale)]) & 0x80 >> (x / scale);
				put(left + n % 16 * (cw + 1) + x, top + n / 16 * (ch + 1) + y, on ? set : 0);
			}
	return px;
}

TEST(Sheet, EveryPixel)
{
	std::string dir = maketempdir();
	writefile(dir + "/f8.psf", psf1(8, 256, false));
	writefile(dir + "/f16.psf", psf1(16, 256, false));
	struct {
		const char *font;
		int height;
		const char *scale;
		const char *count;
	} cases[] = {{"f8.psf", 8, "1", "256"}, {"f16.psf", 16, "2", "256"}, {"f8.psf", 8, "3", "128"}};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.font) + " at " + c.scale);
		Result r = runrawfont(dir, {"-q", "-c", "font", "-n", c.count, "-o", "f.bin", "--sheet", "f.png", "--scale", c.scale, c.font});
		ASSERT_EQ(r.status, 0) << r.err;
		Png p;
		ASSERT_TRUE(readpng(dir + "/f.png", p));
		int w = 0, h = 0;
		std::vector<unsigned> want = expected(readfile(dir + "/f.bin"), c.height, std::stoi(c.scale), w, h);
		ASSERT_EQ(p.w, w);
		ASSERT_EQ(p.h, h);
		int wrong = 0;
		for (int y = 0; y < h && wrong < 5; y++)
			for (int x = 0; x < w && wrong < 5; x++) {
				unsigned got = p.rgb(x, y), need = want[static_cast<size_t>(y * w + x)];
				if (need ? got != need : got == set || got == paper || got == gap || got == label) {
					ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << ", not " << need;
					wrong++;
				}
			}
	}
}

} // namespace
