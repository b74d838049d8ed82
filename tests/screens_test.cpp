// rawfont --to u8g2, u8x8, lvgl, lvgl-bin: the fonts of the libraries of
// small screens, read back by the tests' readers that are pinned to each
// library (libfonts_test): the same glyphs as the library's own
// converter makes of the same input (the oracle folder's dumps), and the
// same glyphs as rawfont's Adafruit GFX font of the same cells.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "fixtures.h"
#include "libfonts/libfonts.h"

namespace {

const std::string oracles = ORACLES;

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

#define NEED_ORACLES()                                                                                                 \
	do {                                                                                                           \
		if (access(oracles.c_str(), R_OK) != 0)                                                                \
			GTEST_SKIP() << "no oracle folder at " << oracles                                              \
				     << ": nothing made by the libraries to compare";                                  \
	} while (0)

// rawfont's output of the arguments, which must succeed.
std::string make(const std::vector<std::string> &args)
{
	Result r = runrawfont(dir(), args);
	EXPECT_EQ(r.status, 0) << r.err;
	return r.out;
}

// A dump without its first line, which names the font.
std::string body(const std::string &dump)
{
	return dump.substr(dump.find('\n') + 1);
}

std::string header(const std::string &dump)
{
	std::string first = dump.substr(0, dump.find('\n'));
	return first.substr(first.find(' ', 5) + 1); // past "font NAME "
}

// The oracle's BDF of that name, unpacked into the temporary folder.
std::string bdfinput(const std::string &name)
{
	std::string path = dir() + "/" + name + ".bdf";
	Result r = runprog("/bin/sh", dir(), {"-c", "gzip -dc " + oracles + "/u8g2/bdf/" + name + ".bdf.gz > " + path});
	EXPECT_EQ(r.status, 0) << r.err;
	return path;
}

TEST(ScreenFonts, U8g2AndU8x8AsBdfconvMakesThem)
{
	NEED_ORACLES();
	// reference, BDF, format, rawfont's arguments for bdfconv's codes
	struct Case {
		const char *ref, *bdf, *to;
		std::vector<std::string> args;
	} cases[] = {
		{"u8g2_font_5x7_b0", "5x7", "u8g2", {}},
		{"u8g2_font_6x13_b0", "6x13", "u8g2", {}},
		{"u8x8_font_5x7_1x1", "5x7", "u8x8", {"-n", "128"}},
		{"u8x8_font_8x13_1x2", "8x13", "u8x8", {}},
		{"u8x8_font_10x20_2x3", "10x20", "u8x8", {"-n", "128"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.ref);
		std::vector<std::string> args = c.args;
		args.insert(args.end(), {"-q", "--to", c.to, bdfinput(c.bdf)});
		std::string ours = make(args), ref = libfonts::slurp(oracles + "/u8g2/" + c.ref + ".c");
		std::string want = libfonts::slurp(oracles + "/u8g2/" + c.ref + ".txt");
		try {
			if (std::string(c.to) == "u8g2") {
				libfonts::U8g2 got = libfonts::readu8g2(ours);
				EXPECT_EQ(header(libfonts::dump(got)), header(want));
				EXPECT_EQ(body(libfonts::dump(got)), body(want));
				EXPECT_LE(got.bytes, libfonts::readu8g2(ref).bytes);
			} else {
				libfonts::U8x8 got = libfonts::readu8x8(ours);
				EXPECT_EQ(header(libfonts::dump(got)), header(want));
				EXPECT_EQ(body(libfonts::dump(got)), body(want));
				EXPECT_LE(got.bytes, libfonts::readu8x8(ref).bytes);
			}
		} catch (const std::exception &e) {
			ADD_FAILURE() << e.what();
		}
	}
}

// The glyphs of a u8g2 or LVGL font against rawfont's GFX font of the
// same cells: the same boxes (GFX's y is the top row, y down; the others'
// the bottom row, y up), pixels and advances.
void samebygfx(const std::vector<libfonts::Glyph> &glyphs, const libfonts::Gfx &g)
{
	size_t inked = 0;
	for (const libfonts::Glyph &a : glyphs) {
		SCOPED_TRACE("code " + std::to_string(a.code));
		ASSERT_GE(static_cast<int>(a.code), g.first);
		ASSERT_LE(static_cast<int>(a.code), g.last);
		const libfonts::Glyph &b = g.glyphs[a.code - static_cast<uint32_t>(g.first)];
		EXPECT_EQ(a.adv, b.adv);
		EXPECT_EQ(a.w, b.w);
		EXPECT_EQ(a.h, b.h);
		EXPECT_EQ(a.px, b.px);
		if (a.w > 0) {
			EXPECT_EQ(a.x, b.x);
			EXPECT_EQ(-(a.y + a.h), b.y);
			inked++;
		}
	}
	EXPECT_GT(inked, 0u);
}

TEST(ScreenFonts, TheGlyphsOfTheCells)
{
	std::string bdf = dir() + "/fixture.bdf", ttf = dir() + "/fixture.ttf";
	writefile(bdf, ::bdf());
	writefile(ttf, ::ttf(1000, {{'A', 100, 0, 500, 700, 600},
				    {'g', 100, -200, 400, 400, 500},
				    {'(', 0, -250, 200, 800, 300},
				    {'.', 0, 0, 100, 100, 200}}));
	for (const std::vector<std::string> &args :
	     std::vector<std::vector<std::string>>{{bdf}, {"-s", "20", "--proportional", ttf}}) {
		SCOPED_TRACE(args.back());
		std::vector<std::string> u = {"-q", "-n", "128", "--to", "u8g2"}, g = {"-q", "-n", "128", "-a", "gfx"};
		u.insert(u.end(), args.begin(), args.end());
		g.insert(g.end(), args.begin(), args.end());
		try {
			libfonts::Gfx gfx = libfonts::readgfx(make(g));
			libfonts::U8g2 font = libfonts::readu8g2(make(u));
			samebygfx(font.glyphs, gfx);
			u[4] = "lvgl";
			libfonts::Lvgl c = libfonts::readlvglc(make(u));
			samebygfx(c.glyphs, gfx);
			u[4] = "lvgl-bin";
			u.insert(u.end() - 1, {"-o", dir() + "/font.bin"});
			make(u);
			libfonts::Lvgl bin = libfonts::readlvglbin(libfonts::slurp(dir() + "/font.bin"), "font.bin");
			samebygfx(bin.glyphs, gfx);
			// The line from the lowest ink row to the highest.
			int top = 0, bottom = 0;
			for (const libfonts::Glyph &x : bin.glyphs)
				if (x.w > 0)
					top = std::max(top, x.y + x.h), bottom = std::min(bottom, x.y);
			for (const libfonts::Lvgl *l : {&c, &bin}) {
				EXPECT_EQ(l->lineheight, top - bottom);
				EXPECT_EQ(l->baseline, -bottom);
				EXPECT_EQ(l->bpp, 1);
			}
			// 'A' sets the ascent, 'g' the descent, '(' the pair beside them.
			for (const libfonts::Glyph &x : font.glyphs) {
				if (x.code == 'A') {
					EXPECT_EQ(font.ascent, x.y + x.h);
				} else if (x.code == 'g') {
					EXPECT_EQ(font.descent, x.y);
				} else if (x.code == '(') {
					EXPECT_EQ(font.ascentpara, x.y + x.h);
					EXPECT_EQ(font.descentpara, x.y);
				}
			}
		} catch (const std::exception &e) {
			ADD_FAILURE() << e.what();
		}
	}
}

// A console font's u8x8 tiles are its cells where a glyph fills the cell
// from top to bottom (the tiles stand on the lowest ink row).
TEST(ScreenFonts, U8x8TilesAreTheCells)
{
	std::string f = "/usr/share/consolefonts/Lat15-Terminus16.psf.gz";
	NEED(f);
	std::string raw = make({"-q", "-c", "cp437", f});
	try {
		libfonts::U8x8 u = libfonts::readu8x8(make({"-q", "-c", "cp437", "--to", "u8x8", f}));
		EXPECT_EQ(u.tw, 1);
		EXPECT_EQ(u.th, 2);
		for (const libfonts::Glyph &g : u.glyphs)
			for (int y = 0; y < 16; y++) {
				auto row = static_cast<unsigned char>(raw.at(g.code * 16 + static_cast<size_t>(y)));
				for (int x = 0; x < 8; x++)
					ASSERT_EQ(g.px[static_cast<size_t>(y * 8 + x)], row >> (7 - x) & 1)
						<< "code " << g.code << " row " << y << " column " << x;
			}
	} catch (const std::exception &e) {
		ADD_FAILURE() << e.what();
	}
}

} // namespace

namespace {

// A glyph as drawn at the pen: each pixel of a level above 0 by its
// column and its row up from the baseline, and the advance.
struct Drawn {
	int adv = 0;
	std::map<std::pair<int, int>, int> px;
	bool operator==(const Drawn &o) const { return adv == o.adv && px == o.px; }
};
std::map<uint32_t, Drawn> drawn(const libfonts::Lvgl &f)
{
	std::map<uint32_t, Drawn> out;
	for (const libfonts::Glyph &g : f.glyphs) {
		Drawn &d = out[g.code];
		d.adv = g.adv;
		for (int r = 0; r < g.h; r++)
			for (int c = 0; c < g.w; c++)
				if (int v = g.px[static_cast<size_t>(r * g.w + c)])
					d.px[{g.x + c, g.y + g.h - 1 - r}] = v;
	}
	return out;
}

const std::string faces = "/usr/share/fonts/truetype/";

// rawfont's LVGL font of the arguments, C or binary.
libfonts::Lvgl lvglof(std::vector<std::string> args, bool binary)
{
	std::string out = dir() + "/lvgl.out";
	args.insert(args.begin(), {"-q", "--proportional", "--to", binary ? "lvgl-bin" : "lvgl", "-o", out});
	make(args);
	std::string bytes = libfonts::slurp(out);
	return binary ? libfonts::readlvglbin(bytes, "lvgl.out") : libfonts::readlvglc(bytes);
}

} // namespace

// Outlines in levels (or in black and white), autohinted or not, as
// lv_font_conv draws them: every pixel at its level and every advance
// (in 1/16 pixel in C, in whole pixels in the binary font, each rounded
// as lv_font_conv rounds it) of each glyph of the reference (mono12 in
// full, the line too; Terminus's ASCII).  DejaVu Sans is drawn alike but
// where a glyph's ink lies left of its origin, which the cells do not
// hold.
TEST(ScreenFonts, LvglLevelsAsLvFontConvDrawsThem)
{
	NEED_ORACLES();
	struct Case {
		const char *ref, *face;
		std::vector<std::string> args;
		bool whole;
	} cases[] = {
		{"mono12_bpp4_nocompress",
		 "dejavu/DejaVuSansMono.ttf",
		 {"-s", "12", "-n", "128", "--bpp", "4", "--autohint"},
		 true},
		{"term32_bpp4_noautohint",
		 "terminus/TerminusTTF-4.46.0.ttf",
		 {"-s", "32", "-n", "128", "--bpp", "4"},
		 true},
		{"sans16_bpp1", "dejavu/DejaVuSans.ttf", {"-s", "16", "-n", "128", "--autohint"}, false},
		{"sans16_bpp2", "dejavu/DejaVuSans.ttf", {"-s", "16", "-n", "128", "--bpp", "2", "--autohint"}, false},
		{"sans16_bpp4", "dejavu/DejaVuSans.ttf", {"-s", "16", "-n", "128", "--bpp", "4", "--autohint"}, false},
		{"sans16_bpp8_nocompress",
		 "dejavu/DejaVuSans.ttf",
		 {"-s", "16", "-n", "128", "--bpp", "8", "--autohint"},
		 false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.ref);
		std::string face = faces + c.face;
		NEED(face);
		std::vector<std::string> args = c.args;
		args.push_back(face);
		try {
			std::string base = oracles + "/lvgl/" + c.ref;
			for (bool binary : {false, true}) {
				libfonts::Lvgl ref =
					binary ? libfonts::readlvglbin(libfonts::slurp(base + ".bin"), "ref")
					       : libfonts::readlvglc(libfonts::slurp(base + ".c"));
				libfonts::Lvgl ours = lvglof(args, binary);
				auto want = drawn(ref), got = drawn(ours);
				EXPECT_EQ(ours.bpp, ref.bpp);
				int same = 0, asked = 0;
				for (const auto &[code, d] : want) {
					if (code > 0x7e)
						continue;
					asked++;
					bool left = !d.px.empty() && d.px.begin()->first.first < 0;
					if (c.whole || !left) {
						EXPECT_TRUE(got[code] == d) << "code " << code;
					}
					same += got[code] == d;
				}
				EXPECT_GE(same, c.whole ? asked : asked - 4);
				// The line from the lowest ink row to the highest (Terminus's
				// range there is taller; at 2 bits lv_font_conv counts rows of
				// coverage too faint for a level).
				if (std::string(c.ref) != "term32_bpp4_noautohint" &&
				    std::string(c.ref) != "sans16_bpp2") {
					EXPECT_EQ(ours.lineheight, ref.lineheight);
					EXPECT_EQ(ours.baseline, ref.baseline);
				}
			}
		} catch (const std::exception &e) {
			ADD_FAILURE() << e.what();
		}
	}
}

// --compress: the same glyphs, coded in fewer bytes than lv_font_conv's
// (whose binary fonts are whole files, and whose C fonts' bitmaps are
// counted), the rows XORed or not, as is smaller.
TEST(ScreenFonts, LvglCompressedIsTheSameAndSmaller)
{
	std::string face = faces + "dejavu/DejaVuSans.ttf";
	NEED(face);
	for (const char *bpp : {"2", "4"}) {
		SCOPED_TRACE(std::string("--bpp ") + bpp);
		std::vector<std::string> args = {"-s", "16", "-n", "128", "--autohint", "--bpp", bpp, face};
		try {
			libfonts::Lvgl plain = lvglof(args, false);
			args.insert(args.begin(), "--compress");
			libfonts::Lvgl c = lvglof(args, false), bin = lvglof(args, true);
			EXPECT_EQ(plain.bitmapformat, 0);
			EXPECT_NE(c.bitmapformat, 0);
			EXPECT_EQ(bin.bitmapformat, c.bitmapformat);
			EXPECT_TRUE(drawn(c) == drawn(plain));
			auto b = drawn(bin), p = drawn(plain); // the binary font's advances are whole pixels
			ASSERT_EQ(b.size(), p.size());
			for (const auto &[code, d] : p)
				EXPECT_EQ(b[code].px, d.px) << "code " << code;
			EXPECT_LT(c.bitmapbytes, plain.bitmapbytes);
			if (access(oracles.c_str(), R_OK) == 0) {
				std::string ref = oracles + "/lvgl/sans16_bpp" + bpp;
				EXPECT_LE(c.bitmapbytes, libfonts::readlvglc(libfonts::slurp(ref + ".c")).bitmapbytes);
				EXPECT_LE(libfonts::slurp(dir() + "/lvgl.out").size(),
					  libfonts::slurp(ref + ".bin").size());
			}
		} catch (const std::exception &e) {
			ADD_FAILURE() << e.what();
		}
	}
}

// --bpp 1 is the default: every output as without it.  The outputs of one
// bit refuse levels by name, and --compress what LVGL cannot decode.
TEST(ScreenFonts, LevelsAskedOfTheOutputsThatHoldThem)
{
	std::string ttf = dir() + "/levels.ttf";
	writefile(ttf, ::ttf(1000, {{'A', 100, 0, 450, 700, 600}, {'B', 50, -150, 500, 650, 600}}));
	for (const std::vector<std::string> &out : std::vector<std::vector<std::string>>{
		     {}, {"--to", "bdf"}, {"--to", "psf"}, {"-a", "gfx"}, {"-t"}, {"--to", "lvgl"}, {"--to", "u8g2"}}) {
		std::vector<std::string> a = {"-q", "-s", "15", "-n", "128"};
		a.insert(a.end(), out.begin(), out.end());
		a.push_back(ttf);
		std::string plain = make(a);
		a.insert(a.begin(), {"--bpp", "1"});
		EXPECT_EQ(make(a), plain) << (out.empty() ? "raw" : out.back());
	}
	struct Case {
		std::vector<std::string> args;
		const char *err;
	} refusals[] = {
		{{"--bpp", "4", "--to", "u8g2"}, "--bpp 4: --to u8g2 holds one bit a pixel"},
		{{"--bpp", "2"}, "--bpp 2: --to raw holds one bit a pixel"},
		{{"--bpp", "8", "-t"}, "--bpp 8: -t holds one bit a pixel"},
		{{"--bpp", "4", "--to", "lvgl", "--sheet", "x.png"}, "--sheet draws one bit a pixel"},
		{{"--bpp", "3", "--to", "lvgl"}, "--bpp takes 1, 2, 4 or 8, not '3'"},
		{{"--compress", "--to", "bdf"}, "--compress goes with --to lvgl or lvgl-bin"},
		{{"--compress", "--to", "lvgl"}, "--compress takes --bpp 2 or 4"},
		{{"--compress", "--bpp", "8", "--to", "lvgl-bin", "-o", "x.bin"}, "--compress takes --bpp 2 or 4"},
	};
	for (const Case &c : refusals) {
		std::vector<std::string> a = c.args;
		a.push_back(ttf);
		Result r = runrawfont(dir(), a);
		EXPECT_EQ(r.status, 2) << c.err;
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
	}
	// Levels drawn: a glyph's edge between two levels.
	libfonts::Lvgl f = lvglof({"-s", "15", "-n", "128", "--bpp", "4", ttf}, false);
	std::set<int> seen;
	for (const libfonts::Glyph &g : f.glyphs)
		seen.insert(g.px.begin(), g.px.end());
	EXPECT_GT(seen.size(), 2u);
}

// The README's lines for the libraries of small screens (between
// "<!-- screens -->" and "<!-- /screens -->") run, and each font they
// write reads as its library draws it.
TEST(ScreenFonts, TheReadmeLinesRun)
{
	std::string readme = libfonts::slurp(std::string(SOURCE_DIR) + "/README.md");
	size_t from = readme.find("<!-- screens -->"), to = readme.find("<!-- /screens -->");
	ASSERT_NE(from, std::string::npos);
	ASSERT_NE(to, std::string::npos);
	std::istringstream lines(readme.substr(from, to - from));
	int ran = 0;
	for (std::string line; std::getline(lines, line);) {
		if (line.rfind("    build/rawfont ", 0) != 0)
			continue;
		SCOPED_TRACE(line);
		std::istringstream words(line.substr(0, line.find('#')));
		std::vector<std::string> args;
		std::string w, out, kind;
		for (words >> w; words >> w;)
			args.push_back(w);
		for (size_t i = 0; i + 1 < args.size(); i++) {
			if (args[i] == "-o")
				out = args[i + 1];
			if (args[i] == "--to" || args[i] == "-a")
				kind = args[i + 1];
		}
		NEED(args.back());
		args.insert(args.begin(), "-q");
		make(args);
		std::string text = libfonts::slurp(dir() + "/" + out);
		try {
			size_t glyphs = kind == "u8g2"   ? libfonts::readu8g2(text).glyphs.size()
					: kind == "u8x8" ? libfonts::readu8x8(text).glyphs.size()
					: kind == "lvgl" ? libfonts::readlvglc(text).glyphs.size()
							 : libfonts::readgfx(text).glyphs.size();
			EXPECT_GE(glyphs, 95u) << kind;
		} catch (const std::exception &e) {
			ADD_FAILURE() << e.what();
		}
		ran++;
	}
	EXPECT_EQ(ran, 4);
}

namespace {

// The types LVGL's C fonts use, written from LVGL's public headers'
// layout, as LVGL 8 and 9 declare them (LVGL 8: a glyph cache).
const char lvglstub[] =
	"#include <stdbool.h>\n#include <stddef.h>\n#include <stdint.h>\n"
	"#define LV_ATTRIBUTE_LARGE_CONST\n"
	"#define LV_VERSION_CHECK(x, y, z) (x == LVGL_VERSION_MAJOR && (y < LVGL_VERSION_MINOR || "
	"(y == LVGL_VERSION_MINOR && z <= LVGL_VERSION_PATCH)))\n"
	"typedef struct { uint32_t bitmap_index : 20; uint32_t adv_w : 12; uint8_t box_w; uint8_t box_h; "
	"int8_t ofs_x; int8_t ofs_y; } lv_font_fmt_txt_glyph_dsc_t;\n"
	"typedef enum { LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL, LV_FONT_FMT_TXT_CMAP_SPARSE_FULL, "
	"LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY, LV_FONT_FMT_TXT_CMAP_SPARSE_TINY } lv_font_fmt_txt_cmap_type_t;\n"
	"typedef struct { uint32_t range_start; uint16_t range_length; uint16_t glyph_id_start; "
	"const uint16_t *unicode_list; const void *glyph_id_ofs_list; uint16_t list_length; "
	"lv_font_fmt_txt_cmap_type_t type; } lv_font_fmt_txt_cmap_t;\n"
	"#if LVGL_VERSION_MAJOR == 8\ntypedef struct { uint32_t last_letter; uint32_t last_glyph_id; } "
	"lv_font_fmt_txt_glyph_cache_t;\n#endif\n"
	"typedef struct { const uint8_t *glyph_bitmap; const lv_font_fmt_txt_glyph_dsc_t *glyph_dsc; "
	"const lv_font_fmt_txt_cmap_t *cmaps; const void *kern_dsc; uint16_t kern_scale; uint16_t cmap_num : 9; "
	"uint16_t bpp : 4; uint16_t kern_classes : 1; uint16_t bitmap_format : 2;\n"
	"#if LVGL_VERSION_MAJOR == 8\nlv_font_fmt_txt_glyph_cache_t *cache;\n#endif\n} lv_font_fmt_txt_dsc_t;\n"
	"typedef enum { LV_FONT_SUBPX_NONE, LV_FONT_SUBPX_HOR, LV_FONT_SUBPX_VER, LV_FONT_SUBPX_BOTH } "
	"lv_font_subpx_t;\n"
	"typedef struct lv_font { bool (*get_glyph_dsc)(const struct lv_font *, void *, uint32_t, uint32_t); "
	"const void *(*get_glyph_bitmap)(void *, void *); int32_t line_height; int32_t base_line; "
	"uint8_t subpx : 2; uint8_t kerning : 1; int8_t underline_position; int8_t underline_thickness; "
	"const void *dsc; const struct lv_font *fallback; void *user_data; } lv_font_t;\n"
	"bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t *, void *, uint32_t, uint32_t);\n"
	"const void *lv_font_get_bitmap_fmt_txt(void *, void *);\n";

} // namespace

// rawfont's C fonts compile as LVGL 8 and LVGL 9 take them, and u8g2's
// and u8x8's arrays, without a warning (a field's value that its bits
// cannot hold among them).
TEST(ScreenFonts, CSourceCompiles)
{
	if (runprog("/bin/sh", dir(), {"-c", "command -v gcc"}).status != 0) {
		if (underci())
			FAIL() << "missing gcc";
		GTEST_SKIP() << "missing gcc";
	}
	writefile(dir() + "/lvgl.h", lvglstub);
	std::string ttf = dir() + "/compile.ttf";
	writefile(ttf, ::ttf(1000, {{'A', 100, 0, 450, 700, 600},
				    {'B', 50, -150, 500, 650, 600},
				    {0x2500, 0, 300, 600, 400, 600}}));
	for (const std::vector<std::string> &how :
	     std::vector<std::vector<std::string>>{{"--bpp", "4", "--compress"}, {"--bpp", "8"}, {"-c", "cp437"}}) {
		std::vector<std::string> a = {"-q", "-s", "15", "--proportional", "--to", "lvgl", "-o", "compiled.c"};
		a.insert(a.end(), how.begin(), how.end());
		a.push_back(ttf);
		make(a);
		for (const char *major : {"8", "9"}) {
			SCOPED_TRACE(how.back() + std::string(", LVGL ") + major);
			Result r = runprog(
				"/bin/sh", dir(),
				{"-c",
				 std::string("gcc -std=c99 -Wall -Wextra -Werror -pedantic -DLV_LVGL_H_INCLUDE_SIMPLE "
					     "-DLVGL_VERSION_MAJOR=") +
					 major +
					 " -DLVGL_VERSION_MINOR=2 -DLVGL_VERSION_PATCH=0 -I. -c compiled.c -o compiled.o"});
			EXPECT_EQ(r.status, 0) << r.err;
		}
	}
	// u8g2's and u8x8's arrays, after the libraries' section macros.
	writefile(dir() + "/u8.h",
		  "#include <stdint.h>\n#define U8G2_FONT_SECTION(name)\n#define U8X8_FONT_SECTION(name)\n");
	for (const char *to : {"u8g2", "u8x8"}) {
		SCOPED_TRACE(to);
		make({"-q", "-s", "15", "--to", to, "-o", "compiled.c", ttf});
		Result r = runprog(
			"/bin/sh", dir(),
			{"-c",
			 "gcc -std=c99 -Wall -Wextra -Werror -pedantic -include u8.h -c compiled.c -o compiled.o"});
		EXPECT_EQ(r.status, 0) << r.err;
	}
}

// LVGL's fonts of a face whose fields need widths of their own: a glyph
// wide and one row high, a small one with a wide advance, a descender and
// a box drawing character under cp437 (drawn by rawfont with
// --draw-boxes), in black and white and in levels: the C font and the
// binary font hold the same glyphs, at their characters, as the GFX font
// of the same cells (their pixels at the top level), and the same line.
TEST(ScreenFonts, LvglFieldsOfEveryWidth)
{
	std::string ttf = dir() + "/fields.ttf";
	// 20 pixels an em: 50 units a pixel, every edge on a pixel's.
	// The boxes at most 7 rows high and 10 wide, an advance of 30.
	writefile(ttf, ::ttf(1000, {{'-', 0, 150, 500, 200, 500},
				    {'.', 100, 0, 200, 100, 1500},
				    {'A', 0, 0, 400, 350, 450},
				    {'g', 50, -100, 300, 250, 350},
				    {0x2500, 0, 150, 500, 200, 500}}));
	for (const char *bpp : {"1", "4", "4 drawn"}) {
		SCOPED_TRACE(std::string("--bpp ") + bpp);
		// The box drawing characters drawn fill the cell: not with the
		// widths above.
		const char *boxes = bpp[1] ? "--draw-boxes" : "--no-draw-boxes";
		std::vector<std::string> args = {"-s",  "20", "-c", "cp437", "--bpp", std::string(1, bpp[0]),
						 boxes, ttf};
		try {
			libfonts::Lvgl c = lvglof(args, false), bin = lvglof(args, true);
			std::vector<std::string> g = {"-q",  "-s", "20",  "-c", "cp437", "--proportional",
						      boxes, "-a", "gfx", ttf};
			libfonts::Gfx gfx = libfonts::readgfx(make(g));
			std::set<uint32_t> codes;
			for (const libfonts::Lvgl *f : {&c, &bin}) {
				EXPECT_EQ(f->bpp, bpp[0] - '0');
				std::vector<libfonts::Glyph> glyphs;
				for (libfonts::Glyph x : f->glyphs) {
					codes.insert(x.code);
					if (x.code >= 0x80 && x.code != 0x2500) // the other box drawing characters
						continue;
					// The GFX font is by cp437's codes: the box drawing
					// character's is 0xc4.
					x.code = x.code == 0x2500 ? 0xc4 : x.code;
					for (uint8_t &v : x.px)
						v = v ? static_cast<uint8_t>(v == (1 << f->bpp) - 1 ? 1 : 2) : 0;
					glyphs.push_back(x);
				}
				samebygfx(glyphs, gfx);
			}
			for (uint32_t code : {0x2du, 0x2eu, 0x41u, 0x67u, 0x2500u}) // - . A g and the box drawing one
				EXPECT_EQ(codes.count(code), 1u) << code;
			EXPECT_EQ(codes.count(0xc4), 0u);
			EXPECT_EQ(bin.lineheight, c.lineheight);
			EXPECT_EQ(bin.baseline, c.baseline);
			EXPECT_EQ(bin.ulpos, c.ulpos);
			EXPECT_EQ(bin.ulthick, c.ulthick);
		} catch (const std::exception &e) {
			ADD_FAILURE() << e.what();
		}
	}
}

// Past code 255: u8g2's glyphs in blocks of its table (300 glyphs, three
// blocks) read back at their characters as LVGL's reader reads the same
// glyphs.  And u8g2's box: the ink's and the line's rows.
TEST(ScreenFonts, PastCode255)
{
	std::vector<TtfGlyph> many;
	for (unsigned i = 0; i < 300; i++) {
		int w = 100 + static_cast<int>(i % 7) * 50, top = 200 + static_cast<int>(i % 11) * 50;
		many.push_back({0x100 + i, 50, -static_cast<int>(i % 3) * 50, 50 + w, top, w + 150});
	}
	std::string ttf = dir() + "/many.ttf";
	writefile(ttf, ::ttf(1000, many));
	try {
		std::vector<std::string> a = {"-q", "-s", "20", "-c", "font", "--proportional", "--to", "u8g2", ttf};
		libfonts::U8g2 u = libfonts::readu8g2(make(a));
		a[7] = "lvgl";
		libfonts::Lvgl l = libfonts::readlvglc(make(a));
		// The face's glyph 0 shows no character: it stands at code 0,
		// which LVGL never asks for.
		if (!u.glyphs.empty() && u.glyphs[0].code == 0)
			u.glyphs.erase(u.glyphs.begin());
		ASSERT_EQ(u.glyphs.size(), l.glyphs.size());
		std::set<uint32_t> codes;
		for (size_t i = 0; i < u.glyphs.size(); i++) {
			const libfonts::Glyph &x = u.glyphs[i], &y = l.glyphs[i];
			codes.insert(x.code);
			EXPECT_EQ(x.code, y.code);
			EXPECT_EQ(x.adv, y.adv);
			EXPECT_EQ(x.px, y.px) << x.code;
			if (x.w) {
				EXPECT_EQ(std::make_tuple(x.x, x.y, x.w, x.h), std::make_tuple(y.x, y.y, y.w, y.h))
					<< x.code;
				EXPECT_GE(x.y, u.bby);
				EXPECT_LE(x.y + x.h, u.bby + u.bbh);
				EXPECT_GE(x.x, u.bbx);
				EXPECT_LE(x.x + x.w, u.bbx + u.bbw);
			}
		}
		for (unsigned i = 0; i < 300; i++)
			EXPECT_EQ(codes.count(0x100 + i), 1u) << i;
	} catch (const std::exception &e) {
		ADD_FAILURE() << e.what();
	}
	// The fixture BDF: its line 6 rows above the baseline and 2 below.
	std::string bdf = dir() + "/box.bdf";
	writefile(bdf, ::bdf());
	libfonts::U8g2 b = libfonts::readu8g2(make({"-q", "--to", "u8g2", bdf}));
	int top = 6, bottom = -2;
	for (const libfonts::Glyph &x : b.glyphs)
		if (x.w)
			top = std::max(top, x.y + x.h), bottom = std::min(bottom, x.y);
	EXPECT_EQ(b.bby, bottom);
	EXPECT_EQ(b.bby + b.bbh, top);
}
