// The gzip layer, under a cap of 1 MiB.
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	return guarded([&] {
		std::string d = bytes(data, size);
		if (rawfont::gzipped(d))
			rawfont::gunzip(d, 1u << 20);
	});
}
