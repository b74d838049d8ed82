// Any font through the run to every output of the table, as a run of
// rawfont would take it; the first four bytes pick the options, and every
// file goes to /dev/null.
#include "fuzz.h"
#include "run.h"

namespace {

const char *const pages[] = {"font", "ascii", "latin1", "cp437", "koi8-r", "cp1251"};

// The outputs that -o can be given: every row but the sheet, which goes
// beside one.
std::vector<const rawfont::Output *> outputs()
{
	std::vector<const rawfont::Output *> v;
	for (const rawfont::Output *o : rawfont::outputrows())
		if (o->kind != rawfont::Output::pngsheet)
			v.push_back(o);
	return v;
}

// Source text's options, as the command line takes them; those it would
// refuse left out.
void sourceoptions(rawfont::Source &src, uint8_t a, uint8_t b, uint8_t e, int count)
{
	src.msb = e & 8;
	src.columns = (e & 0x30) == 0x10;
	src.scanrows = (e & 0x30) == 0x20;
	src.label = "font";
	src.first = a & 0x40 ? a & 0x3f : 0;
	src.last = a & 0x20 ? src.first : count - 1;
	if (b & 0x40)
		src.section = "fontdata";
	src.align = e & 0x40 ? 256 : 0;
	src.progmem = (b & 0x20) && !(b & 0x40);
	if (b & 0x10)
		src.headerpath = "/dev/null";
	if (!rawfont::refused(src).empty()) {
		src.section.clear();
		src.align = 0;
		src.progmem = src.columns = src.scanrows = false;
		src.msb = true;
		src.headerpath.clear();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static const std::vector<const rawfont::Output *> rows = outputs();
	if (size < 5)
		return 0;
	const uint8_t a = data[0], b = data[1], c = data[2], e = data[3];
	return guarded([&] {
		std::string d = bytes(data + 4, size - 4);
		if (rawfont::gzipped(d))
			d = rawfont::gunzip(d, 1u << 20);
		rawfont::Request r;
		r.output = "/dev/null";
		r.quiet = true;
		r.out = rows[(e ^ b) % rows.size()];
		r.rows = a & 0x80 ? 1 + a % rawfont::maxrows : 0;
		r.size = b & 0x80 ? b % 40 : 0;
		r.page = rawfont::findpage(pages[b % 6]);
		if (c & 0x40)
			r.from = rawfont::findpage(pages[(b >> 3) % 6]);
		// A font file: every glyph, or a count of its own (past a page's
		// 256 too, which is refused); else 128 or 256.
		if (r.out->everyglyph)
			r.count = a & 0x40 ? 0 : e & 0x80 ? 1 + (a | e << 8) % 1024 : c & 1 ? 128 : 256;
		else
			r.count = c & 1 ? 128 : 256;
		r.cellheight = c & 2 ? 1 + e % rawfont::maxrows : 0;
		r.crop = (c & 4) != 0;
		r.cellwidth = c & 0x80 ? 1 + e % rawfont::maxwidth : 0;
		r.raise = c & 0x20 ? e % 9 - 4 : 0;
		r.proportional = (a & 0x10) != 0;
		r.boxes = static_cast<rawfont::Layout::Boxes>(c % 3);
		if (c & 0x08) {
			r.sheet = "/dev/null";
			r.scale = 1 + e % 3;
		}
		r.src.dialect = r.out->dialect;
		if (r.src.dialect)
			sourceoptions(r.src, a, b, e, r.count);
		rawfont::convert(r, d);
	});
}
