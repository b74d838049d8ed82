// Rows of bytes as a zlib stream (RFC 1950, 1951), for a picture whose
// rows mostly repeat the row above, as the sheet's do: each of its rows
// is drawn `scale` times, the gap rows are alike, and a row of cells
// differs from the one above only where a glyph's row changes.  zlib's
// search for matches anywhere in its window cost the sheet four fifths of
// its time; this looks in three places only, the row above, the byte
// before (a run) and one distance the caller names (the sheet's: two
// cells back, where glyphs' rows repeat), and takes the longest match of
// the three where it is of 3 bytes or more, else a literal.  Bytes known
// to be the row above's are not looked at, and a match carries on from
// row to row (so a row that repeats the row above is the rest of a
// match, written in pieces of the longest length).  One block of the fixed codes: a code of the picture's own
// would make it smaller but cost a second pass over it.
//
// It assumes rows of one length; where a row is longer than the window
// (32 KiB) the row above is out of reach, and only the other two are
// looked at.
#include "deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace rawfont {

namespace {

constexpr size_t window = 32768, shortest = 3, longest = 258;

// The first lengths and distances of each symbol, and their extra bits
// (RFC 1951, 3.2.5).
constexpr unsigned short lengthbase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
					 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr unsigned char lengthextra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
					 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr unsigned short distbase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
				       33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
				       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr unsigned char distextra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
				       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Huffman codes go out from their top bit, the rest from the lowest.
constexpr uint32_t reversed(uint32_t v, unsigned n)
{
	uint32_t r = 0;
	for (unsigned i = 0; i < n; i++)
		r |= (v >> i & 1) << (n - 1 - i);
	return r;
}

using Code = Deflater::Code;

// Symbol s of the fixed literal/length code (RFC 1951, 3.2.6).
constexpr Code fixed(unsigned s)
{
	if (s < 144)
		return {reversed(0x30 + s, 8), 8};
	if (s < 256)
		return {reversed(0x190 + s - 144, 9), 9};
	if (s < 280)
		return {reversed(s - 256, 7), 7};
	return {reversed(0xc0 + s - 280, 8), 8};
}

// Each byte's code, and each length's with its extra bits.
struct Tables {
	Code literal[256]{};
	Code length[longest + 1]{};
};
constexpr Tables tables()
{
	Tables t;
	for (unsigned c = 0; c < 256; c++)
		t.literal[c] = fixed(c);
	for (unsigned l = shortest, s = 0; l <= longest; l++) {
		if (lengthbase[s + 1] <= l) // the last symbol's is the longest, where l stops
			s++;
		Code c = fixed(257 + s);
		t.length[l] = {c.bits | (l - lengthbase[s]) << c.len, c.len + lengthextra[s]};
	}
	return t;
}
constexpr Tables codes = tables();

// Distance d's code and extra bits.
Code distance(size_t d)
{
	size_t s = 0;
	while (s + 1 < std::size(distbase) && distbase[s + 1] <= d)
		s++;
	return {reversed(static_cast<uint32_t>(s), 5) | static_cast<uint32_t>(d - distbase[s]) << 5, 5u + distextra[s]};
}

// How many of the count bytes at a agree with those at b: eight at a
// time while they do, then one at a time.
size_t agreeing(const unsigned char *a, const unsigned char *b, size_t count)
{
	size_t k = 0;
	while (k + 8 <= count && std::memcmp(a + k, b + k, 8) == 0)
		k += 8;
	while (k < count && a[k] == b[k])
		k++;
	return k;
}

} // namespace

Deflater::Deflater(size_t length, size_t also)
    : n(length), above(n), out("\x78\x01", 2) // a 32 KiB window, no dictionary
{
	if (also <= window)
		if (also < n)
			across = also;
	if (n <= window)
		up = distance(n);
	if (across)
		acrosscode = distance(across);
	put({3, 3}); // the last block, of the fixed codes
}

// How many of the row's bytes from i on agree with those d before them,
// d at most n, which lie in the row above where i < d: up to the end
// where they reach `same` at distance n.
size_t Deflater::agree(const unsigned char *r, size_t i, size_t d, size_t same) const
{
	if (d == n) {
		size_t k = i < same ? i + agreeing(r + i, above.data() + i, same - i) : same;
		return (k < same ? k : n) - i;
	}
	size_t k = i;
	for (; k < d && k < n; k++)
		if (r[k] != above[n + k - d])
			return k - i;
	return k - i + agreeing(r + k, r + k - d, n - k);
}

void Deflater::put(Code c)
{
	bits |= static_cast<uint64_t>(c.bits) << nbits;
	nbits += c.len;
	if (nbits >= 32) {
		for (int s = 0; s < 32; s += 8)
			out += static_cast<char>(bits >> s);
		bits >>= 32;
		nbits -= 32;
	}
}

// Writes the match that ends before byte i of row r: as literals where it
// is too short, whose bytes are then the last before i.
void Deflater::flush(const unsigned char *r, size_t i)
{
	if (len < shortest)
		for (size_t k = len; k > 0; k--)
			put(codes.literal[i >= k ? r[i - k] : last[2 + i - k]]);
	while (len >= shortest) {
		// The longest, but where that would leave 1 or 2 bytes, which
		// are no match, 3 fewer.
		size_t m = std::min(len, longest);
		if (len - m == 1 || len - m == 2)
			m = len - shortest;
		const Code &l = codes.length[m];
		put({l.bits | code.bits << l.len, l.len + code.len});
		len -= m;
	}
	len = 0;
}

void Deflater::row(const unsigned char *r, size_t same)
{
	if (first)
		same = n;
	bool whole = false; // the row is the row above
	for (size_t i = 0; i < n;) {
		size_t k;
		if (len)
			k = agree(r, i, dist, same);
		else {
			// each looked at only where its first byte agrees, as few do
			auto from = [&](size_t d) {
				unsigned char b = i >= d ? r[i - d] : above[n + i - d];
				return r[i] == b ? agree(r, i, d, same) : 0;
			};
			size_t fromup = reach ? from(n) : 0;
			size_t run = i || !first ? from(1) : 0;
			size_t back = across && (i >= across || !first) ? from(across) : 0;
			k = std::max({fromup, run, back});
			// shorter than a match, but at the row's end, where the next
			// row may carry it on
			if (k < shortest && (k == 0 || i + k < n)) {
				put(codes.literal[r[i++]]);
				continue;
			}
			dist = k == fromup ? n : k == run ? 1 : across;
			code = dist == n ? up : dist == 1 ? Code{0, 5} : acrosscode;
		}
		whole = k == n && dist == n;
		len += k, i += k;
		if (i < n)
			flush(r, i);
	}
	if (!whole) {
		rowsum = static_cast<uint32_t>(adler32(1, r, static_cast<uInt>(n)));
		std::memcpy(above.data(), r, same);
	}
	sum = static_cast<uint32_t>(adler32_combine(sum, rowsum, static_cast<z_off_t>(n)));
	if (n >= 2)
		last[0] = r[n - 2], last[1] = r[n - 1];
	else
		last[0] = last[1], last[1] = r[0];
	first = false;
	reach = n <= window;
}

std::string Deflater::finish()
{
	flush(nullptr, 0);
	put(fixed(256)); // the block's end
	for (unsigned k = 0; k < nbits; k += 8)
		out += static_cast<char>(bits >> k);
	for (int s = 24; s >= 0; s -= 8)
		out += static_cast<char>(sum >> s);
	return std::move(out);
}

} // namespace rawfont
