// What every fuzz target shares: the bytes as a string, and a font's
// glyphs asked for the way the cells ask for them.
#ifndef ONOFF_FUZZ_H
#define ONOFF_FUZZ_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "cells/cells.h"
#include "page/page.h"
#include "read/readers.h"
#include "report.h"
#include "write/write.h"

inline std::string bytes(const uint8_t *data, size_t size)
{
	return std::string(reinterpret_cast<const char *>(data), size);
}

// Every glyph a page could reach: codes 0 to 255 and the characters up
// to U+03FF, through each map the font has.
inline void drain(const rawfont::Font &f)
{
	if (!f.load)
		return;
	rawfont::Glyph glyph;
	for (uint32_t n = 0; n < 0x400; n++) {
		long g = n < 256 && f.bycode ? f.bycode(n) : rawfont::noglyph;
		if (g != rawfont::noglyph)
			f.load(g, glyph);
		g = f.bychar ? f.bychar(n) : rawfont::noglyph;
		if (g != rawfont::noglyph)
			f.load(g, glyph);
		if (f.charof && g != rawfont::noglyph)
			f.charof(g);
	}
}

// Runs a reader; a Failure is a refusal, which is fine.
template <class F> int guarded(F f)
{
	try {
		f();
	} catch (const rawfont::Failure &) {
	}
	return 0;
}

#endif
