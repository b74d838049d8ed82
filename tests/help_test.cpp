// rawfont's --help: each option shown with its short form, a letter, or
// with its long name alone.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "fixtures.h"

namespace {

TEST(Help, OptionsShortAndLong)
{
	Result r = runrawfont(maketempdir(), {"--help"});
	ASSERT_EQ(r.status, 0) << r.err;
	std::istringstream text(r.out);
	int shortforms = 0, longonly = 0;
	for (std::string l; std::getline(text, l);) {
		if (l.rfind("      --", 0) == 0) {
			longonly++;
			continue;
		}
		if (l.rfind("  -", 0) != 0)
			continue;
		SCOPED_TRACE(l);
		ASSERT_GE(l.size(), 9u);
		EXPECT_TRUE(isalpha(static_cast<unsigned char>(l[3])));
		EXPECT_EQ(l.substr(4, 4), ", --");
		shortforms++;
	}
	EXPECT_GT(shortforms, 0);
	EXPECT_GT(longonly, 0);
	// --crop has no short form, as --help shows
	EXPECT_NE(r.out.find("\n      --crop "), std::string::npos) << r.out;
}

} // namespace
