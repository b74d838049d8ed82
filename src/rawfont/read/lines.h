// What the text formats (the drawing, .hex, BDF) share: a line reader
// that gives lines without their end (LF or CRLF) and trailing blanks,
// counted from 1 so that a failure names its line, and hex digits.
#ifndef RAWFONT_READ_LINES_H
#define RAWFONT_READ_LINES_H

#include <string>

#include "readers.h"

namespace rawfont {

struct Lines {
	const std::string &d;
	size_t i = 0;
	int n = 0; // the number of the line last read

	bool next(std::string &line)
	{
		if (i >= d.size())
			return false;
		size_t nl = d.find('\n', i);
		if (nl == std::string::npos)
			nl = d.size();
		size_t end = nl;
		while (end > i && (d[end - 1] == '\r' || d[end - 1] == ' ' || d[end - 1] == '\t'))
			end--;
		line.assign(d, i, end - i);
		i = nl + 1;
		n++;
		return true;
	}
	[[noreturn]] void bad(const std::string &msg) const { failat(n, msg); }
};

// The value of a hexadecimal digit, or -1.
constexpr int hexdigit(char c)
{
	return c >= '0' && c <= '9'   ? c - '0'
	       : c >= 'a' && c <= 'f' ? c - 'a' + 10
	       : c >= 'A' && c <= 'F' ? c - 'A' + 10
				      : -1;
}

} // namespace rawfont

#endif
