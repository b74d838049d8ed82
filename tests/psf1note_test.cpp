// onoff's note on a PSF1 font: both of its magic bytes, not the first
// alone, which a raw font's first row may well be.
#include <gtest/gtest.h>

#include "run.h"

namespace {

TEST(Psf1Note, BothMagicBytes)
{
	std::string dir = maketempdir();
	for (const std::string &bytes :
	     {std::string("\x36\x00", 2), std::string("\x36\x05", 2), std::string("\x36\x04\x00", 3) + "x"}) {
		writefile(dir + "/f", bytes);
		Result r = run(dir, {"-h", "8", "f"});
		SCOPED_TRACE(bytes.size());
		EXPECT_EQ(r.status, 1);
		bool psf1 = bytes[1] == '\x04';
		EXPECT_EQ(
			r.err,
			psf1 ? "onoff: 'f' looks like a PSF1 console font, not a raw font; rawfont turns it into one: "
			       "rawfont -o font.bin 'f'\n"
			     : "");
	}
	// A raw font of 8 rows whose glyph 0 starts with 0x36: no note.
	std::string font(128 * 8, '\0');
	font[0] = '\x36';
	font[1] = '\x18';
	writefile(dir + "/raw.bin", font);
	Result r = run(dir, {"-h", "8", "raw.bin"});
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
}

} // namespace
