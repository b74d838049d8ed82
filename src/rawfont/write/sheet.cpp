// The sheet: a PNG picture of the cells written, 16 to a row, with the
// codes along its edges in the project's own sample font.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "../libpng.h"
#include "../sheetlook.h"
#include "write.h"

namespace rawfont {

// The sample font, 128 glyphs of 8 rows, made at build time from its text
// drawing.
extern const unsigned char samplefont[128 * 8];

namespace {

// libpng, loaded when a sheet is drawn, as FreeType is when a font needs
// it: most runs draw none.
struct Png {
	decltype(&png_create_write_struct) create = nullptr;
	decltype(&png_create_info_struct) createinfo = nullptr;
	decltype(&png_destroy_write_struct) destroy = nullptr;
	decltype(&png_set_longjmp_fn) setjmpfn = nullptr;
	decltype(&png_set_write_fn) writefn = nullptr;
	decltype(&png_get_io_ptr) io = nullptr;
	decltype(&png_get_error_ptr) errorptr = nullptr;
	decltype(&png_longjmp) jump = nullptr;
	decltype(&png_set_IHDR) ihdr = nullptr;
	decltype(&png_set_PLTE) plte = nullptr;
	decltype(&png_set_sRGB) srgb = nullptr;
	decltype(&png_set_filter) filter = nullptr;
	decltype(&png_set_compression_level) level = nullptr;
	decltype(&png_set_check_for_invalid_index) noindexcheck = nullptr;
	decltype(&png_set_compression_mem_level) memlevel = nullptr;
	decltype(&png_write_info) info = nullptr;
	decltype(&png_write_row) row = nullptr;
	decltype(&png_write_end) end = nullptr;
};

const Png &png()
{
	static Png lib;
	if (lib.end)
		return lib;
	static const char *const names[] = {
		"png_create_write_struct", "png_create_info_struct", "png_destroy_write_struct", "png_set_longjmp_fn",
		"png_set_write_fn", "png_get_io_ptr", "png_get_error_ptr", "png_longjmp", "png_set_IHDR", "png_set_PLTE", "png_set_sRGB", "png_set_filter",
		"png_set_compression_level", "png_set_check_for_invalid_index", "png_set_compression_mem_level", "png_write_info", "png_write_row",
		"png_write_end"};
	constexpr size_t n = sizeof names / sizeof names[0];
	void *found[n];
	loadlibrary(libpngsoname, "libpng", names, found, n);
	Png l;
	size_t i = 0;
	auto take = [&](auto &fn) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(found[i++]); };
	take(l.create), take(l.createinfo), take(l.destroy), take(l.setjmpfn), take(l.writefn), take(l.io), take(l.errorptr), take(l.jump);
	take(l.ihdr), take(l.plte), take(l.srgb), take(l.filter), take(l.level), take(l.noindexcheck), take(l.memlevel);
	take(l.info), take(l.row), take(l.end);
	lib = l;
	return lib;
}

using namespace sheetlook;

// The picture, a row at a time, as libpng takes it: 4 bits a pixel (the
// palette's seven inks), the left pixel of a byte in its high half.
// Cell n's top-left pixel is at (left + n % 16 * (cw + 1), top + n / 16 *
// (ch + 1)), cw and ch its width and height in image pixels; a line of
// gap lies left of and above each cell and closes the last; the margins
// are paper with the labels: the last digit of each column's codes above
// it, the first two of each row's beside it.  The labels lie in the
// margins alone, so that each row is its cells and gaps with the labels'
// ink put on the margin's paper.
struct Picture {
	const Cells &c;
	int scale, cw, ch, rows, w, h; // scale: 1 to 8, as the command line takes it
	// The inks of a clear pixel, and each code's by its place among them.
	static constexpr unsigned char offs[] = {clear, missing, unfit};
	std::vector<unsigned char> state;
	// Four pixels of a glyph's row as drawn, scale bytes each: quads[k][q]
	// for clear ink offs[k], the leftmost pixel in bit 3 of q.
	unsigned char quads[3][16][32]; // mutants: skip (room only)
	std::vector<std::string> labels;   // each band's, beside it
	std::vector<unsigned char> line;   // the row drawn, a byte a pixel
	std::vector<unsigned char> packed; // the same, packed
	long drawn = -3;   // what line holds right of the margin: -2 paper, -1 gap, else band * height + glyph row
	bool inked = false; // and labels' ink there; mutants: skip (the first row is drawn whole either way)

	Picture(const Cells &cells, int s)
	    : c(cells), scale(s), cw(cells.cellwidth * s), ch(cells.height * s), rows((cells.count + 15) / 16),
	      w(left + 16 * (cw + 1) + 1), h(top + rows * (ch + 1) + 1)
	{
		state.assign(static_cast<size_t>(c.count), 0);
		for (int n : c.missing)
			state[static_cast<size_t>(n)] = 1;
		for (int n : c.unfit)
			state[static_cast<size_t>(n)] = 2;
		for (size_t k = 0; k < 3; k++)
			for (unsigned q = 0; q < 16; q++)
				for (int i = 0; i < 4; i++)
					std::memset(&quads[k][q][i * scale], q >> (3 - i) & 1 ? static_cast<unsigned char>(set) : offs[k],
						    static_cast<size_t>(scale));
		for (int r = 0; r < rows; r++) // mutants: skip (a label more is never drawn)
			labels.push_back(hexnum(static_cast<unsigned long>(r) * 16, 2));
		// Room past the last pixel: for the last byte's low half where w
		// is odd.
		line.assign(static_cast<size_t>(w) + 1, paper); // mutants: skip (more is room only; less, the pack reads past it, which only the sanitizer build sees)
		packed.assign(static_cast<size_t>(w + 1) / 2, 0);
	}
	// Whether pixel x of a row of band `band` (-1: none) is a cell's.
	bool incell(int x, int band) const
	{
		int col = (x - left) / (cw + 1);
		return band >= 0 && x >= left && (x - left) % (cw + 1) < cw && col < 16 && band * 16 + col < c.count;
	}
	// Text at (x, y) in the sample font, where it crosses row j, of which
	// the cells of band `band` (-1: none) are drawn over it.
	void text(int x, int y, int j, const char *s, size_t n, int band)
	{
		int r = j - y;
		if (r < 0 || r >= 8)
			return;
		for (size_t k = 0; k < n; k++) {
			unsigned bits = samplefont[(static_cast<unsigned char>(s[k]) & 0x7f) * 8 + r];
			for (int i = 0, at = x + static_cast<int>(k) * 8; i < 8 && at + i < w; i++) // mutants: skip (a ninth column of the sample font has no ink; the pixel past the last is no pixel)
				if (bits & 0x80u >> i && !incell(at + i, band)) {
					line[static_cast<size_t>(at + i)] = label;
					inked = inked || at + i >= left - 1;
				}
		}
	}
	void pack(size_t bytes)
	{
		const unsigned char *l = line.data();
		unsigned char *p = packed.data();
		size_t k = 0; // mutants: skip (byte 0 is two pixels of the margin's paper, 0, in every row)
#ifdef __SSE2__
		// 32 pixels to 16 bytes: in each 16-bit lane, its low byte (the
		// left pixel) moved up a half byte, and the high one below it.
		const __m128i low = _mm_set1_epi16(0xff);
		auto two = [low](const unsigned char *q) {
			__m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
			return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(x, low), 4), _mm_srli_epi16(x, 8));
		};
		for (; k + 16 <= bytes; k += 16) // mutants: skip (a shorter step or bound leaves more to the loop below; a longer one runs past the row, which only the sanitizer build sees)
			_mm_storeu_si128(reinterpret_cast<__m128i *>(p + k), _mm_packus_epi16(two(l + 2 * k), two(l + 2 * k + 16)));
#endif
		for (; k < bytes; k++) // mutants: skip (one more byte lies past the row, which only the sanitizer build sees)
			p[k] = static_cast<unsigned char>(l[2 * k] << 4 | l[2 * k + 1]);
	}
	// Row gy of the cells of band `band`, each of their pixels S image
	// pixels wide: four at a time, and the last of a row narrower than a
	// multiple of four one at a time.
	template <int S> void cells(int band, int gy)
	{
		const int width = c.cellwidth, step = cw + 1;
		const int quad = width / 4 * 4; // mutants: skip (any multiple of four up to the width draws the same: the rest a pixel at a time)
		unsigned char *p0 = &line[left];
		for (int col = 0, n = band * 16; col < 16 && n < c.count; col++, n++) {
			uint32_t bits = c.row(n, gy);
			const unsigned char k = state[static_cast<size_t>(n)];
			const unsigned char(*q)[32] = quads[k];
			unsigned char *p = p0 + col * step;
			int x = 0;
			for (; x < quad; x += 4, bits <<= 4, p += 4 * S)
				std::memcpy(p, q[bits >> 28], 4 * S);
			for (; x < width; x++, bits <<= 1, p += S)
				std::memset(p, bits & 0x80000000u ? static_cast<unsigned char>(set) : offs[k], S); // mutants: skip (bit 0 is never a cell's pixel here: a row drawn a pixel at a time is narrower than 32)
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
		const size_t margin = left - 1; // the margin's columns, left of the grid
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
		for (int col = 0; col < 16 && j < 10; col++)
			text(left + col * (cw + 1) + (cw - 8) / 2, 2, j, &"0123456789abcdef"[col], 1, band);
		int d = (ch - 8) / 2;
		for (int r = std::max(0, (j - top - d - 7) / (ch + 1)); r < rows && top + r * (ch + 1) + d <= j; r++) {
			const std::string &digits = labels[static_cast<size_t>(r)];
			text(2, top + r * (ch + 1) + d, j, digits.data(), digits.size(), band);
		}
		pack(whole || inked ? packed.size() : (margin + 1) / 2);
		return packed.data();
	}
};

// The PNG, made in memory; a failure to add to it, or libpng's, is noted
// for once libpng is done.
struct Written {
	std::string bytes;
	bool failed = false;
	std::string why;
};

const Png *lib = nullptr;

void append(png_structp p, png_bytep data, png_size_t n)
{
	Written &out = *static_cast<Written *>(lib->io(p));
	try {
		out.bytes.append(reinterpret_cast<const char *>(data), n);
	} catch (...) {
		out.failed = true;
	}
}

void noflush(png_structp) {}

[[noreturn]] void failed(png_structp p, png_const_charp why)
{
	Written &out = *static_cast<Written *>(lib->errorptr(p));
	out.failed = true;
	try {
		out.why = why;
	} catch (...) { // mutants: skip (only where memory runs out)
	}
	lib->jump(p, 1);
	std::abort(); // png_longjmp does not return: its pointer does not say so
}

void nowarning(png_structp, png_const_charp) {}

// libpng's full API, which reports a failure by a jump back here: between
// the two, only libpng's own frames and this one, whose objects need no
// destructor.
bool compress(const Png &l, png_structp p, png_infop info, Picture &pic, Written &out)
{
	if (setjmp(*l.setjmpfn(p, longjmp, sizeof(jmp_buf)))) // NOLINT(cert-err52-cpp): how libpng reports a failure
		return false; // mutants: skip (only where libpng fails, which needs its memory to run out)
	l.writefn(p, &out, append, noflush);
	l.ihdr(p, info, static_cast<png_uint_32>(pic.w), static_cast<png_uint_32>(pic.h), 4, PNG_COLOR_TYPE_PALETTE,
	       PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_color colours[sizeof palette / 3];
	for (size_t i = 0; i < sizeof colours / sizeof colours[0]; i++)
		colours[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]};
	l.plte(p, info, colours, sizeof colours / sizeof colours[0]); // mutants: skip (every colour is of one size)
	l.srgb(p, info, PNG_sRGB_INTENT_PERCEPTUAL);
	// A picture of few colours, its rows repeated for the scale, which
	// zlib's fast setting finds at a row's distance: no filter, and the
	// less memory for its matches, the less it has to move as the
	// picture goes by.
	l.filter(p, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
	l.level(p, 2);
	l.memlevel(p, 6);
	l.noindexcheck(p, 0); // every pixel is one of the palette's
	l.info(p, info);
	for (int j = 0; j < pic.h; j++)
		l.row(p, pic.row(j));
	l.end(p, info);
	return true;
}

} // namespace

std::string sheet(const Cells &c, int scale)
{
	Picture pic(c, scale);
	const Png &l = png();
	lib = &l;
	Written out;
	out.bytes.reserve(static_cast<size_t>(pic.h) * pic.packed.size() / 8 + 1024); // mutants: skip (a reserve only)
	png_structp p = l.create(PNG_LIBPNG_VER_STRING, &out, failed, nowarning);
	png_infop info = p ? l.createinfo(p) : nullptr;
	bool made = info && compress(l, p, info, pic, out) && !out.failed;
	l.destroy(&p, &info);
	if (!made) // mutants: skip (only where memory runs out)
		fail("libpng cannot make the sheet" + (out.why.empty() ? std::string() : ": " + out.why));
	return std::move(out.bytes);
}

} // namespace rawfont
