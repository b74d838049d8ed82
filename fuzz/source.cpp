// rawfont's own source text: the assembler and C tables, and the Adafruit
// GFX font format.
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	return guarded([&] {
		std::string d = bytes(data, size);
		if (rawfont::issource(d))
			drain(rawfont::readsource(d));
		else if (rawfont::isgfxsource(d))
			drain(rawfont::readgfxsource(d));
	});
}
