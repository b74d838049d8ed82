// GNU Unifont's .hex: a line a character in code point order,
// "CODEPOINT:DIGITS" in upper-case hexadecimal, the code point of at
// least four digits, 32 digits for an 8x16 glyph and 64 for a 16x16 one.
#include <map>

#include "fonts.h"

namespace rawfont {

FontFile hexfile(const Cells &c)
{
	int w = glyphwidth(c);
	if (w > 16)
		refuse("a .hex glyph is 8 or 16 pixels wide, these are " + std::to_string(w) +
		       " (--cell-width 16 --crop keeps the left 16)");
	if (c.height != 16)
		refuse("a .hex glyph is 16 rows high, these are " + std::to_string(c.height) +
		       " (--cell-height 16 makes them so)");
	// Each code's characters; without any, under -c font, the codes
	// themselves.
	std::vector<std::vector<long>> lists = charlists(c);
	bool any = false;
	for (const auto &v : lists)
		any = any || !v.empty();
	std::map<long, int> points; // code point -> code
	for (int n = 0; n < c.count; n++)
		for (long ch : any ? lists[static_cast<size_t>(n)] : std::vector<long>{n})
			points.emplace(ch, n);
	for (int n : c.missing)
		if (!any)
			points.erase(n);
	// Every glyph as wide as the widest; where the cells keep each glyph's
	// advance, each 8 or 16 wide by its own advance and ink.
	int digits = w > 8 ? 4 : 2;
	auto digitsof = [&](int n) {
		if (c.advances.empty() || digits == 2 || c.advances[static_cast<size_t>(n)] > 8)
			return digits;
		for (int y = 0; y < 16; y++)
			if (c.row(n, y) & 0x00ffffffu)
				return 4;
		return 2;
	};
	FontFile out;
	long narrow = 0;
	for (const auto &[ch, n] : points) {
		int d = digitsof(n);
		narrow += d == 2;
		out.data += upper(hexnum(static_cast<unsigned long>(ch), 4)) + ":";
		for (int y = 0; y < 16; y++)
			out.data += upper(hexnum(c.row(n, y) >> (32 - 4 * d), d));
		out.data += "\n";
	}
	if (points.empty())
		refuse("a .hex font needs a character, and no code has a glyph");
	long all = static_cast<long>(points.size());
	out.what = "Unifont .hex font of " + counted(all, "character") + ", " +
		   (narrow && narrow < all ? grouped(narrow) + " 8x16 and " + grouped(all - narrow) + " 16x16"
					   : std::to_string(4 * digits) + "x16") +
		   (any ? "" : ", the codes taken for code points");
	out.next = "unifont's tools take it, such as: hex2bdf < FILE > NAME.bdf";
	return out;
}

} // namespace rawfont
