// u8g2: a 23-byte header, then the glyphs of codes up to 255 (code, size,
// data), a zero size ending them, then for the codes past 255 a lookup
// table (offset, last code of a block) and glyphs (code high, low, size,
// data).  A glyph's data is fields of the header's widths, the low bits of
// each byte first: width, height, x, y, delta x, then runs of clear and
// set pixels, each pair followed by a bit that repeats it.
// u8x8: first, last, tiles across, tiles down, then each glyph's tiles
// row by row, a tile eight bytes of columns, the low bit on top.
#include <sstream>
#include <stdexcept>

#include "ctext.h"
#include "libfonts.h"

namespace libfonts {
namespace {

[[noreturn]] void fail(const std::string &what)
{
	throw std::runtime_error("u8g2: " + what);
}

// The array of the C text: its name and its bytes (a string's closing
// zero among them, as C counts it), a string or a list of numbers.
std::pair<std::string, std::string> carray(const std::string &text)
{
	for (const ctext::Decl &d : ctext::declarations(text)) {
		if (d.value.kind == ctext::Value::String)
			return {d.name, d.value.text + '\0'};
		if (d.value.kind == ctext::Value::List) {
			std::string bytes;
			for (long long b : d.value.numbers())
				bytes += static_cast<char>(b);
			return {d.name, bytes};
		}
	}
	fail("no font array");
}

struct Bytes {
	const std::string &b;
	unsigned at(size_t i) const
	{
		if (i >= b.size())
			fail("read past the font's end at " + std::to_string(i));
		return static_cast<unsigned char>(b[i]);
	}
	unsigned word(size_t i) const { return at(i) << 8 | at(i + 1); }
};

// u8g2_font_get_glyph_data: the offset of a glyph's data, or 0.
size_t glyphdata(const Bytes &f, unsigned code)
{
	size_t p = 23;
	if (code <= 255) {
		p += code >= 'a' ? f.word(19) : code >= 'A' ? f.word(17) : 0;
		for (; f.at(p + 1) != 0; p += f.at(p + 1))
			if (f.at(p) == code)
				return p + 2;
		return 0;
	}
	p += f.word(21);
	size_t table = p;
	unsigned e = 0;
	do {
		p += f.word(table);
		e = f.word(table + 2);
		table += 4;
	} while (e < code);
	for (; (e = f.word(p)) != 0; p += f.at(p + 2))
		if (e == code)
			return p + 3;
	return 0;
}

struct Bits {
	const Bytes &f;
	size_t p;
	unsigned pos = 0;
	unsigned get(unsigned n)
	{
		unsigned v = f.at(p) >> pos;
		if (pos + n >= 8) {
			v |= f.at(++p) << (8 - pos);
			pos = pos + n - 8;
		} else {
			pos += n;
		}
		return v & ((1u << n) - 1);
	}
	int sget(unsigned n)
	{
		if (n == 0)
			fail("a signed field of no bits");
		return static_cast<int8_t>(static_cast<int8_t>(get(n)) - (1 << (n - 1)));
	}
};

Glyph decode(const U8g2 &font, const Bytes &f, size_t p, unsigned code)
{
	Bits b{f, p};
	Glyph g;
	g.code = code;
	g.w = static_cast<int>(b.get(static_cast<unsigned>(font.bits[2])));
	g.h = static_cast<int>(b.get(static_cast<unsigned>(font.bits[3])));
	g.x = b.sget(static_cast<unsigned>(font.bits[4]));
	g.y = b.sget(static_cast<unsigned>(font.bits[5]));
	g.adv = b.sget(static_cast<unsigned>(font.bits[6]));
	g.px.assign(static_cast<size_t>(g.w * g.h), 0);
	if (g.w == 0)
		return g;
	int x = 0, y = 0;
	auto run = [&](unsigned len, bool set) {
		for (; len > 0; len--) {
			if (y >= g.h)
				fail("glyph " + std::to_string(code) + " runs past its box");
			g.px[static_cast<size_t>(y * g.w + x)] = set;
			if (++x == g.w) {
				x = 0;
				y++;
			}
		}
	};
	do {
		unsigned a = b.get(static_cast<unsigned>(font.bits[0]));
		unsigned c = b.get(static_cast<unsigned>(font.bits[1]));
		do {
			run(a, false);
			run(c, true);
		} while (b.get(1) != 0);
	} while (y < g.h);
	return g;
}

} // namespace

U8g2 u8g2frombytes(const std::string &bytes, const std::string &name)
{
	Bytes f{bytes};
	U8g2 u;
	u.name = name;
	u.bytes = bytes.size();
	u.count = static_cast<int>(f.at(0));
	u.bbxmode = static_cast<int>(f.at(1));
	for (size_t i = 0; i < 7; i++)
		u.bits[i] = static_cast<int>(f.at(2 + i));
	int *header[] = {&u.bbw, &u.bbh, &u.bbx, &u.bby, &u.ascent, &u.descent, &u.ascentpara, &u.descentpara};
	for (size_t i = 0; i < 8; i++)
		*header[i] = static_cast<int8_t>(f.at(9 + i));
	for (unsigned c = 0; c <= 65535; c++)
		if (size_t p = glyphdata(f, c))
			u.glyphs.push_back(decode(u, f, p, c));
	return u;
}

U8g2 readu8g2(const std::string &text)
{
	auto a = carray(text);
	return u8g2frombytes(a.second, a.first);
}

std::string dump(const U8g2 &f)
{
	// The font box, y down, joined with the baseline's point.
	int x0 = std::min(0, f.bbx), y0 = std::min(0, -(f.bby + f.bbh));
	int x1 = std::max(0, f.bbx + f.bbw - 1), y1 = std::max(0, -f.bby - 1);
	std::ostringstream out;
	out << "font " << f.name << " glyph_cnt " << f.count << " bbx " << f.bbw << " " << f.bbh << " " << f.bbx << " "
	    << f.bby << " ascent " << f.ascent << " descent " << f.descent << " ascent_para " << f.ascentpara
	    << " descent_para " << f.descentpara << "\n";
	out << "box " << x0 << " " << y0 << " " << x1 - x0 + 1 << " " << y1 - y0 + 1 << "\n";
	for (const Glyph &g : f.glyphs) {
		out << "glyph " << g.code << " advance " << g.adv << "\n";
		int top = -(g.h + g.y);
		for (int y = y0; y <= y1; y++) {
			for (int x = x0; x <= x1; x++) {
				int gx = x - g.x, gy = y - top;
				bool on = gx >= 0 && gy >= 0 && gx < g.w && gy < g.h &&
					  g.px[static_cast<size_t>(gy * g.w + gx)];
				out << (on ? '#' : '.');
			}
			out << "\n";
		}
	}
	out << "glyphs " << f.glyphs.size() << "\n";
	return out.str();
}

U8x8 readu8x8(const std::string &text)
{
	auto a = carray(text);
	Bytes f{a.second};
	U8x8 u;
	u.name = a.first;
	u.bytes = a.second.size();
	u.first = static_cast<int>(f.at(0));
	u.last = static_cast<int>(f.at(1));
	u.tw = static_cast<int>(f.at(2));
	u.th = static_cast<int>(f.at(3));
	size_t tiles = static_cast<size_t>(u.tw * u.th);
	for (int c = u.first; c <= u.last; c++) {
		Glyph g;
		g.code = static_cast<uint32_t>(c);
		g.w = u.tw * 8;
		g.h = u.th * 8;
		g.px.assign(static_cast<size_t>(g.w * g.h), 0);
		for (size_t t = 0; t < tiles; t++)
			for (size_t col = 0; col < 8; col++) {
				unsigned byte = f.at(4 + ((static_cast<size_t>(c - u.first) * tiles + t) * 8) + col);
				for (size_t row = 0; row < 8; row++) {
					size_t x = t % static_cast<size_t>(u.tw) * 8 + col;
					size_t y = t / static_cast<size_t>(u.tw) * 8 + row;
					g.px[y * static_cast<size_t>(g.w) + x] = (byte >> row) & 1;
				}
			}
		u.glyphs.push_back(g);
	}
	return u;
}

std::string dump(const U8x8 &f)
{
	std::ostringstream out;
	out << "font " << f.name << " first " << f.first << " last " << f.last << " tiles " << f.tw << " " << f.th
	    << "\n";
	for (const Glyph &g : f.glyphs) {
		out << "glyph " << g.code << "\n";
		for (int y = 0; y < g.h; y++) {
			for (int x = 0; x < g.w; x++)
				out << (g.px[static_cast<size_t>(y * g.w + x)] ? '#' : '.');
			out << "\n";
		}
	}
	return out.str();
}

} // namespace libfonts
