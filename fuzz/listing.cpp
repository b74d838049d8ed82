// onoff's listing.
#include "fuzz.h"

// Input that islisting accepts is read and its glyphs loaded; other input is dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	return guarded([&] {
		std::string d = bytes(data, size);
		if (rawfont::islisting(d))
			drain(rawfont::readlisting(d));
	});
}
