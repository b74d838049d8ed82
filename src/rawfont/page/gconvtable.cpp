// gconv.h answered from the table that the build made (gconvtable.h), in
// place of gconv.cpp, where the C library's own iconv knows few sets.
#include "gconvtable.h"

#include <algorithm>
#include <cstring>

#include "gconv.h"
#include "page.h"

namespace rawfont {

std::map<std::string, std::string> gconvnames()
{
	std::map<std::string, std::string> names;
	for (size_t i = 0; i < gconvtablesize; i++)
		names.emplace(gconvtable[i].name, gconvsets[gconvtable[i].set].name);
	return names;
}

std::string iconvchars(const std::string &name, long chars[256])
{
	std::string n = upper(name);
	const GconvName *end = gconvtable + gconvtablesize;
	const GconvName *at = std::lower_bound(gconvtable, end, n, [](const GconvName &e, const std::string &key) {
		return std::strcmp(e.name, key.c_str()) < 0;
	});
	if (at == end || n != at->name)
		return "unknown";
	const GconvSet &set = gconvsets[at->set];
	if (*set.why)
		return set.why;
	std::fill(chars, chars + 256, -1L);
	for (uint32_t r = set.firstrun; r < set.firstrun + set.runs; r++) {
		uint32_t from = gconvruns[2 * r] & 0xff, count = (gconvruns[2 * r] >> 8) + 1;
		for (uint32_t b = 0; b < count; b++)
			chars[from + b] = static_cast<long>(gconvruns[2 * r + 1] + b);
	}
	return "";
}

} // namespace rawfont
