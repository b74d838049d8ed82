// Glyph names of X11 fonts, which FreeType does not hand out: a BDF's
// STARTCHAR lines and a PCF's glyph-name table, and the character a name
// stands for.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lines.h"
#include "names.h"

namespace rawfont {

namespace {

// The names of the Adobe Glyph List (Adobe's public list of glyph names
// and their characters) that X11 fonts give the VT100 graphics they keep
// at the control codes.
const struct {
	const char *name;
	uint32_t ch;
} adobe[] = {
	{"degree", 0xb0},      {"plusminus", 0xb1},      {"sterling", 0xa3},   {"periodcentered", 0xb7},
	{"lessequal", 0x2264}, {"greaterequal", 0x2265}, {"notequal", 0x2260}, {"pi", 0x3c0},
	{"shade", 0x2592},     {"ltshade", 0x2591},      {"dkshade", 0x2593},  {"block", 0x2588},
	{"diamond", 0x2666},   {"lozenge", 0x25ca},      {"bullet", 0x2022},   {"SF010000", 0x250c},
	{"SF020000", 0x2514},  {"SF030000", 0x2510},     {"SF040000", 0x2518}, {"SF050000", 0x253c},
	{"SF060000", 0x252c},  {"SF070000", 0x2534},     {"SF080000", 0x251c}, {"SF090000", 0x2524},
	{"SF100000", 0x2500},  {"SF110000", 0x2502},
};

// The PCF file's integers: little-endian in its table of contents, in
// the byte order its format says within a table.
struct Pcf {
	const std::string &d;
	bool fits(size_t at, size_t n) const { return at <= d.size() && n <= d.size() - at; }
	uint32_t word(size_t at, bool msb) const
	{
		uint32_t v = 0;
		for (size_t k = 0; k < 4; k++) {
			auto b = static_cast<unsigned char>(d[at + (msb ? k : 3 - k)]);
			v = v << 8 | b;
		}
		return v;
	}
};

constexpr uint32_t pcfencodings = 1u << 5, pcfglyphnames = 1u << 7, pcfmsbyte = 1u << 2;

// Where the PCF's table of that type starts, or npos.
size_t pcftable(const Pcf &p, uint32_t type)
{
	if (!p.fits(0, 8))
		return std::string::npos;
	uint32_t tables = p.word(4, false);
	for (uint32_t t = 0; t < tables && p.fits(8 + 16 * static_cast<size_t>(t), 16); t++) {
		size_t entry = 8 + 16 * static_cast<size_t>(t);
		if (p.word(entry, false) == type)
			return p.word(entry + 12, false);
	}
	return std::string::npos;
}

} // namespace

long pcfdefaultchar(const std::string &d)
{
	// The encodings table: its format, then the first and last byte 2 and
	// byte 1 and the default character, 16 bits each.
	Pcf p{d};
	size_t at = pcftable(p, pcfencodings);
	if (at == std::string::npos || !p.fits(at, 14))
		return -1;
	bool msb = p.word(at, false) & pcfmsbyte;
	auto b = [&](size_t k) { return static_cast<long>(static_cast<unsigned char>(d[at + k])); };
	return msb ? b(12) << 8 | b(13) : b(13) << 8 | b(12);
}

long charofname(const std::string &name)
{
	// uniXXXX (exactly four digits) and uXXXX to uXXXXXX, upper-case hex.
	size_t digits = name.compare(0, 3, "uni") == 0 ? 3 : name.compare(0, 1, "u") == 0 ? 1 : 0;
	size_t n = name.size() - digits;
	if (digits && ((digits == 3 && n == 4) || (digits == 1 && n >= 4 && n <= 6))) {
		long c = 0;
		for (size_t k = digits; k < name.size(); k++) {
			int v = hexdigit(name[k]);
			if (v < 0 || (name[k] >= 'a' && name[k] <= 'f'))
				return -1;
			c = c * 16 + v;
		}
		return c <= 0x10ffff && (c < 0xd800 || c > 0xdfff) ? c : -1;
	}
	for (const auto &a : adobe)
		if (name == a.name)
			return a.ch;
	return -1;
}

long bdfcode(const char *p, const char *end)
{
	// The first field as a number (a sign, then its digits, whatever
	// follows them), and where that is -1 or less, the second if the line
	// has one ("ENCODING -1 65").
	auto number = [&p, end]() {
		while (p < end && *p == ' ')
			p++;
		bool minus = p < end && *p == '-';
		p += minus;
		long v = 0;
		for (; p < end && static_cast<unsigned>(*p - '0') < 10; p++)
			v = std::min(v * 10 + (*p - '0'), 0x10000000L);
		return minus ? -v : v;
	};
	long code = number();
	if (code >= 0)
		return code;
	while (p < end && *p != ' ' && *p != '\r') // the rest of the first field
		p++;
	return std::max(p < end && *p == ' ' ? number() : -1, -1L);
}

std::vector<BdfGlyph> bdforder(std::vector<BdfGlyph> glyphs)
{
	glyphs.erase(std::remove_if(glyphs.begin(), glyphs.end(), [](const BdfGlyph &g) { return g.code < 0; }),
		     glyphs.end());
	auto bycode = [](const BdfGlyph &a, const BdfGlyph &b) { return a.code < b.code; };
	// Most fonts are in the order of their codes already.
	if (!std::is_sorted(glyphs.begin(), glyphs.end(), bycode))
		std::stable_sort(glyphs.begin(), glyphs.end(), bycode);
	return glyphs;
}

std::vector<std::string> pcfnames(const std::string &d)
{
	std::vector<std::string> names(1);
	Pcf p{d};
	size_t at = pcftable(p, pcfglyphnames);
	if (at == std::string::npos || !p.fits(at, 8))
		return names;
	bool msb = p.word(at, false) & pcfmsbyte;
	uint32_t count = p.word(at + 4, msb);
	size_t offsets = at + 8, strings = offsets + 4 * static_cast<size_t>(count) + 4;
	if (count > d.size() / 4 || !p.fits(offsets, 4 * static_cast<size_t>(count) + 4))
		return names;
	size_t size = p.word(strings - 4, msb);
	if (!p.fits(strings, size))
		return names;
	for (uint32_t g = 0; g < count; g++) {
		size_t o = p.word(offsets + 4 * static_cast<size_t>(g), msb);
		size_t end = o < size ? d.find('\0', strings + o) : std::string::npos;
		names.push_back(end != std::string::npos && end < strings + size
					? d.substr(strings + o, std::min<size_t>(end - strings - o, 64))
					: "");
	}
	return names;
}

} // namespace rawfont
