// PSF1 and PSF2, header, glyphs and Unicode table.
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	return guarded([&] {
		std::string d = bytes(data, size);
		if (rawfont::ispsf(d))
			drain(rawfont::readpsf(d));
	});
}
