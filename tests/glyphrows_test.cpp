// Glyphs as packed rows and characters as UTF-8: the helpers of font.h on
// their own (writers_test.cpp has a font that reaches them).
#include <gtest/gtest.h>

#include "font.h"

using rawfont::elsewhere;
using rawfont::packrow;
using rawfont::utf8;

TEST(PackRow, BitsPastTheWidthAreNoPixels)
{
	const unsigned char ff[2] = {0xff, 0xff};
	EXPECT_EQ(packrow(ff, 1, 6, 0), 0xfc000000u);
	EXPECT_EQ(packrow(ff, 1, 1, 0), 0x80000000u);
	// Nine pixels take the whole first byte and the top bit of the second.
	EXPECT_EQ(packrow(ff, 2, 9, 0), 0xff800000u);
	EXPECT_EQ(packrow(ff, 1, 8, 0), 0xff000000u);
}

TEST(PackRow, InkFarOutsideTheCellIsMarked)
{
	const unsigned char b[1] = {0x81};
	// 32 and -8 are the nearest misses: the first pixel lands on column 32, or the last on -1, of
	// columns 0 to 31.
	for (long left : {32L, 40L, 100L, 1000L, -8L, -40L, -100L, -1000L})
		EXPECT_EQ(packrow(b, 1, 8, left), elsewhere) << left;
	// Pixel 0 lands on column 25, bit 6; pixel 7 on column 32, leaving only the mark.
	EXPECT_EQ(packrow(b, 1, 8, 25), 0x00000040u | elsewhere);
	EXPECT_EQ(packrow(b, 1, 8, -1), 0x02000000u | elsewhere);
	EXPECT_EQ(packrow(b, 1, 8, 0), 0x81000000u);
}

TEST(Utf8, EveryLength)
{
	// Both sides of each step in length, such as 0x7ff and 0x800, up to the last code point.
	struct {
		uint32_t c;
		const char *s;
	} cases[] = {
		{0x41, "A"},
		{0x7f, "\x7f"},
		{0x80, "\xc2\x80"},
		{0xe9, "\xc3\xa9"},
		{0x7ff, "\xdf\xbf"},
		{0x800, "\xe0\xa0\x80"},
		{0x20ac, "\xe2\x82\xac"},
		{0xffff, "\xef\xbf\xbf"},
		{0x10000, "\xf0\x90\x80\x80"},
		{0x1f600, "\xf0\x9f\x98\x80"},
		{0x10ffff, "\xf4\x8f\xbf\xbf"},
	};
	for (auto &c : cases)
		EXPECT_EQ(utf8(c.c), c.s) << std::hex << c.c;
}
