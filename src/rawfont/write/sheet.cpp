// The sheet: a PNG picture of the cells written, 16 to a row, with the
// codes along its edges in the project's own sample font.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "../sheetlook.h"
#include "deflate.h"
#include "write.h"

namespace rawfont {

// The sample font, 128 glyphs of 8 rows, made at build time from its text
// drawing.
extern const unsigned char samplefont[128 * 8];

namespace {

using namespace sheetlook;

// The picture, a row at a time, as a PNG holds it: filter byte 0 (none),
// then 4 bits a pixel (the palette's seven inks), the left pixel of a
// byte in its high half.
// Cell n's top-left pixel is at (left + n % perrow * (cw + 1), top + n /
// perrow * (ch + 1)), cw and ch its width and height in image pixels; a line of
// gap lies left of and above each cell and closes the last; the margins
// are paper with the labels: the last digit of each column's codes above
// it, each row's first code beside it (the left margin as wide as the
// last row's needs).  The labels lie in the
// margins alone, so that each row is its cells and gaps with the labels'
// ink put on the margin's paper.
struct Picture {
	const Cells &c;
	int scale, cw, ch, rows, left, w, h; // scale: 1 to 8, as the command line takes it; left: the margin
	// The inks of a clear pixel, and each code's by its place among them.
	static constexpr unsigned char offs[] = {clear, missing, unfit};
	std::vector<unsigned char> state;
	// Four pixels of a glyph's row as drawn, scale bytes each: quads[k][q]
	// for clear ink offs[k], the leftmost pixel in bit 3 of q.
	unsigned char quads[3][16][32];
	std::vector<std::string> labels;   // each band's, beside it
	std::vector<unsigned char> line;   // the row drawn, a byte a pixel
	std::vector<unsigned char> packed; // the same, packed, after the filter byte
	size_t same = 0;                   // the bytes of packed from here on are the row before's
	long drawn = -3;    // what line holds right of the margin: -2 paper, -1 gap, else band * height + glyph row
	bool inked = false; // and labels' ink there

	Picture(const Cells &cells, int s)
	    : c(cells), scale(s), cw(cells.cellwidth * s), ch(cells.height * s),
	      rows((cells.count + perrow - 1) / perrow), left(leftof(rows)), w(left + perrow * (cw + 1) + 1),
	      h(top + rows * (ch + 1) + 1)
	{
		state.assign(static_cast<size_t>(c.count), 0);
		for (int n : c.missing)
			state[static_cast<size_t>(n)] = 1;
		for (int n : c.unfit)
			state[static_cast<size_t>(n)] = 2;
		for (size_t k = 0; k < 3; k++)
			for (unsigned q = 0; q < 16; q++)
				for (int i = 0; i < 4; i++)
					std::memset(&quads[k][q][i * scale],
						    q >> (3 - i) & 1 ? static_cast<unsigned char>(set) : offs[k],
						    static_cast<size_t>(scale));
		for (int r = 0; r < rows; r++)
			labels.push_back(hexnum(static_cast<unsigned long>(r) * perrow, 2));
		// Room past the last pixel: for the last byte's low half where w
		// is odd.
		line.assign(static_cast<size_t>(w) + 1, paper);
		packed.assign(1 + static_cast<size_t>(w + 1) / 2, 0);
	}
	// Text at (x, y) in the sample font, where it crosses row j: in the
	// margins, which no cell reaches.
	void text(int x, int y, int j, const char *s, size_t n)
	{
		int r = j - y;
		if (r < 0 || r >= 8)
			return;
		for (size_t k = 0; k < n; k++) {
			unsigned bits = samplefont[(static_cast<unsigned char>(s[k]) & 0x7f) * 8 + r];
			for (int i = 0, at = x + static_cast<int>(k) * 8; i < 8 && at + i < w; i++)
				if (bits & 0x80u >> i) {
					line[static_cast<size_t>(at + i)] = label;
					inked = inked || at + i >= left - 1;
				}
		}
	}
	void pack(size_t bytes)
	{
		const unsigned char *l = line.data();
		unsigned char *p = packed.data() + 1;
		size_t k = 0;
#ifdef __SSE2__
		// 32 pixels to 16 bytes: in each 16-bit lane, its low byte (the
		// left pixel) moved up a half byte, and the high one below it.
		const __m128i low = _mm_set1_epi16(0xff);
		auto two = [low](const unsigned char *q) {
			__m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
			return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(x, low), 4), _mm_srli_epi16(x, 8));
		};
		for (; k + 16 <= bytes; k += 16)
			_mm_storeu_si128(reinterpret_cast<__m128i *>(p + k),
					 _mm_packus_epi16(two(l + 2 * k), two(l + 2 * k + 16)));
#endif
		for (; k < bytes; k++)
			p[k] = static_cast<unsigned char>(l[2 * k] << 4 | l[2 * k + 1]);
	}
	// Row gy of the cells of band `band`, each of their pixels S image
	// pixels wide: four at a time, and the last of a row narrower than a
	// multiple of four one at a time.
	template <int S> void cells(int band, int gy)
	{
		const int width = c.cellwidth, step = cw + 1;
		const int quad = width / 4 * 4;
		unsigned char *p0 = &line[static_cast<size_t>(left)];
		for (int col = 0, n = band * perrow; col < perrow && n < c.count; col++, n++) {
			uint32_t bits = c.row(n, gy);
			const unsigned char k = state[static_cast<size_t>(n)];
			const unsigned char(*q)[32] = quads[k];
			unsigned char *p = p0 + col * step;
			int x = 0;
			for (; x < quad; x += 4, bits <<= 4, p += 4 * S)
				std::memcpy(p, q[bits >> 28], 4 * S);
			for (; x < width; x++, bits <<= 1, p += S)
				std::memset(p, bits & 0x80000000u ? static_cast<unsigned char>(set) : offs[k], S);
		}
	}
	// Row j of the picture.
	const unsigned char *row(int j)
	{
		// Right of the margin: paper above the grid, then gap, crossed by
		// the cells' rows.
		long now = j < top - 1 ? -2 : -1;
		int band = -1, gy = 0;
		if (j >= top) {
			int b = (j - top) / (ch + 1), r = (j - top) % (ch + 1);
			if (b < rows && r < ch)
				band = b, gy = r / scale, now = static_cast<long>(band) * c.height + gy;
		}
		const size_t margin = static_cast<size_t>(left - 1); // the margin's columns, left of the grid
		bool whole = now != drawn || inked;
		if (whole) {
			std::memset(&line[margin], now == -2 ? paper : gap, static_cast<size_t>(w) - margin);
			if (band >= 0)
				switch (scale) { // each scale its own loop, its copies of a fixed size
				case 1: cells<1>(band, gy); break;
				case 2: cells<2>(band, gy); break;
				case 3: cells<3>(band, gy); break;
				case 4: cells<4>(band, gy); break;
				case 5: cells<5>(band, gy); break;
				case 6: cells<6>(band, gy); break;
				case 7: cells<7>(band, gy); break;
				default: cells<8>(band, gy); break;
				}
			drawn = now;
		}
		// The margin and the labels: the last digit of each column's codes
		// above it, the first of each row's beside it.
		std::memset(&line[0], paper, margin);
		inked = false;
		for (int col = 0; col < perrow && j < 10; col++)
			text(left + col * (cw + 1) + (cw - 8) / 2, 2, j, &"0123456789abcdef"[col], 1);
		int d = (ch - 8) / 2;
		for (int r = std::max(0, (j - top - d - 7) / (ch + 1)); r < rows && top + r * (ch + 1) + d <= j; r++) {
			const std::string &digits = labels[static_cast<size_t>(r)];
			text(2, top + r * (ch + 1) + d, j, digits.data(), digits.size());
		}
		// The row whole where it was drawn anew or the labels' ink reaches
		// past the margin, else the margin alone.
		size_t bytes = (margin + 1) / 2;
		if (whole || inked)
			bytes = packed.size() - 1;
		pack(bytes);
		same = 1 + bytes;
		return packed.data();
	}
};

// A PNG's number: 4 bytes, the highest first.
void put32(std::string &s, uint32_t v)
{
	for (int k = 24; k >= 0; k -= 8)
		s += static_cast<char>(v >> k);
}

// A PNG chunk: its length, type, data and the CRC of the type and data.
void chunk(std::string &png, const char *type, const void *data, size_t n)
{
	put32(png, static_cast<uint32_t>(n));
	size_t at = png.size();
	png.append(type, 4).append(static_cast<const char *>(data), n);
	put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const unsigned char *>(png.data() + at),
					       static_cast<uInt>(n + 4))));
}

} // namespace

// The PNG's chunks by hand: libpng takes no pixels compressed already
// (its png_write_end refuses a file whose IDAT it did not write itself),
// and the chunks are a few fixed fields and zlib's CRC.  Nor is libpng
// then loaded for a sheet.
std::string sheet(const Cells &c, int scale)
{
	Picture pic(c, scale);
	// a row, and two cells' pixels, the nearest whole bytes of cells
	Deflater z(pic.packed.size(), static_cast<size_t>(pic.cw + 1));
	for (int j = 0; j < pic.h; j++) {
		const unsigned char *r = pic.row(j);
		z.row(r, pic.same);
	}
	const std::string data = z.finish();
	std::string png("\x89PNG\r\n\x1a\n", 8);
	png.reserve(data.size() + 128);
	// w and h, 4 bits a pixel of a palette, then compression, filter and
	// interlace all 0, the standard's only ones and no interlace
	std::string ihdr;
	put32(ihdr, static_cast<uint32_t>(pic.w));
	put32(ihdr, static_cast<uint32_t>(pic.h));
	ihdr.append("\4\3\0\0\0", 5);
	chunk(png, "IHDR", ihdr.data(), ihdr.size());
	const unsigned char perceptual = 0; // before the palette, as the standard asks
	chunk(png, "sRGB", &perceptual, 1);
	chunk(png, "PLTE", palette, sizeof palette);
	// IDAT chunks of 8 KiB, as libpng writes them
	for (size_t at = 0; at < data.size(); at += 8192)
		chunk(png, "IDAT", data.data() + at, std::min<size_t>(8192, data.size() - at));
	chunk(png, "IEND", "", 0);
	return png;
}

} // namespace rawfont
