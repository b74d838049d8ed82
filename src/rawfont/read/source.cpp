// rawfont's own source text read back: the data lines that --asm writes
// for an assembler or for C.  The first line is a comment that says what
// the table holds:
//
//   made by rawfont from TITLE, N glyphs (codes 0xAA to 0xBB) of B bytes,
//   LAYOUT, code page PAGE, first pixel in bit 7
//
// the layout "a byte a row", "K bytes a row", "8-row bands of column
// bytes" (then "top pixel") or "row by row".  The constants LABEL_width,
// _height, _count, _bytes and _first follow (C's macros in upper case,
// which a source written with --header leaves to its header), then the
// table: a comment before each glyph ("0x41 'A'") or scan row ("row 0"),
// and under it a data line a row, its bytes and a comment with the
// picture of its pixels ('#' and '.'), in a scan row also the glyph's
// code.  A proportional face ends in LABEL_widths, an advance a line.
// The values are what is read; each picture must be its value's.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "../syntax.h"
#include "lines.h"
#include "source.h"

namespace rawfont {

namespace {

// How each dialect writes what is read here: a row's line, its start,
// the digits of a byte between pre and post, the separator of a wide
// row's bytes, a comment, and a constant ("%s" its name, "%d" its
// value).  These are the writer's own facts (write/source.cpp), kept again
// here as the reader needs them.
constexpr char made[] = "made by rawfont from ";

bool startswith(const std::string &s, size_t at, const char *t)
{
	return s.compare(at, strlen(t), t) == 0;
}

// The text of a comment line in the dialect, or false.
bool comment(const Syntax &x, const std::string &line, std::string &text)
{
	size_t open = strlen(x.open), close = strlen(x.close);
	if (line.size() < open + close || !startswith(line, 0, x.open) || !endswith(line, x.close))
		return false;
	text = line.substr(open, line.size() - open - close);
	return true;
}

enum Layout { rows, columns, scanrows };

// The header comment, once read.
struct Header {
	int count = 0, first = 0, last = 0, bytes = 0;
	int rowbytes = 1;
	Layout layout = rows;
	bool msb = true;
};

bool readheader(const std::string &text, Header &h)
{
	if (text.compare(0, sizeof made - 1, made) != 0)
		return false;
	// The title may hold anything: the last "glyphs (codes" is the header's.
	size_t at = text.rfind(" glyphs (codes 0x");
	if (at == std::string::npos)
		return false;
	at = text.rfind(", ", at);
	if (at == std::string::npos || !codes(text, at += 2, h.count, h.first, h.last) || !startswith(text, at, " of "))
		return false;
	size_t of = at + 4, end = text.find(" bytes, ", of);
	long v;
	if (end == std::string::npos || !decimal(text.substr(of, end - of), 1, 1 << 24, v))
		return false;
	h.bytes = static_cast<int>(v);
	at = end + 8;
	size_t page = text.find(", code page ", at);
	if (page == std::string::npos)
		return false;
	std::string layout = text.substr(at, page - at);
	if (layout == "row by row")
		h.layout = scanrows;
	else if (layout == "8-row bands of column bytes")
		h.layout = columns;
	else if (layout != "a byte a row") {
		size_t sp = layout.find(' ');
		if (sp == std::string::npos || layout.compare(sp, std::string::npos, " bytes a row") != 0 ||
		    !decimal(layout.substr(0, sp), 2, maxwidth / 8, v))
			return false;
		h.rowbytes = static_cast<int>(v);
	}
	std::string bit = h.layout == columns ? ", top pixel in bit " : ", first pixel in bit ";
	if (endswith(text, bit + "7"))
		h.msb = true;
	else if (endswith(text, bit + "0"))
		h.msb = false;
	else
		return false;
	return true;
}

unsigned reverse(unsigned b)
{
	unsigned r = 0;
	for (int i = 0; i < 8; i++)
		r |= (b >> i & 1) << (7 - i);
	return r;
}

// The source as it is read.
struct Reader {
	Lines in;
	const Syntax *x = nullptr;

	explicit Reader(const std::string &d) : in{d} {}
	Header h;
	// The constants, where given: each value and its line.
	struct Constant {
		const char *name;
		long value = -1;
		int line = 0;
	} consts[5] = {{"width"}, {"height"}, {"count"}, {"bytes"}, {"first"}};
	enum Part { preamble, table, widths, after } part = preamble;
	int blocks = 0, inblock = 0;                  // glyphs (or scan rows) begun, and the last one's lines
	int blockline = 0;                            // the last one's line
	int perblock = 0;                             // the lines of every block, once the first is whole
	int pictured = 0;                             // the pixels of a row's picture, once the first is read
	std::vector<std::vector<unsigned char>> data; // each block's bytes, as stored
	std::vector<long> chars;
	std::vector<int> advances;
	int widthsline = 0;

	// A constant: its value kept where its name is one of ours.
	void constant(const std::string &line)
	{
		// In every dialect a constant ends with its value.
		const char *f = x->constant, *s = strstr(f, "%s");
		std::string pre(f, s), mid(s + 2, strstr(f, "%d"));
		size_t m = line.find(mid, pre.size());
		long v;
		if (!startswith(line, 0, pre.c_str()) || m == std::string::npos ||
		    !decimal(line.substr(m + mid.size()), 0, 1 << 24, v))
			return;
		std::string name = lower(line.substr(pre.size(), m - pre.size()));
		for (Constant &k : consts)
			if (endswith(name, std::string("_") + k.name)) {
				k.value = v;
				k.line = in.n;
			}
	}
	// A glyph's or a scan row's comment, which begins a block.
	bool blockhead(const std::string &line)
	{
		std::string text, body = line;
		if (x->kind == Syntax::c) {
			if (!startswith(line, 0, "\t{ "))
				return false;
			body = line.substr(3);
		}
		if (!comment(*x, body, text))
			return false;
		int code;
		long ch;
		bool glyph = namedglyph(text, code, ch);
		if (!glyph && text.compare(0, 4, "row ") != 0)
			return false;
		endblock();
		if ((h.layout == scanrows) != !glyph)
			in.bad(glyph ? "a glyph's comment in a table of scan rows"
				     : "a scan row's comment in a table of glyphs");
		if (blocks >= (glyph ? h.count : maxrows))
			in.bad(glyph ? "more glyphs than the " + std::to_string(h.count) + " of the first line"
				     : "more than " + std::to_string(maxrows) + " scan rows");
		long want = glyph ? h.first + blocks : blocks, n;
		if (glyph ? code != want : !decimal(text.substr(4), 0, maxrows, n) || n != want)
			in.bad("the comment must name " + (glyph ? hexcode(want) : "row " + std::to_string(want)) +
			       " here");
		if (glyph && issurrogate(ch))
			in.bad(codepoint(ch) + " is a surrogate, no character");
		if (glyph)
			chars.push_back(ch);
		blocks++;
		blockline = in.n;
		inblock = 0;
		data.emplace_back();
		return true;
	}
	void endblock()
	{
		if (!blocks)
			return;
		if (!inblock)
			failat(blockline, "a comment without data lines under it");
		if (blocks == 1)
			perblock = inblock;
		else if (inblock != perblock)
			failat(blockline, "a block of " + std::to_string(inblock) + " lines, not " +
						  std::to_string(perblock) + " as the first");
	}
	// A byte's digits at `at`, in the dialect's form; `at` past them.
	unsigned byte(const std::string &line, size_t &at) const
	{
		if (!startswith(line, at, x->pre))
			in.bad("a byte begins with '" + std::string(x->pre) + "'");
		at += strlen(x->pre);
		unsigned v = 0;
		int digits = x->kind == Syntax::c ? 2 : 8;
		for (int i = 0; i < digits; i++, at++) {
			int d = at < line.size() ? (x->kind == Syntax::c ? hexdigit(line[at])
						    : line[at] == '0'    ? 0
						    : line[at] == '1'    ? 1
									 : -1)
						 : -1;
			if (d < 0)
				in.bad(std::string("a byte is ") +
				       (x->kind == Syntax::c ? "2 hexadecimal" : "8 binary") + " digits");
			v = v << (x->kind == Syntax::c ? 4 : 1) | static_cast<unsigned>(d);
		}
		if (!startswith(line, at, x->post))
			in.bad("a byte ends with '" + std::string(x->post) + "'");
		at += strlen(x->post);
		return v;
	}
	// A data line's bytes, up to its picture's comment; `at` past its
	// opening.
	std::vector<unsigned> bytes(const std::string &line, size_t &at) const
	{
		std::vector<unsigned> vals;
		std::string open = std::string(" ") + x->open;
		for (;;) {
			if (!vals.empty() && !startswith(line, at, x->sep))
				in.bad("the bytes of a row are apart by '" + std::string(x->sep) + "'");
			if (!vals.empty())
				at += strlen(x->sep);
			vals.push_back(byte(line, at));
			if (startswith(line, at, open.c_str()))
				break;
			if (vals.size() >= maxwidth / 8)
				in.bad("a row of more than " + std::to_string(maxwidth / 8) + " bytes");
		}
		at += open.size();
		return vals;
	}
	// The picture of # and . from `at`, and what ends the comment after it.
	std::string picture(const std::string &line, size_t at) const
	{
		size_t pic = at;
		while (at < line.size() && (line[at] == '#' || line[at] == '.'))
			at++;
		std::string shown = line.substr(pic, at - pic);
		std::string rest = line.substr(at, line.size() - at - strlen(x->close));
		if (!endswith(line, x->close) || line.size() < at + strlen(x->close))
			in.bad("a data line's comment ends with '" + std::string(x->close) + "'");
		if (h.layout == scanrows) {
			if (rest != " " + hexcode(h.first + inblock))
				in.bad("a scan row's line ends with its glyph's code, " + hexcode(h.first + inblock));
		} else if (!rest.empty())
			in.bad("a picture is of # and . alone");
		return shown;
	}
	// The bytes a row takes, checked against the line's; the pixels of its
	// picture, checked against them and the first picture's.
	size_t rowsize(size_t got)
	{
		if (h.layout == scanrows && !pictured) // the first line says how many bytes a row takes
			h.rowbytes = static_cast<int>(got);
		size_t nb = h.layout == columns ? 1 : static_cast<size_t>(h.rowbytes);
		if (got != nb)
			in.bad("a row of " + std::to_string(got) + (got == 1 ? " byte" : " bytes") + ", not " +
			       std::to_string(nb) +
			       (h.layout == scanrows ? " as the first" : " as the first line says"));
		return nb;
	}
	void pixels(int width, size_t nb)
	{
		if (h.layout == columns ? width != 8
					: width <= 8 * static_cast<int>(nb) - 8 || width > 8 * static_cast<int>(nb))
			in.bad("a picture of " + std::to_string(width) + " pixels for a row of " + std::to_string(nb) +
			       (nb == 1 ? " byte" : " bytes"));
		if (pictured && width != pictured)
			in.bad("a picture of " + std::to_string(width) + " pixels, not " + std::to_string(pictured) +
			       " as the first");
		pictured = width;
	}
	// The bytes stored, each the picture's pixels.
	void store(const std::vector<unsigned> &vals, const std::string &shown)
	{
		const int width = static_cast<int>(shown.size());
		for (size_t k = 0; k < vals.size(); k++) {
			unsigned b = h.msb ? vals[k] : reverse(vals[k]); // the byte stored, its first pixel in bit 7
			for (int i = 0; i < 8; i++) {
				int px = static_cast<int>(8 * k) + i;
				bool on = b >> (7 - i) & 1, drawn = px < width && shown[static_cast<size_t>(px)] == '#';
				if (on != drawn)
					in.bad("the picture '" + shown + "' is not the value's (its pixel " +
					       std::to_string(px) + ")");
			}
			data.back().push_back(static_cast<unsigned char>(b));
		}
	}
	// A data line: its bytes into the block, its picture checked.
	void row(const std::string &line)
	{
		if (!blocks)
			in.bad("a data line before any glyph's comment");
		size_t at = strlen(x->lead);
		std::vector<unsigned> vals = bytes(line, at);
		std::string shown = picture(line, at);
		size_t nb = rowsize(vals.size());
		pixels(static_cast<int>(shown.size()), nb);
		store(vals, shown);
		const Constant &w = consts[0], &ht = consts[1];
		if (h.layout == columns && w.value > 0 && ht.value > 0) // the rows of the last band past the glyph's
			for (int y = 0; y < 8; y++)
				if (8 * (inblock / w.value) + y >= ht.value && data.back().back() >> (7 - y) & 1)
					in.bad("ink below the glyph's " + std::to_string(ht.value) +
					       (ht.value == 1 ? " row" : " rows"));
		if (inblock >= (h.layout == scanrows  ? h.count
				: h.layout == columns ? maxwidth * (maxrows / 8)
						      : maxrows))
			in.bad("more lines under this comment than " +
			       std::string(h.layout == scanrows ? "the glyphs of the first line" : "a glyph holds"));
		inblock++;
	}
	// An advance of LABEL_widths.
	void advance(const std::string &line)
	{
		std::string lead = x->kind == Syntax::c ? "\t" : x->lead,
			    mid = std::string(x->kind == Syntax::c ? ", " : " ") + x->open;
		size_t m = line.find(mid);
		long v;
		std::string text;
		int code;
		long ch;
		if (!startswith(line, 0, lead.c_str()) || m == std::string::npos ||
		    !decimal(line.substr(lead.size(), m - lead.size()), 0, maxwidth, v) ||
		    !comment(*x, line.substr(m + mid.size() - strlen(x->open)), text) || !namedglyph(text, code, ch))
			in.bad("an advance is a line of its number and its glyph's comment");
		if (advances.size() >= static_cast<size_t>(h.count))
			in.bad("more advances than the " + std::to_string(h.count) + " glyphs");
		if (code != h.first + static_cast<int>(advances.size()))
			in.bad("the advance must be " + hexcode(h.first + static_cast<long>(advances.size())) +
			       "'s here");
		advances.push_back(static_cast<int>(v));
	}
	void line(const std::string &l)
	{
		if (l.empty())
			return;
		bool c = x->kind == Syntax::c;
		if (part == widths) {
			if (c && l == "};")
				part = after;
			else
				advance(l);
			return;
		}
		bool widthshead = c ? l.find("_widths[") != std::string::npos
				    : l[0] != '\t' && (endswith(l, "_widths") || endswith(l, "_widths:"));
		if (part != preamble && widthshead) {
			endblock();
			part = widths;
			widthsline = in.n;
			return;
		}
		if (part == after)
			return; // C's closing lines
		if (blockhead(l)) {
			part = table;
			return;
		}
		if (startswith(l, 0, x->lead) && (!c || startswith(l, 2, x->pre))) {
			row(l);
			return;
		}
		if (part == preamble) { // exports, sections, labels, the C declarations
			constant(l);
			return;
		}
		if (c && l == "\t},")
			return;
		if (c && l == "};") {
			endblock();
			part = after;
			return;
		}
		in.bad("not a data line or a glyph's comment");
	}
	// The constant k, where given, against what was read.
	void check(const Constant &k, long want)
	{
		if (k.line && k.value != want)
			failat(k.line, std::string("the ") + k.name + " constant is " + std::to_string(k.value) +
					       ", not the table's " + std::to_string(want));
	}
};

// The dialect of a source: its comment is the first line's, and its
// first data line is the dialect's (no other line of a source starts so
// before the data).
const Syntax *dialectof(const std::string &d)
{
	Lines in{d};
	std::string first, line, text;
	in.next(first);
	while (in.next(line))
		for (const Syntax &x : syntaxes)
			if (x.kind != Syntax::gfx && comment(x, first, text) && startswith(line, 0, x.lead) &&
			    startswith(line, strlen(x.lead), x.pre))
				return &x;
	return nullptr;
}

} // namespace

bool issource(const std::string &d)
{
	return (starts(d, "; ") || starts(d, "/* ")) && d.compare(d[0] == ';' ? 2 : 3, sizeof made - 1, made) == 0 &&
	       !isgfxsource(d);
}

// The glyphs, and their advances where given, as many as the first line
// says.
void checkends(const Reader &r)
{
	const Header &h = r.h;
	int glyphs = h.layout == scanrows ? r.perblock : r.blocks;
	if (glyphs != h.count)
		failat(r.in.n, "the source ends after " + std::to_string(glyphs) + " of its " +
				       std::to_string(h.count) + " glyphs");
	if (!r.advances.empty() && r.advances.size() != static_cast<size_t>(h.count))
		failat(r.in.n, "the source ends after " + std::to_string(r.advances.size()) + " of its " +
				       std::to_string(h.count) + " advances");
	if (r.widthsline && r.advances.empty())
		failat(r.widthsline, "a table of advances without an advance");
}

// The glyphs of a table of column bytes, a byte 8 rows of a column, as
// rows.
void fromcolumns(Reader &r, SourceCells &s)
{
	const Header &h = r.h;
	const Reader::Constant &width = r.consts[0], &height = r.consts[1];
	if (!width.line || !height.line)
		fail("a source of column bytes without its width and height (a source written with --header keeps them in "
		     "its header: read the two together, the header first)");
	int bands = (static_cast<int>(height.value) + 7) / 8;
	if (height.value < 1 || height.value > maxrows || width.value < 1 || width.value > maxwidth ||
	    r.perblock != width.value * bands)
		failat(width.line, "a glyph of " + std::to_string(r.perblock) + " column bytes is not " +
					   std::to_string(width.value) + " columns of " + std::to_string(height.value) +
					   " rows");
	s.height = static_cast<int>(height.value);
	s.width = static_cast<int>(width.value);
	s.nb = (s.width + 7) / 8;
	r.check(r.consts[3], r.perblock);
	if (h.bytes != r.perblock)
		fail("the first line says " + std::to_string(h.bytes) + " bytes, not the table's " +
		     std::to_string(r.perblock));
	s.bytes.assign(static_cast<size_t>(h.count * s.height * s.nb), '\0');
	for (int g = 0; g < h.count; g++)
		for (int k = 0; k < bands; k++)
			for (int x = 0; x < s.width; x++) {
				unsigned b = r.data[static_cast<size_t>(g)][static_cast<size_t>(k * s.width + x)];
				for (int y = 0; y < 8 && 8 * k + y < s.height; y++)
					if (b >> (7 - y) & 1) {
						char &c = s.bytes[static_cast<size_t>(
							(g * s.height + 8 * k + y) * s.nb + x / 8)];
						c = static_cast<char>(static_cast<unsigned char>(c) | 0x80u >> (x % 8));
					}
			}
}

// The glyphs of a table of rows or of scan rows.
void fromrows(Reader &r, SourceCells &s)
{
	const Header &h = r.h;
	const bool scan = h.layout == scanrows;
	const Reader::Constant &width = r.consts[0], &height = r.consts[1];
	s.height = scan ? r.blocks : r.perblock;
	s.nb = h.rowbytes;
	r.check(height, s.height);
	r.check(r.consts[3], s.height * s.nb);
	if (h.bytes != (scan ? h.count : s.height * s.nb))
		fail("the first line says " + std::to_string(h.bytes) + " bytes, not the table's " +
		     std::to_string(scan ? h.count : s.height * s.nb));
	// The font's width where it is narrower than the cell and gives
	// the same bytes a row, else the cell's.
	int cell = r.pictured;
	s.width = cell;
	if (width.line) {
		if (width.value < 1 || width.value > cell)
			failat(width.line, "the width constant is " + std::to_string(width.value) +
						   ", but the pictures are " + std::to_string(cell) + " pixels");
		if (std::max<long>(width.value, 8) == std::max(cell, 8))
			s.width = static_cast<int>(width.value);
	}
	s.bytes.resize(static_cast<size_t>(h.count * s.height * s.nb));
	for (int g = 0; g < h.count; g++)
		for (int y = 0; y < s.height; y++)
			for (int k = 0; k < s.nb; k++)
				s.bytes[static_cast<size_t>((g * s.height + y) * s.nb + k)] = static_cast<char>(
					scan ? r.data[static_cast<size_t>(y)][static_cast<size_t>(g * s.nb + k)]
					     : r.data[static_cast<size_t>(g)][static_cast<size_t>(y * s.nb + k)]);
}

Font readsource(const std::string &d)
{
	Reader r(d);
	r.x = dialectof(d);
	if (!r.x)
		fail("source text of rawfont with no data line of a dialect that rawfont writes");
	std::string line, text;
	r.in.next(line);
	if (!comment(*r.x, line, text) || !readheader(text, r.h))
		r.in.bad("the first line must say what the table holds, as rawfont writes it");
	Header &h = r.h;
	if (h.count != h.last - h.first + 1)
		r.in.bad("the first line's count is not that of its codes");
	while (r.in.next(line))
		r.line(line);
	if (r.part == Reader::table)
		r.endblock();
	checkends(r);
	bool scan = h.layout == scanrows;
	SourceCells s;
	s.format = std::string(r.x->name) + " source";
	s.first = h.first;
	s.count = h.count;
	s.chars = scan ? std::vector<long>(static_cast<size_t>(h.count), -1) : r.chars;
	s.advances = r.advances;
	r.check(r.consts[2], h.count);
	r.check(r.consts[4], h.first);
	if (h.layout == columns)
		fromcolumns(r, s);
	else
		fromrows(r, s);
	return sourcefont(s);
}

} // namespace rawfont

namespace rawfont {

bool decimal(const std::string &s, long lo, long hi, long &v)
{
	if (s.empty())
		return false;
	if (s.size() > 9)
		return false;
	long n = 0;
	for (char ch : s) {
		if (ch < '0' || ch > '9')
			return false;
		n = n * 10 + (ch - '0');
	}
	if (n < lo || n > hi)
		return false;
	v = n;
	return true;
}

namespace {

// "0x" and two lower-case digits, as hexcode writes a code, at s[at].
bool code(const std::string &s, size_t at, int &n)
{
	if (s.compare(at, 2, "0x") != 0 || s.size() < at + 4)
		return false;
	int hi = hexdigit(s[at + 2]), lo = hexdigit(s[at + 3]);
	if (hi < 0 || lo < 0 || (s[at + 2] >= 'A' && s[at + 2] <= 'F') || (s[at + 3] >= 'A' && s[at + 3] <= 'F'))
		return false;
	n = hi << 4 | lo;
	return true;
}

} // namespace

bool namedglyph(const std::string &s, int &n, long &ch)
{
	if (!code(s, 0, n))
		return false;
	ch = -1;
	if (s.size() == 4)
		return true;
	if (s.size() == 8 && s.compare(4, 2, " '") == 0 && s[7] == '\'') {
		ch = static_cast<unsigned char>(s[6]);
		return ch > 0x20 && ch < 0x7f && ch != '\'';
	}
	if (s.size() < 11 || s.size() > 13 || s.compare(4, 3, " U+") != 0)
		return false;
	long c = 0;
	for (size_t i = 7; i < s.size(); i++) {
		int d = hexdigit(s[i]);
		if (d < 0 || (s[i] >= 'a' && s[i] <= 'f'))
			return false;
		c = c << 4 | d;
	}
	if (c > 0x10ffff || (s.size() > 11 && s[7] == '0'))
		return false;
	ch = c;
	return true;
}

bool codes(const std::string &s, size_t &at, int &count, int &first, int &last)
{
	size_t sp = s.find(' ', at);
	long n;
	if (sp == std::string::npos || !decimal(s.substr(at, sp - at), 1, 256, n) ||
	    s.compare(sp, 15, " glyphs (codes ") != 0 || !code(s, sp + 15, first) ||
	    s.compare(sp + 19, 4, " to ") != 0 || !code(s, sp + 23, last) || s.compare(sp + 27, 1, ")") != 0)
		return false;
	count = static_cast<int>(n);
	at = sp + 28;
	return true;
}

Font sourcefont(const SourceCells &s)
{
	Font f = readraw(s.bytes, s.height, 8 * s.nb);
	f.format = s.format;
	f.width = s.width;
	f.proportional = !s.advances.empty();
	f.glyphs = s.count;
	f.ascent = s.ascent ? s.ascent : s.height;
	long first = s.first, count = s.count;
	f.bycode = [first, count](uint32_t n) {
		return n >= first && n - first < count ? static_cast<long>(n) - first : noglyph;
	};
	auto advances = std::make_shared<const std::vector<int>>(s.advances);
	f.load = [load = f.load, advances, width = s.width, top = f.ascent](long i, Glyph &g) {
		load(i, g);
		g.top = top;
		g.advance = advances->empty() ? width : (*advances)[static_cast<size_t>(i)];
	};
	f.bitmap = nullptr; // its glyphs have a baseline and advances of their own
	// Each glyph's character, as its comment names it; a character of
	// several glyphs is the first one's.
	auto chars = std::make_shared<const std::vector<long>>(s.chars);
	auto glyphof = std::make_shared<std::map<uint32_t, long>>();
	for (size_t i = 0; i < s.chars.size(); i++)
		if (s.chars[i] >= 0)
			glyphof->emplace(static_cast<uint32_t>(s.chars[i]), static_cast<long>(i));
	if (glyphof->empty()) {
		f.nochars = "names no character of its glyphs";
		return f;
	}
	f.nochars.clear();
	f.bychar = [glyphof](uint32_t ch) {
		auto it = glyphof->find(ch);
		return it == glyphof->end() ? noglyph : it->second;
	};
	f.charof = [chars](long i) { return (*chars)[static_cast<size_t>(i)]; };
	return f;
}

} // namespace rawfont
