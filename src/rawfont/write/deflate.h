// The sheet's pixels compressed: rows of bytes as a zlib stream, each row
// coded against the one above it (deflate.cpp).
#ifndef RAWFONT_WRITE_DEFLATE_H
#define RAWFONT_WRITE_DEFLATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rawfont {

class Deflater {
public:
	// A code as it goes out, its first bit lowest.
	struct Code {
		uint32_t bits;
		unsigned len;
	};
	// Rows of n bytes each, n at least 1; also: a distance within a row,
	// below n and at most 32 KiB, at which its bytes tend to repeat (0:
	// none).
	Deflater(size_t n, size_t also);
	// The next row; its bytes from `same` (at most n) on are those of the
	// row before (n: none known to be).  The first row's are all read.
	void row(const unsigned char *r, size_t same);
	// The stream, whole; no row may follow.
	std::string finish();

private:
	size_t n;
	size_t across = 0;
	std::vector<unsigned char> above; // the row before
	unsigned char last[2]{};          // the stream's last two bytes before this row
	bool first = true;                // no row yet
	bool reach = false;               // the row above lies within the window
	// The match not yet written: len bytes at distance dist, which the
	// next bytes may carry on.
	size_t len = 0, dist{};
	Code up{}, acrosscode{}, code{}; // the codes of distances n, across and dist
	uint32_t sum = 1, rowsum{};      // the stream's adler32 and the row before's own
	uint64_t bits = 0;
	unsigned nbits = 0;
	std::string out;

	size_t agree(const unsigned char *r, size_t i, size_t d, size_t same) const;
	void put(Code c);
	void flush(const unsigned char *r, size_t i);
};

} // namespace rawfont

#endif
