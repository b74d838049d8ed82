// Build tool: reads the sample font's text drawing and writes it as a C++
// array, so that rawfont carries the very glyphs of examples/sample.txt.
//   embedsample sample.txt out.cpp
#include <cstdio>
#include <string>

#include "../cells/cells.h"
#include "../read/readers.h"

int main(int argc, char **argv)
{
	if (argc != 3) {
		fputs("usage: embedsample sample.txt out.cpp\n", stderr);
		return 2;
	}
	try {
		rawfont::Font f = rawfont::readtext(rawfont::readinput(argv[1]));
		if (f.height != 8)
			rawfont::fail("the sample font must be 8 rows high");
		rawfont::Cells c = rawfont::makecells(f, rawfont::findpage("font"), nullptr, [] {
			rawfont::Layout l;
			l.count = 128;
			return l;
		}());
		std::string s = "// Made by embedsample from examples/sample.txt; do not edit.\n"
				"namespace rawfont {\nextern const unsigned char samplefont[128 * 8];\n"
				"const unsigned char samplefont[128 * 8] = {";
		for (size_t i = 0; i < c.bytes.size(); i++)
			s += (i % 16 ? " " : "\n\t") + std::to_string(c.bytes[i]) + ",";
		s += "\n};\n} // namespace rawfont\n";
		FILE *out = fopen(argv[2], "w");
		if (!out || fputs(s.c_str(), out) < 0 || fclose(out) != 0)
			rawfont::fail("cannot write the output");
	} catch (const rawfont::Failure &e) {
		fprintf(stderr, "embedsample: %s: %s\n", argv[1], e.msg.c_str());
		return 1;
	}
	return 0;
}
