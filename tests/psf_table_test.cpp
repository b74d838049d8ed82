// The Unicode tables of PSF fonts: what a table may hold and how a
// broken or short one is told.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "lib.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

// A PSF2 of 256 glyphs 8x1 whose table gives glyph 0 the entry first and
// every other glyph no character; cut drops that many glyphs' entries.
std::string psf2table(const std::string &first, int cut = 0)
{
	std::string s = psf2(8, 1, false);
	s[12] = 1; // flags: a Unicode table
	s += first;
	for (int g = 1; g < 256 - cut; g++)
		s += '\xff';
	return s;
}

TEST(PsfTable, Psf1Of512GlyphsWithoutATable)
{
	writefile(dir() + "/f.psf", psf1(8, 512, false));
	Result r = runrawfont(dir(), {"-q", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out.size(), 256u * 8);
	EXPECT_EQ(r.out.substr(8, 8), psf1(8, 512, false).substr(4 + 8, 8));
}

TEST(PsfTable, Entries)
{
	struct {
		const char *name;
		std::string table;
		int cut;
		const char *err; // "" where it is read
	} cases[] = {
		{"a sequence after the glyph's character",
		 "A\xfe"
		 "e\xcc\x81\xff",
		 0, ""},
		{"a lead byte without its continuation",
		 "\xc3"
		 "A\xff",
		 0, "broken UTF-8 in the Unicode table, at glyph 0"},
		{"U+007F, the last of one byte", "\x7f\xff", 0, ""},
		{"U+0080, the first of two", "\xc2\x80\xff", 0, ""},
		{"the first surrogate", "\xed\xa0\x80\xff", 0, "broken UTF-8 in the Unicode table, at glyph 0"},
		{"the last surrogate", "\xed\xbf\xbf\xff", 0, "broken UTF-8 in the Unicode table, at glyph 0"},
		{"the last character before the surrogates", "\xed\x9f\xbf\xff", 0, ""},
		{"the first one after them", "\xee\x80\x80\xff", 0, ""},
		{"U+07FF overlong in three bytes", "\xe0\x9f\xbf\xff", 0,
		 "broken UTF-8 in the Unicode table, at glyph 0"},
		{"U+0800, the first of three bytes", "\xe0\xa0\x80\xff", 0, ""},
		{"U+FFFF overlong in four bytes", "\xf0\x8f\xbf\xbf\xff", 0,
		 "broken UTF-8 in the Unicode table, at glyph 0"},
		{"U+10000, the first of four bytes", "\xf0\x90\x80\x80\xff", 0, ""},
		{"U+10FFFF, the last character", "\xf4\x8f\xbf\xbf\xff", 0, ""},
		{"past U+10FFFF", "\xf4\x90\x80\x80\xff", 0, "broken UTF-8 in the Unicode table, at glyph 0"},
		{"a table short of its last glyph", "A\xff", 1, "Unicode table cut short at glyph 255"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		writefile(dir() + "/t.psf", psf2table(c.table, c.cut));
		Result r = runrawfont(dir(), {"-q", "t.psf"});
		if (!*c.err) {
			EXPECT_EQ(r.status, 0) << r.err;
			continue;
		}
		EXPECT_EQ(r.status, 1);
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
	}
}

// A table cut short is refused at its last byte, whatever the memory
// after the font's bytes holds: here the end marks that would complete it.
TEST(PsfTable, CutShortReadsNoFurther)
{
	std::string psf1cut = psf1(8, 256, true);
	psf1cut.pop_back(); // glyph 255's end mark, 0xFFFF, cut to one byte
	const struct {
		const char *name;
		std::string font;
	} cases[] = {
		{"PSF1, in an entry", psf1cut},
		{"PSF2, before its last glyph's entries", psf2table("A\xff", 1)},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		std::string d = c.font + std::string(8, '\xff');
		d.resize(c.font.size()); // the end marks stay in memory past the end
		try {
			rawfont::loadfont(d, "t.psf", 0, 0);
			ADD_FAILURE() << "read";
		} catch (const rawfont::Failure &f) {
			EXPECT_EQ(f.msg, "Unicode table cut short at glyph 255");
		}
	}
}

// PSF1's mode: 0x01 512 glyphs, 0x02 a table, 0x04 a table with
// sequences; 0x04 alone, or with either other bit, gives the table as
// 0x02 does.
TEST(PsfTable, Psf1ModeBits)
{
	const struct {
		int count, mode; // the mode written over the fixture's
		bool table;
	} cases[] = {
		{256, 2, true}, {256, 4, true}, {256, 6, true},  {512, 3, true},
		{512, 5, true}, {512, 7, true}, {256, 0, false}, {512, 1, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.count) + " glyphs");
		std::string font = psf1(8, c.count, true);
		font[2] = static_cast<char>(c.mode);
		writefile(dir() + "/m.psf", font);
		Result r = runrawfont(dir(), {"-q", "-c", "latin1", "m.psf"});
		if (!c.table) {
			EXPECT_EQ(r.status, 1);
			EXPECT_NE(r.err.find("has no Unicode table"), std::string::npos) << r.err;
			continue;
		}
		ASSERT_EQ(r.status, 0) << r.err;
		writefile(dir() + "/m2.psf", psf1(8, c.count, true));
		EXPECT_TRUE(r.out == runrawfont(dir(), {"-q", "-c", "latin1", "m2.psf"}).out);
	}
}

} // namespace
