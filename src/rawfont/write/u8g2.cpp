// u8g2's font: a C array of a 23-byte header (the glyph count, the widths
// of the glyph fields, the font's box, the heights of 'A', 'g' and '(',
// and where the glyphs from 'A', from 'a' and past 255 start), then the
// glyphs of codes up to 255 (code, size, fields) ended by two zeros, then
// a table of blocks (each block's offset from the one before and its last
// code) ended by 0xffff, and the glyphs past 255 (code in two bytes, size,
// fields) ended by two zeros.  A glyph's fields are packed the low bit
// first: width, height, x, y (unsigned, or offset by half their range),
// advance, then pairs of runs of clear and set pixels, each pair followed
// by a bit that says the same pair comes again.  The run widths are the
// pair that makes the font smallest.
#include <algorithm>

#include "fonts.h"
#include "screens.h"

namespace rawfont {

namespace {

constexpr size_t headerbytes = 23, block = 100;

// The fewest bits that hold 0 .. v, and -v .. v - 1 or so (offset
// binary, as the library reads them).
int ubits(int v)
{
	int n = 0;
	while (v >> n)
		n++;
	return n;
}
int sbits(int lo, int hi)
{
	int n = 1;
	while (lo < -(1 << (n - 1)) || hi > (1 << (n - 1)) - 1)
		n++;
	return n;
}

struct Packer {
	std::string bytes;
	unsigned pos = 0; // bits used of the last byte
	void put(unsigned v, int n)
	{
		for (int i = 0; i < n; i++) {
			if (pos == 0)
				bytes += '\0';
			if (v >> i & 1)
				bytes.back() = static_cast<char>(bytes.back() | 1 << pos);
			pos = (pos + 1) % 8;
		}
	}
};

struct Widths {
	int zero = 1, one = 1;
	int w = 0, h = 0, x = 1, y = 1, dx = 1;
};

// The runs of a glyph: pairs of clear and set pixels, each at most the
// widths allow.
std::vector<std::pair<unsigned, unsigned>> runs(const Boxed &g, const Widths &wd)
{
	std::vector<std::pair<unsigned, unsigned>> out;
	unsigned most0 = (1u << wd.zero) - 1, most1 = (1u << wd.one) - 1;
	size_t n = g.pixels.size(), at = 0;
	while (at < n) {
		unsigned a = 0, b = 0;
		for (; at < n && !g.pixels[at] && a < most0; at++)
			a++;
		for (; at < n && g.pixels[at] && b < most1; at++)
			b++;
		out.emplace_back(a, b);
	}
	return out;
}

// A glyph's fields.
std::string glyphbits(const Boxed &g, const Widths &wd)
{
	Packer p;
	p.put(static_cast<unsigned>(g.width), wd.w);
	p.put(static_cast<unsigned>(g.height), wd.h);
	p.put(static_cast<unsigned>(g.x + (1 << (wd.x - 1))), wd.x);
	p.put(static_cast<unsigned>(g.y + (1 << (wd.y - 1))), wd.y);
	p.put(static_cast<unsigned>(g.advance + (1 << (wd.dx - 1))), wd.dx);
	if (g.width == 0)
		return p.bytes;
	auto r = runs(g, wd);
	for (size_t i = 0; i < r.size(); i++) {
		if (i > 0 && r[i] == r[i - 1]) {
			p.put(1, 1);
			continue;
		}
		if (i > 0)
			p.put(0, 1);
		p.put(r[i].first, wd.zero);
		p.put(r[i].second, wd.one);
	}
	p.put(0, 1);
	return p.bytes;
}

Widths fieldwidths(const std::vector<Keyed> &glyphs)
{
	int w = 0, h = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0, d0 = 0, d1 = 0;
	for (const Keyed &k : glyphs) {
		const Boxed &g = *k.glyph;
		if (g.width > 255 || g.height > 255 || g.x < -128 || g.x > 127 || g.y < -128 || g.y > 127 ||
		    g.advance < -128 || g.advance > 127)
			refuse("the glyph of " + codepoint(k.key) +
			       " is past u8g2's font format, whose boxes are at most 255 pixels and whose offsets and "
			       "advances are -128 to 127");
		w = std::max(w, g.width), h = std::max(h, g.height);
		x0 = std::min(x0, g.x), x1 = std::max(x1, g.x);
		y0 = std::min(y0, g.y), y1 = std::max(y1, g.y);
		d0 = std::min(d0, g.advance), d1 = std::max(d1, g.advance);
	}
	Widths wd;
	wd.w = ubits(w), wd.h = ubits(h);
	wd.x = sbits(x0, x1), wd.y = sbits(y0, y1), wd.dx = sbits(d0, d1);
	return wd;
}

// Every glyph's fields with the run widths that make them fewest.
std::vector<std::string> smallest(const std::vector<Keyed> &glyphs, Widths &wd)
{
	std::vector<std::string> best;
	size_t least = SIZE_MAX;
	Widths w = wd;
	for (w.zero = 1; w.zero <= 8; w.zero++)
		for (w.one = 1; w.one <= 8; w.one++) {
			std::vector<std::string> fields;
			size_t total = 0;
			for (const Keyed &k : glyphs) {
				fields.push_back(glyphbits(*k.glyph, w));
				total += fields.back().size();
			}
			if (total < least)
				least = total, best = fields, wd = w;
		}
	return best;
}

// The height of the top of the glyph of ch above the baseline and of its
// bottom, or 0 and 0 where there is none.
std::pair<int, int> heights(const std::vector<Keyed> &glyphs, uint32_t ch)
{
	for (const Keyed &k : glyphs)
		if (k.key == ch && k.glyph->width > 0)
			return {k.glyph->y + k.glyph->height, k.glyph->y};
	return {0, 0};
}

void word(std::string &s, size_t at, size_t v)
{
	if (v > 0xffff)
		refuse("the font is past the 64 KiB that u8g2's font format reaches");
	s[at] = static_cast<char>(v >> 8);
	s[at + 1] = static_cast<char>(v & 0xff);
}

// The header: the count, the widths, the font's box, the heights.  The
// box is the ink's, and the line's rows.
std::string header(const std::vector<Keyed> &glyphs, const Widths &wd, int ascent, int descent)
{
	int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
	bool any = false;
	for (const Keyed &k : glyphs) {
		const Boxed &g = *k.glyph;
		if (g.width == 0)
			continue;
		x0 = any ? std::min(x0, g.x) : g.x, y0 = any ? std::min(y0, g.y) : g.y;
		x1 = any ? std::max(x1, g.x + g.width) : g.x + g.width;
		y1 = any ? std::max(y1, g.y + g.height) : g.y + g.height;
		any = true;
	}
	// The line's rows are in the box too, as bdfconv's glyphs without ink
	// put them there.
	y0 = std::min(any ? y0 : 0, -descent), y1 = std::max(any ? y1 : 0, ascent);
	auto a = heights(glyphs, 'A'), g = heights(glyphs, 'g'), para = heights(glyphs, '(');
	int fields[] = {static_cast<int>(glyphs.size() & 0xff),
			0,
			wd.zero,
			wd.one,
			wd.w,
			wd.h,
			wd.x,
			wd.y,
			wd.dx,
			x1 - x0,
			y1 - y0,
			x0,
			y0,
			a.first,
			g.second,
			para.first,
			para.second};
	std::string h(headerbytes, '\0');
	for (size_t i = 0; i < sizeof fields / sizeof *fields; i++)
		h[i] = static_cast<char>(fields[i] & 0xff);
	return h;
}

// The font's bytes: the header, the glyphs up to 255, the table of
// blocks and the glyphs past 255, the closing zeros.
std::string u8g2bytes(const GlyphSet &s, const std::vector<Keyed> &glyphs, const std::vector<std::string> &fields,
		      const Widths &wd)
{
	std::string f = header(glyphs, wd, s.ascent, s.descent);
	size_t i = 0, upper = 0, lower = 0;
	bool seenA = false, seena = false;
	for (; i < glyphs.size() && glyphs[i].key <= 255; i++) {
		if (!seenA && glyphs[i].key >= 'A')
			upper = f.size() - headerbytes, seenA = true;
		if (!seena && glyphs[i].key >= 'a')
			lower = f.size() - headerbytes, seena = true;
		if (fields[i].size() + 2 > 255)
			refuse("the glyph of " + codepoint(glyphs[i].key) + " takes " +
			       std::to_string(fields[i].size() + 2) + " bytes, past the 255 of u8g2's font format");
		f += static_cast<char>(glyphs[i].key);
		f += static_cast<char>(fields[i].size() + 2);
		f += fields[i];
	}
	size_t end = f.size() - headerbytes;
	word(f, 17, seenA ? upper : end);
	word(f, 19, seena ? lower : end);
	f += std::string(2, '\0');
	word(f, 21, f.size() - headerbytes);
	// The blocks of glyphs past 255, each entry its start from the one
	// before (the first from the table) and its last code.
	size_t blocks = std::max<size_t>(1, (glyphs.size() - i + block - 1) / block), table = f.size();
	f += std::string(4 * blocks, '\0');
	size_t from = table;
	for (size_t b = 0; b < blocks; b++) {
		word(f, table + 4 * b, f.size() - from);
		from = f.size();
		size_t last = std::min(glyphs.size(), i + block);
		word(f, table + 4 * b + 2, b + 1 == blocks ? 0xffff : glyphs[last - 1].key);
		for (; i < last; i++) {
			if (fields[i].size() + 3 > 255)
				refuse("the glyph of " + codepoint(glyphs[i].key) + " takes " +
				       std::to_string(fields[i].size() + 3) +
				       " bytes, past the 255 of u8g2's font format");
			f += static_cast<char>(glyphs[i].key >> 8);
			f += static_cast<char>(glyphs[i].key & 0xff);
			f += static_cast<char>(fields[i].size() + 3);
			f += fields[i];
		}
	}
	return f + std::string(2, '\0');
}

} // namespace

FontFile u8g2font(const GlyphSet &s, const std::string &name, const std::string &title)
{
	FontFile out;
	std::vector<Keyed> glyphs = bycharacter(s, out.notes);
	auto past = std::find_if(glyphs.begin(), glyphs.end(), [](const Keyed &k) { return k.key > 0xffff; });
	if (past != glyphs.end()) {
		out.notes.push_back(counted(glyphs.end() - past, "glyph") +
				    " past U+FFFF left out: u8g2's codes end there");
		glyphs.erase(past, glyphs.end());
	}
	Widths wd = fieldwidths(glyphs);
	std::vector<std::string> fields = smallest(glyphs, wd);
	std::string bytes = u8g2bytes(s, glyphs, fields, wd);
	out.what = "u8g2 font of " + counted(static_cast<long>(glyphs.size()), "glyph") + ", " +
		   counted(static_cast<long>(bytes.size()), "byte");
	out.data = carray(bytes, name, "U8G2_FONT_SECTION",
			  "made by rawfont from " + title + ": " + out.what + "; include it after u8g2.h");
	out.next = "for u8g2: include FILE after u8g2.h, then u8g2_SetFont(&u8g2, " + name + ")";
	return out;
}

} // namespace rawfont
