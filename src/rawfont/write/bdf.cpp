// An X11 BDF font (Adobe's Glyph Bitmap Distribution Format 2.1), as
// bdftopcf takes it: an XLFD name, the properties X11 asks for, and each
// glyph in the tight box of its ink.
#include <algorithm>
#include <map>
#include <set>

#include "fonts.h"

namespace rawfont {

namespace {

// A name as an XLFD field holds it: no '-', '*', '?', ',' or '"'.
std::string field(std::string s)
{
	for (char &ch : s)
		if (ch == '-' || ch == '*' || ch == '?' || ch == ',' || ch == '"' ||
		    static_cast<unsigned char>(ch) < 0x20)
			ch = ' ';
	return s;
}

bool has(const std::string &style, const char *word)
{
	return lower(style).find(word) != std::string::npos;
}

// The ink of code n: its columns x0..x1 and rows y0..y1, or false.
bool inkbox(const Cells &c, int n, int &x0, int &x1, int &y0, int &y1)
{
	x0 = c.cellwidth, x1 = -1, y0 = c.height, y1 = -1;
	for (int y = 0; y < c.height; y++)
		for (int x = 0; x < c.cellwidth; x++)
			if (c.pixel(n, y, x)) {
				x0 = std::min(x0, x), x1 = std::max(x1, x);
				y0 = std::min(y0, y), y1 = std::max(y1, y);
			}
	return x1 >= 0;
}

// The glyphs written: each code's encodings, in order, Unicode characters
// where the page gives any, else the codes themselves; and under a page
// the control characters left out (X11 fonts keep other pictures at
// those codes, VT100 graphics, and no reader takes them for the
// controls), where a font in its own order keeps what it says.
struct Encoded {
	std::vector<std::pair<long, int>> glyphs; // encoding, code
	bool unicode = false;
	long controls = 0;
	long again = 0; // characters that an earlier glyph shows, left to it
};
Encoded encodings(const Cells &c)
{
	Encoded e;
	std::vector<std::vector<long>> lists = charlists(c);
	for (const auto &v : lists)
		e.unicode = e.unicode || !v.empty();
	std::vector<bool> missing(static_cast<size_t>(c.count), false);
	for (int n : c.missing)
		missing[static_cast<size_t>(n)] = true;
	// A character that several glyphs show is the first one's: an
	// ENCODING names one glyph.
	std::set<long> taken;
	for (int n = 0; n < c.count; n++) {
		if (!e.unicode && !missing[static_cast<size_t>(n)])
			e.glyphs.emplace_back(n, n);
		for (long ch : e.unicode ? lists[static_cast<size_t>(n)] : std::vector<long>{}) {
			bool control = !c.byglyph && (ch < 0x20 || (ch >= 0x7f && ch < 0xa0));
			e.controls += control;
			if (control)
				continue;
			if (taken.insert(ch).second)
				e.glyphs.emplace_back(ch, n);
			else
				e.again++;
		}
	}
	std::sort(e.glyphs.begin(), e.glyphs.end());
	return e;
}

// The XLFD's fields, which the properties repeat.
struct Names {
	std::string family, weight, slant, registry, encoding, spacing;
};
Names names(const Font &source, bool unicode, bool proportional)
{
	std::string file = source.name; // the file's name, where the font has none of its own
	if (size_t dot = file.find('.'); dot != std::string::npos && dot > 0)
		file.resize(dot);
	return {field(!source.family.empty() ? source.family : file),
		has(source.style, "bold") ? "Bold" : "Medium",
		has(source.style, "italic")    ? "I"
		: has(source.style, "oblique") ? "O"
					       : "R",
		unicode ? "ISO10646" : "FontSpecific",
		unicode ? "1" : "0",
		proportional ? "P" : "C"};
}

// The default character: the source's where it is written at its own
// code (a font of Unicode codes written in Unicode, or one written by
// its codes), else U+FFFD, else '?', else the first glyph.
long defaultchar(const Cells &c, const Encoded &e, const Font &source)
{
	if (source.defaultchar >= 0 && e.unicode == source.codeischar && (e.unicode || !c.byglyph))
		for (const auto &g : e.glyphs)
			if (g.first == source.defaultchar)
				return g.first;
	long fallback = e.glyphs[0].first;
	for (long want : {long('?'), 0xfffdL})
		for (const auto &g : e.glyphs)
			if (e.unicode && g.first == want)
				fallback = want;
	return fallback;
}

// Each code's BBX and BITMAP, and the font's box from the baseline, its
// columns [bx0, bx1) and rows [by0, by1).
struct Drawn {
	std::map<int, std::string> glyphs; // code -> its BBX and BITMAP
	int bx0 = 0, bx1 = 0, by0 = 0, by1 = 0;
};
Drawn draw(const Cells &c, const Encoded &e)
{
	const int ascent = c.baseline;
	Drawn out;
	int &bx0 = out.bx0, &bx1 = out.bx1, &by0 = out.by0, &by1 = out.by1;
	bool any = false;
	for (const auto &g : e.glyphs) {
		int n = g.second, x0, x1, y0, y1;
		if (out.glyphs.count(n))
			continue;
		std::string &d = out.glyphs[n];
		if (!inkbox(c, n, x0, x1, y0, y1)) {
			d = "BBX 0 0 0 0\nBITMAP\n";
			continue;
		}
		int bw = x1 - x0 + 1, bh = y1 - y0 + 1, yoff = ascent - 1 - y1;
		d = "BBX " + std::to_string(bw) + " " + std::to_string(bh) + " " + std::to_string(x0) + " " +
		    std::to_string(yoff) + "\nBITMAP\n";
		for (int y = y0; y <= y1; y++) {
			uint32_t r = c.row(n, y) << x0;
			d += upper(hexnum(r >> (32 - 8 * ((bw + 7) / 8)), 2 * ((bw + 7) / 8))) + "\n";
		}
		if (!any)
			bx0 = x0, bx1 = x1 + 1, by0 = yoff, by1 = yoff + bh;
		bx0 = std::min(bx0, x0), bx1 = std::max(bx1, x1 + 1), by0 = std::min(by0, yoff),
		by1 = std::max(by1, yoff + bh);
		any = true;
	}
	if (!any)
		bx0 = 0, bx1 = glyphwidth(c), by0 = ascent - c.height, by1 = ascent;
	return out;
}

// The font's head: its XLFD name, its size and box, its properties.
std::string head(const Cells &c, const Names &x, const Drawn &drawn, long average, long fallback)
{
	const int h = c.height, ascent = c.baseline, descent = h - c.baseline;
	std::string xlfd = "-misc-" + x.family + "-" + x.weight + "-" + x.slant + "-Normal--" + std::to_string(h) +
			   "-" + std::to_string(10 * h) + "-72-72-" + x.spacing + "-" + std::to_string(average) + "-" +
			   x.registry + "-" + x.encoding;
	std::vector<std::pair<std::string, std::string>> props = {
		{"FOUNDRY", "\"misc\""},
		{"FAMILY_NAME", "\"" + x.family + "\""},
		{"WEIGHT_NAME", "\"" + x.weight + "\""},
		{"SLANT", "\"" + x.slant + "\""},
		{"SETWIDTH_NAME", "\"Normal\""},
		{"ADD_STYLE_NAME", "\"\""},
		{"PIXEL_SIZE", std::to_string(h)},
		{"POINT_SIZE", std::to_string(10 * h)},
		{"RESOLUTION_X", "72"},
		{"RESOLUTION_Y", "72"},
		{"SPACING", "\"" + x.spacing + "\""},
		{"AVERAGE_WIDTH", std::to_string(average)},
		{"CHARSET_REGISTRY", "\"" + x.registry + "\""},
		{"CHARSET_ENCODING", "\"" + x.encoding + "\""},
		{"FONT_ASCENT", std::to_string(ascent)},
		{"FONT_DESCENT", std::to_string(descent)},
		{"DEFAULT_CHAR", std::to_string(fallback)},
	};
	std::string s = "STARTFONT 2.1\nFONT " + xlfd + "\nSIZE " + std::to_string(h) + " 72 72\nFONTBOUNDINGBOX " +
			std::to_string(drawn.bx1 - drawn.bx0) + " " + std::to_string(drawn.by1 - drawn.by0) + " " +
			std::to_string(drawn.bx0) + " " + std::to_string(drawn.by0) + "\nSTARTPROPERTIES " +
			std::to_string(props.size()) + "\n";
	for (const auto &[name, value] : props)
		s += name + " " + value + "\n";
	return s;
}

} // namespace

FontFile bdffont(const Cells &c, const Font &source)
{
	Encoded e = encodings(c);
	if (e.glyphs.empty())
		refuse("a BDF font needs a glyph, and no code has one");
	const int w = glyphwidth(c), h = c.height;
	bool proportional = !c.advances.empty();
	// A glyph advances as the source's do, however far its ink reaches
	// (its box keeps every column): the font's width, within the cell.
	const int fixed = c.width > 0 ? std::min(c.width, c.cellwidth) : w;
	auto advance = [&](int n) { return proportional ? c.advances[static_cast<size_t>(n)] : fixed; };
	long total = 0;
	for (const auto &g : e.glyphs)
		total += advance(g.second);
	long average = 10 * total / static_cast<long>(e.glyphs.size());
	Drawn drawn = draw(c, e);
	std::string s = head(c, names(source, e.unicode, proportional), drawn, average, defaultchar(c, e, source));
	s += "ENDPROPERTIES\nCHARS " + std::to_string(e.glyphs.size()) + "\n";
	for (const auto &[enc, n] : e.glyphs) {
		int dw = advance(n);
		s += "STARTCHAR " +
		     (e.unicode ? "uni" + upper(hexnum(static_cast<unsigned long>(enc), 4))
				: "char" + std::to_string(enc)) +
		     "\nENCODING " + std::to_string(enc) + "\nSWIDTH " + std::to_string(dw * 1000 / h) + " 0\nDWIDTH " +
		     std::to_string(dw) + " 0\n" + drawn.glyphs[n] + "ENDCHAR\n";
	}
	s += "ENDFONT\n";
	FontFile out;
	out.data = std::move(s);
	out.what = "BDF font of " + counted(static_cast<long>(e.glyphs.size()), "glyph") + ", " + std::to_string(w) +
		   "x" + std::to_string(h) + ", " +
		   (e.unicode ? "its encodings Unicode (ISO10646-1)" : "its encodings the codes (FontSpecific)");
	if (e.again)
		out.notes.push_back(
			counted(e.again, "character") +
			" shown twice (by two glyphs, or listed twice) written once, at the first glyph's encoding");
	if (e.controls)
		out.notes.push_back(counted(e.controls, "control character") +
				    " left out of the BDF font, where X11 keeps other pictures");
	out.next = "for X11: bdftopcf -o NAME.pcf FILE, mkfontdir in its folder, then xset fp+ FOLDER";
	return out;
}

} // namespace rawfont
