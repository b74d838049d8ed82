// GNU Unifont's .hex: one glyph a line, "CODEPOINT:BITMAP" in hexadecimal,
// 32 digits for an 8x16 glyph and 64 for a 16x16 one.
#include <map>
#include <memory>

#include "lines.h"

namespace rawfont {

namespace {

// "CODEPOINT:" with 1 to 6 digits: the code point, or -1.
long codepoint(const std::string &line, size_t &colon)
{
	colon = line.find(':');
	if (colon == 0 || colon == std::string::npos || colon > 6)
		return -1;
	long c = 0;
	for (size_t k = 0; k < colon; k++) {
		int v = hexdigit(line[k]);
		if (v < 0)
			return -1;
		c = c * 16 + v;
	}
	return c <= 0x10ffff ? c : -1;
}

// A glyph's digits as rows: 2 digits a row for 8 wide, 4 for 16.
Glyph hexglyph(const std::string &s)
{
	Glyph g;
	g.top = 16;
	size_t per = s.size() / 16; // digits a row
	g.advance = static_cast<int>(per * 4);
	g.rows.resize(16);
	for (size_t y = 0; y < 16; y++) {
		unsigned char b[2] = {0, 0};
		for (size_t k = 0; k < per; k++)
			b[k / 2] = static_cast<unsigned char>(b[k / 2] << 4 | hexdigit(s[y * per + k]));
		g.rows[y] = packrow(b, per / 2, static_cast<long>(per * 4), 0);
	}
	return g;
}

} // namespace

bool ishex(const std::string &d)
{
	Lines in{d};
	size_t colon;
	std::string line;
	while (in.next(line))
		if (!line.empty())
			return codepoint(line, colon) >= 0;
	return false;
}

Font readhex(const std::string &d)
{
	// Each glyph is kept as its digits and packed when it is asked for.
	auto digits = std::make_shared<std::vector<std::string>>();
	auto index = std::make_shared<std::map<uint32_t, long>>();
	Lines in{d};
	size_t colon;
	std::string line;
	while (in.next(line)) {
		if (line.empty())
			continue;
		long c = codepoint(line, colon);
		if (c < 0)
			in.bad("not CODEPOINT:DIGITS");
		std::string bits = line.substr(colon + 1);
		if (bits.size() != 32 && bits.size() != 64)
			in.bad(std::to_string(bits.size()) + " digits, not 32 (8x16) or 64 (16x16)");
		for (char ch : bits)
			if (hexdigit(ch) < 0)
				in.bad("not a hexadecimal digit: '" + std::string(1, ch) + "'");
		if (!index->emplace(static_cast<uint32_t>(c), static_cast<long>(digits->size())).second)
			in.bad("code point " + std::to_string(c) + " drawn twice");
		digits->push_back(bits);
	}
	Font f;
	f.format = "hex";
	// A 16-wide glyph is one that does not fit, but in a font of 16-wide
	// glyphs alone.
	bool wide = !digits->empty();
	for (const std::string &g : *digits)
		wide = wide && g.size() == 64;
	f.width = wide ? 16 : 8;
	f.height = 16;
	f.ascent = 16;
	f.glyphs = static_cast<long>(digits->size());
	f.defaultpage = "latin1";
	f.codeischar = true;
	f.load = [digits](long i, Glyph &g) { g = hexglyph((*digits)[static_cast<size_t>(i)]); };
	f.bycode = [index](uint32_t c) {
		auto it = index->find(c);
		return it == index->end() ? noglyph : it->second;
	};
	f.bychar = f.bycode;
	auto points = std::make_shared<std::vector<uint32_t>>(digits->size());
	for (const auto &[c, i] : *index)
		(*points)[static_cast<size_t>(i)] = c;
	f.charsof = [points](long i) { return std::vector<uint32_t>{(*points)[static_cast<size_t>(i)]}; };
	return f;
}

} // namespace rawfont
