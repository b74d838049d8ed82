// PSF1 and PSF2 console fonts, with their Unicode tables.  Every length
// and offset in the header is checked against the bytes held before use.
#include <map>
#include <memory>

#include "font.h"

namespace rawfont {

namespace {

unsigned byte(const std::string &d, size_t i) { return static_cast<unsigned char>(d[i]); }

uint32_t le32(const std::string &d, size_t i)
{
	return byte(d, i) | byte(d, i + 1) << 8 | byte(d, i + 2) << 16 | static_cast<uint32_t>(byte(d, i + 3)) << 24;
}

bool starts(const std::string &d, const unsigned char *magic, size_t n)
{
	if (d.size() < n)
		return false;
	for (size_t i = 0; i < n; i++)
		if (byte(d, i) != magic[i])
			return false;
	return true;
}

const unsigned char psf1magic[] = {0x36, 0x04};
const unsigned char psf2magic[] = {0x72, 0xb5, 0x4a, 0x86};

// Decodes one UTF-8 character at d[i], moving i past it; broken UTF-8
// (a stray continuation, a short or overlong form, a surrogate, past
// U+10FFFF) is refused.
uint32_t utf8(const std::string &d, size_t &i, size_t glyph)
{
	auto broken = [glyph]() { fail("broken UTF-8 in the Unicode table, at glyph " + std::to_string(glyph)); };
	unsigned b = byte(d, i++);
	int more = b < 0x80 ? 0 : b >= 0xc2 && b < 0xe0 ? 1 : b >= 0xe0 && b < 0xf0 ? 2 : b >= 0xf0 && b < 0xf5 ? 3 : -1;
	if (more < 0)
		broken();
	uint32_t c = more ? b & (0x3fu >> more) : b;
	for (int k = 0; k < more; k++) {
		if (i >= d.size() || (byte(d, i) & 0xc0) != 0x80)
			broken();
		c = c << 6 | (byte(d, i++) & 0x3f);
	}
	if ((more == 2 && c < 0x800) || (more == 3 && c < 0x10000) || c > 0x10ffff || (c >= 0xd800 && c < 0xe000))
		broken();
	return c;
}

} // namespace

bool ispsf(const std::string &d)
{
	return starts(d, psf1magic, 2) || starts(d, psf2magic, 4);
}

Font readpsf(const std::string &d)
{
	Font f;
	f.defaultpage = "font";
	size_t count, glyphbytes, at;
	int width, height;
	bool table;
	if (starts(d, psf1magic, 2)) {
		if (d.size() < 4)
			fail("PSF1 header cut short");
		unsigned mode = byte(d, 2);
		f.format = "PSF1";
		count = mode & 1 ? 512 : 256;
		table = mode & 6;
		width = 8;
		height = static_cast<int>(byte(d, 3));
		glyphbytes = static_cast<size_t>(height);
		at = 4;
	} else {
		if (d.size() < 32)
			fail("PSF2 header cut short");
		f.format = "PSF2";
		uint32_t headersize = le32(d, 8), flags = le32(d, 12), length = le32(d, 16),
			 charsize = le32(d, 20), h = le32(d, 24), w = le32(d, 28);
		if (headersize < 32 || headersize > d.size())
			fail("PSF2 header size " + std::to_string(headersize) + " lies outside the file");
		if (w == 0 || h == 0 || w > 4096 || h > 4096)
			fail("PSF2 glyphs of " + std::to_string(w) + "x" + std::to_string(h) + " pixels");
		if (uint64_t(charsize) != uint64_t(h) * ((w + 7) / 8))
			fail("PSF2 glyph size " + std::to_string(charsize) + " is not height " + std::to_string(h) +
			     " x " + std::to_string((w + 7) / 8) + " bytes a row");
		count = length;
		table = flags & 1;
		width = static_cast<int>(w);
		height = static_cast<int>(h);
		glyphbytes = charsize;
		at = headersize;
	}
	if (height == 0)
		fail(f.format + " glyphs of height 0");
	if (count == 0)
		fail(f.format + " font of no glyphs");
	uint64_t need = uint64_t(at) + uint64_t(count) * glyphbytes;
	if (need > d.size())
		fail(f.format + " glyphs cut short: " + std::to_string(count) + " glyphs of " +
		     std::to_string(glyphbytes) + " bytes need " + std::to_string(need) + ", the file has " +
		     std::to_string(d.size()));
	f.width = width;
	f.height = height;
	f.ascent = height;
	// Glyphs are unpacked when they are asked for: a large font of which
	// 256 glyphs are written costs no more than those 256.
	auto bytes = std::make_shared<const std::string>(d);
	f.load = [bytes, at, glyphbytes, width, height](long i) {
		return rowglyph(*bytes, at + static_cast<size_t>(i) * glyphbytes, width, height);
	};
	f.bycode = [count](uint32_t n) { return n < count ? static_cast<long>(n) : noglyph; };
	if (!table) {
		f.nochars = "has no Unicode table";
		return f;
	}

	// The table: for each glyph, its characters, then sequences each
	// begun by 0xFFFE (PSF1) or 0xFE (PSF2), then 0xFFFF or 0xFF.  A
	// character maps to the first glyph that lists it on its own.
	auto chars = std::make_shared<std::map<uint32_t, long>>();
	auto first = std::make_shared<std::map<long, uint32_t>>();
	size_t i = static_cast<size_t>(need);
	bool psf1 = f.format == "PSF1";
	for (size_t g = 0; g < count; g++) {
		bool seq = false;
		for (;;) {
			if (i + (psf1 ? 2 : 1) > d.size())
				fail("Unicode table cut short at glyph " + std::to_string(g));
			uint32_t c;
			if (psf1) {
				c = byte(d, i) | byte(d, i + 1) << 8;
				i += 2;
				if (c == 0xffff)
					break;
				if (c == 0xfffe) {
					seq = true;
					continue;
				}
			} else {
				unsigned b = byte(d, i);
				if (b == 0xff) {
					i++;
					break;
				}
				if (b == 0xfe) {
					i++;
					seq = true;
					continue;
				}
				c = utf8(d, i, g);
			}
			if (!seq) {
				chars->emplace(c, static_cast<long>(g));
				first->emplace(static_cast<long>(g), c);
			}
		}
	}
	f.bychar = [chars](uint32_t c) {
		auto it = chars->find(c);
		return it == chars->end() ? noglyph : it->second;
	};
	f.charof = [first](long g) {
		auto it = first->find(g);
		return it == first->end() ? -1L : static_cast<long>(it->second);
	};
	return f;
}

} // namespace rawfont
