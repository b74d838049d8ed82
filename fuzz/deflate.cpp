// The sheet's deflate: rows encoded, inflated by zlib and compared.  The
// first two bytes give a row's length less one (little-endian), the
// third the distance named within a row (its low 7 bits) and whether
// each row is told where it repeats the row above (its top bit); each
// row after them is its bytes XOR the row above's, so that zeros repeat
// it.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "write/deflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 3)
		return 0;
	const size_t n = 1 + (data[0] | static_cast<size_t>(data[1]) << 8), also = data[2] & 0x7f;
	const bool told = data[2] & 0x80;
	rawfont::Deflater z(n, also);
	std::string in, above(n, '\0');
	for (size_t at = 3; at + n <= size; at += n) {
		std::string r = above;
		for (size_t k = 0; k < n; k++)
			r[k] = static_cast<char>(r[k] ^ data[at + k]);
		size_t same = n;
		while (told && !in.empty() && same > 0 && r[same - 1] == above[same - 1])
			same--;
		z.row(reinterpret_cast<const unsigned char *>(r.data()), same);
		in += r;
		above = r;
	}
	const std::string out = z.finish();
	std::string back(in.size() + 1, '\0');
	uLongf got = back.size();
	uLong used = out.size();
	if (uncompress2(reinterpret_cast<Bytef *>(&back[0]), &got, reinterpret_cast<const Bytef *>(out.data()),
			&used) != Z_OK ||
	    used != out.size() || back.compare(0, got, in) != 0 || got != in.size())
		abort();
	return 0;
}
