// The character sets as the browser's build has them: the table that
// pagetable makes from this machine's iconv, answering gconv.h in this
// test's own process (page/gconvtable.cpp), against rawfont's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>

#include "lib.h"
#include "page/gconv.h"
#include "run.h"

namespace {

// What the C library's iconv makes of each byte of the set alone, -1
// where it gives no character; false where some byte gives more or waits.
bool iconvbytes(const std::string &set, long chars[256])
{
	iconv_t cd = iconv_open("WCHAR_T", set.c_str());
	if (cd == reinterpret_cast<iconv_t>(-1))
		return false;
	bool single = true;
	for (int b = 0; b < 256 && single; b++) {
		iconv(cd, nullptr, nullptr, nullptr, nullptr);
		char in = static_cast<char>(b), *ip = &in;
		wchar_t out[4];
		char *op = reinterpret_cast<char *>(out);
		size_t inleft = 1, outleft = sizeof out;
		size_t r = iconv(cd, &ip, &inleft, &op, &outleft);
		if (r == static_cast<size_t>(-1) && errno == EILSEQ) {
			chars[b] = -1;
			continue;
		}
		iconv(cd, nullptr, nullptr, &op, &outleft);
		size_t n = (sizeof out - outleft) / sizeof(wchar_t);
		single = r != static_cast<size_t>(-1) && n <= 1;
		chars[b] = n ? static_cast<long>(out[0]) : -1;
	}
	iconv_close(cd);
	return single;
}

// -c and --list-codepages as the native program has them (the machine
// maps from the source tree for both).
TEST(GconvTable, ListsThePagesOfTheNativeProgram)
{
	setenv("RAWFONT_MAPS", SOURCE_DIR "/maps", 1);
	Result r = runrawfont(maketempdir(), {"--list-codepages"});
	ASSERT_EQ(r.status, 0) << r.err;
	EXPECT_EQ(rawfont::pagelist(), r.out);
}

// Every single-byte set, under each of its names, byte for byte as iconv
// decodes it; the DOS pages with their pictures as natively.
TEST(GconvTable, EveryNameDecodesAsIconv)
{
	size_t sets = 0;
	for (const auto &n : rawfont::gconvnames()) {
		long want[256], got[256];
		if (!iconvbytes(n.first, want))
			continue;
		ASSERT_EQ(rawfont::iconvchars(n.first, got), "") << n.first;
		for (int b = 0; b < 256; b++)
			ASSERT_EQ(got[b], want[b]) << n.first << " byte " << b;
		sets++;
	}
	EXPECT_GT(sets, 200u);
	// A DOS page by its usual name, and by a name that only the table's
	// set tells for one.
	for (const char *name : {"ibm437", "cspc8codepage437", "CSPC850MULTILINGUAL"}) {
		rawfont::Page p = rawfont::findpage(name);
		EXPECT_EQ(p.chars[0x01], 0x263a) << name;
		EXPECT_EQ(p.chars[0xb3], 0x2502) << name;
		EXPECT_EQ(p.chars[0x7f], 0x2302) << name;
	}
}

// The names looked up in any case; a multi-byte set, one of the C
// library's own (UTF-8) or a module's, refused as natively; an unknown
// name unknown.
TEST(GconvTable, RefusalsAsNatively)
{
	long chars[256];
	EXPECT_EQ(rawfont::iconvchars("no-such-set", chars), "unknown");
	EXPECT_EQ(rawfont::iconvchars("", chars), "unknown");
	EXPECT_EQ(rawfont::iconvchars("zzzz", chars), "unknown");
	EXPECT_EQ(rawfont::iconvchars("koi8-r", chars), "");
	EXPECT_EQ(chars[0xc1], 0x0430);
	std::string dir = maketempdir();
	for (const char *name : {"UTF-8", "utf-16", "EUC-JP", "SHIFT_JIS", "no-such-set"}) {
		Result r = runrawfont(dir, {"-c", name, "-o", "x.raw", "x"});
		std::string why;
		try {
			rawfont::findpage(name);
		} catch (const rawfont::Failure &f) {
			why = f.msg;
		}
		EXPECT_NE(why, "") << name;
		EXPECT_NE(r.err.find(why), std::string::npos) << name << ": " << why << " against " << r.err;
	}
}

} // namespace
