// Code pages: what each code 0..255 means, as a Unicode character.  Two
// are ours (the font's own order, and ASCII); a map file or a machine map
// (maps.cpp); every other is a single-byte character set of the C
// library's iconv, under any of its names and in any case.  The DOS pages
// also get the IBM PC pictures.
#include <cstring>

#include "gconv.h"
#include "page.h"

namespace rawfont {

namespace {

// The pages that are ours, and the sets (by their iconv names) that get
// the pictures: the DOS code pages, whose character ROM shows them.
const char *const ours[] = {"font", "ascii"};
const char *const dospages[] = {
	"IBM437", "CP737",  "CP775",  "IBM850", "IBM852", "IBM855", "IBM857", "IBM860",
	"IBM861", "IBM862", "IBM863", "IBM864", "IBM865", "IBM866", "IBM869",
};

// The IBM PC pictures at codes 0x01 to 0x1f, and the house at 0x7f.
const unsigned short pictures[31] = {
	0x263a, 0x263b, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25d8, 0x25cb, 0x25d9, 0x2642,
	0x2640, 0x266a, 0x266b, 0x263c, 0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7, 0x25ac,
	0x21a8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc,
};
const unsigned short house = 0x2302;
// CP864's own, as IBM's Arabic PC shows them (the Unicode Consortium's
// IBMGRAPH.TXT, its column for CP864); its house is the same.
const unsigned short pictures864[] = {
	0x263a, 0x266a, 0x266b, 0x263c, 0x2550, 0x2551, 0x256c, 0x2563, 0x2566, 0x2560, 0x2569,
	0x2557, 0x2554, 0x255a, 0x255d, 0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7, 0x25ac,
	0x21a8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc,
};

// Whether the set of that name, whose characters are chars, is a DOS page.
// The usual names (CP866, IBM866, 866) are told at once; another name
// whose set looks like one (box drawing at 0xb3 and 0xc4, or CP864's
// Arabic there) is looked up in the gconv configuration.
bool isdos(const std::string &name, const long chars[256])
{
	std::string n = upper(name);
	for (const char *prefix : {"CP", "IBM"})
		if (n.compare(0, strlen(prefix), prefix) == 0)
			n = n.substr(strlen(prefix));
	for (const char *d : dospages)
		if (n == d + (d[0] == 'I' ? 3 : 2))
			return true;
	bool box = chars[0xb3] == 0x2502 && chars[0xc4] == 0x2500;
	bool arabic = chars[0xb3] == 0x0663 && chars[0xc4] == 0xfe85;
	if (!box && !arabic)
		return false;
	auto names = gconvnames();
	auto it = names.find(upper(name));
	if (it == names.end())
		return false;
	for (const char *d : dospages)
		if (it->second == d)
			return true;
	return false;
}

} // namespace

std::string ourpages()
{
	std::string s;
	for (const char *p : ours)
		s += (s.empty() ? "" : ", ") + std::string(p);
	return s;
}

Page findpage(const std::string &name)
{
	Page p;
	p.name = name;
	std::string l = lower(name);
	if (l == "font") {
		p.font = true;
		for (long &c : p.chars)
			c = -1;
		return p;
	}
	if (l == "ascii") {
		for (int n = 0; n < 256; n++)
			p.chars[n] = n < 0x80 ? n : -1;
		return p;
	}
	if (mappage(name, p))
		return p;
	std::string why = iconvchars(name, p.chars);
	if (why == "unknown")
		fail("unknown code page '" + name + "' (--list-codepages lists them)" +
		     nearmiss(name, pagelist(), "\n"));
	if (!why.empty())
		fail("'" + name + "' is not a single-byte character set: " + why);
	if (isdos(name, p.chars)) {
		const unsigned short *shown = p.chars[0xb3] == 0x0663 ? pictures864 : pictures; // CP864's Arabic
		for (int n = 1; n < 0x20; n++)
			p.chars[n] = shown[n - 1];
		p.chars[0x7f] = house;
	}
	return p;
}

std::string pagelist()
{
	std::string s;
	for (const char *p : ours)
		s += std::string(p) + "\n";
	s += machinemaps();
	std::map<std::string, bool> single; // by set, once each
	long chars[256];
	for (const auto &n : gconvnames()) {
		auto known = single.find(n.second);
		if (known == single.end())
			known = single.emplace(n.second, iconvchars(n.second, chars).empty()).first;
		if (known->second)
			s += n.first + "\n";
	}
	return s;
}

bool ownpage(const Font &f, Page &own)
{
	if (f.ownpage.empty() || f.bychar)
		return false;
	try {
		own = findpage(f.ownpage);
	} catch (const Failure &) {
		return false;
	}
	return true;
}

} // namespace rawfont
