// An X11 font's charset: only ISO10646 and ISO8859-1 codes are Unicode;
// another part of ISO 8859 is read through its own code page.
#include <gtest/gtest.h>

#include "fixtures.h"

namespace {

TEST(X11Charset, Iso8859PartsOtherThanOne)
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
		EXPECT_NE(r.out.find(*enc == '2' ? "; U+0104 \xc4\x84\nglyph a1\n" : "; U+00A1 \xc2\xa1\nglyph a1\n"),
			  std::string::npos)
			<< r.out;
	}
}

} // namespace
