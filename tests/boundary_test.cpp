// The edges where a fault would hide: the last glyph and one past it, the
// cell's last row and column and the first outside, the largest input
// and one byte more, the digit counts of .hex, the PSF2 header size, CRLF
// line ends.  (The fuzz findings are in regress_test.cpp.)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

std::string crlf(const std::string &s)
{
	std::string t;
	for (char c : s)
		t += c == '\n' ? std::string("\r\n") : std::string(1, c);
	return t;
}

// A BDF of ascent 6 and descent 2 with one glyph of one pixel at
// (x, y): x columns right of the origin, y rows above the baseline.
std::string pixelbdf(int x, int y)
{
	return "STARTFONT 2.1\nFONT -t-p-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
	       "FONTBOUNDINGBOX 8 8 0 -2\nSTARTPROPERTIES 2\nFONT_ASCENT 6\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 1\n"
	       "STARTCHAR p\nENCODING 65\nSWIDTH 750 0\nDWIDTH 8 0\nBBX 1 1 " +
	       std::to_string(x) + " " + std::to_string(y) + "\nBITMAP\n80\nENDCHAR\nENDFONT\n";
}

TEST(Boundaries, TheCellsLastRowAndColumn)
{
	// y: rows above the baseline of the pixel's bottom; the cell's rows
	// run from 5 above (row 0) to 2 below (row 7).
	struct {
		int x, y;
		int row;
		unsigned char bits;
	} cases[] = {
		{0, 5, 0, 0x80}, {7, 5, 0, 0x01}, {0, -2, 7, 0x80}, {7, -2, 7, 0x01},
		{8, 0, -1, 0},   {-1, 0, -1, 0},  {0, 6, -1, 0},    {0, -3, -1, 0},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
		writefile(dir() + "/p.bdf", pixelbdf(c.x, c.y));
		Result r = runrawfont(dir(), {"-c", "font", "p.bdf"});
		ASSERT_EQ(r.status, 0) << r.err;
		ASSERT_EQ(r.out.size(), 256u * 8);
		std::string want(8, '\0');
		if (c.row >= 0)
			want[static_cast<size_t>(c.row)] = static_cast<char>(c.bits);
		EXPECT_EQ(cell(r.out, 65, 8), want);
		// Nothing spills into the glyphs beside it.
		EXPECT_EQ(r.out.substr(0, 65 * 8), std::string(65 * 8, '\0'));
		EXPECT_EQ(r.out.substr(66 * 8), std::string(190 * 8, '\0'));
		EXPECT_EQ(r.err.find("did not fit the cell (blank): 0x41\n") != std::string::npos, c.row < 0) << r.err;
	}
}

TEST(Boundaries, WidthsAndTheLastGlyph)
{
	writefile(dir() + "/w8.psf", psf2(8, 4, false));
	writefile(dir() + "/w9.psf", psf2(9, 4, false));
	Result r = runrawfont(dir(), {"-q", "w8.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 0xff, 4),
		  std::string({static_cast<char>(rowof(255, 0)), static_cast<char>(rowof(255, 1)),
			       static_cast<char>(rowof(255, 2)), static_cast<char>(rowof(255, 3))}));
	r = runrawfont(dir(), {"--cell-width", "8", "w9.psf"});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("the font is 9 pixels wide, the cell 8"), std::string::npos) << r.err;
	// With --crop, column 8 is cut and reported, columns 0 to 7 kept.
	r = runrawfont(dir(), {"--crop", "--cell-width", "8", "w9.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(cell(r.out, 3, 4)[0], static_cast<char>(rowof(3, 0)));

	// A raw font of 100 glyphs: glyph 99 is its last, 100 has none.
	std::string raw;
	for (int g = 0; g < 100; g++)
		raw += static_cast<char>(g + 1);
	writefile(dir() + "/r100", raw);
	r = runrawfont(dir(), {"-h", "1", "r100"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out[99], 100);
	EXPECT_EQ(r.out.substr(100), std::string(156, '\0'));
	EXPECT_NE(r.err.find("no glyph (blank): 0x64-0xff\n"), std::string::npos) << r.err;
}

TEST(Boundaries, HeaderSizesAndDigitCounts)
{
	std::string hdr31 = psf2(8, 8, false), hdr32 = psf2(8, 8, false);
	hdr31[8] = 31;
	writefile(dir() + "/h31.psf", hdr31);
	writefile(dir() + "/h32.psf", hdr32);
	struct {
		const char *name;
		std::string data;
		int status;
		std::string err;
	} cases[] = {
		{"h31.psf", hdr31, 1, "PSF2 header size 31 is less than the header's 32 bytes"},
		{"h32.psf", hdr32, 0, ""},
		{"d31.hex", "0041:" + std::string(31, '0') + "\n", 1, "line 1: 31 digits, not 32 (8x16) or 64 (16x16)"},
		{"d32.hex", "0041:" + std::string(32, '0') + "\n", 0, ""},
		{"d33.hex", "0041:" + std::string(33, '0') + "\n", 1, "line 1: 33 digits"},
		{"d63.hex", "0041:" + std::string(63, '0') + "\n", 1, "line 1: 63 digits"},
		{"d64.hex", "0041:" + std::string(64, '0') + "\n", 0, ""},
		{"d65.hex", "0041:" + std::string(65, '0') + "\n", 1, "line 1: 65 digits"},
		{"cp.hex", "110000:" + std::string(32, '0') + "\n", 1, "cannot tell its format"},
		{"cpmax.hex", "10FFFF:" + std::string(32, '0') + "\n", 0, ""},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		writefile(dir() + "/" + c.name, c.data);
		Result r = runrawfont(dir(), {"-q", "-o", "/dev/null", c.name});
		EXPECT_EQ(r.status, c.status) << r.err;
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
	}
}

// A file of `size` bytes, sparse: a hole that reads as zero bytes and
// takes no room.
void sparse(const std::string &path, off_t size)
{
	int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
	ASSERT_GE(fd, 0) << path;
	ASSERT_EQ(ftruncate(fd, size), 0) << path;
	ASSERT_EQ(close(fd), 0) << path;
}

// The cap on a plain input: 64 MiB is read, one byte more refused.  (A
// gzip input of 64 MiB cannot be sparse; Formats.GzipBomb refuses one of
// 65 MiB unpacked.)
TEST(Boundaries, InputCapExactly)
{
	sparse(dir() + "/cap", off_t{64} << 20);
	sparse(dir() + "/cap1", (off_t{64} << 20) + 1);
	Result r = runrawfont(dir(), {"-q", "-h", "64", "-o", "/dev/null", "cap"});
	EXPECT_EQ(r.status, 0) << r.err;
	r = runrawfont(dir(), {"-q", "-h", "1", "-o", "/dev/null", "cap1"});
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: 'cap1': larger than 64 MiB, more than any bitmap font\n");
	unlink((dir() + "/cap").c_str());
	unlink((dir() + "/cap1").c_str());
}

// Standard input as a pipe, whose size is not known before it is read:
// a font larger than the first read's room comes whole, and the cap is a
// file's, 64 MiB read and one byte more refused.
TEST(Boundaries, PipedInputWholeAndCapped)
{
	std::string font(256 * 64, '\0');
	for (size_t i = 0; i < font.size(); i++)
		font[i] = static_cast<char>(i * 7 + i / 64);
	writefile(dir() + "/tall.bin", font);
	const std::string rawfont = std::string("'") + RAWFONT_BIN + "'";
	auto piped = [&](const std::string &from, const std::string &args) {
		return runprog("/bin/sh", dir(), {"-c", from + " | " + rawfont + " -q " + args + " -"});
	};
	Result file = runrawfont(dir(), {"-q", "-h", "64", "-o", "-", "tall.bin"});
	ASSERT_EQ(file.status, 0) << file.err;
	Result r = piped("cat tall.bin", "-h 64 -o -");
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out, file.out);
	unlink((dir() + "/tall.bin").c_str());

	r = piped("head -c 67108865 /dev/zero", "-h 1 -o /dev/null");
	EXPECT_EQ(r.status, 1);
	EXPECT_EQ(r.err, "rawfont: standard input: larger than 64 MiB, more than any bitmap font\n");
	r = piped("head -c 67108864 /dev/zero", "-h 64 -o /dev/null");
	EXPECT_EQ(r.status, 0) << r.err;
}

TEST(Boundaries, CrlfLineEnds)
{
	const std::string text = "height 2\nglyphs 128\n; c\nglyph 41\n#......#\n.#....#.\n";
	struct {
		const char *name;
		std::string data;
	} cases[] = {
		{"t.txt", text},
		{"f.hex", hexfont()},
		{"f.bdf", bdf()},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		writefile(dir() + "/lf-" + c.name, c.data);
		writefile(dir() + "/crlf-" + c.name, crlf(c.data));
		Result lf = runrawfont(dir(), {"-q", "--crop", std::string("lf-") + c.name});
		Result cr = runrawfont(dir(), {"-q", "--crop", std::string("crlf-") + c.name});
		ASSERT_EQ(lf.status, 0) << lf.err;
		EXPECT_EQ(cr.status, 0) << cr.err;
		EXPECT_EQ(cr.out, lf.out);
		EXPECT_NE(lf.out, std::string(lf.out.size(), '\0'));
	}
}

TEST(Boundaries, TheNextCommandNamesTheOutput)
{
	writefile(dir() + "/f.psf", psf1(8, 256, false));
	Result r = runrawfont(dir(), {"-o", "out.bin", "f.psf"});
	EXPECT_NE(r.err.find("rawfont: convert it with: onoff -f -h 8 out.bin\n"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-o", "-", "f.psf"});
	EXPECT_NE(r.err.find("onoff -f -h 8 FILE\n"), std::string::npos) << r.err;
}

} // namespace
