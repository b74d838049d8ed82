// LVGL's binary font, as lv_binfont_create_from_buffer loads it: sections
// of a 32-bit length (the whole section's) and a 4-letter name, little
// endian: head (the metrics and the widths of the glyph fields), cmap (the
// maps, their lists after the records), loca (each glyph's offset in
// glyf), glyf (each glyph: advance, x, y, width, height, then its bitmap,
// the high bit first; glyph 0 is always empty), then kern, which is not
// read here.
#include <stdexcept>

#include "libfonts.h"
#include "lvglfmt.h"

namespace libfonts {
namespace {

[[noreturn]] void fail(const std::string &what)
{
	throw std::runtime_error("LVGL binary font: " + what);
}

struct In {
	const std::string &b;
	unsigned at(size_t i) const
	{
		if (i >= b.size())
			fail("read past the end at " + std::to_string(i));
		return static_cast<unsigned char>(b[i]);
	}
	unsigned u16(size_t i) const { return at(i) | at(i + 1) << 8; }
	int s16(size_t i) const { return static_cast<int16_t>(u16(i)); }
	uint32_t u32(size_t i) const { return u16(i) | static_cast<uint32_t>(u16(i + 2)) << 16; }
	// The section that starts at i: its length, checked by name.
	uint32_t section(size_t i, const char *name) const
	{
		if (b.compare(i + 4 < b.size() ? i + 4 : b.size(), 4, name) != 0)
			fail(std::string("no ") + name + " section at " + std::to_string(i));
		return u32(i);
	}
};

struct Bits {
	const In &in;
	size_t pos; // in bits
	unsigned get(unsigned n)
	{
		unsigned v = 0;
		for (unsigned i = 0; i < n; i++, pos++)
			v = v << 1 | ((in.at(pos / 8) >> (7 - pos % 8)) & 1);
		return v;
	}
	int sget(unsigned n)
	{
		unsigned v = get(n);
		if (n > 0 && (v & (1u << (n - 1))))
			v |= ~0u << n;
		return static_cast<int>(v);
	}
};

struct Head {
	unsigned defaultadv, locformat, advformat, xybits, whbits, advbits;
};

void cmaps(const In &in, size_t start, Fmt &f)
{
	uint32_t count = in.u32(start + 8);
	for (uint32_t i = 0; i < count; i++) {
		size_t r = start + 12 + i * 16;
		Cmap c;
		size_t data = start + in.u32(r);
		c.start = in.u32(r + 4);
		c.length = in.u16(r + 8);
		c.gid = in.u16(r + 10);
		unsigned entries = in.u16(r + 12);
		c.type = static_cast<int>(in.at(r + 14));
		if (c.type == Format0Full) {
			// LVGL counts these bytes in 8 bits.
			for (unsigned k = 0; k < (entries & 0xff); k++)
				c.ofs.push_back(in.at(data + k));
		} else if (c.type == SparseFull || c.type == SparseTiny) {
			for (unsigned k = 0; k < entries; k++)
				c.list.push_back(in.u16(data + 2 * k));
			if (c.type == SparseFull)
				for (unsigned k = 0; k < entries; k++)
					c.ofs.push_back(in.u16(data + 2 * entries + 2 * k));
		} else if (c.type != Format0Tiny) {
			fail("unknown character map type " + std::to_string(c.type));
		}
		f.cmaps.push_back(c);
	}
}

void glyphs(const In &in, size_t loca, size_t glyf, const Head &h, Fmt &f)
{
	uint32_t count = in.u32(loca + 8);
	std::vector<uint32_t> offset;
	for (uint32_t i = 0; i < count; i++)
		offset.push_back(h.locformat == 0 ? in.u16(loca + 12 + 2 * i) : in.u32(loca + 12 + 4 * i));
	uint32_t length = in.u32(glyf);
	for (uint32_t i = 0; i < count; i++) {
		Bits b{in, (glyf + offset[i]) * 8};
		Dsc d;
		unsigned adv = h.advbits == 0 ? h.defaultadv : b.get(h.advbits);
		d.adv = h.advformat == 0 ? adv * 16 : adv;
		d.x = b.sget(h.xybits);
		d.y = b.sget(h.xybits);
		d.w = static_cast<int>(b.get(h.whbits));
		d.h = static_cast<int>(b.get(h.whbits));
		unsigned nbits = h.advbits + 2 * h.xybits + 2 * h.whbits;
		uint32_t next = i + 1 < count ? offset[i + 1] : length;
		long size = static_cast<long>(next) - offset[i] - nbits / 8;
		if (i == 0)
			d = Dsc();
		d.bitmap = f.bitmap.size();
		if (d.w * d.h != 0 && size > 0) {
			for (long k = 0; k + 1 < size; k++)
				f.bitmap += static_cast<char>(b.get(8));
			unsigned rest = nbits % 8;
			f.bitmap += static_cast<char>(b.get(8 - rest) << rest);
		}
		f.dsc.push_back(d);
	}
}

} // namespace

Lvgl readlvglbin(const std::string &bytes, const std::string &name)
{
	In in{bytes};
	Lvgl out;
	out.name = name;
	uint32_t headlen = in.section(0, "head");
	int ascent = static_cast<int>(in.u16(16)), descent = in.s16(18);
	out.baseline = -descent;
	out.lineheight = ascent - descent;
	Head h{in.u16(30), in.at(34), in.at(36), in.at(38), in.at(39), in.at(40)};
	Fmt f;
	f.bpp = static_cast<int>(in.at(37));
	f.format = static_cast<int>(in.at(41));
	out.subpx = static_cast<int>(in.at(42));
	out.ulpos = static_cast<int8_t>(in.u16(44));
	out.ulthick = static_cast<int8_t>(in.u16(46));
	size_t cmap = headlen, loca = cmap + in.section(cmap, "cmap");
	size_t glyf = loca + in.section(loca, "loca");
	in.section(glyf, "glyf");
	cmaps(in, cmap, f);
	glyphs(in, loca, glyf, h, f);
	drawall(f, out);
	return out;
}

} // namespace libfonts
