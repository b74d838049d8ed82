// Map files and machine maps on the command line: a map file for -c and
// --from, gzip-compressed or not, reverse video in the cells, the
// refusals; the C64's reverse video in a real console font; and the
// list and the docs' table of machine maps against the files installed.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <map>
#include <sstream>

#include "fixtures.h"

namespace {

std::string dir()
{
	static std::string d = maketempdir();
	return d;
}

// A character as UTF-8.
std::string utf8(unsigned c)
{
	std::string s;
	if (c < 0x80)
		return s += static_cast<char>(c), s;
	int n = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
	s += static_cast<char>((0xf00 >> n) | (c >> (6 * (n - 1))));
	for (int k = n - 2; k >= 0; k--)
		s += static_cast<char>(0x80 | (c >> (6 * k) & 0x3f));
	return s;
}

// A PSF2 of 256 glyphs 8x1 whose glyph g is the byte g and lists the
// characters chars[g] (UTF-8).
std::string psf2with(const std::vector<std::vector<unsigned>> &chars)
{
	std::string s = "\x72\xb5\x4a\x86";
	for (unsigned v : {0u, 32u, 1u, 256u, 1u, 1u, 8u})
		for (int b = 0; b < 4; b++)
			s += static_cast<char>(v >> (8 * b) & 0xff);
	for (int g = 0; g < 256; g++)
		s += static_cast<char>(g);
	for (int g = 0; g < 256; g++) {
		for (unsigned c : chars[static_cast<size_t>(g)])
			s += utf8(c);
		s += '\xff';
	}
	return s;
}

unsigned char at(const std::string &out, int n)
{
	return static_cast<unsigned char>(out.at(static_cast<size_t>(n)));
}

TEST(MapFiles, OnTheCommandLine)
{
	// Glyph 0x41 lists A, 0x61 a, 0x90 U+25C6, 0x91 U+263A, 0x92 U+1FB98.
	std::vector<std::vector<unsigned>> chars(256);
	chars[0x41] = {0x41};
	chars[0x61] = {0x61};
	chars[0x90] = {0x25c6};
	chars[0x91] = {0x263a};
	chars[0x92] = {0x1fb98};
	chars[0x20] = {0x20};
	writefile(dir() + "/f.psf", psf2with(chars));
	// The font lacks U+2666, the first character of 0x04: its further
	// one finds the glyph; 0x05 has none the font has.
	writefile(dir() + "/m.sfm",
		  "0x04 U+2666 U+25C6\n0x05 U+2666\n0x06 U+2666 U+2667 U+2668\n0x01 U+263a\n0x10-0x11 U+0041-U+0042\n");
	writefile(dir() + "/m.acm.gz", gz("0x41 'A'\n0x42 '\xf0\x9f\xae\x98'\n"));
	writefile(dir() + "/RV.TXT.GZ", gz("0x01\t<RV>+0x0041\n"));
	writefile(dir() + "/rv.txt",
		  "0x01\t0x0041\n0x81\t<RV>+0x0041\n0xa0\t<RV>+0x0020\n0xa1\t<RV>+0x0021\n0x02\t0x0061\n");
	Result r = runrawfont(dir(), {"-c", "./m.sfm", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x04), 0x90);
	EXPECT_EQ(at(r.out, 0x05), 0);
	EXPECT_EQ(at(r.out, 0x06), 0);
	EXPECT_EQ(at(r.out, 0x01), 0x91);
	EXPECT_EQ(at(r.out, 0x10), 0x41);
	EXPECT_NE(r.err.find("code page ./m.sfm"), std::string::npos) << r.err;
	r = runrawfont(dir(), {"-q", "-c", "m.acm.gz", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x41), 0x41);
	EXPECT_EQ(at(r.out, 0x42), 0x92);
	// Reverse video: ink and paper swapped in the whole cell, a space's
	// cell full; a code without a glyph stays blank.
	r = runrawfont(dir(), {"-q", "-c", "rv.txt", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x01), 0x41);
	EXPECT_EQ(at(r.out, 0x81), 0xbe);
	EXPECT_EQ(at(r.out, 0xa0), 0xdf);
	EXPECT_EQ(at(r.out, 0xa1), 0);
	r = runrawfont(dir(), {"-q", "-c", "RV.TXT.GZ", "f.psf"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x01), 0xbe);
	// --from: a raw font in the map's order, put in the order of another
	// map; a code in reverse video does not stand for its character, a
	// code's further character finds it where no code has it first.
	std::string raw;
	for (int g = 0; g < 256; g++)
		raw += static_cast<char>(g);
	writefile(dir() + "/r.bin", raw);
	writefile(dir() + "/to.sfm", "0x10 U+0041\n0x11 U+0040\n0x12 U+0391\n0x13 U+0061\n0x14 U+0044\n");
	writefile(dir() + "/from.txt", "0x80\t<RV>+0x0041\n0x81\t0x0041\n0x82\t<RV>+0x0040\n");
	writefile(dir() + "/from.sfm",
		  "0x05 U+0041 U+0391\n0x06 U+0391\n0x07 U+0061\n0x08 U+0042 U+0061\n0x09 U+0043 U+0044\n");
	r = runrawfont(dir(), {"-q", "-h", "1", "--from", "from.txt", "-c", "to.sfm", "r.bin"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x10), 0x81);
	EXPECT_EQ(at(r.out, 0x11), 0);
	r = runrawfont(dir(), {"-q", "-h", "1", "--from", "from.sfm", "-c", "to.sfm", "r.bin"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(at(r.out, 0x10), 0x05);
	EXPECT_EQ(at(r.out, 0x12), 0x06); // U+0391 is 0x06's own, 0x05's further one
	EXPECT_EQ(at(r.out, 0x13), 0x07);
	EXPECT_EQ(at(r.out, 0x14), 0x09); // found by 0x09's further character alone
	// A map file that cannot be taken is the file's failure, status 1,
	// named by its line; a page that is no file is a bad command line.
	writefile(dir() + "/bad.sfm", "0x41 U+0041\n\n0x42 U+00zz\n");
	struct {
		std::vector<std::string> args;
		int status;
		std::string err;
	} fails[] = {
		{{"-c", "bad.sfm", "f.psf"},
		 1,
		 "rawfont: 'bad.sfm': line 3: 'U+00zz' is no character: give U+XXXX, a quoted character or idem\n"},
		{{"--from", "./bad.sfm", "f.psf"}, 1, "rawfont: './bad.sfm': line 3: 'U+00zz' is no character"},
		{{"-c", "none.acm", "f.psf"}, 1, "rawfont: 'none.acm': cannot open: No such file or directory\n"},
		{{"-c", "./", "f.psf"}, 1, "rawfont: './': cannot read: Is a directory\n"},
		{{"-c", "c64-nosuch", "f.psf"}, 2, "rawfont: unknown code page 'c64-nosuch'"},
	};
	for (auto &c : fails) {
		SCOPED_TRACE(c.args[1]);
		Result f = runrawfont(dir(), c.args);
		EXPECT_EQ(f.status, c.status);
		EXPECT_EQ(f.err.compare(0, c.err.size(), c.err), 0) << f.err;
		EXPECT_EQ(f.err.find("Usage:") != std::string::npos, c.status == 2) << f.err;
		EXPECT_EQ(f.out, "");
	}
}

TEST(MachineMaps, ReverseVideoInARealFont)
{
	// The C64's screen codes 0x80 to 0xff are the reverse video of 0x00
	// to 0x7f, in both sets, in a real console font.
	std::string f = "/usr/share/consolefonts/Uni3-Terminus16.psf.gz";
	NEED(f);
	for (const char *map : {"c64-screen", "c64-screen-lower"}) {
		SCOPED_TRACE(map);
		Result r = runrawfont(dir(), {"-c", map, f});
		ASSERT_EQ(r.status, 0) << r.err;
		EXPECT_NE(r.err.find(std::string("code page ") + map + "\n"), std::string::npos) << r.err;
		int shown = 0; // codes with a glyph, both ways
		for (int n = 0; n < 0x80; n++) {
			std::string plain = cell(r.out, n, 16), rv = cell(r.out, n + 0x80, 16), blank(16, '\0');
			if (rv == blank && n != 0x20)
				continue; // the font lacks the character (or the map's inverse one, U+25D8)
			shown++;
			for (char &b : plain)
				b = static_cast<char>(~b);
			EXPECT_EQ(rv, plain) << n;
		}
		EXPECT_GT(shown, 80);
		EXPECT_NE(cell(r.out, 0x81, 16), cell(r.out, 0xa0, 16));
	}
}

// The machine maps in the source tree: name -> the machine, from each
// file's first line.
std::map<std::string, std::string> sourcemaps()
{
	std::map<std::string, std::string> maps;
	std::string folder = std::string(SOURCE_DIR) + "/maps";
	if (DIR *d = opendir(folder.c_str())) {
		for (dirent *e; (e = readdir(d));) {
			std::string n = e->d_name;
			if (n.size() < 5 || n.compare(n.size() - 4, 4, ".txt") != 0)
				continue;
			std::ifstream in(folder + "/" + n);
			std::string first, name = n.substr(0, n.size() - 4);
			std::getline(in, first);
			std::string says = "# " + name + ": ";
			EXPECT_EQ(first.compare(0, says.size(), says), 0) << n;
			maps[name] = first.substr(says.size());
			std::stringstream all;
			all << in.rdbuf();
			EXPECT_NE(
				all.str().find("Rebecca Bettencourt's mapping tables for Unicode's Symbols for Legacy\n"
					       "# Computing, L2/19-025, kreativekorp/charset mappings/legacy"),
				std::string::npos)
				<< n; // the source, named in its header
		}
		closedir(d);
	}
	return maps;
}

TEST(MachineMaps, ListedAndDocumented)
{
	std::map<std::string, std::string> maps = sourcemaps();
	EXPECT_GT(maps.size(), 20u);
	Result r = runrawfont(dir(), {"--list-codepages"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::string listed = "font\nascii\n";
	for (auto &m : maps)
		listed += m.first + "\n";
	EXPECT_EQ(r.out.compare(0, listed.size(), listed), 0) << r.out.substr(0, listed.size());
	// The README's table and the man page name every map, with its machine.
	std::string readme = readfile(std::string(SOURCE_DIR) + "/README.md"),
		    man = readfile(std::string(SOURCE_DIR) + "/docs/rawfont.1.in");
	for (auto &m : maps) {
		SCOPED_TRACE(m.first);
		EXPECT_NE(readme.find("| `" + m.first + "` | " + m.second + " |"), std::string::npos);
		std::string troff;
		for (char ch : m.first)
			troff += ch == '-' ? std::string("\\-") : std::string(1, ch);
		EXPECT_NE(man.find(".B " + troff + "\n" + m.second + "\n"), std::string::npos);
	}
}

} // namespace
