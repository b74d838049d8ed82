// Row bit helpers.
#include "rowbits.h"

namespace {

// Shift right by one keeping the sign, without relying on how the
// compiler shifts negative numbers.
int sar(int v)
{
	return v < 0 ? ~(~v >> 1) : v >> 1;
}

int clamp(int v, int hi)
{
	return v < 0 ? 0 : v > hi ? hi : v;
}

} // namespace

void flipbits(unsigned char *row, int width)
{
	unsigned b = *row;

	if (width == 8) {
		b = (b & 0xf0u) >> 4 | (b & 0x0fu) << 4;
		b = (b & 0xccu) >> 2 | (b & 0x33u) << 2;
		b = (b & 0xaau) >> 1 | (b & 0x55u) << 1;
		*row = static_cast<unsigned char>(b);
		return;
	}
	if (width < 0 || width > 8)
		return;
	unsigned r = 0;
	for (int i = 0; i < width; i++)
		r |= (b >> i & 1u) << (width - 1 - i);
	*row = static_cast<unsigned char>(r);
}

const char *onoff(int value, int width)
{
	static char buff[64];

	width = clamp(width, 63);
	buff[width] = '\0';
	for (int i = width - 1; i >= 0; i--) {
		buff[i] = static_cast<char>('0' + (value & 1));
		value = sar(value);
	}
	return buff;
}

const char *dup(int value, int width)
{
	static char buff[64];

	width = clamp(width, 31);
	buff[2 * width] = '\0';
	for (int i = 2 * width - 1; i > 0; i -= 2) {
		buff[i] = static_cast<char>('0' + (value & 1));
		buff[i - 1] = '1';
		value = sar(value);
	}
	return buff;
}
