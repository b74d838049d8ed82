// Any font through the cells to every writer, as a run of rawfont would
// take it; the first four bytes pick the options.
#include <algorithm>

#include "fuzz.h"

namespace {

const char *const pages[] = {"font", "ascii", "latin1", "cp437", "koi8-r", "cp1251"};
const char *const dialects[] = {"ca65", "acme", "xa", "nasm", "gas", "motorola", "z80", "c", "gfx"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 5)
		return 0;
	const uint8_t a = data[0], b = data[1], c = data[2], e = data[3];
	return guarded([&] {
		std::string d = bytes(data + 4, size - 4);
		if (rawfont::gzipped(d))
			d = rawfont::gunzip(d, 1u << 20);
		int rows = a & 0x80 ? 1 + a % rawfont::maxrows : 0;
		rawfont::Face face = rawfont::loadfont(d, "fuzz.font", rows, b & 0x80 ? b % 40 : 0);
		rawfont::Font f = face.font;
		rawfont::Page page = rawfont::findpage(pages[b % 6]), from;
		bool reread = c & 0x40;
		if (reread)
			from = rawfont::findpage(pages[(b >> 3) % 6]);
		rawfont::Layout lay;
		lay.count = c & 1 ? 128 : 256;
		lay.cellheight = c & 2 ? 1 + e % rawfont::maxrows : 0;
		lay.crop = (c & 4) != 0;
		lay.cellwidth = c & 0x80 ? 1 + e % rawfont::maxwidth : 0;
		lay.raise = c & 0x20 ? e % 9 - 4 : 0;
		lay.further = true; // for the font files written below
		if (!face.sized()) {
			rawfont::Fit fit = rawfont::fitsize(face.sizes, page, reread ? &from : nullptr, lay);
			f = fit.font;
			lay = fit.layout;
		}
		lay.byglyph = page.font && (a & 0x40) && (f.charsof || !f.bycode);
		if (lay.byglyph)
			lay.count = static_cast<int>(std::clamp(f.glyphs, 1L, 1024L));
		rawfont::Cells cells = rawfont::makecells(f, page, reread ? &from : nullptr, lay);
		switch (c >> 3 & 3) {
		case 0: {
			// A font file of each format that --to names.
			static const char *const formats[] = {"raw", "psf", "psf1", "psf2", "bdf", "hex"};
			for (const char *name : formats)
				guarded([&] {
					rawfont::fontfile(*rawfont::findformat(name), cells, f,
							  e & 1 ? "out.psf.gz" : "out");
				});
			break;
		}
		case 1: rawfont::drawing(cells, rawfont::describe(f)); break;
		case 2: rawfont::sheet(cells, 1 + e % 3); break;
		default: {
			rawfont::Source src;
			src.dialect = rawfont::finddialect(dialects[(e ^ b) % 9]);
			src.msb = e & 8;
			src.columns = (e & 0x30) == 0x10;
			src.scanrows = (e & 0x30) == 0x20;
			src.label = "font";
			src.first = a & 0x40 ? a & 0x3f : 0;
			src.last = a & 0x20 ? src.first : cells.count - 1;
			if (b & 0x40)
				src.section = "fontdata";
			src.align = e & 0x40 ? 256 : 0;
			src.progmem = (b & 0x20) && !(b & 0x40);
			if (b & 0x10)
				src.headerpath = "font.h";
			if (!rawfont::refused(src).empty()) { // as the command line refuses it
				src.section.clear();
				src.align = 0;
				src.progmem = src.columns = src.scanrows = false;
				src.msb = true;
				src.headerpath.clear();
			}
			rawfont::source(cells, src);
			if (!src.headerpath.empty())
				rawfont::cheader(cells, src);
		}
		}
	});
}
