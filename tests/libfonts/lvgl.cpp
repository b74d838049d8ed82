// LVGL's text fonts (lv_font_fmt_txt): glyph descriptions (bitmap index,
// advance in 1/16 px, box, offsets), character maps (a range of codes,
// each map dense or a sparse list, with or without a table of glyph id
// offsets), bitmaps plain (the bits of the box in a row, the high bits
// first) or run-length coded, with or without the XOR of each row with the
// one above.  The C font holds these as arrays; the binary font as the
// sections head, cmap, loca and glyf, each glyph's fields bit-packed.
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "ctext.h"
#include "libfonts.h"
#include "lvglfmt.h"

namespace libfonts {
namespace {

[[noreturn]] void fail(const std::string &what)
{
	throw std::runtime_error("LVGL: " + what);
}

// get_glyph_dsc_id: the first map whose range holds the code decides.
unsigned glyphid(const Fmt &f, uint32_t code)
{
	// Returns 0 for a code without a glyph, which drawall() takes as absent.
	for (const Cmap &c : f.cmaps) {
		// Wraps to a huge value when code is below start, so the test on the next line compares
		// the two directly as well.
		uint32_t rcp = code - c.start;
		if (code < c.start || rcp >= c.length)
			continue;
		if (c.type == Format0Tiny)
			return c.gid + rcp;
		if (c.type == Format0Full)
			return rcp < c.ofs.size() ? c.gid + c.ofs[rcp] : 0;
		// The list holds distances from start, not codes. With start 32, gid 1 and the list 0, 5,
		// code 37 has rcp 5, found at index 1; a SparseTiny map then gives glyph 2.
		for (size_t i = 0; i < c.list.size(); i++)
			if (c.list[i] == rcp)
				return c.type == SparseTiny ? c.gid + static_cast<unsigned>(i)
							    : c.gid + (i < c.ofs.size() ? c.ofs[i] : 0);
		// The code is in this map's range but not in its list, so the search ends here and later
		// maps are not asked.
		return 0;
	}
	return 0;
}

// Reads numbers with the high bit first: from the byte 0xB4, two reads of 2 bits give 2 and then
// 3. Bits past the end read as 0, so a short bitmap yields blank pixels instead of an exception.
// The string is held by reference and must outlive the reader.
struct Bits {
	const std::string &in;
	size_t pos = 0;
	unsigned get(unsigned n)
	{
		unsigned v = 0;
		for (unsigned i = 0; i < n; i++, pos++) {
			size_t byte = pos / 8;
			unsigned b = byte < in.size() ? static_cast<unsigned char>(in[byte]) : 0;
			v = v << 1 | ((b >> (7 - pos % 8)) & 1);
		}
		return v;
	}
};

// LVGL's rle_next, one value at a time.
class Rle {
public:
	// start is a byte index while the reader counts in bits, hence the factor of 8.
	Rle(const std::string &in, size_t start, unsigned depth) : bits{in, start * 8}, bpp(depth), first(start * 8) {}
	unsigned next()
	{
		unsigned ret = 0;
		if (state == Single) {
			// The very first value has no predecessor. Without this test, a first value of 0 would
			// match the initial prev and wrongly begin a run.
			bool atstart = bits.pos == first;
			ret = bits.get(bpp);
			// The same value twice in a row announces a run; from the next call on, single bits
			// say whether it continues.
			if (!atstart && prev == ret) {
				count = 0;
				state = Repeat;
			}
			prev = ret;
		} else if (state == Repeat) {
			count++;
			// A set bit repeats the value, a clear one is followed by a new value. The eleventh
			// set bit in a run is followed by a 6-bit count instead.
			if (bits.get(1) == 1) {
				ret = prev;
				if (count == 11) {
					count = bits.get(6);
					if (count != 0) {
						state = Counter;
					} else {
						// A count of 0 ends the run at once, so this call returns the new value
						// and not an eleventh repeat.
						ret = prev = bits.get(bpp);
						state = Single;
					}
				}
			} else {
				ret = prev = bits.get(bpp);
				state = Single;
			}
		} else {
			ret = prev;
			// The call that brings the count to 0 already returns the next value: a count of 3
			// gives two more copies and then a new value.
			if (--count == 0) {
				ret = prev = bits.get(bpp);
				state = Single;
			}
		}
		return ret;
	}

private:
	enum { Single, Repeat, Counter } state = Single;
	Bits bits;
	unsigned bpp, prev = 0, count = 0;
	size_t first;
};

std::vector<uint8_t> pixels(const Fmt &f, const Dsc &d)
{
	size_t n = static_cast<size_t>(d.w * d.h);
	std::vector<uint8_t> px(n, 0);
	unsigned bpp = static_cast<unsigned>(f.bpp);
	if (f.format == 0) {
		// The index is in bytes, so each glyph starts on a byte boundary, while rows inside the
		// glyph follow one another without padding.
		Bits b{f.bitmap, d.bitmap * 8};
		for (auto &p : px)
			p = static_cast<uint8_t>(b.get(bpp));
		return px;
	}
	if (bpp < 2 || bpp > 4)
		return px; // LVGL warns and leaves the glyph blank
	Rle rle(f.bitmap, d.bitmap, bpp);
	std::vector<uint8_t> above(static_cast<size_t>(d.w), 0);
	for (size_t y = 0; y < static_cast<size_t>(d.h); y++)
		for (size_t x = 0; x < static_cast<size_t>(d.w); x++) {
			auto v = static_cast<uint8_t>(rle.next());
			if (f.format == 1 && y > 0)
				v ^= above[x];
			// above keeps the decoded value, not the stored one, because the next row is XORed
			// with finished pixels: 3 above a stored 1 gives 2.
			above[x] = px[y * static_cast<size_t>(d.w) + x] = v;
		}
	return px;
}

} // namespace

// The last step for both the C and the binary font, so f must be complete by now. It tries the
// codes one by one, which puts the glyphs in ascending order of code, and a glyph shared by
// several codes appears once for each.
void drawall(const Fmt &f, Lvgl &out)
{
	out.bpp = f.bpp;
	out.bitmapformat = f.format;
	out.bitmapbytes = f.bitmap.size();
	for (const Cmap &c : f.cmaps)
		out.cmaptypes.push_back(c.type);
	for (uint32_t code = 1; code <= 0x10ffff; code++) {
		unsigned id = code == 9 ? 0 : glyphid(f, code);
		if (id == 0)
			continue;
		// A map that points past the descriptions makes the font unreadable, so this throws
		// instead of skipping the code.
		if (id >= f.dsc.size())
			fail("glyph id " + std::to_string(id) + " of code " + std::to_string(code) +
			     " past the glyphs");
		const Dsc &d = f.dsc[id];
		Glyph g;
		g.code = code;
		// Rounds sixteenths to the nearest pixel, halves upwards: 119 gives 7 and 120 gives 8.
		g.adv = static_cast<int>((d.adv + 8) >> 4);
		g.w = d.w;
		g.h = d.h;
		g.x = d.x;
		g.y = d.y;
		g.bpp = f.bpp;
		g.px = pixels(f, d);
		out.glyphs.push_back(g);
	}
}

namespace {

// Follows a name to its array. NULL, or a plain 0, gives an empty list, while a name without a
// declaration throws in find().
std::vector<unsigned> unsignedlist(const std::vector<ctext::Decl> &decls, const ctext::Value &v)
{
	std::vector<unsigned> out;
	if (v.kind == ctext::Value::Name && v.text != "NULL")
		for (long long n : ctext::find(decls, v.text).value.numbers())
			out.push_back(static_cast<unsigned>(n));
	return out;
}

// The position in the table is the type's number, so the order of the names must not change.
int cmaptype(const std::string &name)
{
	static const char *const names[] = {"LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL", "LV_FONT_FMT_TXT_CMAP_SPARSE_FULL",
					    "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY", "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY"};
	for (int i = 0; i < 4; i++)
		if (name == names[i])
			return i;
	fail("unknown character map type " + name);
}

} // namespace

Lvgl readlvglc(const std::string &text, int major)
{
	// The version macros decide which branches of the text's conditionals are taken, and so which
	// fields the initializers have.
	std::vector<ctext::Decl> decls =
		ctext::declarations(text, {{"LVGL_VERSION_MAJOR", major}, {"LVGL_VERSION_MINOR", 0}});
	Lvgl out;
	// Points into decls, which must not change from here on. The font is recognised by its
	// line_height field; if several declarations have one, the last is used.
	const ctext::Decl *font = nullptr;
	for (const ctext::Decl &d : decls)
		for (const auto &i : d.value.items)
			if (i.first == "line_height")
				font = &d;
	if (!font)
		fail("no lv_font_t");
	out.name = font->name;
	out.lineheight = static_cast<int>(font->value.at("line_height").num);
	out.baseline = static_cast<int>(font->value.at("base_line").num);
	out.ulpos = static_cast<int>(font->value.at("underline_position").num);
	out.ulthick = static_cast<int>(font->value.at("underline_thickness").num);
	static const char *const subpx[] = {"LV_FONT_SUBPX_NONE", "LV_FONT_SUBPX_HOR", "LV_FONT_SUBPX_VER",
					    "LV_FONT_SUBPX_BOTH"};
	for (int i = 0; i < 4; i++)
		if (font->value.at("subpx").text == subpx[i])
			out.subpx = i;
	const ctext::Value &dsc = ctext::find(decls, font->value.at("dsc").text).value;
	Fmt f;
	f.bpp = static_cast<int>(dsc.at("bpp").num);
	f.format = static_cast<int>(dsc.at("bitmap_format").num);
	for (long long b : ctext::find(decls, dsc.at("glyph_bitmap").text).value.numbers())
		f.bitmap += static_cast<char>(b);
	// Entries are kept in order and none is dropped, since a glyph id is an index into this list.
	for (const auto &i : ctext::find(decls, dsc.at("glyph_dsc").text).value.items) {
		const ctext::Value &g = i.second;
		f.dsc.push_back({static_cast<size_t>(g.at("bitmap_index").num),
				 static_cast<unsigned>(g.at("adv_w").num), static_cast<int>(g.at("box_w").num),
				 static_cast<int>(g.at("box_h").num), static_cast<int>(g.at("ofs_x").num),
				 static_cast<int>(g.at("ofs_y").num)});
	}
	const ctext::Value &cmaps = ctext::find(decls, dsc.at("cmaps").text).value;
	if (cmaps.items.size() != static_cast<size_t>(dsc.at("cmap_num").num))
		fail("cmap_num is not the number of character maps");
	for (const auto &i : cmaps.items) {
		const ctext::Value &c = i.second;
		Cmap m;
		m.start = static_cast<uint32_t>(c.at("range_start").num);
		m.length = static_cast<uint32_t>(c.at("range_length").num);
		m.gid = static_cast<uint32_t>(c.at("glyph_id_start").num);
		m.type = cmaptype(c.at("type").text);
		m.list = unsignedlist(decls, c.at("unicode_list"));
		m.ofs = unsignedlist(decls, c.at("glyph_id_ofs_list"));
		// list_length can shorten the list but not lengthen it: resizing upwards would add zeros,
		// which would match the first code of the range.
		if (m.type == SparseFull || m.type == SparseTiny)
			m.list.resize(std::min(m.list.size(), static_cast<size_t>(c.at("list_length").num)));
		f.cmaps.push_back(m);
	}
	drawall(f, out);
	return out;
}

std::string dump(const Lvgl &f)
{
	std::ostringstream out;
	out << "font " << f.name << " line_height " << f.lineheight << " base_line " << f.baseline
	    << " underline_position " << f.ulpos << " underline_thickness " << f.ulthick << " subpx " << f.subpx
	    << "\n";
	// Pixels print in hex and the other numbers in decimal, so the base is switched back and forth
	// for each glyph.
	out << std::uppercase << std::hex;
	for (const Glyph &g : f.glyphs) {
		out << std::dec << "glyph " << g.code << " adv_w " << g.adv << " box_w " << g.w << " box_h " << g.h
		    << " ofs_x " << g.x << " ofs_y " << g.y << " bpp " << g.bpp << "\n"
		    << std::hex;
		for (size_t i = 0; i < g.px.size(); i++) {
			// Levels up to 255 need two digits, so 10 prints as 0A here and as A at 4 bits. The
			// width has to be set for each pixel, as it holds for one output only.
			if (g.bpp == 8)
				out << std::setw(2) << std::setfill('0');
			out << static_cast<unsigned>(g.px[i]);
			// g.w cannot be 0 here, as a glyph with an empty box has no pixels and skips the loop.
			if ((i + 1) % static_cast<size_t>(g.w) == 0)
				out << "\n";
		}
	}
	out << std::dec << "glyphs " << f.glyphs.size() << "\n";
	return out.str();
}

} // namespace libfonts
