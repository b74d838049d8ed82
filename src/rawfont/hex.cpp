// GNU Unifont's .hex: one glyph a line, "CODEPOINT:BITMAP" in hexadecimal,
// 32 digits for an 8x16 glyph and 64 for a 16x16 one.
#include <map>
#include <memory>

#include "font.h"

namespace rawfont {

namespace {

int hexdigit(char c)
{
	return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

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

} // namespace

bool ishex(const std::string &d)
{
	size_t i = 0, colon;
	std::string line;
	while (nextline(d, i, line))
		if (!line.empty())
			return codepoint(line, colon) >= 0;
	return false;
}

Font readhex(const std::string &d)
{
	// Each glyph is kept as its digits and unpacked when it is asked for.
	auto digits = std::make_shared<std::vector<std::string>>();
	auto index = std::make_shared<std::map<uint32_t, long>>();
	size_t i = 0, colon;
	std::string line;
	for (int n = 1; nextline(d, i, line); n++) {
		if (line.empty())
			continue;
		std::string at = "line " + std::to_string(n) + ": ";
		long c = codepoint(line, colon);
		if (c < 0)
			fail(at + "not CODEPOINT:DIGITS");
		std::string bits = line.substr(colon + 1);
		if (bits.size() != 32 && bits.size() != 64)
			fail(at + std::to_string(bits.size()) + " digits, not 32 (8x16) or 64 (16x16)");
		for (char ch : bits)
			if (hexdigit(ch) < 0)
				fail(at + "not a hexadecimal digit: '" + std::string(1, ch) + "'");
		if (!index->emplace(static_cast<uint32_t>(c), static_cast<long>(digits->size())).second)
			fail(at + "code point " + std::to_string(c) + " drawn twice");
		digits->push_back(bits);
	}
	Font f;
	f.format = "hex";
	f.width = 8; // a 16-wide glyph is one that does not fit
	f.height = 16;
	f.ascent = 16;
	f.defaultpage = "latin1";
	f.codeischar = true;
	f.load = [digits](long g) {
		const std::string &s = (*digits)[static_cast<size_t>(g)];
		Glyph gl;
		gl.w = s.size() == 64 ? 16 : 8;
		gl.h = 16;
		gl.top = 16;
		gl.advance = gl.w;
		gl.px.resize(static_cast<size_t>(gl.w) * 16);
		for (size_t k = 0; k < s.size(); k++) {
			int v = hexdigit(s[k]);
			for (int b = 0; b < 4; b++)
				gl.px[k * 4 + static_cast<size_t>(b)] = static_cast<unsigned char>(v >> (3 - b) & 1);
		}
		return gl;
	};
	f.bycode = [index](uint32_t c) {
		auto it = index->find(c);
		return it == index->end() ? noglyph : it->second;
	};
	f.bychar = f.bycode;
	return f;
}

} // namespace rawfont
