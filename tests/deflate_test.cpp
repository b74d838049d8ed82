// The sheet's own deflate (write/deflate.cpp): rows encoded and inflated
// back by zlib, and sheets of every scale read back through libpng, pixel
// by pixel, against the picture drawn here from the cells.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "lib.h"
#include "named.h"
#include "write/deflate.h"
#include "write/write.h"
#include "xorshift.h"

namespace {

// Rows of n bytes, each made from the one before.
using Make = std::string (*)(const std::string &above, size_t n, int row);

std::string bytesof(size_t n, unsigned kinds)
{
	std::string s;
	for (size_t i = 0; i < n; i++)
		s += static_cast<char>(rnd(kinds));
	return s;
}
// Rows like a sheet's: mostly the row above, else with a few bytes of
// three values changed, sometimes a run.
std::string sheetlike(const std::string &above, size_t n, int row)
{
	if (row == 0)
		return bytesof(n, 3);
	std::string r = above;
	if (rnd(3) == 0)
		return r;
	for (int k = static_cast<int>(rnd(4)); k >= 0; k--) {
		size_t at = rnd(static_cast<uint32_t>(n)), len = std::min<size_t>(n - at, 1 + rnd(12));
		char c = static_cast<char>(rnd(3));
		for (size_t i = at; i < at + len; i++)
			r[i] = rnd(2) ? c : static_cast<char>(rnd(3));
	}
	return r;
}
std::string same(const std::string &above, size_t n, int row)
{
	return row ? above : bytesof(n, 256);
}
// Rows new and repeated in turn.
std::string alike(const std::string &above, size_t n, int row)
{
	return row % 2 ? above : bytesof(n, 256);
}
std::string zeros(const std::string &, size_t n, int)
{
	return std::string(n, '\0');
}
std::string noise(const std::string &, size_t n, int)
{
	return bytesof(n, 256);
}
// Runs of every length from 1, of a byte new each time: from 1 to 260
// in a row of 34,000.
std::string runs(const std::string &, size_t n, int row)
{
	std::string r;
	for (size_t len = 1 + static_cast<size_t>(row) % 5; r.size() < n; len++)
		r += std::string(len, static_cast<char>(len % 2 ? 0x55 : 0xaa));
	return r.substr(0, n);
}
// A row of pieces of 5 that repeat 2 pieces on, the row above's
// sometimes, and a run: the three places a match is looked for.
std::string pieces(const std::string &above, size_t n, int row)
{
	std::string r;
	while (r.size() < n) {
		size_t at = r.size();
		unsigned k = rnd(4);
		if (k == 0 && at >= 10)
			r += r.substr(at - 10, 5);
		else if (k == 1 && row > 0)
			r += above.substr(at, 5);
		else if (k == 2)
			r += std::string(5, static_cast<char>(rnd(256)));
		else
			r += bytesof(5, 256);
	}
	return r.substr(0, n);
}

// Random bytes, then the same again 32 KiB on.
std::string pieces32k(const std::string &, size_t n, int)
{
	std::string r = bytesof(32768, 256);
	return r + r.substr(0, n - r.size());
}

// The bytes from which a row is the row above's to its end.
size_t sameafter(const std::string &above, const std::string &r)
{
	size_t k = r.size();
	while (k > 0 && r[k - 1] == above[k - 1])
		k--;
	return k;
}

struct Case {
	std::string name;
	size_t n;
	int rows;
	Make make;
	size_t also; // the distance named, 0: none
	double most; // the stream's most bytes for each byte in, but 16
};

// The rows inflate back from the stream, which is the same where it is
// told which bytes repeat the row above and where not, and small where
// they repeat.
void check(const Case &c)
{
	SCOPED_TRACE(c.name);
	std::string in, out[2];
	for (bool told : {false, true}) {
		seed = 20261222;
		std::string above;
		in.clear();
		rawfont::Deflater z(c.n, c.also);
		for (int j = 0; j < c.rows; j++) {
			std::string r = c.make(above, c.n, j);
			ASSERT_EQ(r.size(), c.n);
			// the first row told all of it repeats, which no row before
			// it can
			z.row(reinterpret_cast<const unsigned char *>(r.data()), !told ? c.n
										 : j   ? sameafter(above, r)
										       : 0);
			in += r;
			above = r;
		}
		out[told] = z.finish();
	}
	EXPECT_TRUE(out[0] == out[1]) << "told what repeats: " << out[1].size() << " bytes, not " << out[0].size();
	const std::string &z = out[0];
	ASSERT_GE(z.size(), 6u);
	// zlib's header for deflate in a 32 KiB window, no dictionary; the
	// adler32 of the rows last
	EXPECT_EQ(z[0], '\x78');
	EXPECT_EQ((static_cast<unsigned char>(z[0]) * 256 + static_cast<unsigned char>(z[1])) % 31, 0);
	EXPECT_EQ(static_cast<unsigned char>(z[1]) & 0x20, 0);
	uLong sum = adler32(1, reinterpret_cast<const Bytef *>(in.data()), static_cast<uInt>(in.size()));
	uLong got = 0;
	for (size_t k = z.size() - 4; k < z.size(); k++)
		got = got << 8 | static_cast<unsigned char>(z[k]);
	EXPECT_EQ(got, sum);
	std::string back(in.size() + 1, '\0');
	uLongf size = back.size();
	uLong used = z.size();
	ASSERT_EQ(uncompress2(reinterpret_cast<Bytef *>(&back[0]), &size, reinterpret_cast<const Bytef *>(z.data()),
			      &used),
		  Z_OK);
	EXPECT_EQ(used, z.size()); // the whole stream, no byte after it
	back.resize(size);
	EXPECT_TRUE(back == in) << "inflated to " << back.size() << " bytes, not the " << in.size() << " in";
	EXPECT_LE(static_cast<double>(z.size()), c.most * static_cast<double>(in.size()) + 16)
		<< z.size() << " bytes of " << in.size();
}

TEST(Deflate, InflatesToItsRows)
{
	const size_t pixels = 20 + 16 * (8 * rawfont::maxwidth + 1) + 1,
		     widest = 1 + (pixels + 1) / 2; // the sheet's at scale 8
	const Case cases[] = {
		{"one row", 40, 1, noise, 0, 1.2},
		{"rows of 1", 1, 300, sheetlike, 0, 1.1},
		{"rows of 2", 2, 300, sheetlike, 0, 1.1},
		{"rows of 3", 3, 300, sheetlike, 0, 0.75},
		{"rows of 257", 257, 60, sheetlike, 0, 0.08},
		{"rows of 258", 258, 60, sheetlike, 0, 0.08},
		{"rows of 259", 259, 60, sheetlike, 0, 0.08},
		{"rows of 260", 260, 60, same, 0, 0.03},
		{"a row many times", 212, 2000, same, 0, 0.012},
		{"a row of 1 many times", 1, 2000, same, 0, 0.01},
		{"a row of 2 many times", 2, 2000, same, 0, 0.01},
		{"a row of 3 many times", 3, 2000, same, 0, 0.01},
		{"the widest", widest, 40, sheetlike, 257, 0.045},
		{"the widest, all alike", widest, 40, same, 257, 0.045},
		{"runs", 600, 20, runs, 0, 0.18},
		{"runs of every length", 34000, 1, runs, 0, 0.04},
		{"pieces", 300, 50, pieces, 10, 0.6},
		{"random bytes", 100, 50, noise, 0, 1.07},
		{"all zeros", 300, 100, zeros, 0, 0.008},
		{"past the window", 40000, 3, zeros, 0, 0.008},
		{"past the window, random", 40000, 2, noise, 0, 1.07},
		{"a distance named past the row", 10, 50, sheetlike, 25, 1.1},
		{"a distance named of 32 KiB", 40000, 1, pieces32k, 32768, 0.9},
	};
	for (const Case &c : cases)
		check(c);
}

// Rows as long as each distance code's first and last distance (RFC
// 1951, 3.2.5), up to the window's 32 KiB, in matches one row back.
TEST(Deflate, EveryDistance)
{
	std::vector<size_t> ends = {1, 2, 3, 4};
	for (size_t p = 4; p < 32768; p *= 2)
		for (size_t d : {p + 1, p + p / 2, p + p / 2 + 1, 2 * p})
			ends.push_back(d);
	for (size_t d : ends)
		check({"distance " + std::to_string(d), d, 6, alike, 0, 0.6});
	check({"a row past the window by one", 32769, 2, same, 0, 1.07});
}

// Small rows whose codes can be counted by hand (RFC 1951, 3.2.6): a
// literal below 144 is 8 bits, a length of 3 to 10 7 bits, of 258 8 bits,
// a distance of 1 to 4 5 bits, of 5 to 8 6, of 9 to 12 7; with the
// block's first 3 bits and its end's 7, the zlib header's 2 bytes before
// and the adler32's 4 after.
TEST(Deflate, TheCodesOfSmallRows)
{
	struct {
		const char *name;
		std::vector<std::string> rows;
		size_t also, bytes;
	} cases[] = {
		// a literal, then 258 one back: 31 bits
		{"a run of 259", {std::string(259, 'a')}, 0, 10},
		// 10 literals, then 10 ten back: 104 bits
		{"two cells alike", {"01234567890123456789"}, 10, 19},
		// 4 literals; the next row's run from the last of them, 4 one
		// back: 54 bits
		{"a run on from the row above", {"abcd", "dddd"}, 0, 13},
		// 8 literals; 3 from the row above and 5 literals: 127 bits
		{"a match of 3", {"pqrstuvw", "pqrXYZWV"}, 0, 22},
		// 8 literals; a literal where the row above agrees for 2 bytes,
		// then a run of 7: 94 bits
		{"a literal, not 2 bytes, before a run", {"ppxwvuts", "pppppppp"}, 0, 18},
		// 2 literals; the row again, 2 bytes that the next row does not
		// carry on, so 2 literals; 2 more: 58 bits
		{"rows of 2, a match too short", {"ab", "ab", "cd"}, 0, 14},
		{"rows of 1, a match too short", {"a", "a", "b"}, 0, 11},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		rawfont::Deflater z(c.rows[0].size(), c.also);
		std::string in;
		for (const std::string &r : c.rows) {
			z.row(reinterpret_cast<const unsigned char *>(r.data()), r.size());
			in += r;
		}
		std::string out = z.finish();
		EXPECT_EQ(out.size(), c.bytes);
		std::string back(in.size() + 1, '\0');
		uLongf size = back.size();
		ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(&back[0]), &size,
				     reinterpret_cast<const Bytef *>(out.data()), out.size()),
			  Z_OK);
		EXPECT_EQ(back.substr(0, size), in);
	}
}

// No row: an empty stream.
TEST(Deflate, NoRows)
{
	std::string out = rawfont::Deflater(10, 0).finish();
	char back[1];
	uLongf size = sizeof back;
	ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(back), &size, reinterpret_cast<const Bytef *>(out.data()),
			     out.size()),
		  Z_OK);
	EXPECT_EQ(size, 0u);
}

// The picture a sheet must be, drawn here from the cells in the
// sheet's geometry (sheetlook.h), as RGB.
const int top = 12;
const unsigned paper = 0xffffff, clear = 0xe8e8e8, set = 0x202020, gap = 0xa0a0a0, missing = 0xf4b8b8, unfit = 0xf4d890,
	       label = 0x000060;
std::vector<unsigned> picture(const rawfont::Cells &c, int scale, int &w, int &h)
{
	static const std::string sample = readfile(SOURCE_DIR "/examples/sample.bin");
	int cw = c.cellwidth * scale, ch = c.height * scale, bands = (c.count + 15) / 16;
	// The left margin holds the last band's label, 8 pixels a digit, at
	// least two, and 2 each side.
	int places = 0;
	for (int r = (bands - 1) * 16; r > 0; r >>= 4)
		places++;
	const int left = 4 + 8 * std::max(2, places);
	w = left + 16 * (cw + 1) + 1;
	h = top + bands * (ch + 1) + 1;
	std::vector<unsigned> px(static_cast<size_t>(w * h), paper);
	for (int y = top - 1; y < h; y++)
		for (int x = left - 1; x < w; x++)
			px[static_cast<size_t>(y * w + x)] = gap;
	auto text = [&](int x0, int y0, const std::string &s) {
		for (size_t k = 0; k < s.size(); k++)
			for (int y = 0; y < 8; y++)
				for (int x = 0; x < 8; x++) {
					int px0 = x0 + static_cast<int>(k) * 8 + x, py = y0 + y;
					if (static_cast<unsigned char>(
						    sample.at(static_cast<size_t>(s[k]) * 8 + static_cast<size_t>(y))) &
						    0x80 >> x &&
					    px0 >= 0 && px0 < w && py >= 0 && py < h)
						px[static_cast<size_t>(py * w + px0)] = label;
				}
	};
	for (int col = 0; col < 16; col++)
		text(left + col * (cw + 1) + (cw - 8) / 2, 2, std::string(1, "0123456789abcdef"[col]));
	for (int b = 0; b < bands; b++)
		text(2, top + b * (ch + 1) + (ch - 8) / 2, rawfont::hexnum(static_cast<unsigned long>(b) * 16, 2));
	for (int n = 0; n < c.count; n++) {
		unsigned off = clear;
		if (std::find(c.missing.begin(), c.missing.end(), n) != c.missing.end())
			off = missing;
		if (std::find(c.unfit.begin(), c.unfit.end(), n) != c.unfit.end())
			off = unfit;
		for (int y = 0; y < ch; y++)
			for (int x = 0; x < cw; x++)
				px[static_cast<size_t>((top + n / 16 * (ch + 1) + y) * w + left + n % 16 * (cw + 1) +
						       x)] = c.pixel(n, y / scale, x / scale) ? set : off;
	}
	return px;
}

// Every scale, counts that leave the last band part full, cells from one
// pixel to the widest, codes past 256 (whose labels widen the margin),
// missing and unfit cells; glyph rows that repeat the row above, as a
// font's do, or are blank.
TEST(Deflate, SheetsReadBackAsDrawn)
{
	struct {
		int scale, count, width, height;
	} cases[] = {
		{1, 256, 8, 8},   {2, 40, 8, 16}, {3, 17, 5, 7},   {4, 1, 9, 3},
		{5, 100, 12, 10}, {6, 33, 16, 6}, {7, 20, 31, 5},  {8, 48, rawfont::maxwidth, 4},
		{1, 300, 8, 8},   {2, 520, 4, 5}, {1, 4097, 3, 2}, {1, 64, 1, 1},
		{3, 256, 8, 16},
	};
	std::string dir = maketempdir();
	seed = 20261222;
	for (const auto &k : cases) {
		SCOPED_TRACE("scale " + std::to_string(k.scale) + ", " + std::to_string(k.count) + " cells of " +
			     std::to_string(k.width) + "x" + std::to_string(k.height));
		rawfont::Cells c;
		c.cellwidth = c.width = k.width;
		c.height = k.height;
		c.count = k.count;
		size_t rb = static_cast<size_t>(c.rowbytes());
		for (int n = 0; n < c.count; n++) {
			bool blank = rnd(5) == 0;
			std::string row(rb, '\0');
			for (int y = 0; y < c.height; y++) {
				if (rnd(2) == 0)
					for (size_t b = 0; b < rb; b++)
						row[b] = static_cast<char>(rnd(256));
				if (k.width % 8) // the bits past the cell's width clear
					row[rb - 1] = static_cast<char>(row[rb - 1] & (0xff00 >> k.width % 8));
				for (size_t b = 0; b < rb; b++)
					c.bytes.push_back(blank ? 0 : static_cast<unsigned char>(row[b]));
			}
			if (n % 7 == 3)
				c.missing.push_back(n);
			if (n % 11 == 5)
				c.unfit.push_back(n);
		}
		std::string png = rawfont::sheet(c, k.scale);
		writefile(dir + "/s.png", png);
		Png p;
		ASSERT_TRUE(readpng(dir + "/s.png", p));
		int w = 0, h = 0;
		std::vector<unsigned> want = picture(c, k.scale, w, h);
		ASSERT_EQ(p.w, w);
		ASSERT_EQ(p.h, h);
		int wrong = 0;
		for (int y = 0; y < h && wrong < 5; y++)
			for (int x = 0; x < w && wrong < 5; x++)
				if (p.rgb(x, y) != want[static_cast<size_t>(y * w + x)]) {
					ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << p.rgb(x, y)
						      << ", not " << want[static_cast<size_t>(y * w + x)];
					wrong++;
				}

		// Its chunks in the order the standard asks, each with its CRC:
		// the IDATs of 8 KiB but the last, which hold the picture's rows
		// and nothing after them, each row's filter byte 0 (none).
		std::string chunks, idat;
		size_t at = 8;
		ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
		while (at + 12 <= png.size()) {
			auto be32 = [&](size_t i) {
				return static_cast<uint32_t>(static_cast<unsigned char>(png[i]) << 24 |
							     static_cast<unsigned char>(png[i + 1]) << 16 |
							     static_cast<unsigned char>(png[i + 2]) << 8 |
							     static_cast<unsigned char>(png[i + 3]));
			};
			size_t len = be32(at);
			ASSERT_LE(at + 12 + len, png.size());
			std::string type = png.substr(at + 4, 4);
			EXPECT_EQ(be32(at + 8 + len), crc32(0, reinterpret_cast<const Bytef *>(png.data() + at + 4),
							    static_cast<uInt>(len + 4)))
				<< type;
			if (type == "IDAT") {
				EXPECT_EQ(idat.size() % 8192, 0u)
					<< "an IDAT of " << idat.size() % 8192 << " bytes before another";
				idat += png.substr(at + 8, len);
			}
			if (type == "sRGB") {
				EXPECT_EQ(png.substr(at + 8, len),
					  std::string(1, '\0')); // perceptual, as the picture is meant
			}
			if (type != "IDAT" || chunks.find("IDAT") == std::string::npos)
				chunks += type + " " + std::to_string(type == "IDAT" ? 0 : len) + ", ";
			at += 12 + len;
		}
		EXPECT_EQ(at, png.size());
		EXPECT_EQ(chunks, "IHDR 13, sRGB 1, PLTE 21, IDAT 0, IEND 0, ");
		const size_t stride = 1 + static_cast<size_t>(w + 1) / 2;
		std::string rows(static_cast<size_t>(h) * stride + 1, '\1');
		uLongf size = rows.size();
		uLong used = idat.size();
		ASSERT_EQ(uncompress2(reinterpret_cast<Bytef *>(&rows[0]), &size,
				      reinterpret_cast<const Bytef *>(idat.data()), &used),
			  Z_OK);
		EXPECT_EQ(used, idat.size());
		ASSERT_EQ(size, static_cast<size_t>(h) * stride);
		for (size_t j = 0; j < static_cast<size_t>(h); j++)
			ASSERT_EQ(rows[j * stride], '\0') << "row " << j;
	}
}

// Cells alike side by side, as a font's blank rows and strokes are, are
// found two cells back: a sheet of one glyph in every cell is a fraction
// of one of glyphs all different.
TEST(Deflate, CellsAlikeAcrossTheSheet)
{
	seed = 20261222;
	for (int scale : {1, 3}) {
		SCOPED_TRACE("scale " + std::to_string(scale));
		rawfont::Cells c;
		c.cellwidth = c.width = 8;
		c.height = 16;
		c.count = 256;
		std::string glyph = bytesof(16, 256), all = bytesof(256 * 16, 256);
		for (int n = 0; n < c.count; n++)
			c.bytes.insert(c.bytes.end(), glyph.begin(), glyph.end());
		size_t one = rawfont::sheet(c, scale).size();
		c.bytes.assign(all.begin(), all.end());
		EXPECT_LT(one, rawfont::sheet(c, scale).size() / 3);
	}
}

} // namespace
