// rawfont --to u8g2, u8x8, lvgl, lvgl-bin: the fonts of the libraries of
// small screens, read back by the tests' readers that are pinned to each
// library (libfonts_test): the same glyphs as the library's own
// converter makes of the same input (the oracle folder's dumps), and the
// same glyphs as rawfont's Adafruit GFX font of the same cells.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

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
