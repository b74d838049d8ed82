// An X11 BDF font (Adobe's Glyph Bitmap Distribution Format 2.1), as
// bdftopcf takes it: an XLFD name, the properties X11 asks for, and each
// glyph in the tight box of its ink.
#include <algorithm>
#include <map>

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

} // namespace

FontFile bdffont(const Cells &c, const Font &source)
{
	// What each glyph stands for: Unicode characters where the page gives
	// any, else the codes themselves.
	std::vector<std::vector<long>> lists = charlists(c);
	bool unicode = false;
	for (const auto &v : lists)
		unicode = unicode || !v.empty();
	std::vector<bool> missing(static_cast<size_t>(c.count), false);
	for (int n : c.missing)
		missing[static_cast<size_t>(n)] = true;
	// A control character is left out: X11 fonts keep other pictures at
	// those codes (VT100 graphics), and no reader takes it for the control.
	std::vector<std::pair<long, int>> glyphs; // encoding, code
	long controls = 0;
	for (int n = 0; n < c.count; n++) {
		if (!unicode && !missing[static_cast<size_t>(n)])
			glyphs.emplace_back(n, n);
		for (long ch : unicode ? lists[static_cast<size_t>(n)] : std::vector<long>{}) {
			bool control = ch < 0x20 || (ch >= 0x7f && ch < 0xa0);
			controls += control;
			if (!control)
				glyphs.emplace_back(ch, n);
		}
	}
	std::sort(glyphs.begin(), glyphs.end());
	if (glyphs.empty())
		refuse("a BDF font needs a glyph, and no code has one");

	int w = glyphwidth(c), h = c.height, ascent = c.baseline, descent = h - c.baseline;
	bool proportional = !c.advances.empty();
	auto advance = [&](int n) { return proportional ? c.advances[static_cast<size_t>(n)] : w; };
	long total = 0;
	for (const auto &g : glyphs)
		total += advance(g.second);
	long average = 10 * total / static_cast<long>(glyphs.size());
	std::string file = source.name; // the file's name, where the font has none of its own
	if (size_t dot = file.find('.'); dot != std::string::npos && dot > 0)
		file.resize(dot);
	std::string family = field(!source.family.empty() ? source.family : file);
	std::string weight = has(source.style, "bold") ? "Bold" : "Medium";
	std::string slant = has(source.style, "italic") ? "I" : has(source.style, "oblique") ? "O" : "R";
	std::string registry = unicode ? "ISO10646" : "FontSpecific", encoding = unicode ? "1" : "0";
	std::string spacing = proportional ? "P" : "C";
	std::string xlfd = "-misc-" + family + "-" + weight + "-" + slant + "-Normal--" + std::to_string(h) + "-" +
			   std::to_string(10 * h) + "-72-72-" + spacing + "-" + std::to_string(average) + "-" +
			   registry + "-" + encoding;
	// The default character: U+FFFD, else '?', else the first glyph.
	long fallback = glyphs[0].first;
	for (long want : {long('?'), 0xfffdL})
		for (const auto &g : glyphs)
			if (unicode && g.first == want)
				fallback = want;

	int bx0 = 0, bx1 = 0, by0 = 0, by1 = 0; // the font's box, from the baseline
	bool any = false;
	std::map<int, std::string> drawn; // code -> its BBX and BITMAP
	for (const auto &g : glyphs) {
		int n = g.second, x0, x1, y0, y1;
		if (drawn.count(n))
			continue;
		std::string &d = drawn[n];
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
		bx0 = 0, bx1 = w, by0 = -descent, by1 = ascent;

	std::vector<std::pair<std::string, std::string>> props = {
		{"FOUNDRY", "\"misc\""},
		{"FAMILY_NAME", "\"" + family + "\""},
		{"WEIGHT_NAME", "\"" + weight + "\""},
		{"SLANT", "\"" + slant + "\""},
		{"SETWIDTH_NAME", "\"Normal\""},
		{"ADD_STYLE_NAME", "\"\""},
		{"PIXEL_SIZE", std::to_string(h)},
		{"POINT_SIZE", std::to_string(10 * h)},
		{"RESOLUTION_X", "72"},
		{"RESOLUTION_Y", "72"},
		{"SPACING", "\"" + spacing + "\""},
		{"AVERAGE_WIDTH", std::to_string(average)},
		{"CHARSET_REGISTRY", "\"" + registry + "\""},
		{"CHARSET_ENCODING", "\"" + encoding + "\""},
		{"FONT_ASCENT", std::to_string(ascent)},
		{"FONT_DESCENT", std::to_string(descent)},
		{"DEFAULT_CHAR", std::to_string(fallback)},
	};
	std::string s = "STARTFONT 2.1\nFONT " + xlfd + "\nSIZE " + std::to_string(h) + " 72 72\nFONTBOUNDINGBOX " +
			std::to_string(bx1 - bx0) + " " + std::to_string(by1 - by0) + " " + std::to_string(bx0) + " " +
			std::to_string(by0) + "\nSTARTPROPERTIES " + std::to_string(props.size()) + "\n";
	for (const auto &[name, value] : props)
		s += name + " " + value + "\n";
	s += "ENDPROPERTIES\nCHARS " + std::to_string(glyphs.size()) + "\n";
	for (const auto &[enc, n] : glyphs) {
		int dw = advance(n);
		s += "STARTCHAR " +
		     (unicode ? "uni" + upper(hexnum(static_cast<unsigned long>(enc), 4))
			      : "char" + std::to_string(enc)) +
		     "\nENCODING " + std::to_string(enc) + "\nSWIDTH " + std::to_string(dw * 1000 / h) + " 0\nDWIDTH " +
		     std::to_string(dw) + " 0\n" + drawn[n] + "ENDCHAR\n";
	}
	s += "ENDFONT\n";
	FontFile out;
	out.data = std::move(s);
	out.what = "BDF font of " + counted(static_cast<long>(glyphs.size()), "glyph") + ", " + std::to_string(w) +
		   "x" + std::to_string(h) + ", " +
		   (unicode ? "its encodings Unicode (ISO10646-1)" : "its encodings the codes (FontSpecific)");
	if (controls)
		out.notes.push_back(counted(controls, "control character") +
				    " left out of the BDF font, where X11 keeps other pictures");
	out.next = "for X11: bdftopcf -o NAME.pcf FILE, mkfontdir in its folder, then xset fp+ FOLDER";
	return out;
}

} // namespace rawfont
