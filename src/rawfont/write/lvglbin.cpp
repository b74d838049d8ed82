// LVGL's binary font file, which LVGL loads at run time
// (lv_binfont_create, lv_font_load in LVGL 8): little-endian sections,
// each its length (its own 8 bytes included) and its name: head (version
// 1, the count of the tables after it, the metrics, the widths of each
// glyph's fields, the depth and the coding), cmap (the records, then the
// sparse lists), loca (each glyph's offset in glyf) and glyf (each glyph's
// advance in whole pixels, x, y, width and height, then its bitmap, all
// bit after bit from the high bit; glyph 0 is none).
#include <algorithm>

#include "dialects.h"
#include "fonts.h"
#include "lvglfont.h"

namespace rawfont {

namespace {

void le(std::string &s, unsigned long v, int bytes)
{
	for (int i = 0; i < bytes; i++)
		s += static_cast<char>(v >> (8 * i) & 0xff);
}

// A section: its length and name, then its body.
std::string section(const char *name, const std::string &body)
{
	std::string s;
	le(s, body.size() + 8, 4);
	return s + name + body;
}

struct Bits {
	std::string out;
	unsigned used = 0;
	void put(unsigned long v, int n)
	{
		for (int i = n - 1; i >= 0; i--) {
			if (used == 0)
				out += '\0';
			if (v >> i & 1)
				out.back() = static_cast<char>(out.back() | 0x80 >> used);
			used = (used + 1) % 8;
		}
	}
};

int ubits(long v)
{
	int n = 0;
	while (v >> n)
		n++;
	return n;
}
int sbits(long lo, long hi)
{
	int n = 1;
	while (lo < -(1L << (n - 1)) || hi > (1L << (n - 1)) - 1)
		n++;
	return n;
}

// The advance in whole pixels: the finer one rounded, where there is one.
long wholeadvance(const Boxed &g)
{
	return g.fineadvance >= 0 ? (g.fineadvance + 32768) >> 16 : g.advance;
}

struct Fields {
	int adv = 0, xy = 1, wh = 0;
};

Fields widths(const LvglFont &f)
{
	long adv = 0, wh = 0, lo = 0, hi = 0;
	for (const Keyed &k : f.glyphs) {
		const Boxed &g = *k.glyph;
		adv = std::max<long>(adv, wholeadvance(g));
		wh = std::max<long>(wh, std::max(g.width, g.height));
		lo = std::min<long>(lo, std::min(g.x, g.y));
		hi = std::max<long>(hi, std::max(g.x, g.y));
	}
	return {ubits(adv), sbits(lo, hi), ubits(wh)};
}

std::string cmap(const LvglFont &f)
{
	std::string records, lists;
	le(records, f.maps.size(), 4);
	size_t data = 12 + 16 * f.maps.size(); // from the section's start
	for (const LvglMap &m : f.maps) {
		le(records, data + lists.size(), 4);
		le(records, m.start, 4);
		le(records, m.length, 2);
		le(records, m.first, 2);
		le(records, m.offsets.empty() ? m.length : m.offsets.size(), 2);
		records += static_cast<char>(m.offsets.empty() ? 2 : 3); // dense, or sparse, without id offsets
		records += '\0';
		for (unsigned o : m.offsets)
			le(lists, o, 2);
	}
	std::string body = records + lists;
	body.resize((body.size() + 3) / 4 * 4, '\0');
	return section("cmap", body);
}

std::string head(const LvglFont &f, const Fields &w, int locformat, size_t tables)
{
	std::string h;
	le(h, 1, 4);                                                // version
	le(h, tables, 2);                                           // the tables after head
	le(h, static_cast<unsigned long>(f.ascent - f.descent), 2); // the size: the line's
	le(h, static_cast<unsigned long>(f.ascent), 2);
	le(h, static_cast<unsigned long>(f.descent), 2);
	le(h, static_cast<unsigned long>(f.ascent), 2); // typographic ascent, descent and gap
	le(h, static_cast<unsigned long>(f.descent), 2);
	le(h, 0, 2);
	le(h, static_cast<unsigned long>(f.descent), 2); // the lowest and highest ink rows
	le(h, static_cast<unsigned long>(f.ascent), 2);
	le(h, 0, 2); // no default advance: each glyph has its own
	le(h, 0, 2); // no kerning
	h += static_cast<char>(locformat);
	h += '\0'; // glyph ids in a byte (for kerning, which there is none of)
	h += '\0'; // advances in whole pixels
	h += static_cast<char>(f.bpp);
	h += static_cast<char>(w.xy);
	h += static_cast<char>(w.wh);
	h += static_cast<char>(w.adv);
	h += static_cast<char>(f.format);
	h += '\0'; // no subpixels
	h += '\0';
	le(h, static_cast<unsigned long>(f.ulpos), 2);
	le(h, static_cast<unsigned long>(f.ulthick), 2);
	return section("head", h);
}

} // namespace

FontFile lvglbinary(const GlyphSet &set, bool compress)
{
	LvglFont f = lvglmodel(set, compress);
	Fields w = widths(f);
	std::string glyf;
	std::vector<size_t> offsets = {8, 8}; // glyph 0 is none
	for (size_t i = 0; i < f.glyphs.size(); i++) {
		const Boxed &g = *f.glyphs[i].glyph;
		Bits b;
		b.put(static_cast<unsigned long>(wholeadvance(g)), w.adv);
		b.put(static_cast<unsigned long>(g.x) & ((1ul << w.xy) - 1), w.xy);
		b.put(static_cast<unsigned long>(g.y) & ((1ul << w.xy) - 1), w.xy);
		b.put(static_cast<unsigned long>(g.width), w.wh);
		b.put(static_cast<unsigned long>(g.height), w.wh);
		// the bitmap without its last byte's spare bits
		for (size_t k = 0; k < f.bits[i]; k++)
			b.put(static_cast<unsigned char>(f.bitmaps[i][k / 8]) >> (7 - k % 8) & 1, 1);
		glyf += b.out;
		offsets.push_back(8 + glyf.size());
	}
	offsets.pop_back();
	int locformat = 8 + glyf.size() > 0xffff ? 1 : 0;
	std::string loca;
	le(loca, offsets.size(), 4);
	for (size_t o : offsets)
		le(loca, o, locformat ? 4 : 2);
	std::string body = cmap(f) + section("loca", loca) + section("glyf", glyf);
	FontFile out;
	out.notes = f.notes;
	out.data = head(f, w, locformat, 3) + body;
	out.what = "binary font for LVGL of " + counted(static_cast<long>(f.glyphs.size()), "glyph") + ", " +
		   std::to_string(f.bpp) + " bit" + (f.bpp == 1 ? "" : "s") + " a pixel" +
		   (f.format ? ", run-length coded" : "");
	out.next = "for LVGL: lv_binfont_create(\"S:FILE\") (lv_font_load in LVGL 8)";
	return out;
}

} // namespace rawfont
