// Writes the seeds of every fuzz target: small fonts of every format,
// made by the tests' own fixture code.
//   fuzz_seeds DIR   makes DIR/psf, DIR/hex, ... one file a seed
#include <png.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../tests/fixtures.h"

namespace {

// Must be set before the first call to put, which builds each path from it; main does so once its
// argument count is checked.
std::string root;

// Writes data as root/target/name, replacing a seed of that name from an earlier run, and ends the
// program with status 1 if the file can't be written in full.
void put(const std::string &target, const std::string &name, const std::string &data)
{
	std::string d = root + "/" + target;
	// The result is ignored because the folder exists from the second seed of a target on; a
	// folder that couldn't be made shows up as a failed fopen just below.
	mkdir(d.c_str(), 0755);
	FILE *f = fopen((d + "/" + name).c_str(), "wb");
	// fclose is checked too, since buffered bytes may reach the disk only then.
	if (!f || fwrite(data.data(), 1, data.size(), f) != data.size() || fclose(f) != 0) {
		perror(name.c_str());
		exit(1);
	}
}

// A picture of glyphs as a PNG: rawfont's sheet of cells cw x ch pixels
// wide and high and `rows` rows of 16 (margins 20 and 12, gap lines
// between), or with margin 0 a plain grid.  Every third pixel is ink.
std::string picture(int cw, int ch, int rows, bool sheet)
{
	int left = sheet ? 20 : 0, top = sheet ? 12 : 0, gap = sheet ? 1 : 0;
	// A sheet of 16x16 cells in 8 rows is 20 + 16 * 17 + 1 = 293 wide and 12 + 8 * 17 + 1 = 149
	// high; a grid of 8x16 cells in 8 rows is 128x128.
	int w = left + 16 * (cw + gap) + gap, h = top + rows * (ch + gap) + gap;
	std::vector<unsigned char> px(static_cast<size_t>(w * h), 0xff);
	for (int y = 0; y < h; y++)
		for (int x = 0; x < w; x++) {
			// Lines fall one pixel before each cell: with 16-pixel cells at x = 19, 36 and so on
			// to 291, so the first cell covers 20 to 35. The last column and row of the picture
			// count as line as well.
			bool line = sheet && x >= left - 1 && y >= top - 1 &&
				    ((x - left + 1) % (cw + 1) == 0 || (y - top + 1) % (ch + 1) == 0 || x == w - 1 ||
				     y == h - 1);
			bool cell = x >= left && y >= top && !line;
			// Halving x makes the ink two pixels wide, and adding y moves it two pixels left on
			// each row down: in a sheet, row 12 has ink at x = 24 and 25, row 13 at 22 and 23.
			px[static_cast<size_t>(y * w + x)] = line   ? 0xa0
							     : cell ? ((x / 2 + y) % 3 ? 0xe8 : 0x20)
								    : 0xff;
		}
	png_image im{};
	im.version = PNG_IMAGE_VERSION;
	im.width = static_cast<png_uint_32>(w);
	im.height = static_cast<png_uint_32>(h);
	im.format = PNG_FORMAT_GRAY;
	png_alloc_size_t size = 0;
	// With no memory given, libpng only reports the size needed; the second call does the writing.
	if (!png_image_write_to_memory(&im, nullptr, &size, 0, px.data(), 0, nullptr))
		exit(1);
	std::string out(size, '\0');
	if (!png_image_write_to_memory(&im, &out[0], &size, 0, px.data(), 0, nullptr))
		exit(1);
	// The second call sets size to the bytes really written, so anything spare is cut off.
	out.resize(size);
	return out;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 2) {
		fputs("usage: fuzz_seeds DIR\n", stderr);
		return 2;
	}
	root = argv[1];
	mkdir(root.c_str(), 0755);
	const std::string text =
		"height 3\nglyphs 128\n; a comment\nglyph 41\n#......#\n.#....#.\n..####..\n\r\nglyph 7f\n########\n"
		"........\n#.#.#.#.\n";
	const std::vector<std::pair<std::string, std::string>> fonts = {
		{"psf1", psf1(4, 256, true)},
		{"psf1-512", psf1(2, 512, true)},
		{"psf1-plain", psf1(3, 256, false)},
		{"psf2", psf2(6, 5, true)},
		{"psf2-wide", psf2(12, 3, true)},
		{"bdf", bdf()},
		{"hex", hexfont()},
		{"text", text},
		{"ttf", ttf(1000, {{'A', 100, 0, 500, 700, 600}, {'g', 100, -200, 400, 500, 600}})},
		{"ttf-huge", ttf(16, {{'A', 0, -16000, 16000, 16000, 2}})},
	};
	for (const auto &f : fonts) {
		// The first three letters choose the target: psf2-wide goes to psf, ttf-huge to freetype,
		// while hex and text keep their full name as folder.
		std::string kind = f.first.substr(0, 3);
		if (kind == "bdf" || kind == "ttf")
			kind = "freetype";
		else if (kind != "psf")
			kind = f.first;
		put(kind, f.first, f.second);
		put("gzip", f.first + ".gz", gz(f.second));
		// convert: four option bytes, then the font, raw and gzipped
		for (const char *opts :
		     {"\x00\x02\x00\x00", "\x00\x82\x0c\x05", "\x00\x03\x1b\x09", "\x00\x01\x5e\x23"})
			put("convert", f.first + "-" + std::to_string(static_cast<unsigned char>(opts[2])),
			    std::string(opts, 4) + f.second);
		// The option bytes stay outside the compressed data, because the convert target reads them
		// before it looks for gzip. The explicit length 4 keeps the zero bytes, at which a plain
		// literal would end. The third byte, 0x18, has bit 0x08 set and so asks for a sheet too.
		put("convert", f.first + ".gz", std::string("\x00\x00\x18\x00", 4) + gz(f.second));
	}
	put("gzip", "two-members.gz", gz("first ") + gz("second"));
	// The first byte is the cell for the grid reading, each nibble one less than the size: 0x77 is
	// 8x8, 0x42 is 5x3 and 0x7f is 8x16.
	put("png", "sheet-8x8-2", std::string(1, '\x77') + picture(16, 16, 8, true));
	put("png", "sheet-5x3-1", std::string(1, '\x42') + picture(5, 3, 16, true));
	put("png", "grid-8x16", std::string(1, '\x7f') + picture(8, 16, 8, false));
	std::string listing, rows;
	for (int g = 0; g < 128; g++)
		listing += "\n\t\t\t\t' chr$(" + std::string(1, "0123456789abcdef"[g >> 4]) +
			   "0123456789abcdef"[g & 15] +
			   ")\n"
			   "\t\tbyte\t%00000001\t' #.......\n\t\tword\t%1010101010101111\t' ##......\n";
	put("listing", "glyphs", listing);
	for (int g = 0; g < 128; g++)
		rows += "\t\tbyte\t%10000000\t' .......#\n";
	// Both scan rows reuse the same 128 lines, one for each glyph.
	put("listing", "scanrows", "\n\t\t\t\t' scanrow 0\n" + rows + "\n\t\t\t\t' scanrow 1\n" + rows);
	// rawfont's source text: a ca65 table, a C one of scan rows with its
	// advances, and the Adafruit GFX font format.
	std::string ca65 =
		"; made by rawfont from raw font 'f', 2 glyphs (codes 0x41 to 0x42) of 2 bytes, a byte a row, code "
		"page font, first pixel in bit 7\nfont_f_width = 8\nfont_f_height = 2\nfont_f_count = 2\n"
		"font_f_bytes = 2\nfont_f_first = 65\nfont_f:\n";
	for (const char *g : {"; 0x41 'A'\n", "; 0x42 U+00A9\n"})
		ca65 += std::string(g) + "\t.byte %10000000 ; #.......\n\t.byte %00000001 ; .......#\n";
	put("source", "ca65", ca65);
	// Twelve pixels take two bytes, so each scan row holds 2 glyphs * 2 bytes = 4.
	put("source", "c-scanrows",
	    "/* made by rawfont from raw font 'tiny.bin', 2 glyphs (codes 0x41 to 0x42) of 2 bytes, row by row, code page font, first pixel in bit 7 */\n"
	    "#ifdef __cplusplus\n"
	    "extern \"C\" {\n"
	    "#endif\n"
	    "#define FONT_TINY_WIDTH 12\n"
	    "#define FONT_TINY_HEIGHT 2\n"
	    "#define FONT_TINY_COUNT 2\n"
	    "#define FONT_TINY_BYTES 4\n"
	    "#define FONT_TINY_FIRST 65\n"
	    "#define FONT_TINY_GLYPHS FONT_TINY_COUNT /* its earlier name */\n"
	    "extern const unsigned char font_tiny[2][4];\n"
	    "extern const unsigned char font_tiny_widths[2];\n"
	    "#ifdef __cplusplus\n"
	    "}\n"
	    "#endif\n"
	    "#ifdef __cplusplus\n"
	    "extern \"C\" {\n"
	    "#endif\n"
	    "const unsigned char font_tiny[2][4] = {\n"
	    "\t{ /* row 0 */\n"
	    "\t\t0x80, 0x00, /* #........... 0x41 */\n"
	    "\t\t0x80, 0x00, /* #........... 0x42 */\n"
	    "\t},\n"
	    "\t{ /* row 1 */\n"
	    "\t\t0x80, 0x00, /* #........... 0x41 */\n"
	    "\t\t0x80, 0x00, /* #........... 0x42 */\n"
	    "\t},\n"
	    "};\n"
	    "const unsigned char font_tiny_widths[2] = {\n"
	    "\t12, /* 0x41 */\n"
	    "\t12, /* 0x42 */\n"
	    "};\n"
	    "#ifdef __cplusplus\n"
	    "}\n"
	    "#endif\n");
	put("source", "gfx",
	    "/* made by rawfont from raw font 'tiny.bin': 2 glyphs (codes 0x41 to 0x42), 4 bytes of bitmap, lines of 2 rows, code page font, in the Adafruit GFX font format */\n"
	    "#include <stdint.h>\n"
	    "#ifdef __AVR__\n"
	    "#include <avr/pgmspace.h>\n"
	    "#elif !defined(PROGMEM)\n"
	    "#define PROGMEM\n"
	    "#endif\n"
	    "\n"
	    "const uint8_t font_tiny_bitmaps[] PROGMEM = {\n"
	    "\t/* 0x41 'A', 8x2\n"
	    "\t   #.......\n"
	    "\t   .......#\n"
	    "\t */\n"
	    "\t0x80, 0x01,\n"
	    "\t/* 0x42 'B', 8x2\n"
	    "\t   #.......\n"
	    "\t   .......#\n"
	    "\t */\n"
	    "\t0x80, 0x01,\n"
	    "};\n"
	    "\n"
	    "const GFXglyph font_tiny_glyphs[] PROGMEM = {\n"
	    "\t{ 0, 8, 2, 8, 0, -2 }, /* 0x41 'A' */\n"
	    "\t{ 2, 8, 2, 8, 0, -2 }, /* 0x42 'B' */\n"
	    "};\n"
	    "\n"
	    "const GFXfont font_tiny PROGMEM = { (uint8_t *)font_tiny_bitmaps, (GFXglyph *)font_tiny_glyphs, 0x41, 0x42, 2 };\n");
	put("raw", "rows8", "\x07" + std::string(256 * 8, '\x3c'));
	// The length is given because the literal "\x00" alone would make an empty string, and the
	// first font byte would then be taken for the row count.
	put("raw", "rows1", std::string("\x00", 1) + std::string(128, '\x81'));
	put("convert", "raw", "\x87\x00\x00\x00" + std::string(256 * 8, '\x42'));
	// deflate: rows of 212 bytes (the sheet's at scale 3), of 3, and of
	// the widest sheet's 2068, each the row above but for a few bytes;
	// then a row past the window, of runs and pieces that repeat 25 on
	for (int n : {212, 3, 2068}) {
		// For 2068 the length less one is 0x0813, stored as 0x13, 0x08; the third byte turns on
		// the repeat hint and names distance 25.
		std::string d = {static_cast<char>((n - 1) & 0xff), static_cast<char>((n - 1) >> 8),
				 static_cast<char>(0x80 | 25)};
		// Bytes are XORed with the row above: row 0 lays down a pattern, each third row after it
		// changes two bytes in every 50, and the others are zeros, an exact repeat.
		for (int j = 0; j < 24; j++)
			for (int k = 0; k < n; k++)
				d += static_cast<char>(j == 0 ? k / 7 % 3 : j % 3 == 0 && k % 50 < 2 ? 0x21 : 0);
		put("deflate", "rows" + std::to_string(n), d);
	}
	// 0x9c3f + 1 = 40000, one row longer than deflate's window of 32768 bytes; 0x19 is distance 25
	// with the repeat hint off.
	std::string wide = "\x3f\x9c\x19";
	for (int k = 0; k < 40000; k++)
		wide += static_cast<char>(k % 1000 < 500 ? 0x11 : k % 25 * 7);
	put("deflate", "wide", wide);
	return 0;
}
