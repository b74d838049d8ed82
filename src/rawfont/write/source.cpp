// Source text: the cells as data lines for an assembler or a C compiler,
// one line a byte (or a row of a cell wider than 8, its bytes leftmost
// first) with the picture of its pixels in its comment.  A
// dialect is a row of the table in dialects.h; the text is ASCII, and no comment
// ends in a backslash (nasm and the C preprocessor would join the next
// line to it).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dialects.h"

namespace rawfont {

namespace {

std::string format(const char *f, const std::string &s, int n = 0)
{
	char buf[512];
	snprintf(buf, sizeof buf, f, s.c_str(), n);
	return buf;
}

unsigned reverse(unsigned b)
{
	static const unsigned char half[] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
	return static_cast<unsigned>(half[b & 15] << 4 | half[b >> 4]);
}

// Each half byte's four bits, highest first, as digits and as pixels.
const char bitdigits[] = "0000000100100011010001010110011110001001101010111100110111101111";
const char bitpixels[] = ".......#..#...##.#...#.#.##..####...#..##.#.#.####..##.####.####";

// Text for a comment in dialect d: printable ASCII, without what could
// end the comment, join lines or split the statement.
std::string safe(const Dialect &d, const std::string &s)
{
	std::string t;
	for (char ch : s) {
		unsigned char u = static_cast<unsigned char>(ch);
		t += u < 0x20 || u > 0x7e || strchr(d.avoid, ch) ? ' ' : ch;
	}
	return t;
}

// A code and its character, for the comment above a glyph: the character
// itself where it is printable and safe there, else its code point;
// written at p (namedroom chars at most), the end returned.
constexpr size_t namedroom = 2 * hexroom + 1;
char *named(const Dialect &d, int n, long ch, char *p)
{
	p = hexcode(p, n);
	if (ch > 0x20 && ch < 0x7f && !strchr(d.avoid, static_cast<char>(ch)) && ch != '\'') {
		*p++ = ' ';
		*p++ = '\'';
		*p++ = static_cast<char>(ch);
		*p++ = '\'';
	} else if (ch >= 0) {
		*p++ = ' ';
		p = codepoint(p, ch);
	}
	return p;
}

std::string named(const Dialect &d, int n, long ch)
{
	char s[namedroom];
	return std::string(s, named(d, n, ch, s));
}

struct Writer {
	const Dialect &d;
	const Cells &c;
	const Source &how;
	std::string out;
	// The line of each of the 256 bytes, whole, and how much of it comes
	// before the comment's close (where the row layout adds the code).
	static constexpr size_t linemax = 64, copied = 48;
	char lines[256][linemax];
	size_t length[256], head[256];
	size_t picture = 0; // where the picture stands in lines[b]
	// A row of more than one byte is a line of pieces: the lead, then for
	// each byte its digits (a separator between them), then the comment's
	// open and the picture, widemax at most.
	static constexpr size_t widemax = 128;
	size_t nb = 1, piecelen = 0, widelen = 0;
	std::string lead, sep;
	char piece[256][16];
	// What stands before and after the comment above each glyph's lines,
	// and after them.
	std::string glyphopen, glyphclose, glyphend;
	// The body is made in a block and appended to out in pieces small
	// enough for a plain copy (a longer one, libc copies a byte a step).
	static constexpr size_t blocksize = 1920;
	char block[blocksize + widemax];
	size_t used = 0;

	Writer(const Dialect &dialect, const Cells &cells, const Source &h) : d(dialect), c(cells), how(h)
	{
		// One line made in full, for byte 0; the others are copies of it
		// with their digits and their picture put in.
		char *buf = lines[0];
		size_t k = 0, digits;
		auto put = [&](const char *t) { // short pieces: no call
			while (*t)
				buf[k++] = *t++;
		};
		put(d.lead);
		put(d.pre);
		digits = k;
		k += d.kind == Dialect::c ? 2 : 8;
		put(d.post);
		buf[k++] = ' ';
		put(d.open);
		picture = k;
		k += 8;
		head[0] = k;
		put(d.close);
		buf[k++] = '\n';
		// Every line is copied at one length: a row of the table whose
		// lines would not fit it is a fault of the table, refused here.
		if (k > copied)
			fail(std::string("a line of ") + d.name + " source is longer than " + std::to_string(copied));
		for (unsigned b = 0; b < 256; b++) {
			char *l = lines[b];
			if (b)
				memcpy(l, lines[0], linemax);
			unsigned v = how.msb ? b : reverse(b);
			if (d.kind == Dialect::c) { // as hexcode writes them
				l[digits] = "0123456789abcdef"[v >> 4];
				l[digits + 1] = "0123456789abcdef"[v & 15];
			} else { // the right half, then the left
				memcpy(l + digits + 4, bitdigits + 4 * (v & 15), 4);
				memcpy(l + digits, bitdigits + 4 * (v >> 4), 4);
			}
			memcpy(l + picture + 4, bitpixels + 4 * (b & 15), 4);
			memcpy(l + picture, bitpixels + 4 * (b >> 4), 4);
			head[b] = head[0];
			length[b] = k;
		}
		glyphopen = std::string(d.kind == Dialect::c ? "\t{ " : "") + d.open;
		glyphclose = std::string(d.close) + "\n";
		glyphend = d.kind == Dialect::c ? "\t},\n" : "";
		nb = static_cast<size_t>(c.rowbytes());
		if (nb > 1)
			widepieces();
	}
	void widepieces()
	{
		lead = d.lead;
		sep = d.sep;
		std::string pre = d.pre, post = d.post;
		piecelen = pre.size() + (d.kind == Dialect::c ? 2 : 8) + post.size();
		for (unsigned b = 0; b < 256; b++) {
			unsigned v = how.msb ? b : reverse(b);
			std::string digits = d.kind == Dialect::c ? hexcode(v).substr(2)
								  : std::string(lines[b] + pre.size() + lead.size(), 8);
			memcpy(piece[b], (pre + digits + post).data(), piecelen);
		}
		widelen = lead.size() + nb * piecelen + (nb - 1) * sep.size() + 1 + strlen(d.open) +
			  static_cast<size_t>(c.cellwidth) + strlen(d.close) + 1;
		if (widelen > widemax)
			fail(std::string("a line of ") + d.name + " source is longer than " + std::to_string(widemax));
	}
	// The line of a row of nb bytes at r, and extra text in its comment.
	void wide(const unsigned char *r, const std::string &extra = "")
	{
		room();
		char *p = block + used;
		memcpy(p, lead.data(), lead.size());
		p += lead.size();
		for (size_t k = 0; k < nb; k++) {
			if (k) {
				memcpy(p, sep.data(), sep.size());
				p += sep.size();
			}
			memcpy(p, piece[r[k]], piecelen);
			p += piecelen;
		}
		*p++ = ' ';
		for (const char *t = d.open; *t;)
			*p++ = *t++;
		for (size_t k = 0; k < nb; k++) {
			size_t n = std::min<size_t>(8, static_cast<size_t>(c.cellwidth) - 8 * k);
			memcpy(p, lines[r[k]] + picture, n);
			p += n;
		}
		used = static_cast<size_t>(p - block);
		put(extra);
		put(d.close);
		put("\n", 1);
	}
	// Pieces of text into the block.
	void put(const char *t, size_t n)
	{
		room();
		if (used + n > blocksize + widemax) { // past the block's spare room: the block first
			out.append(block, used);
			used = 0;
		}
		if (n > blocksize) {
			out.append(t, n);
			return;
		}
		memcpy(block + used, t, n);
		used += n;
	}
	void put(const char *t) { put(t, strlen(t)); }
	void put(const std::string &t) { put(t.data(), t.size()); }
	// Where the next line goes, with room for the longest.
	char *room()
	{
		if (used >= blocksize) {
			out.append(block, used);
			used = 0;
		}
		return block + used;
	}
	// A comment line of text that is safe in the dialect.
	void comment(const std::string &t)
	{
		put(d.open);
		put(t);
		put(d.close);
		put("\n", 1);
	}
	// The lines of the h bytes at r, in a loop that keeps its place in a
	// register: each a copy of a fixed length, of which the line's own
	// counts.
	void rows(const unsigned char *r, size_t h)
	{
		if (nb > 1) {
			for (size_t y = 0; y < h; y++)
				wide(r + y * nb);
			return;
		}
		size_t u = used, len = length[0];
		for (size_t y = 0; y < h; y++) {
			if (u >= blocksize) {
				out.append(block, u);
				u = 0;
			}
			memcpy(block + u, lines[r[y]], copied);
			u += len;
		}
		used = u;
	}
	// The line of byte b, whose pixels, first to last, are its bits 7 to
	// 0; and the same with extra text in its comment.
	void line(unsigned b)
	{
		memcpy(room(), lines[b], copied);
		used += length[b];
	}
	void line(unsigned b, const std::string &extra)
	{
		memcpy(room(), lines[b], copied);
		used += head[b];
		put(extra);
		put(d.close);
		put("\n", 1);
	}
	int rowbytes() const { return how.columns ? width() * bands() : c.height * static_cast<int>(nb); }
	// The columns written: the font's own width, where the cell is wider.
	int width() const { return c.width > 0 && c.width < c.cellwidth ? c.width : c.cellwidth; }
	int bands() const { return (c.height + 7) / 8; }
	const unsigned char *row(int n, int y) const
	{
		return &c.bytes[(static_cast<size_t>(n) * static_cast<size_t>(c.height) + static_cast<size_t>(y)) * nb];
	}
	// Column x of band k of glyph n, its top pixel first.
	unsigned column(int n, int k, int x) const
	{
		unsigned b = 0;
		for (int y = 0; y < 8; y++) {
			int r = 8 * k + y;
			bool on = r < c.height && c.pixel(n, r, x);
			b |= (on ? 0x80u : 0) >> y;
		}
		return b;
	}
	void glyph(int n)
	{
		put(glyphopen);
		char *p = room();
		used += static_cast<size_t>(named(d, n, c.chars[static_cast<size_t>(n)], p) - p);
		put(glyphclose);
		if (how.columns)
			for (int k = 0; k < bands(); k++)
				for (int x = 0; x < width(); x++)
					line(column(n, k, x));
		else
			rows(row(n, 0), static_cast<size_t>(c.height));
		put(glyphend);
	}
	void scanrows()
	{
		for (int y = 0; y < c.height; y++) {
			if (d.kind == Dialect::c)
				put("\t{ ");
			comment("row " + std::to_string(y));
			for (int n = how.first; n <= how.last; n++)
				if (nb > 1)
					wide(row(n, y), " " + hexcode(n));
				else
					line(*row(n, y), " " + hexcode(n));
			if (d.kind == Dialect::c)
				put("\t},\n");
		}
	}
	void body()
	{
		size_t glyphs = static_cast<size_t>(how.last - how.first + 1);
		size_t len = nb > 1 ? widelen / nb + 1 : length[0];
		out.reserve(out.size() + glyphs * (static_cast<size_t>(rowbytes()) * len + linemax) + blocksize);
		if (how.scanrows)
			scanrows();
		else
			for (int n = how.first; n <= how.last; n++)
				glyph(n);
		out.append(block, used);
		used = 0;
	}
	// The advance of each code, a byte each, under label_widths.
	void widths(const std::string &label, const std::string &attrs = "")
	{
		bool isc = d.kind == Dialect::c;
		std::string dims = "[" + std::to_string(how.last - how.first + 1) + "]";
		out += isc ? "const unsigned char " + label + dims + attrs + " = {\n" : format(d.label, label) + "\n";
		for (int n = how.first; n <= how.last; n++)
			out += (isc ? "\t" : d.lead) + std::to_string(c.advances[static_cast<size_t>(n)]) +
			       (isc ? ", " : " ") + d.open + named(d, n, c.chars[static_cast<size_t>(n)]) + d.close +
			       "\n";
		if (isc)
			out += "};\n";
	}
};

// A header that says what the table holds.
std::string what(const Cells &c, const Source &how, int count, int bytes)
{
	return "made by rawfont from " + how.title + ", " + std::to_string(count) + " glyphs (codes " +
	       hexcode(how.first) + " to " + hexcode(how.last) + ") of " + std::to_string(bytes) + " bytes, " +
	       (how.scanrows       ? "row by row"
		: how.columns      ? "8-row bands of column bytes"
		: c.rowbytes() > 1 ? std::to_string(c.rowbytes()) + " bytes a row"
				   : "a byte a row") +
	       ", code page " + c.page + (how.columns ? ", top" : ", first") + " pixel in bit " + (how.msb ? "7" : "0");
}

// A directive with {s}, {n} and {m} filled in.
std::string fill(const char *f, const std::string &name, int n)
{
	std::string s = f;
	const std::pair<const char *, std::string> keys[] = {
		{"{s}", name}, {"{n}", std::to_string(n)}, {"{m}", std::to_string(n - 1)}};
	for (const auto &[key, value] : keys)
		for (size_t at; (at = s.find(key)) != std::string::npos;)
			s.replace(at, 3, value);
	return s;
}

// The sizes a program needs beside the table, each a symbol label_NAME.
std::vector<std::pair<std::string, int>> sizes(const Writer &w, const Source &how, int count)
{
	return {{"width", w.width()},
		{"height", w.c.height},
		{"count", count},
		{"bytes", w.rowbytes()},
		{"first", how.first}};
}

// The form of the tables that avr-gcc keeps in program memory, and that
// any other compiler takes as plain const.
const char progmemform[] =
	"#ifdef __AVR__\n#include <avr/pgmspace.h>\n#elif !defined(PROGMEM)\n#define PROGMEM\n#endif\n";
const char opencpp[] = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n", closecpp[] = "#ifdef __cplusplus\n}\n#endif\n";

std::string dims(const Writer &w, const Source &how, int count)
{
	int outer = how.scanrows ? w.c.height : count, inner = how.scanrows ? count * w.c.rowbytes() : w.rowbytes();
	return "[" + std::to_string(outer) + "][" + std::to_string(inner) + "]";
}

// The macros and the extern declarations, for the header or the source.
std::string cdecls(const Writer &w, const Source &how, int count)
{
	std::string s, up = upper(how.label), pm = how.progmem ? " PROGMEM" : "";
	for (const auto &[name, value] : sizes(w, how, count))
		s += "#define " + up + "_" + upper(name) + " " + std::to_string(value) + "\n";
	s += "#define " + up + "_GLYPHS " + up + "_COUNT /* its earlier name */\n";
	s += "extern const unsigned char " + how.label + dims(w, how, count) + pm + ";\n";
	if (!w.c.advances.empty())
		s += "extern const unsigned char " + how.label + "_widths[" + std::to_string(count) + "]" + pm + ";\n";
	return s;
}

std::string csource(Writer &w, const Source &how, int count)
{
	std::string &s = w.out, attrs = how.progmem ? " PROGMEM" : "";
	if (!how.section.empty())
		attrs += " " + fill(w.d.section, how.section, 0);
	std::string aligned = how.align ? " " + fill(w.d.align, "", how.align) : "";
	if (!how.headerpath.empty())
		s += "#include \"" + leafname(how.headerpath) + "\"\n";
	else
		s += (how.progmem ? progmemform : "") + std::string(opencpp) + cdecls(w, how, count) + closecpp;
	s += opencpp;
	s += "const unsigned char " + how.label + dims(w, how, count) + attrs + aligned + " = {\n";
	w.body();
	s += "};\n";
	if (!w.c.advances.empty())
		w.widths(how.label + "_widths", attrs);
	s += closecpp;
	return std::move(s);
}

// The include guard of a header: its leaf name made an identifier.
std::string guard(const std::string &leaf)
{
	std::string g = upper(leaf);
	for (char &ch : g)
		if (!((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
			ch = '_';
	return g.empty() || g[0] < 'A' ? "H_" + g : g;
}

} // namespace

std::string badlabel(const Dialect &d, const std::string &label)
{
	bool ok = !label.empty() && label.size() <= 64 && !(label[0] >= '0' && label[0] <= '9');
	for (char ch : label)
		ok = ok &&
		     ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_');
	if (!ok)
		return "--label takes an identifier (letters, digits and _, not a digit first, at most 64), not '" +
		       label + "'";
	if (strstr(d.reserved, (" " + lower(label) + " ").c_str()))
		return "'" + label + "' is a name that " + d.name + " keeps for itself";
	return "";
}

std::string labelfor(const std::string &filename)
{
	std::string base = filename == "-" ? "" : leafname(filename);
	base = base.substr(0, base.find('.'));
	std::string s = "font";
	if (!base.empty())
		s += "_";
	for (char ch : base)
		s += (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ? ch : '_';
	return s.substr(0, 64);
}

std::string source(const Cells &c, const Source &how)
{
	const Dialect &d = *how.dialect;
	if (how.last >= c.count)
		fail("--range goes to " + hexcode(how.last) + ", past the last glyph written, " + hexcode(c.count - 1));
	if (d.kind == Dialect::gfx)
		return gfxfont(c, how);
	Writer w(d, c, how);
	int count = how.last - how.first + 1;
	w.out = d.open + safe(d, what(c, how, count, how.scanrows ? count : w.rowbytes())) + d.close + "\n";
	if (d.kind == Dialect::c)
		return csource(w, how, count);
	std::vector<std::pair<std::string, int>> consts = sizes(w, how, count);
	if (d.exporting) {
		w.out += "\t" + format(d.exporting, how.label) + "\n";
		for (const auto &k : consts)
			w.out += "\t" + format(d.exporting, how.label + "_" + k.first) + "\n";
		if (!c.advances.empty())
			w.out += "\t" + format(d.exporting, how.label + "_widths") + "\n";
	}
	for (const auto &k : consts)
		w.out += format(d.constant, how.label + "_" + k.first, k.second) + "\n";
	std::string section = how.section.empty() && d.rodata ? d.rodata : how.section;
	if (!section.empty())
		w.out += "\t" + fill(d.section, section, 0) + "\n";
	if (how.align)
		w.out += "\t" + fill(d.align, "", how.align) + "\n";
	w.out += format(d.label, how.label) + "\n";
	w.body();
	if (!c.advances.empty())
		w.widths(how.label + "_widths");
	return std::move(w.out);
}

std::string cheader(const Cells &c, const Source &how)
{
	Writer w(*how.dialect, c, how);
	int count = how.last - how.first + 1;
	std::string g = guard(leafname(how.headerpath));
	return "/* " + safe(w.d, what(c, how, count, how.scanrows ? count : w.rowbytes())) + " */\n#ifndef " + g +
	       "\n#define " + g + "\n" + (how.progmem ? progmemform : "") + opencpp + cdecls(w, how, count) + closecpp +
	       "#endif\n";
}

std::string refused(const Source &how)
{
	const Dialect &d = *how.dialect;
	if (!how.section.empty() && !d.section)
		return std::string("--section: ") + d.nosection;
	if (how.align && !d.align)
		return std::string("--align: ") + d.nosection;
	if (d.kind != Dialect::c && (!how.headerpath.empty() || how.progmem))
		return "--header and --progmem go with --asm c";
	if (how.progmem && !how.section.empty())
		return "--progmem puts the tables in a section of its own: give it or --section";
	if (d.kind == Dialect::gfx && (how.columns || how.scanrows || !how.msb))
		return "--asm gfx has a layout of its own: --bits, --columns and --scanrows do not go with it";
	return "";
}

std::string glyphcomment(const Dialect &d, int n, long ch)
{
	return named(d, n, ch);
}

std::string commentsafe(const Dialect &d, const std::string &text)
{
	return safe(d, text);
}

} // namespace rawfont
