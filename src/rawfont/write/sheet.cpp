// The sheet: a PNG picture of the cells written, 16 to a row, with the
// codes along its edges in the project's own sample font.
#include <png.h>

#include <cstring>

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
	decltype(&png_image_write_to_memory) write = nullptr;
	decltype(&png_image_free) free = nullptr;
};

const Png &png()
{
	static Png lib;
	if (lib.free)
		return lib;
#define RAWFONT_STR(x) #x
#define RAWFONT_SONAME(n) "libpng" RAWFONT_STR(n) ".so." RAWFONT_STR(n)
	static const char *const names[] = {"png_image_write_to_memory", "png_image_free"};
	void *found[2];
	loadlibrary(RAWFONT_SONAME(PNG_LIBPNG_VER_SONUM), "libpng", names, found, 2);
	lib.write = reinterpret_cast<decltype(lib.write)>(found[0]);
	lib.free = reinterpret_cast<decltype(lib.free)>(found[1]);
	return lib;
}

using namespace sheetlook;

struct Image {
	int w, h;
	std::vector<unsigned char> px;
	void fill(int x, int y, int fw, int fh, unsigned char ink)
	{
		for (int j = y; j < y + fh && j < h; j++)
			for (int i = x; i < x + fw && i < w; i++)
				if (i >= 0 && j >= 0) // mutants: skip (nothing is drawn at row or column 0)
					px[static_cast<size_t>(j * w + i)] = ink;
	}
	void text(int x, int y, const std::string &s)
	{
		for (size_t k = 0; k < s.size(); k++) { // mutants: skip (past the end, s gives NUL, whose glyph is blank)
			const unsigned char *g = samplefont + (static_cast<unsigned char>(s[k]) & 0x7f) * 8;
			for (int r = 0; r < 8; r++)
				for (int c = 0; c < 8; c++) // mutants: skip (0x80 >> 8 is no pixel)
					if (g[r] & 0x80 >> c)
						fill(x + static_cast<int>(k) * 8 + c, y + r, 1, 1, label);
		}
	}
};

} // namespace

// Cell n's top-left pixel is at (20 + n % 16 * (width * scale + 1),
// 12 + n / 16 * (height * scale + 1)); the margins hold the labels.
std::string sheet(const Cells &c, int scale)
{
	int cw = c.cellwidth * scale, ch = c.height * scale, rows = c.count / 16;
	Image im{left + 16 * (cw + 1) + 1, top + rows * (ch + 1) + 1, {}};
	im.px.assign(static_cast<size_t>(im.w) * static_cast<size_t>(im.h), paper);
	im.fill(left - 1, top - 1, im.w - left + 1, im.h - top + 1, gap);
	std::vector<unsigned char> state(static_cast<size_t>(c.count), clear);
	for (int n : c.missing)
		state[static_cast<size_t>(n)] = missing;
	for (int n : c.unfit)
		state[static_cast<size_t>(n)] = unfit;
	// The last digit of each column's codes, the first two of each row's.
	for (int col = 0; col < 16; col++)
		im.text(left + col * (cw + 1) + (cw - 8) / 2, 2, hexnum(static_cast<unsigned long>(col), 1));
	for (int row = 0; row < rows; row++)
		im.text(2, top + row * (ch + 1) + (ch - 8) / 2, hexnum(static_cast<unsigned long>(row) * 16, 2));
	for (int n = 0; n < c.count; n++) {
		int x0 = left + n % 16 * (cw + 1), y0 = top + n / 16 * (ch + 1);
		// The cell lies inside the picture: each row of it drawn once, then
		// copied for the scale.
		unsigned char paperof = state[static_cast<size_t>(n)];
		for (int y = 0; y < c.height; y++) {
			uint32_t r = c.row(n, y);
			unsigned char *line = &im.px[static_cast<size_t>(y0 + y * scale) * static_cast<size_t>(im.w) + static_cast<size_t>(x0)];
			for (int x = 0; x < c.cellwidth; x++, r <<= 1)
				std::memset(line + x * scale, r & 0x80000000u ? static_cast<unsigned char>(set) : paperof, static_cast<size_t>(scale));
			for (int k = 1; k < scale; k++)
				std::memcpy(line + static_cast<size_t>(k) * static_cast<size_t>(im.w), line, static_cast<size_t>(cw));
		}
	}

	// libpng's simplified API, which reports a failure by its result.
	png_image png{};
	png.version = PNG_IMAGE_VERSION;
	png.width = static_cast<png_uint_32>(im.w);
	png.height = static_cast<png_uint_32>(im.h);
	png.format = PNG_FORMAT_RGB_COLORMAP;
	png.flags = PNG_IMAGE_FLAG_FAST; // a picture of few colours compresses well at zlib's fastest
	// A palette of 256 entries, the rest paper, so that libpng writes 8
	// bits a pixel rather than packing so few colours into 4: a byte a
	// pixel is what a reader of the sheet takes.  The picture is
	// compressed once, into room for the largest it can make.
	unsigned char map[256 * 3]; // mutants: skip (libpng reads 256 entries of 3)
	for (size_t i = 0; i < sizeof map; i++)
		map[i] = i < sizeof palette ? palette[i] : 0xff;
	png.colormap_entries = 256;
	png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
	std::string out(size, '\0');
	const Png &lib = rawfont::png();
	if (!lib.write(&png, &out[0], &size, 0, im.px.data(), 0, map)) { // mutants: skip (only 16-bit images are converted to 8)
		lib.free(&png);
		fail(std::string("libpng cannot make the sheet: ") + png.message);
	}
	out.resize(size);
	return out;
}

} // namespace rawfont
