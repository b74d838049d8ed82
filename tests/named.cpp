/*
 * Makes the test fonts by name on demand and judges runs of rawfont on them. rawfontfx() passes
 * each argument to fixture(), which looks in the process's one folder, then builds what is not
 * there from table(), and only then does rawfont run in that folder. The folder is shared by all
 * the tests of a process, so a fixture stays as first written. The gzip bomb takes another path,
 * through cached(), which keeps it outside the folder and links it in. checkrows() drives whole
 * tables of command lines through this.
 */
#include "named.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// A gzip stream that unpacks to `size` zero bytes, deflated from a small
// buffer so that the whole is never held.
std::string zeros(size_t size)
{
	// Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
	z_stream z{};
	if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
		throw std::runtime_error("deflateInit2");
	std::string in(1u << 20, '\0'), out;
	char buf[1 << 16];
	size_t left = size;
	int flush;
	// One pass for each MiB of input, the last with Z_FINISH: 65 MiB take 65 passes. A size of 0
	// still makes one pass, so the stream is ended properly.
	do {
		size_t n = std::min(left, in.size());
		left -= n;
		flush = left ? Z_NO_FLUSH : Z_FINISH;
		z.next_in = reinterpret_cast<Bytef *>(&in[0]);
		z.avail_in = static_cast<uInt>(n);
		// A full output buffer means deflate may hold more, so it is called again until it leaves
		// room; by then it has taken the whole input and next_in can be reset.
		do {
			z.next_out = reinterpret_cast<Bytef *>(buf);
			z.avail_out = sizeof buf;
			deflate(&z, flush);
			out.append(buf, sizeof buf - z.avail_out);
		} while (z.avail_out == 0);
	} while (flush != Z_FINISH);
	deflateEnd(&z);
	return out;
}

// A heavy fixture, made once per build in FIXTURE_CACHE (whole, or not
// at all: written aside, then renamed), and linked into the folder as
// `name`.
void cached(const std::string &keepname, const std::string &name, const std::function<std::string()> &make)
{
	std::string keep = std::string(FIXTURE_CACHE) + "/" + keepname;
	if (access(keep.c_str(), R_OK) != 0) {
		// The result is not looked at, since the folder may exist already; a real failure shows
		// when the file is written.
		mkdir(FIXTURE_CACHE, 0755);
		// The process id keeps test processes that run at once from writing to the same file.
		std::string aside = keep + ".part." + std::to_string(getpid());
		writefile(aside, make());
		if (rename(aside.c_str(), keep.c_str()) != 0)
			throw std::runtime_error("cannot rename " + aside);
	}
	// symlink fails where the name is taken, so fixture() must have found nothing there first.
	if (symlink(keep.c_str(), (fxdir() + "/" + name).c_str()) != 0)
		throw std::runtime_error("cannot link " + name);
}

std::string garbage()
{
	std::string s;
	// The same bytes on each run: 0, 131, 11 (262 - 251) and so on, repeating after 251.
	for (int i = 0; i < 3000; i++)
		s += static_cast<char>(i * 131 % 251);
	return s;
}

// The fixtures, by name.
const std::map<std::string, std::function<std::string()>> &table()
{
	// The values are functions, so a font is built only when a test names it.
	static const std::map<std::string, std::function<std::string()>> t = {
		{"p1", [] { return psf1(8, 256, false); }},
		{"p1t", [] { return psf1(8, 256, true); }},
		{"p1t.gz", [] { return gz(psf1(8, 256, true)); }},
		{"p512", [] { return psf1(8, 512, true); }},
		{"p2w6", [] { return psf2(6, 5, true); }},
		{"p2w16", [] { return psf2(16, 8, true); }},
		{"f.bdf", [] { return bdf(); }},
		{"f.bdf.gz", [] { return gz(bdf()); }},
		{"f.ttf",
		 [] {
			 return ttf(1000, {{'A', 100, 0, 500, 700, 600}, {'g', 100, -200, 400, 500, 600}});
		 }},
		{"huge.ttf",
		 [] {
			 return ttf(16, {{'A', 0, -16000, 16000, 16000, 2}});
		 }},
		{"hint8192.ttf",
		 [] {
			 return ttf(1000, {{'A', 100, 0, 500, 700, 600}}, 8192);
		 }},
		{"hint8193.ttf",
		 [] {
			 return ttf(1000, {{'A', 100, 0, 500, 700, 600}}, 8193);
		 }},
		{"f.hex", [] { return hexfont(); }},
		{"f.hex.gz", [] { return gz(hexfont()); }},
		{"sample.txt", [] { return readfile(SOURCE_DIR "/examples/sample.txt"); }},
		{"raw3", [] { return std::string(256 * 3, '\x5a'); }},
		{"raw3odd", [] { return std::string(100, '\x5a'); }},
		{"empty", [] { return std::string(); }},
		{"garbage", garbage},
		{"cut.gz",
		 [] {
			 std::string s = gz(psf1(8, 256, true));
			 s.resize(s.size() / 2);
			 return s;
		 }},
		{"cut.psf", [] { return psf1(8, 256, true).substr(0, 1000); }},
		{"cuttable.psf", [] { return psf1(8, 256, true).substr(0, 4 + 256 * 8 + 100); }},
		{"lie.psf",
		 [] {
			 std::string s = psf2(8, 8, false);
			 s.replace(16, 4, "\xff\xff\xff\xff"); // 4 billion glyphs
			 return s;
		 }},
		{"hdr.psf",
		 [] {
			 std::string s = psf2(8, 8, false);
			 // The count of 4 is needed: the bytes hold NULs, at which a plain C string would end.
			 // Little-endian, they read 0x10000.
			 s.replace(8, 4, "\x00\x00\x01\x00", 4); // a header of 64 KiB
			 return s;
		 }},
		{"size.psf",
		 [] {
			 std::string s = psf2(10, 8, false);
			 s[20] = 9; // a glyph of 9 bytes, not 8 x 2
			 return s;
		 }},
		{"utf.psf",
		 [] {
			 std::string s = psf2(8, 8, true);
			 // Offset 2080, just past the 32-byte header and 256 glyphs of 8 bytes, where the
			 // Unicode table starts.
			 s[32 + 256 * 8] = '\x80'; // a continuation byte without its lead
			 return s;
		 }},
		{"long.bdf",
		 [] {
			 std::string s = bdf();
			 s.replace(s.find("E0\nA0\n"), 6, "E0\nA0\nA0\n"); // "B": 4 rows, BBX 3 high
			 return s;
		 }},
		{"wide.bdf",
		 [] {
			 std::string s = bdf();
			 // Both rows are searched for to find the right glyph, but only the first, 3
			 // characters with its newline, is replaced.
			 s.replace(s.find("70\n90\n"), 3, "7000\n"); // "g": a row of 16 pixels, BBX 4 wide
			 return s;
		 }},
		{"odd.hex", [] { return std::string("0041:0000000018242442427E4242424200\n"); }},
		{"twice.txt",
		 [] { return std::string("height 1\nglyphs 128\nglyph 41\n#.......\nglyph 41\n#.......\n"); }},
		{"wide.txt",
		 [] { return std::string("height 1\nglyphs 128\n\nglyph 41\n#.......\n\nglyph 42\n#........\n"); }},
		{"wider.txt",
		 [] { return std::string("height 1\nglyphs 128\n\nglyph 41\n#................................\n"); }},
		{"tall.txt", [] { return std::string("height 1\nglyphs 128\nglyph 41\n#.......\n........\n"); }},
		{"past.txt", [] { return std::string("height 1\nglyphs 128\n; comment\nglyph 80\n#.......\n"); }},
		{"short.txt",
		 [] {
			 // Glyph 41 has one row where the height asks for 2; glyph 42 has both.
			 return std::string("height 2\nglyphs 128\nglyph 41\n#.......\nglyph 42\n#.......\n........\n");
		 }},
	};
	return t;
}

} // namespace

const std::string &fxdir()
{
	static const std::string d = maketempdir();
	return d;
}

bool fixture(const std::string &name)
{
	std::string path = fxdir() + "/" + name;
	struct stat st;
	// lstat looks at the link itself, so a linked fixture counts as made even if its target is
	// gone.
	if (lstat(path.c_str(), &st) == 0)
		return true;
	if (name == "folder")
		return mkdir(path.c_str(), 0755) == 0;
	if (name == "bomb.gz") { // unpacks to 65 MiB, over the cap of 64
		cached("bomb-65MiB.gz", name, [] { return zeros(65u << 20); });
		return true;
	}
	auto it = table().find(name);
	if (it == table().end())
		return false;
	writefile(path, it->second());
	return true;
}

Result rawfontfx(const std::vector<std::string> &args, const std::string &input, Out out)
{
	// The result is ignored on purpose: options and names of no fixture go to rawfont as they are.
	for (const std::string &a : args)
		fixture(a);
	return runrawfont(fxdir(), args, input, out);
}

void checkrows(const std::vector<Row> &rows)
{
	for (const Row &c : rows) {
		SCOPED_TRACE(c.name);
		Result r = rawfontfx(c.args, c.input);
		EXPECT_EQ(r.sig, 0);
		EXPECT_EQ(r.status, c.status) << r.err;
		if (c.outsize >= 0) {
			EXPECT_EQ(static_cast<long>(r.out.size()), c.outsize);
		}
		// An empty err demands silence only with status 0; with another status it is found in any
		// text, so it checks nothing.
		if (c.err.empty() && c.status == 0) {
			EXPECT_EQ(r.err, "");
		} else {
			EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
		}
		if (c.status == 1) { // one message, naming the file
			// The first newline must be the last byte, so a second line fails, as does text
			// without a final newline.
			EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
		}
	}
}

const std::string &rawfontusage()
{
	static const std::string u = [] {
		std::string help = runrawfont(fxdir(), {"--help"}).out;
		// Without a newline in the help, npos + 1 wraps to 0 and the result is empty.
		return help.substr(0, help.find('\n') + 1);
	}();
	return u;
}

std::string rows(std::initializer_list<int> v)
{
	std::string s;
	for (int b : v)
		s += static_cast<char>(b);
	return s;
}

std::string psfglyph(int g, int h, int mask)
{
	std::string s;
	// One byte a row; a mask of 0xfc, say, clears the two low bits.
	for (int r = 0; r < h; r++)
		s += static_cast<char>(rowof(g, r) & mask);
	return s;
}
