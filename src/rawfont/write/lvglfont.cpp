// LVGL's text font: the glyphs by character, their bitmaps plain or
// run-length coded, and the character maps chosen as the smallest cover
// of the characters: a run of consecutive ones costs a record (16 bytes),
// a sparse list a record and 2 bytes a character.  (LVGL's dense map with
// a table of glyph id offsets is not written: LVGL takes a character
// missing from it for the map's first glyph.)
#include <algorithm>
#include <deque>

#include "fonts.h"
#include "lvglfont.h"

namespace rawfont {

namespace {

struct Bits {
	std::string out;
	unsigned used = 0; // bits of the last byte
	size_t count = 0;
	void put(unsigned v, int n)
	{
		count += static_cast<size_t>(n);
		for (int i = n - 1; i >= 0; i--) {
			if (used == 0)
				out += '\0';
			if (v >> i & 1)
				out.back() = static_cast<char>(out.back() | 0x80 >> used);
			used = (used + 1) % 8;
		}
	}
};

std::string plain(const std::vector<uint8_t> &levels, int bpp)
{
	Bits b;
	for (uint8_t v : levels)
		b.put(v, bpp);
	return b.out;
}

// The levels with each row after the first XORed with the row above.
std::vector<uint8_t> xorrows(const Boxed &g)
{
	std::vector<uint8_t> v = g.pixels;
	for (size_t i = v.size(); i-- > static_cast<size_t>(g.width);)
		v[i] = static_cast<uint8_t>(v[i] ^ g.pixels[i - static_cast<size_t>(g.width)]);
	return v;
}

// The runs of consecutive characters, as [first, last] indexes of keys.
std::vector<std::pair<size_t, size_t>> runsof(const std::vector<Keyed> &keys)
{
	std::vector<std::pair<size_t, size_t>> runs;
	for (size_t i = 0; i < keys.size(); i++)
		if (!runs.empty() && keys[i].key == keys[runs.back().second].key + 1 && i - runs.back().first < 0xffff)
			runs.back().second = i;
		else
			runs.emplace_back(i, i);
	return runs;
}

// The cheapest cover: each run alone, or runs j..k in one sparse list
// (whose characters span fewer than 65535), by a sliding minimum.
std::vector<LvglMap> maps(const std::vector<Keyed> &keys)
{
	auto runs = runsof(keys);
	size_t m = runs.size();
	std::vector<long> best(m + 1, 0), from(m + 1, 0);
	std::vector<bool> sparse(m + 1, false);
	std::deque<size_t> window; // candidate first runs j, best[j] - 2 * runs[j].first rising
	auto value = [&](size_t j) { return best[j] - 2 * static_cast<long>(runs[j].first); };
	for (size_t k = 0; k < m; k++) {
		while (!window.empty() && value(window.back()) >= value(k))
			window.pop_back();
		window.push_back(k);
		while (keys[runs[k].second].key - keys[runs[window.front()].first].key >= 0xffff)
			window.pop_front();
		size_t j = window.front();
		long alone = best[k] + 16, list = value(j) + 16 + 2 * static_cast<long>(runs[k].second + 1);
		sparse[k + 1] = list < alone;
		best[k + 1] = std::min(alone, list);
		from[k + 1] = static_cast<long>(sparse[k + 1] ? j : k);
	}
	std::vector<LvglMap> out;
	for (size_t k = m; k > 0; k = static_cast<size_t>(from[k])) {
		size_t a = runs[static_cast<size_t>(from[k])].first, z = runs[k - 1].second;
		LvglMap map;
		map.start = keys[a].key;
		map.length = keys[z].key - map.start + 1;
		map.first = static_cast<unsigned>(a + 1);
		if (sparse[k])
			for (size_t i = a; i <= z; i++)
				map.offsets.push_back(keys[i].key - map.start);
		out.push_back(map);
	}
	std::reverse(out.begin(), out.end());
	return out;
}

void check(const Keyed &k)
{
	const Boxed &g = *k.glyph;
	if (g.width > 255 || g.height > 255 || g.x < -128 || g.x > 127 || g.y < -128 || g.y > 127 || g.advance < 0 ||
	    g.advance > 255 || (g.fineadvance + 2048) >> 12 > 4095)
		refuse("the glyph of " + codepoint(k.key) +
		       " is past LVGL's font format, whose boxes are at most 255 pixels, offsets -128 to 127 and "
		       "advances 0 to 255");
}

} // namespace

std::string lvglrle(const std::vector<uint8_t> &p, int bpp, size_t &bits)
{
	Bits b;
	size_t i = 0, n = p.size();
	// Whether LVGL compares the next level written with the one before
	// (it does not for the first, nor for one read after a run's end).
	bool compared = false;
	while (i < n) {
		b.put(p[i], bpp);
		bool repeat = compared && p[i] == p[i - 1];
		i++;
		compared = true;
		if (!repeat)
			continue;
		// Two equal levels compared: the repeats of that level follow, a
		// bit each for up to ten, then a 0 bit, or past ten an 11th and a
		// count; the next level is read as it is.
		size_t r = 0;
		while (i + r < n && p[i + r] == p[i - 1])
			r++;
		size_t ones = std::min<size_t>(r, 10);
		for (size_t k = 0; k < ones; k++)
			b.put(1, 1);
		i += ones;
		compared = false;
		if (r <= 10) {
			if (i < n)
				b.put(0, 1);
			continue;
		}
		// The 11th bit and a count c: c levels in all (the 11th's among
		// them), then the next read as it is.  (A count of 0 would make
		// the 11th that next one.)
		size_t c = std::min<size_t>(r - 10, 63);
		b.put(1, 1);
		b.put(static_cast<unsigned>(c), 6);
		i += c;
	}
	bits = b.count;
	return b.out;
}

LvglFont lvglmodel(const GlyphSet &s, bool compress)
{
	LvglFont f;
	f.glyphs = bycharacter(s, f.notes);
	f.bpp = s.bpp;
	if (compress && (f.bpp < 2 || f.bpp > 4))
		refuse("--compress takes --bpp 2, 3 or 4: LVGL decompresses no other depth");
	if (f.glyphs.size() > 0xfffe)
		refuse("LVGL's font format holds at most 65,534 glyphs, not " +
		       grouped(static_cast<long>(f.glyphs.size())));
	bool any = false;
	for (const Keyed &k : f.glyphs) {
		check(k);
		const Boxed &g = *k.glyph;
		if (g.width == 0)
			continue;
		f.ascent = any ? std::max(f.ascent, g.y + g.height) : g.y + g.height;
		f.descent = any ? std::min(f.descent, g.y) : g.y;
		any = true;
	}
	f.ulthick = std::max(1, (f.ascent - f.descent + 8) / 16);
	f.ulpos = -f.ulthick;
	if (!compress) {
		for (const Keyed &k : f.glyphs) {
			f.bitmaps.push_back(plain(k.glyph->pixels, f.bpp));
			f.bits.push_back(k.glyph->pixels.size() * static_cast<size_t>(f.bpp));
		}
	} else {
		// With each row's XOR or without it, whichever is smaller.
		std::vector<std::string> xored, alone;
		std::vector<size_t> xbits, abits;
		size_t x = 0, a = 0;
		for (const Keyed &k : f.glyphs) {
			xbits.push_back(0), abits.push_back(0);
			xored.push_back(lvglrle(xorrows(*k.glyph), f.bpp, xbits.back()));
			alone.push_back(lvglrle(k.glyph->pixels, f.bpp, abits.back()));
			x += xored.back().size(), a += alone.back().size();
		}
		f.format = x <= a ? 1 : 2;
		f.bitmaps = x <= a ? xored : alone;
		f.bits = x <= a ? xbits : abits;
	}
	f.maps = maps(f.glyphs);
	return f;
}

} // namespace rawfont
