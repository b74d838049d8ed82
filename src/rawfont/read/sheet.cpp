// PNG pictures of glyphs: rawfont's own sheet, its geometry told from the
// picture (the gap colour's lines give the cells, the rows the count),
// and a plain grid of cells of a size given, 16 a row without margins.
// libpng decodes either to 8-bit RGB; a pixel is ink or paper by its
// colour alone.
#include <png.h>

#include <tuple>

#include "../libpng.h"
#include "../sheetlook.h"
#include "readers.h"

namespace rawfont {

namespace {

// libpng, loaded when a picture is read (linked in with RAWFONT_STATIC_LIBS).
struct Libpng {
	decltype(&png_image_begin_read_from_memory) begin = nullptr;
	decltype(&png_image_finish_read) finish = nullptr;
	decltype(&png_image_free) free = nullptr;
};

const Libpng &libpng()
{
	static Libpng lib;
	if (lib.free)
		return lib;
#ifdef RAWFONT_STATIC_LIBS
	lib.begin = &png_image_begin_read_from_memory;
	lib.finish = &png_image_finish_read;
	lib.free = &png_image_free;
#else
	static const char *const names[] = {"png_image_begin_read_from_memory", "png_image_finish_read",
					    "png_image_free"};
	void *found[3];
	loadlibrary(libpngsoname, "libpng", names, found, 3);
	lib.begin = reinterpret_cast<decltype(lib.begin)>(found[0]);
	lib.finish = reinterpret_cast<decltype(lib.finish)>(found[1]);
	lib.free = reinterpret_cast<decltype(lib.free)>(found[2]);
#endif
	return lib;
}

constexpr int maxpicture = 1 << 15; // the widest and tallest picture read

// A picture as 8-bit RGB, 3 bytes a pixel, row after row.
struct Picture {
	int w = 0, h = 0;
	std::vector<unsigned char> px;
	unsigned rgb(int x, int y) const
	{
		const unsigned char *p =
			&px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
		return static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2];
	}
	// The luminance, 0 to 255000.
	long light(int x, int y) const
	{
		unsigned c = rgb(x, y);
		return 299L * (c >> 16) + 587L * (c >> 8 & 0xff) + 114L * (c & 0xff);
	}
};

// Each chunk's length against the bytes that follow it, before libpng
// sees the picture: libpng sizes a chunk's buffer from its length alone,
// so a few bytes that declare a chunk of a gigabyte would cost that much.
void checkchunks(const std::string &d)
{
	for (size_t at = 8; at + 8 <= d.size();) {
		const unsigned char *p = reinterpret_cast<const unsigned char *>(d.data()) + at;
		size_t length = size_t{p[0]} << 24 | size_t{p[1]} << 16 | size_t{p[2]} << 8 | size_t{p[3]};
		if (length > d.size() - at - 8)
			fail("a broken PNG picture: its chunk at byte " + std::to_string(at) +
			     " runs past the end of the file");
		if (d.compare(at + 4, 4, "IEND") == 0)
			return;
		at += 12 + length; // the length, the type, the data and its CRC
	}
}

Picture decode(const std::string &d)
{
	checkchunks(d);
	const Libpng &lib = libpng();
	png_image im{};
	im.version = PNG_IMAGE_VERSION;
	if (!lib.begin(&im, d.data(), d.size())) {
		std::string why = im.message;
		lib.free(&im);
		fail("libpng cannot read the picture: " + why);
	}
	if (im.width > maxpicture || im.height > maxpicture) { // libpng refuses a picture of no width or height
		lib.free(&im);
		fail("a picture of " + std::to_string(im.width) + " x " + std::to_string(im.height) +
		     " pixels; at most " + std::to_string(maxpicture) + " a side is read");
	}
	im.format = PNG_FORMAT_RGB;
	Picture p;
	p.w = static_cast<int>(im.width);
	p.h = static_cast<int>(im.height);
	size_t size = static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 3;
	if (PNG_IMAGE_SIZE(im) != size || size > 4 * maxinput) {
		lib.free(&im);
		fail("a picture too large to read");
	}
	p.px.resize(size);
	png_color paper{0xff, 0xff, 0xff}; // what shows through a transparent pixel
	if (!lib.finish(&im, &paper, p.px.data(), 0, nullptr)) {
		std::string why = im.message;
		lib.free(&im);
		fail("libpng cannot read the picture: " + why);
	}
	lib.free(&im);
	return p;
}

unsigned colour(sheetlook::Ink i)
{
	const unsigned char *c = sheetlook::palette + 3 * i;
	return static_cast<unsigned>(c[0]) << 16 | static_cast<unsigned>(c[1]) << 8 | c[2];
}

// The sheet's cells as the picture shows them, before the scale is known.
struct Geometry {
	int cw = 0, ch = 0, rows = 0; // a cell's pixels, and the rows of 16 cells
	int left = 0;                 // the left margin, as wide as the rows' labels
	int count = 0;                // the cells drawn: the last row's may stop short
};

// Whether pixels (x, y0..y1) or (x0..x1, y) are all the gap colour.
bool gapcolumn(const Picture &p, int x, int y0, int y1)
{
	for (int y = y0; y <= y1; y++)
		if (p.rgb(x, y) != colour(sheetlook::gap))
			return false;
	return true;
}
bool gaprow(const Picture &p, int y, int x0, int x1)
{
	for (int x = x0; x <= x1; x++)
		if (p.rgb(x, y) != colour(sheetlook::gap))
			return false;
	return true;
}

// Whether cell k of the sheet is drawn: a cell past the last code is the
// gap colour all over.
bool drawn(const Picture &p, const Geometry &g, int k)
{
	int x0 = g.left + k % sheetlook::perrow * (g.cw + 1), y0 = sheetlook::top + k / sheetlook::perrow * (g.ch + 1);
	for (int y = y0; y < y0 + g.ch; y++)
		for (int x = x0; x < x0 + g.cw; x++)
			if (p.rgb(x, y) != colour(sheetlook::gap))
				return true;
	return false;
}

// The sheet's cells, told by its paper corner and its grid of gap lines,
// its left margin the one its labels need: true where the picture is a
// sheet.
bool measure(const Picture &p, Geometry &g, int digits)
{
	using namespace sheetlook;
	g.left = margin(digits);
	int span = p.w - g.left - 1; // a row's cells and their gaps
	if (span < 2 * perrow || span % perrow || p.h < top + 3 || p.rgb(0, 0) != colour(paper))
		return false;
	g.cw = span / perrow - 1;
	for (int k = 0; k <= perrow; k++)
		if (!gapcolumn(p, g.left - 1 + k * (g.cw + 1), top - 1, p.h - 1))
			return false;
	if (!gaprow(p, top - 1, g.left - 1, p.w - 1))
		return false;
	int y = top;
	while (y < p.h && !gaprow(p, y, g.left - 1, p.w - 1))
		y++;
	g.ch = y - top;
	if (g.ch < 1 || (p.h - top - 1) % (g.ch + 1))
		return false;
	g.rows = (p.h - top - 1) / (g.ch + 1);
	if (labeldigits(g.rows) != digits)
		return false;
	for (int r = 1; r <= g.rows; r++)
		if (!gaprow(p, top - 1 + r * (g.ch + 1), g.left - 1, p.w - 1))
			return false;
	g.count = g.rows * perrow;
	while (g.count > 1 && !drawn(p, g, g.count - 1))
		g.count--;
	return true;
}
bool measure(const Picture &p, Geometry &g)
{
	for (int digits = 2; digits <= sheetlook::labeldigits(maxpicture); digits++)
		if (measure(p, g, digits))
			return true;
	return false;
}

// The cells of a picture: n cells of w x h font pixels, each pixel a
// scale x scale block, cell k's top left at (x0 + k % perrow * stepx,
// y0 + k / perrow * stepy); `ink` tells a pixel's colour.
struct Cells {
	int n, w, h, scale, x0, y0, stepx, stepy;
	bool (*ink)(const Picture &, int, int);
};

// The first block that is not all ink or all paper: its code and pixel,
// or code -1.
struct Broken {
	int code = -1, x = 0, y = 0;
};
Broken firstbroken(const Picture &p, const Cells &c)
{
	for (int k = 0; k < c.n; k++)
		for (int y = 0; y < c.h; y++)
			for (int x = 0; x < c.w; x++) {
				int px = c.x0 + k % sheetlook::perrow * c.stepx + x * c.scale,
				    py = c.y0 + k / sheetlook::perrow * c.stepy + y * c.scale;
				bool first = c.ink(p, px, py);
				for (int j = 0; j < c.scale; j++)
					for (int i = 0; i < c.scale; i++)
						if (c.ink(p, px + i, py + j) != first)
							return {k, x, y};
			}
	return {};
}

// The cells as a raw font: rows of (w + 7) / 8 bytes, bit 7 leftmost.
Font rawof(const Picture &p, const Cells &c, const char *format)
{
	size_t rb = (static_cast<size_t>(c.w) + 7) / 8;
	std::string raw(static_cast<size_t>(c.n) * static_cast<size_t>(c.h) * rb, '\0');
	for (int k = 0; k < c.n; k++)
		for (int y = 0; y < c.h; y++)
			for (int x = 0; x < c.w; x++)
				if (c.ink(p, c.x0 + k % sheetlook::perrow * c.stepx + x * c.scale,
					  c.y0 + k / sheetlook::perrow * c.stepy + y * c.scale)) {
					char &b = raw[(static_cast<size_t>(k) * static_cast<size_t>(c.h) +
						       static_cast<size_t>(y)) *
							      rb +
						      static_cast<size_t>(x) / 8];
					b = static_cast<char>(static_cast<unsigned char>(b) | 0x80u >> (x % 8));
				}
	Font f = readraw(raw, c.h, c.w);
	f.format = format;
	return f;
}

// On the sheet: the set colour, or darker than half.
bool sheetink(const Picture &p, int x, int y)
{
	return p.rgb(x, y) == colour(sheetlook::set) || 2 * p.light(x, y) < 255000;
}
// In a grid: at half luminance or below.
bool gridink(const Picture &p, int x, int y)
{
	return 2 * p.light(x, y) <= 255000;
}

} // namespace

bool ispng(const std::string &d)
{
	return starts(d, "\x89PNG\r\n\x1a\n");
}

Font readsheet(const std::string &d)
{
	Picture p = decode(d);
	Geometry g;
	if (!measure(p, g))
		fail("is a PNG picture but no rawfont sheet (its margins and grid lines are not the sheet's); "
		     "--grid WxH reads glyphs drawn in cells");
	// The scale: where the cell is 8 pixels wide and that reading holds,
	// that one; else the largest whose blocks hold.
	Cells c{g.count, 0, 0, 0, g.left, sheetlook::top, g.cw + 1, g.ch + 1, sheetink};
	auto fits = [&g](int s) {
		return g.cw % s == 0 && g.ch % s == 0 && g.cw / s <= maxwidth && g.ch / s <= maxrows;
	};
	auto at = [&c, &g](int s) {
		c.scale = s;
		c.w = g.cw / s;
		c.h = g.ch / s;
	};
	int eight = g.cw % 8 ? 0 : g.cw / 8;
	if (eight >= 1 && eight <= 8 && fits(eight)) {
		at(eight);
		if (firstbroken(p, c).code < 0)
			return rawof(p, c, "sheet");
	}
	// None holds: the break of the reading that holds longest, which is
	// the edit's own scale.
	int best = 0;
	Broken worst;
	for (int s = 8; s >= 1; s--)
		if (fits(s)) {
			at(s);
			Broken b = firstbroken(p, c);
			if (b.code < 0)
				return rawof(p, c, "sheet");
			if (!best || std::tie(b.code, b.y, b.x) > std::tie(worst.code, worst.y, worst.x)) {
				best = s;
				worst = b;
			}
		}
	if (!best)
		fail("a sheet of cells of " + std::to_string(g.cw) + " x " + std::to_string(g.ch) +
		     " pixels, which no scale from 1 to 8 makes a cell of at most " + std::to_string(maxwidth) + " x " +
		     std::to_string(maxrows));
	fail("glyph " + hexcode(worst.code) + ": its pixel (" + std::to_string(worst.x) + ", " +
	     std::to_string(worst.y) + ") is a " + std::to_string(best) + "x" + std::to_string(best) +
	     " block of ink and paper both");
}

Font readgrid(const std::string &d, int w, int h)
{
	Picture p = decode(d);
	std::string sizes = std::to_string(p.w) + " x " + std::to_string(p.h);
	if (p.w != sheetlook::perrow * w)
		fail("a grid of " + std::to_string(sheetlook::perrow) + " cells " + std::to_string(w) + " wide is " +
		     std::to_string(sheetlook::perrow * w) + " pixels wide; this picture is " + sizes);
	if (p.h % h)
		fail("a grid of cells " + std::to_string(h) + " high is a whole number of rows of " +
		     std::to_string(h) + " pixels; this picture is " + sizes);
	Cells c{p.h / h * sheetlook::perrow, w, h, 1, 0, 0, w, h, gridink};
	return rawof(p, c, "grid");
}

} // namespace rawfont
