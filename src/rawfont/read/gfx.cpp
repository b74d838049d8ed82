// The Adafruit GFX font format as rawfont writes it (--asm gfx), read
// back.  The first line says what it holds:
//
//   made by rawfont from TITLE: N glyphs (codes 0xAA to 0xBB), S bytes of
//   bitmap, lines of H rows, code page PAGE, in the Adafruit GFX font format
//
// then the bitmap, each glyph's picture in a comment ("0x41 'A', 5x7",
// its rows of '#' and '.') before its bytes, the glyph table (offset,
// box, advance and the box's offset from the cursor on the baseline, a
// glyph a line) and the font record.  The format keeps no baseline: the
// glyphs stand on the lowest one that keeps every glyph inside its line,
// at most the line's last row.
#include <algorithm>
#include <cstring>

#include "lines.h"
#include "source.h"

namespace rawfont {

namespace {

constexpr char tail[] = ", in the Adafruit GFX font format */";

// A glyph's picture in the bitmap, once its bytes are read.
struct Picture {
	int code = 0, w = 0, h = 0, line = 0;
	size_t offset = 0;
	std::vector<std::string> rows;
};

struct Table {
	long offset = 0, w = 0, h = 0, advance = 0, x = 0, y = 0;
	long ch = -1;
};

// "{ a, b, c, d, e, f }" of whole numbers, f may be negative, at s[at].
bool record(const std::string &s, size_t at, Table &t)
{
	long *fields[] = {&t.offset, &t.w, &t.h, &t.advance, &t.x, &t.y};
	if (s.compare(at, 2, "{ ") != 0)
		return false;
	at += 2;
	for (size_t k = 0; k < 6; k++) {
		const char *end = k < 5 ? ", " : " }";
		size_t e = s.find(end, at);
		if (e == std::string::npos)
			return false;
		std::string v = s.substr(at, e - at);
		bool neg = k == 5 && !v.empty() && v[0] == '-';
		if (!decimal(neg ? v.substr(1) : v, 0, 65535, *fields[k]))
			return false;
		if (neg)
			*fields[k] = -*fields[k];
		at = e + 2;
	}
	return at == s.size();
}

struct Reader {
	Lines in;

	explicit Reader(const std::string &d) : in{d} {}
	int count = 0, first = 0, last = 0, height = 0;
	long size = 0;
	enum Part { preamble, bitmap, between, glyphs, after } part = preamble;
	std::string bits;              // the bitmap's bytes
	std::vector<Picture> pictures; // in the bitmap's order
	int rowsleft = 0;              // rows of the last picture still to come
	bool closed = false;           // its comment closed
	std::vector<Table> table;
	bool font = false; // the font record read

	// The bytes of the last picture are all there: each pixel its bit.
	void endpicture()
	{
		if (pictures.empty())
			return;
		Picture &p = pictures.back();
		size_t n = static_cast<size_t>(p.w * p.h), need = (n + 7) / 8;
		if (rowsleft || !closed)
			failat(p.line, "a picture of " + std::to_string(p.h) + " rows that is not whole");
		if (bits.size() - p.offset != need)
			failat(p.line, "a picture of " + std::to_string(p.w) + "x" + std::to_string(p.h) + " takes " +
					       std::to_string(need) + " bytes, not " +
					       std::to_string(bits.size() - p.offset));
		for (size_t i = 0; i < 8 * need; i++) {
			bool on = static_cast<unsigned char>(bits[p.offset + i / 8]) >> (7 - i % 8) & 1;
			if (i >= n) {
				if (on)
					failat(p.line, "the bytes have ink past the picture's last pixel");
				continue;
			}
			const std::string &row = p.rows[i / static_cast<size_t>(p.w)];
			if (on != (row[i % static_cast<size_t>(p.w)] == '#'))
				failat(p.line + 1 + static_cast<int>(i / static_cast<size_t>(p.w)),
				       "the picture '" + row + "' is not the bytes' (its pixel " +
					       std::to_string(i % static_cast<size_t>(p.w)) + ")");
		}
	}
	void inbitmap(const std::string &l)
	{
		if (l == "};") {
			endpicture();
			part = between;
			return;
		}
		if (rowsleft) {
			if (l.compare(0, 4, "\t   ") != 0 || l.size() != 4 + static_cast<size_t>(pictures.back().w) ||
			    l.find_first_not_of("#.", 4) != std::string::npos)
				in.bad("a picture's row is " + std::to_string(pictures.back().w) +
				       " pixels of # and .");
			pictures.back().rows.push_back(l.substr(4));
			rowsleft--;
			return;
		}
		if (!pictures.empty() && !closed) {
			if (l != "\t */")
				in.bad("a picture ends with its comment's close");
			closed = true;
			return;
		}
		if (l.compare(0, 4, "\t/* ") == 0) {
			endpicture();
			Picture p;
			size_t comma = l.rfind(", ");
			std::string box = comma == std::string::npos ? "" : l.substr(comma + 2);
			size_t x = box.find('x');
			long w, h, ch;
			if (x == std::string::npos || !namedglyph(l.substr(4, comma - 4), p.code, ch) ||
			    !decimal(box.substr(0, x), 1, maxwidth, w) || !decimal(box.substr(x + 1), 1, maxrows, h))
				in.bad("a picture's comment names its glyph and its size, as \"0x41 'A', 5x7\"");
			p.w = static_cast<int>(w), p.h = static_cast<int>(h), p.line = in.n, p.offset = bits.size();
			pictures.push_back(p);
			rowsleft = p.h;
			closed = false;
			return;
		}
		if (l == "\t0x00" && pictures.empty() && bits.empty()) { // the table of a font without ink
			bits += '\0';
			return;
		}
		if (pictures.empty())
			in.bad("bytes before any picture");
		// "\t0x44, 0x20, ...,": a dozen bytes at most.
		if (l[0] != '\t')
			in.bad("not a line of bytes, a picture or the bitmap's end");
		size_t at = 1;
		for (int k = 0; at < l.size(); k++) {
			int hi = l.size() >= at + 5 && l.compare(at, 2, "0x") == 0 ? hexdigit(l[at + 2]) : -1;
			int lo = hi >= 0 ? hexdigit(l[at + 3]) : -1;
			if (k == 12 || lo < 0 || l[at + 4] != ',' || (at + 5 < l.size() && l[at + 5] != ' '))
				in.bad("a line of bytes is up to 12 of 0x and two digits, each with a comma");
			bits += static_cast<char>(hi << 4 | lo);
			at += 6;
		}
	}
	void inglyphs(const std::string &l)
	{
		if (l == "};") {
			part = after;
			return;
		}
		size_t c = l.find(" }, /* ");
		Table t;
		int code;
		if (l[0] != '\t' || c == std::string::npos || !endswith(l, " */") ||
		    !record(l.substr(0, c + 2), 1, t) ||
		    !namedglyph(l.substr(c + 7, l.size() - 3 - std::min(c + 7, l.size() - 3)), code, t.ch))
			in.bad("a glyph is { offset, width, height, advance, x, y }, and its comment");
		if (table.size() >= static_cast<size_t>(count))
			in.bad("more glyphs than the " + std::to_string(count) + " of the first line");
		long want = first + static_cast<long>(table.size());
		if (code != want)
			in.bad("the comment must name " + hexcode(want) + " here");
		if (t.w > maxwidth || t.h > maxrows || t.advance > maxwidth || t.x + t.w > maxwidth || (!t.w != !t.h))
			in.bad("a glyph's box or advance past a cell of " + std::to_string(maxwidth) + "x" +
			       std::to_string(maxrows));
		// Its picture, where it has ink: the next of the bitmap's.
		size_t k = 0, at = 0;
		for (const Table &u : table)
			k += u.w > 0, at += static_cast<size_t>((u.w * u.h + 7) / 8);
		if (t.offset != static_cast<long>(at))
			in.bad("the glyph's offset must be " + std::to_string(at));
		if (t.w &&
		    (k >= pictures.size() || pictures[k].code != code || pictures[k].w != t.w || pictures[k].h != t.h))
			in.bad("the glyph's box is not that of its picture in the bitmap");
		if (!t.w && (t.x || t.y))
			in.bad("a glyph without ink has no offset");
		table.push_back(t);
	}
	void line(const std::string &l)
	{
		if (part == bitmap)
			return inbitmap(l);
		if (part == glyphs)
			return inglyphs(l);
		if (l.empty())
			return;
		if (part == preamble) {
			if (endswith(l, "_bitmaps[] PROGMEM = {"))
				part = bitmap;
			return;
		}
		if (part == between) {
			if (!endswith(l, "_glyphs[] PROGMEM = {"))
				in.bad("the glyph table must follow the bitmap");
			part = glyphs;
			return;
		}
		if (l.compare(0, 14, "const GFXfont ") == 0) {
			std::string want =
				", " + hexcode(first) + ", " + hexcode(last) + ", " + std::to_string(height) + " };";
			if (!endswith(l, want))
				in.bad("the font record must end with the first line's codes and height, '" + want +
				       "'");
			font = true;
		}
	}
};

// The first line, whose start and end the probe has seen.
bool header(const std::string &s, Reader &r)
{
	size_t at = s.rfind(" glyphs (codes 0x");
	if (at == std::string::npos || (at = s.rfind(": ", at)) == std::string::npos ||
	    !codes(s, at += 2, r.count, r.first, r.last) || s.compare(at, 2, ", ") != 0)
		return false;
	size_t b = s.find(" bytes of bitmap, lines of ", at), rows = s.find(" rows, code page ", b);
	long v;
	if (b == std::string::npos || rows == std::string::npos ||
	    !decimal(s.substr(b + 27, rows - b - 27), 1, maxrows, v))
		return false;
	if (!decimal(s.substr(at + 2, b - at - 2), 0, 65535, r.size))
		return false;
	r.height = static_cast<int>(v);
	return true;
}

} // namespace

bool isgfxsource(const std::string &d)
{
	size_t nl = d.find('\n');
	std::string first = d.substr(0, std::min(nl, d.size()));
	while (!first.empty() && first.back() == '\r')
		first.pop_back();
	return first.compare(0, 24, "/* made by rawfont from ") == 0 && endswith(first, tail);
}

Font readgfxsource(const std::string &d)
{
	Reader r(d);
	std::string line;
	r.in.next(line);
	if (!header(line, r))
		r.in.bad("the first line must say what the font holds, as rawfont writes it");
	if (r.count != r.last - r.first + 1)
		r.in.bad("the first line's count is not that of its codes");
	while (r.in.next(line))
		r.line(line);
	if (r.part != Reader::after || !r.font)
		failat(r.in.n, r.part == Reader::preamble ? "no bitmap"
			       : r.part == Reader::after  ? "no font record after the glyph table"
							  : "the source ends before the glyph table is whole");
	if (r.table.size() != static_cast<size_t>(r.count))
		failat(r.in.n, "a glyph table of " + std::to_string(r.table.size()) + " glyphs, not " +
				       std::to_string(r.count));
	size_t inked = 0;
	for (const Table &t : r.table)
		inked += t.w > 0;
	if (inked != r.pictures.size())
		fail("the bitmap has " + std::to_string(r.pictures.size()) + " pictures, the glyph table " +
		     std::to_string(inked) + " glyphs with ink");
	long size = inked ? static_cast<long>(r.bits.size()) : 0;
	if (size != r.size)
		fail("the first line says " + std::to_string(r.size) + " bytes of bitmap, not the " +
		     std::to_string(size) + " it has");
	// The baseline: as low as the ink lets it, down to the line's bottom.
	long low = 0, high = r.height;
	int widest = 1;
	bool mono = true;
	for (const Table &t : r.table) {
		if (t.w) {
			low = std::max(low, -t.y);
			high = std::min(high, r.height - t.h - t.y);
		}
		widest = static_cast<int>(std::max({static_cast<long>(widest), t.advance, t.x + t.w}));
		mono = mono && t.advance == r.table[0].advance;
	}
	if (high < low)
		fail("the glyphs' ink spans more rows than the lines of " + std::to_string(r.height));
	SourceCells s;
	s.format = "Adafruit GFX";
	s.first = r.first;
	s.count = r.count;
	s.height = r.height;
	s.ascent = static_cast<int>(high);
	s.width = widest;
	s.nb = (widest + 7) / 8;
	s.bytes.assign(static_cast<size_t>(s.count * s.height * s.nb), '\0');
	size_t p = 0;
	for (int g = 0; g < r.count; g++) {
		const Table &t = r.table[static_cast<size_t>(g)];
		s.chars.push_back(t.ch);
		if (!mono)
			s.advances.push_back(static_cast<int>(t.advance));
		if (!t.w)
			continue;
		const Picture &pic = r.pictures[p++];
		for (int y = 0; y < pic.h; y++)
			for (int x = 0; x < pic.w; x++)
				if (pic.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') {
					long row = high + t.y + y, col = t.x + x;
					char &b = s.bytes[static_cast<size_t>((g * s.height + row) * s.nb + col / 8)];
					b = static_cast<char>(static_cast<unsigned char>(b) | 0x80u >> (col % 8));
				}
	}
	return sourcefont(s);
}

} // namespace rawfont
