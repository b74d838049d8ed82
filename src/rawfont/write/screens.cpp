// What the writers of the fonts of small screens share: the glyphs by
// character, the C name and the C array.
#include <algorithm>
#include <map>

#include "dialects.h"
#include "fonts.h"
#include "screens.h"

namespace rawfont {

// The map sorts by character, the rising order that the search for runs in LVGL's maps needs. The
// result points into s.glyphs, so s must outlive it.
std::vector<Keyed> bycharacter(const GlyphSet &s, std::vector<std::string> &notes)
{
	std::map<uint32_t, const Boxed *> keyed;
	long twice = 0;
	for (const Boxed &g : s.glyphs) {
		uint32_t key = g.chars.empty() ? static_cast<uint32_t>(g.code) : g.chars[0];
		// emplace leaves an entry already there as it is, so the earlier glyph stays and the later
		// one is only counted.
		if (!keyed.emplace(key, &g).second)
			twice++;
	}
	if (twice)
		notes.push_back(counted(twice, "glyph") +
				" left out: each shows a character that an earlier glyph shows");
	std::vector<Keyed> out;
	for (const auto &k : keyed)
		out.push_back({k.first, k.second});
	return out;
}

std::string cname(const Writing &w)
{
	return w.src.label.empty() ? labelfor(isstdio(w.path) ? "-" : w.path) : w.src.label;
}

std::string carray(const std::string &bytes, const std::string &name, const std::string &section,
		   const std::string &what)
{
	const Dialect &c = dialectnamed("c");
	std::string s = "/* " + commentsafe(c, what) + " */\n";
	// The macro is called with the array's name as a string: U8G2_FONT_SECTION and f give
	// U8G2_FONT_SECTION("f").
	s += "const uint8_t " + name + "[" + std::to_string(bytes.size()) + "] " + section + "(\"" + name + "\") = {";
	for (size_t i = 0; i < bytes.size(); i++)
		s += (i % 16 ? " " : "\n\t") + hexcode(static_cast<unsigned char>(bytes[i])) + ",";
	return s + "\n};\n";
}

} // namespace rawfont
