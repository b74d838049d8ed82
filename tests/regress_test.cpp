// The inputs the fuzz targets found, kept as a table: each file of
// tests/regress/ under its own options and then under a set of others.
// A finding, once fixed, goes into tests/regress/ and into this table.
#include <gtest/gtest.h>

#include "named.h"

namespace {

// Inputs the fuzz targets found, each fixed at its cause: every run ends
// in status 0 or 1 with one message, never by a signal.
TEST(Regressions, FuzzFindings)
{
	// Each finding under its own options and then under a set of others:
	// no signal, status 0 or 1, and the message its fix gives.
	struct {
		const char *file;
		std::vector<std::string> args;
		std::string err;
	} cases[] = {
		// a glyph without a bitmap, whose BBX is cut short ("BBX 4 5 1 -G 60"):
		// refused at its BBX now, before FreeType reads it
		{"bdf-glyph-without-bitmap.bdf", {}, "line 23: glyph 'g': a BBX without its four numbers\n"},
		{"bdf-no-bitmap-line.bdf", {}, "the glyph of 0x41 is blank: no bitmap\n"},
		// a character comment of 43 digits above a glyph: too many digits
		// for a code point, read as none rather than overflowing
		{"text-long-character-comment.txt", {}, "a text drawing without its height and glyphs lines\n"},
		// too wide at every size: the fit gives up after a few, not after
		// trying 4 per row of the cell, each holding megabytes
		{"ttf-wide-every-size.ttf", {}, "no size fits a cell of 8x16\n"},
		// a line of 800 em: every glyph would be drawn in a window that tall
		{"ttf-tall-line.ttf", {}, "at 1 pixels its line is 800 rows high, more than 4 times the size\n"},
		// a hinter of 65535 of everything, cleared at every glyph
		{"ttf-hinting-asks-too-much.ttf", {"-s", "30", "--cell-height", "36", "--crop"}, "drawn unhinted\n"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.file);
		std::string path = SOURCE_DIR "/tests/regress/" + std::string(c.file);
		for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
			     c.args, {"--crop"}, {"-c", "latin1"}, {"-t"}, {"-a", "c"}, {"--cell-height", "3"}}) {
			bool own = args == c.args;
			args.push_back(path);
			Result r = rawfontfx(args);
			EXPECT_EQ(r.sig, 0);
			EXPECT_TRUE(r.status == 0 || r.status == 1) << r.err;
			if (own) {
				EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
			}
		}
	}
}

} // namespace
