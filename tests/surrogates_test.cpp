// Surrogates (U+D800 to U+DFFF) are no characters: every reader that takes
// code points leaves them out with a note (a font's table or its glyphs)
// or refuses the line (the text formats, the map files), so that no font
// rawfont writes holds one, and rawfont and kbd read back all it writes.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

void le16(std::string &s, unsigned v)
{
	s += static_cast<char>(v & 0xff);
	s += static_cast<char>(v >> 8 & 0xff);
}

// A PSF1 of 256 glyphs 8x1 with a table: glyph g's entries table[g].
std::string psf1table(const std::vector<std::vector<unsigned>> &table)
{
	std::string s = "\x36\x04\x02\x01";
	for (int g = 0; g < 256; g++)
		s += static_cast<char>(g);
	for (size_t g = 0; g < 256; g++) {
		for (unsigned v : g < table.size() ? table[g] : std::vector<unsigned>{})
			le16(s, v);
		le16(s, 0xffff);
	}
	return s;
}

// Surrogates alone, first in a sequence and last in one, beside their
// neighbours U+D7FF and U+E000.
std::string psf1surrogates()
{
	return psf1table({{'A'},
			  {'B', 0xfffe, 0xd800, 'e'},
			  {0xdfff},
			  {'C', 0xfffe, 'e', 0x301},
			  {0xd7ff, 0xe000, 0xfffe, 'e', 0xdc00}});
}

std::string hexline(const char *code, const char *row)
{
	std::string s = std::string(code) + ":";
	for (int r = 0; r < 16; r++)
		s += row;
	return s + "\n";
}

// An X11 font of Unicode codes, a glyph at each code given.
std::string bdfat(const std::vector<long> &codes)
{
	std::string s = "STARTFONT 2.1\nFONT -misc-t-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
			"FONTBOUNDINGBOX 8 8 0 -2\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 2\n"
			"CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS " +
			std::to_string(codes.size()) + "\n";
	for (long code : codes) {
		s += "STARTCHAR c" + std::to_string(code) + "\nENCODING " + std::to_string(code) +
		     "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 -2\nBITMAP\n";
		for (int r = 0; r < 8; r++)
			s += std::string{"0123456789ABCDEF"[code >> 4 & 15], "0123456789ABCDEF"[code & 15], '\n'};
		s += "ENDCHAR\n";
	}
	return s + "ENDFONT\n";
}

// kbd's listing of a PSF's table, the glyphs that list something alone.
std::string kbdtable(const std::string &file)
{
	Result t = runprog("/usr/bin/psfgettable", dir(), {file});
	EXPECT_EQ(t.status, 0) << t.err;
	std::string lines;
	for (size_t at = 0, nl; (nl = t.out.find('\n', at)) != std::string::npos; at = nl + 1)
		if (t.out[at] != '#' && t.out[nl - 1] != '\t')
			lines += t.out.substr(at, nl - at) + "\n";
	return lines;
}

// Each font is written as a PSF2 (which keeps its table as UTF-8), with a
// note that names what was left out; rawfont reads the PSF2 back, and kbd
// lists just the characters that are left.
TEST(Surrogates, LeftOutOfTheFontsThatHoldThem)
{
	writefile(dir() + "/t.psf", psf1surrogates());
	writefile(dir() + "/one.psf", psf1table({{'A'}, {}, {}, {}, {}, {0xd800}}));
	writefile(dir() + "/t.hex", hexline("0041", "18") + hexline("D7FF", "3C") + hexline("D800", "FF") +
					    hexline("DFFF", "7E") + hexline("E000", "81"));
	writefile(dir() + "/t.bdf", bdfat({'A', 0xd800, 0xe000}));
	writefile(dir() + "/last.bdf", bdfat({'A', 0xdfff}));
	// the neighbours, a control code (the font's own code, which a font
	// file keeps) and a code past U+10FFFF, which is none
	writefile(dir() + "/none.bdf", bdfat({0x1f, 'A', 0xd7ff, 0xe000, 0x110000}));
	const struct {
		const char *font, *note, *table; // the table as kbd lists it
	} cases[] = {
		{"t.psf",
		 "3 entries of the Unicode table in U+D800 to U+DFFF (surrogates, no characters) left out, from glyph 1",
		 "0x000\tU+0041\n0x001\tU+0042\n0x003\tU+0043 U+0065, U+0301\n0x004\tU+d7ff U+e000\n"},
		{"one.psf",
		 "1 entry of the Unicode table in U+D800 to U+DFFF (surrogates, no characters) left out, from glyph 5",
		 "0x000\tU+0041\n"},
		{"t.hex", "the glyphs at U+D800 to U+DFFF (surrogates, no characters) left out, from line 3",
		 "0x000\tU+0041\n0x001\tU+d7ff\n0x002\tU+e000\n"},
		{"t.bdf", "the glyphs at U+D800 to U+DFFF (surrogates, no characters) left out",
		 "0x001\tU+0041\n0x003\tU+e000\n"},
		{"last.bdf", "the glyphs at U+D800 to U+DFFF (surrogates, no characters) left out", "0x001\tU+0041\n"},
		{"none.bdf", "", "0x001\tU+001f\n0x002\tU+0041\n0x003\tU+d7ff\n0x004\tU+e000\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.font);
		std::string out = std::string(c.font) + ".psf";
		Result w = runrawfont(dir(), {"-c", "font", "--to", "psf2", "-o", out, c.font});
		ASSERT_EQ(w.status, 0) << w.err;
		if (*c.note) {
			EXPECT_NE(w.err.find(std::string("rawfont: ") + c.note + "\n"), std::string::npos) << w.err;
		} else {
			EXPECT_EQ(w.err.find("surrogate"), std::string::npos) << w.err;
		}
		Result b = runrawfont(dir(), {"-c", "font", "-o", out + ".back.psf", out});
		EXPECT_EQ(b.status, 0) << b.err;
		EXPECT_EQ(b.err.find("surrogate"), std::string::npos) << b.err;
		if (access("/usr/bin/psfgettable", X_OK) == 0 || underci()) {
			EXPECT_EQ(kbdtable(out), c.table);
		}
	}
	// Under a page, the font's other characters are found as before.
	Result r = runrawfont(dir(), {"-q", "-c", "ascii", "-n", "128", "t.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out[0x41], '\0');
	EXPECT_EQ(r.out[0x42], '\1');
	EXPECT_EQ(r.out[0x43], '\3');
}

// The text formats and the map files name a character by its code point:
// a surrogate there is refused at its line.
TEST(Surrogates, RefusedInTextAndMaps)
{
	const struct {
		const char *file;
		std::string text;
		std::vector<std::string> args;
		const char *err;
	} cases[] = {
		{"d.txt", "height 1\nglyphs 128\n; U+D800\nglyph 41\n#.......\n", {}, "line 3: U+D800 is a surrogate"},
		{"d2.txt",
		 "height 1\nglyphs 128\n; U+DFFF LAST\nglyph 41\n#.......\n",
		 {},
		 "line 3: U+DFFF is a surrogate"},
		{"m.uni", "0x41 U+D800\n", {"-c", "m.uni"}, "line 1: U+D800 is a surrogate, no character"},
		{"m2.uni", "0x41 U+0041\n0x41-0x42 U+D7FF-U+D800\n", {"-c", "m2.uni"}, "line 2: U+D800 is a surrogate"},
		{"m3.txt", "0x41 0xDC00\n", {"-c", "m3.txt"}, "line 1: U+DC00 is a surrogate"},
		{"m4.txt", "0x41 0x0065+0xDFFF\n", {"-c", "m4.txt"}, "line 1: U+DFFF is a surrogate"},
	};
	writefile(dir() + "/f.psf", psf1surrogates());
	for (const auto &c : cases) {
		SCOPED_TRACE(c.file);
		writefile(dir() + "/" + c.file, c.text);
		std::vector<std::string> args = c.args;
		args.push_back(c.args.empty() ? c.file : "f.psf");
		Result r = runrawfont(dir(), args);
		EXPECT_EQ(r.status, 1) << r.err;
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
	}
	// Source text names each glyph's character in its comment.
	Result a = runrawfont(dir(), {"-q", "-a", "ca65", "-c", "ascii", "-n", "128", "f.psf"});
	ASSERT_EQ(a.status, 0) << a.err;
	std::string text = a.out;
	size_t at = text.find("; 0x41 'A'\n");
	ASSERT_NE(at, std::string::npos);
	writefile(dir() + "/s.s", text.replace(at, 11, "; 0x41 U+DBFF\n"));
	Result s = runrawfont(dir(), {"s.s"});
	EXPECT_EQ(s.status, 1);
	EXPECT_NE(s.err.find("U+DBFF is a surrogate, no character"), std::string::npos) << s.err;
	// The neighbours are characters.
	writefile(dir() + "/n.uni", "0x41 U+D7FF\n0x42 U+E000\n");
	Result r = runrawfont(dir(), {"-q", "-c", "n.uni", "f.psf"});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out.substr(0x41, 2), std::string("\4\4"));
}

} // namespace
