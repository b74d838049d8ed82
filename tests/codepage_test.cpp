// Code pages: the PC pictures that are ours, checked one by one; the
// pages that come from the C library checked against a real console
// font's own Unicode table, read here by the test's own code, with the
// characters typed from the published tables; the charsets that X11 and
// Windows fonts name; --from; and the refusals.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <map>

#include "fixtures.h"
#include "page/page.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

std::string hexcode(int n)
{
	char s[8];
	snprintf(s, sizeof s, "0x%02x", n);
	return s;
}

std::string gunzipfile(const std::string &path)
{
	gzFile f = gzopen(path.c_str(), "rb");
	std::string s;
	char buf[4096];
	for (int n; f && (n = gzread(f, buf, sizeof buf)) > 0;)
		s.append(buf, static_cast<size_t>(n));
	if (f)
		gzclose(f);
	return s;
}

// A PSF1 font with a Unicode table, read here: the rows of the first
// glyph that lists each character on its own.
struct Psf1 {
	int height = 0;
	std::map<unsigned, std::string> glyph;
	explicit Psf1(const std::string &d)
	{
		if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04 || !(d[2] & 2))
			return;
		height = static_cast<unsigned char>(d[3]);
		size_t count = d[2] & 1 ? 512 : 256, i = 4 + count * static_cast<size_t>(height);
		for (size_t g = 0; g < count && i + 1 < d.size(); g++) {
			bool seq = false;
			for (unsigned c; i + 1 < d.size() && (c = static_cast<unsigned char>(d[i]) |
								  static_cast<unsigned char>(d[i + 1]) << 8,
							     i += 2, c != 0xffff);) {
				seq = seq || c == 0xfffe;
				if (!seq)
					glyph.emplace(c, d.substr(4 + g * static_cast<size_t>(height),
								  static_cast<size_t>(height)));
			}
		}
	}
};

// The pictures, typed from the IBM PC's character set: 0x01 to 0x1f,
// then the house at 0x7f.
const unsigned pictures[] = {
	0x263a, 0x263b, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25d8, 0x25cb, 0x25d9, 0x2642,
	0x2640, 0x266a, 0x266b, 0x263c, 0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7, 0x25ac,
	0x21a8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc, 0x2302,
};

// A PSF1 of 256 glyphs 1 row high whose glyph g is the byte g and lists
// the characters chars[g].
std::string psfwith(const std::vector<std::vector<unsigned>> &chars)
{
	std::string s = "\x36\x04\x02\x01";
	for (int g = 0; g < 256; g++)
		s += static_cast<char>(g);
	for (int g = 0; g < 256; g++) {
		for (unsigned c : chars[static_cast<size_t>(g)]) {
			s += static_cast<char>(c & 0xff);
			s += static_cast<char>(c >> 8);
		}
		s += "\xff\xff";
	}
	return s;
}

TEST(CodePages, PicturesOneByOne)
{
	// Glyph 100 + k lists picture k; glyph g < 100 lists the character g.
	std::vector<std::vector<unsigned>> chars(256);
	for (unsigned g = 0; g < 100; g++)
		chars[g] = {g};
	for (size_t k = 0; k < 32; k++)
		chars[100 + k] = {pictures[k]};
	writefile(dir() + "/pictures.psf", psfwith(chars));
	for (const char *page : {"cp437", "CP850", "ibm866", "cp852", "CP737", "866"}) {
		SCOPED_TRACE(page);
		Result r = runrawfont(dir(), {"-q", "-c", page, "pictures.psf"});
		ASSERT_EQ(r.status, 0) << r.err;
		for (int n = 1; n < 0x20; n++)
			EXPECT_EQ(static_cast<unsigned char>(r.out[static_cast<size_t>(n)]), 100 + n - 1) << n;
		EXPECT_EQ(static_cast<unsigned char>(r.out[0x7f]), 131);
		EXPECT_EQ(r.out[0], 0); // code 0 is U+0000
		EXPECT_EQ(r.out[0x41], 0x41);
	}
	// Pages that are not DOS pages have no pictures: their control codes
	// are the characters themselves, or gaps.
	for (const char *page : {"latin1", "koi8-r", "windows-1252", "ascii"}) {
		SCOPED_TRACE(page);
		Result r = runrawfont(dir(), {"-q", "-c", page, "pictures.psf"});
		ASSERT_EQ(r.status, 0) << r.err;
		for (int n = 1; n < 0x20; n++)
			EXPECT_EQ(r.out[static_cast<size_t>(n)], n) << n;
		EXPECT_EQ(r.out[0x7f], 0); // glyph 0x7f lists nothing; no house
	}
}

TEST(CodePages, AgainstARealConsoleFontsTable)
{
	std::string f = "/usr/share/consolefonts/Uni3-Terminus16.psf.gz";
	NEED(f);
	Psf1 psf(gunzipfile(f));
	ASSERT_EQ(psf.height, 16);
	// page, code, the character there (0: a gap, no glyph)
	struct {
		const char *page;
		int code;
		unsigned ch;
	} cases[] = {
		{"cp866", 0x80, 0x0410},        {"CP866", 0x9f, 0x042f},      {"IBM866", 0xf0, 0x0401},
		{"866", 0xfc, 0x2116},          {"cp866", 0x01, 0x263a},      {"cp866", 0x7f, 0x2302},
		{"cp437", 0x9b, 0x00a2},        {"cp437", 0xe1, 0x00df},      {"cp850", 0x9b, 0x00f8},
		{"cp850", 0xd5, 0x0131},        {"koi8-r", 0xc1, 0x0430},     {"koi8-r", 0xff, 0x042a},
		{"koi8-u", 0xa4, 0x0454},       {"KOI8-U", 0xb4, 0x0404},     {"iso-8859-5", 0xb0, 0x0410},
		{"ISO_8859-5", 0xf0, 0x2116},   {"iso-8859-2", 0xb1, 0x0105}, {"cp852", 0xa5, 0x0105},
		{"windows-1251", 0xc0, 0x0410}, {"windows-1251", 0x98, 0},    {"windows-1251", 0xff, 0x044f},
		{"macintosh", 0x80, 0x00c4},    {"latin1", 0xe9, 0x00e9},     {"latin1", 0xff, 0x00ff},
		{"ascii", 0x7e, 0x007e},
	};
	std::map<std::string, Result> runs;
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.code));
		if (!runs.count(c.page))
			runs[c.page] = runrawfont(dir(), {"-c", c.page, f});
		const Result &r = runs[c.page];
		ASSERT_EQ(r.status, 0) << r.err;
		if (!c.ch) {
			EXPECT_EQ(cell(r.out, c.code, 16), std::string(16, '\0'));
			EXPECT_NE(r.err.find(hexcode(c.code)), std::string::npos) << r.err; // reported as missing
			continue;
		}
		ASSERT_TRUE(psf.glyph.count(c.ch)) << std::hex << c.ch;
		EXPECT_EQ(cell(r.out, c.code, 16), psf.glyph[c.ch]);
	}
}

TEST(CodePages, X11FontInItsOwnCharset)
{
	std::string f = "/usr/share/fonts/X11/misc/8x13-KOI8-R.pcf.gz";
	NEED(f);
	Result own = runrawfont(dir(), {"-c", "font", f}), koi = runrawfont(dir(), {"-c", "koi8-r", f}),
	       dos = runrawfont(dir(), {"-c", "cp866", f});
	ASSERT_EQ(own.status, 0) << own.err;
	ASSERT_EQ(koi.status, 0) << koi.err;
	ASSERT_EQ(dos.status, 0) << dos.err;
	EXPECT_EQ(koi.out, own.out);
	// А is 0xe1 in KOI8-R and 0x80 in CP866; я is 0xd1 and 0xef.
	EXPECT_EQ(cell(dos.out, 0x80, 13), cell(own.out, 0xe1, 13));
	EXPECT_EQ(cell(dos.out, 0xef, 13), cell(own.out, 0xd1, 13));
	EXPECT_NE(cell(own.out, 0xe1, 13), std::string(13, '\0'));
	EXPECT_NE(dos.err.find("code page cp866, its codes read as KOI8-R\n"), std::string::npos) << dos.err;
}

TEST(CodePages, WindowsFontInItsOwnCharset)
{
	std::string f = "/usr/share/wine/fonts/courer.fon"; // Courier, Windows-1251
	NEED(f);
	Result own = runrawfont(dir(), {f}), dos = runrawfont(dir(), {"-c", "cp866", f});
	ASSERT_EQ(own.status, 0) << own.err;
	ASSERT_EQ(dos.status, 0) << dos.err;
	EXPECT_NE(own.err.find("Windows FNT font 'Courier Regular', cell 8x13, code page font\n"), std::string::npos)
		<< own.err;
	// А is 0xc0 in Windows-1251 and 0x80 in CP866.
	EXPECT_EQ(cell(dos.out, 0x80, 13), cell(own.out, 0xc0, 13));
	EXPECT_NE(cell(own.out, 0xc0, 13), std::string(13, '\0'));
	EXPECT_NE(dos.err.find("its codes read as CP1251"), std::string::npos) << dos.err;

	std::string sizes = "/usr/share/wine/fonts/sserife.fon", wide = "/usr/share/wine/fonts/jvgafix.fon";
	NEED(sizes);
	NEED(wide);
	Result r = runrawfont(dir(), {sizes});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("a font of several sizes: give -s PIXELS (it has: 13, 16, 20)"), std::string::npos)
		<< r.err;
	r = runrawfont(dir(), {"-s", "16", sizes});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("x16, code page font"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-s", "15", sizes});
	EXPECT_NE(r.err.find("no face of 15 pixels (it has: 13, 16, 20)"), std::string::npos) << r.err;
	// two faces are several too
	std::string two = "/usr/share/wine/fonts/ssef1255.fon";
	NEED(two);
	r = runrawfont(dir(), {two});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("a font of several sizes: give -s PIXELS (it has: 16, 20)"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-s", "20", "--cell-height", "20", two});
	EXPECT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.err.find("x20, code page font"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-c", "latin1", wide});
	EXPECT_EQ(r.status, 1);
	EXPECT_NE(r.err.find("is in the double-byte charset SHIFTJIS (128)"), std::string::npos) << r.err;
	EXPECT_EQ(runrawfont(dir(), {"-q", "-c", "font", wide}).status, 0);
}

TEST(CodePages, FromReordersAFontWithoutAMap)
{
	// A raw font whose glyph n is the byte n, its codes CP437.
	std::string raw;
	for (int g = 0; g < 256; g++)
		raw += static_cast<char>(g);
	writefile(dir() + "/dos.bin", raw);
	Result r = runrawfont(dir(), {"-h", "1", "--from", "cp437", "-c", "koi8-r", "dos.bin"});
	ASSERT_EQ(r.status, 0) << r.err;
	// KOI8-R 0xe1 is А, CP437 has none: blank; KOI8-R 0x9c is °, CP437 0xf8.
	EXPECT_EQ(r.out[0xe1], 0);
	EXPECT_EQ(static_cast<unsigned char>(r.out[0x9c]), 0xf8);
	EXPECT_EQ(static_cast<unsigned char>(r.out[0x80]), 0xc4); // ─ is 0x80 in KOI8-R, 0xc4 in CP437
	EXPECT_EQ(r.out[0x41], 0x41);
	EXPECT_NE(r.err.find("code page koi8-r, its codes read as cp437\n"), std::string::npos) << r.err;
	// In place of the map a font has: the PSF fixture's table says glyph
	// g is 255 - g, --from latin1 says it is g.
	writefile(dir() + "/t.psf", psf1(8, 256, true));
	Result t = runrawfont(dir(), {"-q", "--from", "latin1", "-c", "cp437", "t.psf"});
	ASSERT_EQ(t.status, 0) << t.err;
	EXPECT_EQ(cell(t.out, 0x82, 8), cell(runrawfont(dir(), {"-q", "t.psf"}).out, 0xe9, 8)); // é
}

TEST(CodePages, Refusals)
{
	writefile(dir() + "/one.bin", std::string(256, '\x01'));
	struct {
		std::vector<std::string> args;
		int status;
		std::string err;
	} cases[] = {
		{{"-c", "utf-8", "one.bin"},
		 2,
		 "rawfont: 'utf-8' is not a single-byte character set: byte 0xc2 waits for more\n"},
		{{"-c", "ISO-2022-JP", "one.bin"},
		 2,
		 "'ISO-2022-JP' is not a single-byte character set: byte 0x1b waits for more\n"},
		{{"-c", "SJIS", "one.bin"}, 2, "is not a single-byte character set"},
		{{"--from", "UTF-16", "one.bin"}, 2, "is not a single-byte character set"},
		{{"-c", "nosuchpage", "one.bin"},
		 2,
		 "rawfont: unknown code page 'nosuchpage' (--list-codepages lists them)\n"},
		{{"-h", "1", "-c", "cp866", "one.bin"},
		 1,
		 "'one.bin': has no Unicode map: give --from PAGE to say what its codes mean, or -c font\n"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.args[1]);
		Result r = runrawfont(dir(), c.args);
		EXPECT_EQ(r.status, c.status);
		EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
		EXPECT_EQ(r.out, "");
	}
}

TEST(CodePages, ListIsWhatDashCTakes)
{
	Result r = runrawfont(dir(), {"--list-codepages"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(r.out.rfind("font\nascii\n", 0), 0u);
	for (const char *name : {"\nIBM866\n", "\nCP866\n", "\n866\n", "\nKOI8-U\n", "\nWINDOWS-1251\n",
				 "\nMACINTOSH\n", "\nISO-8859-2\n", "\nCP1255\n", "\nANSI_X3.4-1968\n"})
		EXPECT_NE(r.out.find(name), std::string::npos) << name;
	for (const char *name : {"\nUTF-8\n", "\nUTF-7\n", "\nUTF-16\n", "\nISO-2022-JP\n", "\nSJIS\n", "\nEUC-KR\n"})
		EXPECT_EQ(r.out.find(name), std::string::npos) << name;
	// Every name listed is taken by -c (a sample of them, spread).
	writefile(dir() + "/t1.psf", psf1(8, 256, true));
	size_t lines = 0, at = 0;
	for (size_t i = 0; (i = r.out.find('\n', i)) != std::string::npos; i++)
		lines++;
	EXPECT_GT(lines, 400u);
	for (size_t n = 0, i = 0; (i = r.out.find('\n', at)) != std::string::npos; n++, at = i + 1)
		if (n % 97 == 0) {
			std::string name = r.out.substr(at, i - at);
			EXPECT_EQ(runrawfont(dir(), {"-q", "-c", name, "t1.psf"}).status, 0) << name;
		}
}

// An X11 font's charset: only ISO10646 and ISO8859-1 codes are Unicode;
// another part of ISO 8859 is read through its own code page.
TEST(CodePages, X11Iso8859PartsOtherThanOne)
{
	std::string dir = maketempdir();
	for (const char *enc : {"2", "1"}) {
		SCOPED_TRACE(enc);
		writefile(dir + "/f.bdf", std::string("STARTFONT 2.1\nFONT x\nSIZE 2 75 75\nFONTBOUNDINGBOX 8 2 0 0\n"
						      "STARTPROPERTIES 4\nFONT_ASCENT 2\nFONT_DESCENT 0\n"
						      "CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"") +
						  enc +
						  "\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR a\nENCODING 161\n"
						  "BBX 8 2 0 0\nBITMAP\n81\n42\nENDCHAR\nENDFONT\n");
		Result r = runrawfont(dir, {"-q", "-t", "f.bdf"});
		ASSERT_EQ(r.status, 0) << r.err;
		// 0xA1 is U+0104 in ISO 8859-2, U+00A1 in ISO 8859-1.
		// (the Unicode font in the font's own order, where its glyph is 01)
		EXPECT_NE(r.out.find(*enc == '2' ? "; U+0104 \xc4\x84\nglyph a1\n" : "; U+00A1 \xc2\xa1\nglyph 01\n"),
			  std::string::npos)
			<< r.out;
	}
}

TEST(CodePages, Cp864HasPicturesOfItsOwn)
{
	// IBMGRAPH.TXT's column for CP864: 0x01 to 0x1f, then 0x7f.
	const long cp864[] = {
		0x263a, 0x266a, 0x266b, 0x263c, 0x2550, 0x2551, 0x256c, 0x2563, 0x2566, 0x2560, 0x2569,
		0x2557, 0x2554, 0x255a, 0x255d, 0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7, 0x25ac,
		0x21a8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc, 0x2302,
	};
	for (const char *name : {"cp864", "IBM864", "864"}) {
		SCOPED_TRACE(name);
		rawfont::Page p = rawfont::findpage(name);
		for (int n = 1; n < 0x20; n++)
			EXPECT_EQ(p.chars[n], cp864[n - 1]) << n;
		EXPECT_EQ(p.chars[0x7f], 0x2302);
		EXPECT_EQ(p.chars[0xb3], 0x0663); // iconv's Arabic
	}
	rawfont::Page dos = rawfont::findpage("cp437");
	EXPECT_EQ(dos.chars[0x02], 0x263b); // CP437's own
	EXPECT_EQ(dos.chars[0x05], 0x2663);
}

} // namespace
