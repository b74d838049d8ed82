// The raw layout: the cells' rows, glyph after glyph, as onoff reads them.
#include "write.h"

namespace rawfont {

std::string rawbytes(const Cells &c)
{
	return std::string(c.bytes.begin(), c.bytes.end());
}

} // namespace rawfont
