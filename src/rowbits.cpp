// Row bit helpers.
#include "rowbits.h"

#include <cstring>

namespace {

// Shift right by n keeping the sign, without relying on how the compiler
// shifts negative numbers.
int sar(int v, int n)
{
	return v < 0 ? ~(~v >> n) : v >> n;
}

// Tables of every byte value, made by the compiler: mirror[v] is v with
// its bits reversed, bits[v] the 8 digits of v and pairs[v] their 16
// pixel-pair characters.
struct Tables {
	unsigned char mirror[256];
	char bits[256][8];
	char pairs[256][16];
};

constexpr Tables maketables()
{
	Tables t{};
	for (int v = 0; v < 256; v++)
		for (int k = 0; k < 8; k++) {
			t.mirror[v] = static_cast<unsigned char>(t.mirror[v] | (v >> k & 1) << (7 - k));
			char d = static_cast<char>('0' + (v >> (7 - k) & 1));
			t.bits[v][k] = d;
			t.pairs[v][2 * k] = '1';
			t.pairs[v][2 * k + 1] = d;
		}
	return t;
}

constexpr Tables tab = maketables();

int clamp(int v, int hi)
{
	return v < 0 ? 0 : v > hi ? hi : v;
}

} // namespace

void flipbits(unsigned char *row, int width)
{
	if (width == 8) {
		*row = tab.mirror[*row];
		return;
	}
	if (width < 0 || width > 8)
		return;
	unsigned b = *row, r = 0;
	for (int i = 0; i < width; i++)
		r |= (b >> i & 1u) << (width - 1 - i);
	*row = static_cast<unsigned char>(r);
}

const char *onoff(int value, int width)
{
	static char buff[64];

	width = clamp(width, 63);
	buff[width] = '\0';
	int i = width;
	for (; i >= 8; i -= 8) { // a whole byte of the value at a time
		memcpy(buff + i - 8, tab.bits[value & 0xff], 8);
		value = sar(value, 8);
	}
	while (i > 0) {
		buff[--i] = static_cast<char>('0' + (value & 1));
		value = sar(value, 1);
	}
	return buff;
}

const char *dup(int value, int width)
{
	static char buff[64];

	width = clamp(width, 31);
	buff[2 * width] = '\0';
	int i = width; // pixels still to write, each two characters
	for (; i >= 8; i -= 8) {
		memcpy(buff + 2 * (i - 8), tab.pairs[value & 0xff], 16);
		value = sar(value, 8);
	}
	for (; i > 0; i--) {
		buff[2 * i - 2] = '1';
		buff[2 * i - 1] = static_cast<char>('0' + (value & 1));
		value = sar(value, 1);
	}
	return buff;
}
