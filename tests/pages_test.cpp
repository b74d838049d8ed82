// Code pages where the C library's sets meet ours: a gap is no glyph,
// not the glyph of U+0000; the IBM PC pictures for a DOS page under any
// of its names, found in the gconv configuration, GCONV_PATH's folders
// first.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixtures.h"
#include "run.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

// A PSF1 of 256 glyphs 1 row high: glyph g is the byte g and lists the
// character g, except where `lists` says otherwise.
std::string psfwith(const std::vector<std::pair<int, unsigned>> &lists)
{
	std::string s = "\x36\x04\x02\x01";
	for (int g = 0; g < 256; g++)
		s += static_cast<char>(g);
	for (int g = 0; g < 256; g++) {
		unsigned c = static_cast<unsigned>(g);
		for (auto &l : lists)
			if (l.first == g)
				c = l.second;
		s += static_cast<char>(c & 0xff);
		s += static_cast<char>(c >> 8);
		s += "\xff\xff";
	}
	return s;
}

// GCONV_PATH for the programs this test runs, and back as it was.
struct GconvPath {
	explicit GconvPath(const std::string &v) { setenv("GCONV_PATH", v.c_str(), 1); }
	~GconvPath() { unsetenv("GCONV_PATH"); }
};

TEST(Pages, AGapIsNoGlyph)
{
	// Glyph 0x98 lists U+0000 (0x98 is a gap in Windows-1251), glyph 0
	// nothing.
	writefile(dir() + "/nul.psf", psfwith({{0x98, 0}, {0, 0xfffd}}));
	Result r = runrawfont(dir(), {"-c", "windows-1251", "-o", "out.bin", "nul.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string out = readfile(dir() + "/out.bin");
	ASSERT_EQ(out.size(), 256u);
	EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x98);                                // code 0 is U+0000
	EXPECT_EQ(out[0x98], 0);                                                            // the gap: no glyph
	EXPECT_NE(r.err.find("no glyph (blank): 0x80-0x9f, "), std::string::npos) << r.err; // 0x98 among them
	// The same through --from: the font's code 0x98 means nothing, so
	// no code reaches its glyph.
	writefile(dir() + "/nul.bin", psfwith({}).substr(4, 256));
	Result f =
		runrawfont(dir(), {"-h", "1", "--from", "windows-1251", "-c", "latin1", "-o", "from.bin", "nul.bin"});
	ASSERT_EQ(f.status, 0) << f.err;
	out = readfile(dir() + "/from.bin");
	EXPECT_EQ(out[0], 0);
	for (int n = 0; n < 256; n++)
		EXPECT_NE(static_cast<unsigned char>(out[static_cast<size_t>(n)]), 0x98) << n;
}

// Glyph 0x80 + k lists the picture of code k (1 to 0x1f), glyph 0xa0 the
// house.
std::string pictures()
{
	const unsigned pics[] = {
		0x263a, 0x263b, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25d8, 0x25cb, 0x25d9, 0x2642,
		0x2640, 0x266a, 0x266b, 0x263c, 0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7, 0x25ac,
		0x21a8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc,
	};
	std::vector<std::pair<int, unsigned>> l;
	for (int k = 1; k < 0x20; k++)
		l.push_back({0x80 + k, pics[k - 1]});
	l.push_back({0xa0, 0x2302});
	return psfwith(l);
}

void expectpictures(const Result &r, bool yes)
{
	ASSERT_EQ(r.status, 0) << r.err;
	ASSERT_EQ(r.out.size(), 256u);
	for (int k = 1; k < 0x20; k++)
		EXPECT_EQ(static_cast<unsigned char>(r.out[static_cast<size_t>(k)]), yes ? 0x80 + k : k) << k;
	EXPECT_EQ(static_cast<unsigned char>(r.out[0x7f]), yes ? 0xa0 : 0x7f);
}

// Names that are not CP or IBM and a number: the set is looked up in the
// gconv configuration, CP864 by its Arabic, the others by their box
// drawing.
TEST(Pages, DosPagesByOtherNames)
{
	writefile(dir() + "/pics.psf", pictures());
	// (CP864's pictures are its own: its tests are the page tests'.)
	for (const char *page : {"csibm866", "CSPC8CODEPAGE437", "ibm437"}) {
		SCOPED_TRACE(page);
		expectpictures(runrawfont(dir(), {"-q", "-c", page, "pics.psf"}), true);
	}
	// CP864 by other names: its own pictures at 0x01 (U+263A, as CP437)
	// and 0x05 (U+2550, where CP437 has U+2663).
	for (const char *page : {"csibm864", "OSF10020360", "cp864"}) {
		SCOPED_TRACE(page);
		Result r = runrawfont(dir(), {"-q", "-c", page, "pics.psf"});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_EQ(static_cast<unsigned char>(r.out[1]), 0x81);
		EXPECT_EQ(static_cast<unsigned char>(r.out[5]), 0); // the test font has no U+2550
	}
	// Box drawing at 0xb3 and 0xc4 but no DOS page (Ukrainian RUSCII):
	// no pictures.
	expectpictures(runrawfont(dir(), {"-q", "-c", "cp1125", "pics.psf"}), false);
}

// A folder of GCONV_PATH: its own gconv-modules is read, and the folders
// are split at colons, empty ones skipped.
TEST(Pages, GconvPathFolders)
{
	std::string g = dir() + "/gconv";
	writefile(dir() + "/pics.psf", pictures());
	ASSERT_EQ(system(("mkdir -p '" + g + "'").c_str()), 0);
	writefile(g + "/gconv-modules", "# names of our own, one in lower case\nalias\tMYDOS//\t\tIBM866//\n"
					"alias\tzamyadosa//\tIBM866//\n");
	for (std::string path : {g, ":" + g, "/nonexistent::" + g + ":"}) {
		SCOPED_TRACE(path);
		GconvPath env(path);
		expectpictures(runrawfont(dir(), {"-q", "-c", "mydos", "pics.psf"}), true);
		Result l = runrawfont(dir(), {"--list-codepages"});
		ASSERT_EQ(l.status, 0) << l.err;
		EXPECT_NE(l.out.find("\nMYDOS\n"), std::string::npos);
		EXPECT_NE(l.out.find("\nZAMYADOSA\n"), std::string::npos);
		EXPECT_EQ(l.out.find("\n\n"), std::string::npos); // no empty name
		expectpictures(runrawfont(dir(), {"-q", "-c", "Zamyadosa", "pics.psf"}), true);
	}
}

// The names of a gconv-modules.d folder: every file that ends in .conf,
// however short its name, and no other.
TEST(Pages, GconvConfEveryConfFileOfTheFolder)
{
	std::string dir = maketempdir(), d = dir + "/gconv/gconv-modules.d";
	ASSERT_EQ(system(("mkdir -p '" + d + "'").c_str()), 0);
	writefile(d + "/a.conf", "alias\tSHORTCONF//\tIBM866//\n");
	writefile(d + "/long-name.conf", "alias\tLONGCONF//\tIBM866//\n");
	writefile(d + "/.conf", "alias\tBARECONF//\tIBM866//\n");
	writefile(d + "/a.conf.orig", "alias\tORIGCONF//\tIBM866//\n");
	setenv("GCONV_PATH", (dir + "/gconv").c_str(), 1);
	Result r = runrawfont(dir, {"--list-codepages"});
	unsetenv("GCONV_PATH");
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_NE(r.out.find("\nSHORTCONF\n"), std::string::npos);
	EXPECT_NE(r.out.find("\nLONGCONF\n"), std::string::npos);
	EXPECT_EQ(r.out.find("BARECONF"), std::string::npos);
	EXPECT_EQ(r.out.find("ORIGCONF"), std::string::npos);
}

// A line's first three words, before any '#', blanks of every kind
// between them; the lines with fewer, and modules that are no character
// set of their own, name none.
TEST(Pages, GconvConfWordsOfEachLine)
{
	std::string dir = maketempdir(), d = dir + "/gconv/gconv-modules.d";
	ASSERT_EQ(system(("mkdir -p '" + d + "'").c_str()), 0);
	writefile(d + "/lines.conf", "# a comment\n"
				     "alias\tTABBED//\tIBM866//\r\n"
				     "\n"
				     "  alias  SPACED// \v IBM866//  # a comment after\n"
				     "alias CUT//#IBM866//\n"
				     "alias FEW//\n"
				     "alias NOSLASHES IBM866//\n"
				     "alias\n"
				     "module INTERNAL BACK// BACK 1\n"
				     "module FROM// TO// FROMTO 1\n"
				     "alias TOBACK// BACK//\n"
				     "alias TOFROM// FROM//\n"
				     "alias LASTLINE// IBM866//");
	setenv("GCONV_PATH", (dir + "/gconv").c_str(), 1);
	Result r = runrawfont(dir, {"--list-codepages"});
	unsetenv("GCONV_PATH");
	ASSERT_EQ(r.status, 0) << r.err;
	for (const char *in : {"TABBED", "SPACED", "LASTLINE"})
		EXPECT_NE(r.out.find(std::string("\n") + in + "\n"), std::string::npos) << in;
	for (const char *out : {"CUT", "FEW", "NOSLASHES", "NOSLASH", "TOBACK", "TOFROM"})
		EXPECT_EQ(r.out.find(std::string("\n") + out + "\n"), std::string::npos) << out;
	EXPECT_EQ(r.out.find("\n\n"), std::string::npos); // no empty name
}

} // namespace
