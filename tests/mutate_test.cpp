// Mutated fixture fonts: bytes flipped, files cut short, header fields set
// to extremes.  Every run must end with status 0 or 1, never by a signal or
// a sanitizer report, and with nothing on standard output on status 1.
#include <gtest/gtest.h>

#include <cstdint>

#include "fixtures.h"
#include "xorshift.h"

namespace {

std::string mutate(std::string s)
{
	switch (rnd(4)) {
	case 0: // flip a few bytes
		for (int k = static_cast<int>(rnd(8)) + 1; k > 0 && !s.empty(); k--)
			s[rnd(static_cast<std::uint32_t>(s.size()))] ^= static_cast<char>(1 + rnd(255));
		break;
	case 1: // cut short
		s.resize(rnd(static_cast<std::uint32_t>(s.size() + 1)));
		break;
	case 2: { // a 32-bit field of the header to an extreme
		static const std::uint32_t extremes[] = {0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0x10000};
		size_t at = 4 * rnd(8);
		std::uint32_t v = extremes[rnd(6)];
		for (int b = 0; b < 4 && at + static_cast<size_t>(b) < s.size(); b++)
			s[at + static_cast<size_t>(b)] = static_cast<char>(v >> (8 * b));
		break;
	}
	default: // a byte of the header to an extreme
		if (!s.empty())
			s[rnd(static_cast<std::uint32_t>(std::min<size_t>(s.size(), 40)))] =
				static_cast<char>(rnd(2) ? 0xff : 0);
	}
	return s;
}

TEST(Mutated, FontsEndInStatusZeroOrOne)
{
	std::string dir = maketempdir();
	const std::string text = "height 2\nglyphs 128\nglyph 41\n#..#....\n.##.....\n";
	const std::vector<std::string> fonts = {
		psf1(8, 256, true),     psf1(6, 512, true), psf2(6, 5, true), psf2(16, 4, true), bdf(), hexfont(), text,
		gz(psf1(4, 256, true)), gz(bdf()),          gz(hexfont()),
	};
	const std::vector<std::vector<std::string>> options = {
		{}, {"-c", "latin1"}, {"-c", "cp437"}, {"--crop"}, {"-t"}, {"-n", "128", "-c", "koi8-r"}, {"-h", "7"},
	};
	int ok = 0;
	const int runs = 300;
	for (int n = 0; n < runs; n++) {
		std::string font = mutate(fonts[rnd(static_cast<std::uint32_t>(fonts.size()))]);
		if (rnd(4) == 0)
			font = gz(font);
		writefile(dir + "/font", font);
		std::vector<std::string> args = options[rnd(static_cast<std::uint32_t>(options.size()))];
		args.push_back("-q");
		args.push_back("font");
		SCOPED_TRACE("run " + std::to_string(n));
		Result r = runrawfont(dir, args);
		ASSERT_EQ(r.sig, 0);
		ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << " " << r.err;
		if (r.status == 1) {
			ASSERT_EQ(r.out, "");
			ASSERT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
		} else {
			ok++;
		}
	}
	printf("%d of %d mutated fonts converted\n", ok, runs);
	EXPECT_GT(ok, runs / 10);
	EXPECT_LT(ok, runs);
}

} // namespace
