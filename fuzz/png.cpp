// PNG pictures: the sheet, and after a first byte that gives the cell
// (its high nibble the width less one, its low nibble the height less
// one), the same picture read as a grid.
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 1)
		return 0;
	std::string d = bytes(data + 1, size - 1);
	if (!rawfont::ispng(d))
		return 0;
	guarded([&] { drain(rawfont::readsheet(d)); });
	return guarded([&] { drain(rawfont::readgrid(d, (data[0] >> 4) + 1, (data[0] & 15) + 1)); });
}
