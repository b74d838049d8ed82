// The size fit of a scalable face: which glyphs count as the printable
// ASCII ones, how far up the search goes, and what the report says
// stopped the next size up.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

// 'A' 4 pixels wide at 10 pixels, 7 rows high: at 15 pixels its advance
// is 9.
const TtfGlyph letter{'A', 100, 0, 500, 700, 600};

// A face of 'A' and a glyph at ch 32 em high, which fits no cell at any
// size; the glyphs in the order of their characters, as the cmap wants.
std::string withhuge(unsigned ch)
{
	TtfGlyph huge{ch, 0, -16000, 500, 16000, 600};
	return ch < 'A' ? ttf(1000, {huge, letter}) : ttf(1000, {letter, huge});
}

// Where no size fits every glyph, the largest at which the printable
// ASCII ones (0x20 to 0x7e) fit is taken; a glyph that never fits among
// them leaves no size at all.
TEST(FitSearch, ThePrintableAsciiGlyphs)
{
	struct {
		unsigned ch;
		bool ascii;
	} cases[] = {
		{0x1f, false}, {0x20, true}, {0x21, true}, {0x7e, true}, {0x7f, false}, {0xe9, false},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.ch);
		std::string name = "huge" + std::to_string(c.ch) + ".ttf";
		writefile(dir() + "/" + name, withhuge(c.ch));
		Result r = runrawfont(dir(), {"-c", "latin1", "-o", "out.bin", name});
		if (c.ascii) {
			EXPECT_EQ(r.status, 1);
			EXPECT_EQ(r.err, "rawfont: '" + name + "': no size fits a cell of 8x16\n");
			continue;
		}
		ASSERT_EQ(r.status, 0) << r.err;
		// As large as 'A' allows, not the first sizes that fit it.
		EXPECT_NE(r.err.find("rawfont: at 14 pixels (at 15 pixels the widest glyph is 9 wide)\n"),
			  std::string::npos)
			<< r.err;
		EXPECT_NE(r.err.find("did not fit the cell (blank): " +
				     std::string(c.ch == 0x1f   ? "0x1f"
						 : c.ch == 0x7f ? "0x7f"
								: "0xe9") +
				     "\n"),
			  std::string::npos)
			<< r.err;
	}
}

// A glyph small enough to fit at every size: the search ends at four
// times the cell's height.
TEST(FitSearch, TheSearchEndsAtFourTimesTheCell)
{
	writefile(dir() + "/tiny.ttf", ttf(1000, {{'A', 0, 290, 20, 310, 50}}));
	Result r = runrawfont(dir(), {"-c", "ascii", "-o", "out.bin", "tiny.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("rawfont: at 64 pixels\n"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-c", "ascii", "--cell-height", "8", "-o", "out.bin", "tiny.ttf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("rawfont: at 32 pixels\n"), std::string::npos) << r.err;
}

// What stopped the next size up names the glyph: itself where it is
// printable ASCII other than the space, else its code point.
TEST(FitSearch, TheGlyphThatStoppedTheNextSize)
{
	struct {
		unsigned ch;
		const char *shown;
	} cases[] = {
		{0x20, "U+0020"},
		{0x21, "'!'"},
		{0x7e, "'~'"},
		{0x7f, "U+007F"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.shown);
		// A glyph 1.6 em tall, which stops the fit before the width does.
		TtfGlyph tall{c.ch, 0, -400, 300, 1200, 400};
		writefile(dir() + "/tall.ttf", c.ch < 'A' ? ttf(1000, {tall, letter}) : ttf(1000, {letter, tall}));
		Result r = runrawfont(dir(), {"-c", "latin1", "-o", "out.bin", "tall.ttf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(std::string(" pixels ") + c.shown + " does not fit the cell)\n"),
			  std::string::npos)
			<< r.err;
	}
}

} // namespace
