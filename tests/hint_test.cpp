// onoff given a console font or a gzip file: a note that rawfont reads
// it, told from the file's first bytes however few the file has.
#include <gtest/gtest.h>

#include "run.h"

namespace {

TEST(Hint, MagicOfAShortFile)
{
	std::string dir = maketempdir();
	struct {
		std::string bytes;
		const char *what; // nullptr: no note
	} cases[] = {
		{std::string("\x72\xb5\x4a\x86", 4), "a PSF2 console font"},
		{std::string("\x72\xb5\x4a\x86", 4) + std::string(4, '\0'), "a PSF2 console font"},
		{std::string("\x72\xb5\x4a", 3), nullptr},
		{"\x36\x04", "a PSF1 console font"},
		{"\x36", nullptr},
		{"\x1f\x8b", "a gzip-compressed file"},
		{std::string("\x1f\x8b\x08\x00", 4), "a gzip-compressed file"},
		{"\x1f", nullptr},
	};
	for (const auto &c : cases) {
		writefile(dir + "/f", c.bytes);
		Result r = run(dir, {"-h", "8", "f"});
		SCOPED_TRACE(c.bytes.size());
		EXPECT_EQ(r.status, 1); // too short for a font, as for any file
		EXPECT_EQ(r.out, "");
		EXPECT_EQ(r.err,
			  c.what ? std::string("onoff: 'f' looks like ") + c.what +
					   ", not a raw font; rawfont turns it into one: rawfont -o font.bin 'f'\n"
				 : "");
	}
}

} // namespace
