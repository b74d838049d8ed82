// Adafruit GFX: a GFXfont { bitmap, glyphs, first, last, yAdvance }, each
// GFXglyph { bitmapOffset, width, height, xAdvance, xOffset, yOffset }, the
// bits of a glyph's box in a row from its offset, the high bit first.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ctext.h"
#include "libfonts.h"

namespace libfonts {
namespace {

// The GFXfont: the list of five whose first two are names.
const ctext::Decl &gfxfont(const std::vector<ctext::Decl> &decls)
{
	// An array of glyphs may also have five items, but those are lists, not names. Casts before
	// the two names do no harm, as the parser drops them. The result refers into decls.
	for (const ctext::Decl &d : decls) {
		const auto &i = d.value.items;
		if (d.value.kind == ctext::Value::List && i.size() == 5 && i[0].second.kind == ctext::Value::Name &&
		    i[1].second.kind == ctext::Value::Name)
			return d;
	}
	throw std::runtime_error("GFX: no GFXfont");
}

} // namespace

// Binary mode keeps the bytes as they are. An empty file gives an empty string, not an error.
std::string slurp(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		throw std::runtime_error("cannot read " + path);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

// Finds the GFXfont first, then follows its two names to the bitmap and glyph arrays. The casts
// cut each number to its field's width, so an xOffset written as 255 is -1.
Gfx readgfx(const std::string &text)
{
	std::vector<ctext::Decl> decls = ctext::declarations(text);
	const ctext::Decl &font = gfxfont(decls);
	Gfx f;
	f.name = font.name;
	f.first = static_cast<uint16_t>(font.value.items[2].second.num);
	f.last = static_cast<uint16_t>(font.value.items[3].second.num);
	f.yadvance = static_cast<uint8_t>(font.value.items[4].second.num);
	std::vector<long long> bits = ctext::find(decls, font.value.items[0].second.text).value.numbers();
	const ctext::Value &glyphs = ctext::find(decls, font.value.items[1].second.text).value;
	f.bitmapbytes = bits.size();
	// c is an int, wider than the 16-bit last, so the loop ends even when last is 65535. With
	// first above last there are no glyphs.
	for (int c = f.first; c <= f.last; c++) {
		size_t n = static_cast<size_t>(c - f.first);
		if (n >= glyphs.items.size())
			throw std::runtime_error("GFX: fewer glyphs than first .. last");
		std::vector<long long> g = glyphs.items[n].second.numbers();
		if (g.size() != 6)
			throw std::runtime_error("GFX: a glyph of " + std::to_string(g.size()) + " fields");
		Glyph out;
		out.code = static_cast<uint32_t>(c);
		size_t offset = static_cast<uint16_t>(g[0]);
		out.w = static_cast<uint8_t>(g[1]);
		out.h = static_cast<uint8_t>(g[2]);
		out.adv = static_cast<uint8_t>(g[3]);
		out.x = static_cast<int8_t>(g[4]);
		out.y = static_cast<int8_t>(g[5]);
		size_t bit = 0;
		for (int i = 0; i < out.w * out.h; i++, bit++) {
			// Rows are not padded to bytes. In a box 5 wide, pixel (2, 1) is bit 1 * 5 + 2 = 7,
			// the lowest bit of the glyph's first byte.
			size_t byte = offset + bit / 8;
			if (byte >= bits.size())
				throw std::runtime_error("GFX: glyph " + std::to_string(c) + " past the bitmap");
			out.px.push_back((bits[byte] >> (7 - bit % 8)) & 1);
		}
		f.glyphs.push_back(out);
	}
	return f;
}

std::string dump(const Gfx &f)
{
	// All glyphs are drawn in one shared box, the smallest that holds each non-empty glyph and the
	// cursor's pixel (0, 0). A single glyph 5 by 7 at (1, -7) gives the box 0 -7 6 8.
	int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the cursor's pixel
	for (const Glyph &g : f.glyphs)
		if (g.w > 0 && g.h > 0) {
			x0 = std::min(x0, g.x);
			y0 = std::min(y0, g.y);
			x1 = std::max(x1, g.x + g.w - 1);
			y1 = std::max(y1, g.y + g.h - 1);
		}
	std::ostringstream out;
	out << "font " << f.name << " first " << f.first << " last " << f.last << " yAdvance " << f.yadvance << "\n";
	out << "box " << x0 << " " << y0 << " " << x1 - x0 + 1 << " " << y1 - y0 + 1 << "\n";
	for (const Glyph &g : f.glyphs) {
		out << "glyph " << g.code << " xAdvance " << g.adv << "\n";
		for (int y = y0; y <= y1; y++) {
			for (int x = x0; x <= x1; x++) {
				int gx = x - g.x, gy = y - g.y;
				// The range tests must come before the lookup, since much of the shared box can
				// lie outside this glyph's px. A glyph with an empty box prints as dots.
				bool on = gx >= 0 && gy >= 0 && gx < g.w && gy < g.h &&
					  g.px[static_cast<size_t>(gy * g.w + gx)];
				out << (on ? '#' : '.');
			}
			out << "\n";
		}
	}
	return out.str();
}

} // namespace libfonts
