// The row bit helpers on their own.
#include <gtest/gtest.h>

#include <string>

#include "rowbits.h"

TEST(Flipbits, MirrorsAByteAtWidth8)
{
	struct {
		unsigned in, out;
	} cases[] = {
		{0x01, 0x80}, {0x80, 0x01}, {0xc0, 0x03}, {0x12, 0x48},
		{0x00, 0x00}, {0x18, 0x18}, {0xa5, 0xa5}, {0xff, 0xff},
	};
	for (auto c : cases) {
		unsigned char b = static_cast<unsigned char>(c.in);
		flipbits(&b, 8);
		EXPECT_EQ(b, c.out) << std::hex << c.in;
	}
	for (unsigned v = 0; v < 256; v++) { // twice gives the byte back
		unsigned char b = static_cast<unsigned char>(v);
		flipbits(&b, 8);
		flipbits(&b, 8);
		EXPECT_EQ(b, v);
	}
}

TEST(Flipbits, OtherWidths)
{
	unsigned char z = 0xff;
	flipbits(&z, 0); // no bits to keep
	EXPECT_EQ(z, 0);
	unsigned char b = 0xf1;
	flipbits(&b, 4); // low nibble 0001 reversed, high bits dropped
	EXPECT_EQ(b, 0x08);
	b = 0x01;
	flipbits(&b, 7); // bit 0 to bit 6
	EXPECT_EQ(b, 0x40);
	struct {
		unsigned in;
		int width;
		unsigned out;
	} cases[] = {
		{0x0e, 4, 0x07}, {0x03, 3, 0x06}, {0x05, 3, 0x05}, {0x01, 1, 0x01}, {0x7e, 7, 0x3f}, {0x40, 7, 0x01},
	};
	for (auto c : cases) {
		b = static_cast<unsigned char>(c.in);
		flipbits(&b, c.width);
		EXPECT_EQ(b, c.out) << std::hex << c.in << " at " << c.width;
	}
	b = 0x5a;
	flipbits(&b, 9);
	EXPECT_EQ(b, 0x5a);
	flipbits(&b, -1);
	EXPECT_EQ(b, 0x5a);
}

TEST(Digits, OnoffAndDupTexts)
{
	struct {
		int value, width;
		const char *bits, *pairs;
	} cases[] = {
		{3, 8, "00000011", "1010101010101111"},
		{0xa5, 8, "10100101", "1110111010111011"},
		{0, 8, "00000000", "1010101010101010"},
		{0x1ff, 8, "11111111", "1111111111111111"},
		{5, 3, "101", "111011"},
		{7, 0, "", ""},
		{-1, 4, "1111", "11111111"},
		{-2, 2, "10", "1110"},
		// mixed bits wider than a byte: each byte of the value in its place
		{0x100, 16, "0000000100000000", "10101010101010111010101010101010"},
		{0x1234, 16, "0001001000110100", "10101011101011101010111110111010"},
		{0x1234, 12, "001000110100", "101011101010111110111010"},
	};
	for (auto c : cases) {
		EXPECT_EQ(std::string(onoff(c.value, c.width)), c.bits) << c.value << "/" << c.width;
		EXPECT_EQ(std::string(dup(c.value, c.width)), c.pairs) << c.value << "/" << c.width;
	}
}

TEST(Digits, WideValuesRepeatTheSignBit)
{
	EXPECT_EQ(std::string(onoff(-2, 40)), std::string(39, '1') + "0");
	EXPECT_EQ(std::string(onoff(1, 40)), std::string(39, '0') + "1");
	EXPECT_EQ(std::string(onoff(-1, 63)), std::string(63, '1'));
	EXPECT_EQ(std::string(dup(-1, 31)), std::string(62, '1'));
	// past the buffers' capacity the text stops at the widest that fits
	EXPECT_EQ(std::string(onoff(0, 1000)).size(), 63u);
	EXPECT_EQ(std::string(dup(0, 1000)).size(), 62u);
	EXPECT_EQ(std::string(onoff(0, -5)), "");
}

TEST(Digits, EachHelperOwnsOneBuffer)
{
	const char *a = onoff(1, 8);
	const char *d = dup(1, 8);
	const char *b = onoff(2, 8);
	EXPECT_EQ(a, b);
	EXPECT_STREQ(a, "00000010");
	EXPECT_STREQ(d, "1010101010101011"); // untouched by onoff
	EXPECT_NE(static_cast<const void *>(a), static_cast<const void *>(d));
}

TEST(Flipbits, WidthsPastEightLeaveAnyRow)
{
	for (unsigned v : {0x12u, 0x01u, 0xf0u}) {
		unsigned char b = static_cast<unsigned char>(v);
		flipbits(&b, 9);
		EXPECT_EQ(b, v);
		flipbits(&b, 100);
		EXPECT_EQ(b, v);
	}
}

// A text of either helper stays as it was through any call of the other.
TEST(Digits, NeitherHelperWritesOutsideItsBuffer)
{
	for (int w = 0; w <= 63; w++) {
		const char *a = onoff(0, w);
		std::string before = a;
		for (int dw = 0; dw <= 31; dw++)
			dup(-1, dw);
		EXPECT_EQ(std::string(a), before) << w;
	}
	for (int w = 0; w <= 31; w++) {
		const char *d = dup(0, w);
		std::string before = d;
		for (int ow = 0; ow <= 63; ow++)
			onoff(-1, ow);
		EXPECT_EQ(std::string(d), before) << w;
	}
}
