// The text drawing of a PSF2 font: each glyph's character in UTF-8, and
// only the pixels of the font's width.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures.h"

namespace {

// c as UTF-8, written out from the encoding's table.
std::string utf8(uint32_t c)
{
	std::string s;
	auto put = [&s](uint32_t b) { s += static_cast<char>(b); };
	if (c < 0x80)
		put(c);
	else if (c < 0x800)
		put(0xc0 + c / 64), put(0x80 + c % 64);
	else if (c < 0x10000)
		put(0xe0 + c / 4096), put(0x80 + c / 64 % 64), put(0x80 + c % 64);
	else
		put(0xf0 + c / 262144), put(0x80 + c / 4096 % 64), put(0x80 + c / 64 % 64), put(0x80 + c % 64);
	return s;
}

} // namespace

namespace {

// A PSF2 of 256 glyphs 6 pixels wide and 1 row high, every row byte 0xff
// (the two bits past the width set too), glyph g listing chars[g] or
// nothing.
std::string psf2six(const std::vector<uint32_t> &chars)
{
	std::string s = "\x72\xb5\x4a\x86";
	for (unsigned v : {0u, 32u, 1u, 256u, 1u, 1u, 6u})
		for (int k = 0; k < 4; k++)
			s += static_cast<char>(v >> (8 * k) & 0xff);
	s += std::string(256, '\xff');
	for (size_t g = 0; g < 256; g++) {
		if (g < chars.size())
			s += utf8(chars[g]);
		s += '\xff';
	}
	return s;
}

} // namespace

// The text drawing names each glyph's character in UTF-8; the rows keep
// only the pixels of the font's width.
TEST(TextDrawing, Psf2TableAndPadding)
{
	std::string dir = maketempdir();
	std::vector<uint32_t> chars = {0x41, 0x7ff, 0x800, 0x20ac, 0xffff, 0x10000, 0x1f600, 0x10ffff};
	writefile(dir + "/six.psf", psf2six(chars));
	Result raw = runrawfont(dir, {"-q", "-c", "font", "six.psf"});
	ASSERT_EQ(raw.status, 0) << raw.err;
	EXPECT_EQ(raw.out, std::string(256, '\xfc'));
	// so in every row of a raw font's glyph
	writefile(dir + "/six.raw", std::string(256 * 3, '\xff'));
	raw = runrawfont(dir, {"-q", "-h", "3", "-w", "6", "six.raw"});
	ASSERT_EQ(raw.status, 0) << raw.err;
	EXPECT_EQ(raw.out, std::string(256 * 3, '\xfc'));
	// and of one 7 wide, in a cell of 16
	raw = runrawfont(dir, {"-q", "-h", "3", "-w", "7", "--cell-width", "16", "six.raw"});
	ASSERT_EQ(raw.status, 0) << raw.err;
	std::string rows;
	for (int k = 0; k < 256 * 3; k++)
		rows += std::string("\xfe\0", 2);
	EXPECT_EQ(raw.out, rows);
	Result t = runrawfont(dir, {"-q", "-t", "-c", "font", "six.psf"});
	ASSERT_EQ(t.status, 0) << t.err;
	for (uint32_t c : chars) {
		char cp[16];
		snprintf(cp, sizeof cp, "; U+%04X ", c);
		SCOPED_TRACE(cp);
		EXPECT_NE(t.out.find(cp + utf8(c) + "\n"), std::string::npos);
	}
	// (in the font's own order, rows as wide as the font: back to the same file)
	EXPECT_NE(t.out.find("\nwidth 6\n"), std::string::npos) << t.out.substr(0, 300);
	EXPECT_NE(t.out.find("; U+0800 \xe0\xa0\x80\nglyph 02\n######\n"), std::string::npos) << t.out.substr(0, 300);
	EXPECT_NE(t.out.find("; U+10000 \xf0\x90\x80\x80\n"), std::string::npos);
	EXPECT_NE(t.out.find("; U+1F600 \xf0\x9f\x98\x80\n"), std::string::npos);
}
