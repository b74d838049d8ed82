// Fonts of every format that the rawfont tests make, and the tools to
// look at what rawfont wrote.
#ifndef ONOFF_TESTS_FIXTURES_H
#define ONOFF_TESTS_FIXTURES_H

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run.h"

// Cell n of a raw font of h rows.
inline std::string cell(const std::string &raw, int n, int h)
{
	return raw.substr(static_cast<size_t>(n * h), static_cast<size_t>(h));
}

// Whether the tests run under CI (CI=true), where .ci/run has installed
// every program and file they use, so that none may be skipped.
inline bool underci()
{
	const char *ci = getenv("CI");
	return ci && std::string(ci) == "true";
}

// A test of a file this machine lacks is skipped, but fails under CI.
#define NEED(path)                                                                                                     \
	do {                                                                                                           \
		if (access((path).c_str(), R_OK) != 0) {                                                               \
			if (underci())                                                                                 \
				FAIL() << "missing " << (path);                                                        \
			GTEST_SKIP() << "missing " << (path);                                                          \
		}                                                                                                      \
	} while (0)

// The rows of glyph g in the fixtures of 8-pixel-wide glyphs: row r of
// glyph g is rowof(g, r), so any glyph can be told from any other.
unsigned char rowof(int g, int r);

// A PSF1 of the given height and 256 or 512 glyphs.  With a table, glyph g
// lists the character 255 - g on its own (so latin1 code n is glyph
// 255 - n), glyph 3 lists U+00E9 only inside a sequence, and glyph 250
// lists "A" again after glyph 190 did.  A 512-glyph font lists U+00E9 at
// glyph 300 instead of glyph 22.
std::string psf1(int height, int count, bool table);
// A PSF2 of the given width and height, 256 glyphs, with a UTF-8 table in
// which glyph g lists U+0100 + g (so no latin1 code is found) and glyph
// 0x41 also "A".
std::string psf2(int width, int height, bool table);
// A BDF of ascent 6 and descent 2 (see fixtures.cpp for its glyphs).
std::string bdf();
// A .hex with an 8-wide "A", a 16-wide "B" whose right half is empty and a
// 16-wide "é" whose right half is not.
std::string hexfont();

// A TrueType font of em units a pixel-em, an ascender of 4/5 em and a
// descender of 1/5, with one rectangle glyph for each character listed:
// ink from (x0, y0) to (x1, y1) in font units, y up from the baseline,
// and the advance given.  Its maxp table asks the hinter for `hinting`
// storage cells, stack entries, twilight points and functions; a
// monospaced face says so in a post table.
struct TtfGlyph {
	unsigned ch;
	int x0, y0, x1, y1, advance;
};
std::string ttf(int em, const std::vector<TtfGlyph> &glyphs, unsigned hinting = 0, bool monospaced = false);

std::string gz(const std::string &data);

// A decoded 8-bit palette PNG: px holds palette indices.
struct Png {
	int w = 0, h = 0;
	std::vector<unsigned char> px;
	std::vector<unsigned> palette; // 0xRRGGBB
	unsigned rgb(int x, int y) const { return palette.at(px.at(static_cast<size_t>(y * w + x))); }
};
bool readpng(const std::string &path, Png &png);

#endif
