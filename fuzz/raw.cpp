// A raw font: the first byte picks the rows a glyph (-h 1 to 64).
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 2)
		return 0;
	return guarded([&] { drain(rawfont::readraw(bytes(data + 1, size - 1), 1 + data[0] % rawfont::maxrows)); });
}
