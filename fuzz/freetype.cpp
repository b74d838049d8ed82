// BDF, PCF, TrueType and OpenType, Windows FNT and FON, told apart as
// rawfont tells them.  The last byte picks the pixel size (0: none, and
// then a font of several sizes is taken at a few).
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	return guarded([&] {
		std::string d = bytes(data, size);
		if (!rawfont::isfreetype(d))
			return;
		int px = size ? data[size - 1] % 40 : 0;
		rawfont::Face f = rawfont::readfreetype(d, px);
		if (f.sized()) {
			drain(f.font);
			return;
		}
		for (int s : {1, 8, 16, 64})
			drain(f.sizes.at(s));
	});
}
