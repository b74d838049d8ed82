// The font formats that rawfont writes, a row each: the names --to takes,
// the endings of a file's name that choose it, and its writer; and what
// the writers share.
#include <zlib.h>

#include <algorithm>
#include <set>

#include "fonts.h"

namespace rawfont {

struct FontFormat {
	const char *name;
	const char *endings[3]; // of a file's name, in lower case, each also with .gz
	FontFile (*write)(const Cells &c, const Font &source, const std::string &path);
};

namespace {

FontFile rawfile(const Cells &c, const Font &, const std::string &)
{
	return {rawbytes(c), "", "", {}};
}
FontFile anypsf(const Cells &c, const Font &, const std::string &)
{
	return psffont(c, PsfKind::any);
}
FontFile psf1(const Cells &c, const Font &, const std::string &)
{
	return psffont(c, PsfKind::psf1);
}
FontFile psf2(const Cells &c, const Font &, const std::string &)
{
	return psffont(c, PsfKind::psf2);
}
FontFile bdf(const Cells &c, const Font &f, const std::string &)
{
	return bdffont(c, f);
}
FontFile hex(const Cells &c, const Font &, const std::string &)
{
	return hexfile(c);
}

constexpr FontFormat formats[] = {
	{"raw", {}, rawfile},   {"psf", {".psf", ".psfu"}, anypsf},
	{"psf1", {}, psf1},     {"psf2", {}, psf2},
	{"bdf", {".bdf"}, bdf}, {"hex", {".hex"}, hex},
};

// A name that ends in `end` after at least one character of its own.
bool hasending(const std::string &s, const std::string &end)
{
	return s.size() > end.size() && endswith(s, end);
}

// The data gzip-compressed, as Debian ships its console fonts.
std::string gzip(const std::string &data)
{
	z_stream z{};
	if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
		fail("zlib cannot start compressing");
	std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
	z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
	z.avail_in = static_cast<uInt>(data.size());
	z.next_out = reinterpret_cast<Bytef *>(&out[0]);
	z.avail_out = static_cast<uInt>(out.size());
	int e = deflate(&z, Z_FINISH);
	size_t made = out.size() - z.avail_out;
	deflateEnd(&z);
	if (e != Z_STREAM_END)
		fail("zlib cannot compress the font");
	out.resize(made);
	return out;
}

} // namespace

const FontFormat *findformat(const std::string &name)
{
	for (const FontFormat &f : formats)
		if (lower(name) == f.name)
			return &f;
	return nullptr;
}

const FontFormat *formatfor(const std::string &path)
{
	std::string name = lower(leafname(path));
	if (hasending(name, ".gz"))
		name.resize(name.size() - 3);
	for (const FontFormat &f : formats)
		for (const char *end : f.endings)
			if (end && hasending(name, end))
				return &f;
	return nullptr;
}

std::string formatnames()
{
	std::string s;
	for (const FontFormat &f : formats)
		s += (s.empty() ? "" : ", ") + std::string(f.name);
	return s;
}

bool rawformat(const FontFormat &f)
{
	return f.write == rawfile;
}

FontFile fontfile(const FontFormat &fmt, const Cells &c, const Font &source, const std::string &path)
{
	FontFile out = fmt.write(c, source, path);
	if (!rawformat(fmt) && hasending(lower(leafname(path)), ".gz")) {
		out.data = gzip(out.data);
		out.what = "gzip-compressed " + out.what;
	}
	return out;
}

std::vector<std::vector<long>> charlists(const Cells &c)
{
	std::vector<std::vector<long>> lists(static_cast<size_t>(c.count));
	std::vector<bool> missing(static_cast<size_t>(c.count), false);
	for (int n : c.missing)
		missing[static_cast<size_t>(n)] = true;
	std::set<long> taken;
	for (size_t n = 0; n < lists.size(); n++) {
		if (missing[n])
			continue;
		// Under a page a character stays with the first code that has it;
		// in the font's own order each glyph keeps every one it had.
		long own = c.chars[n];
		if (own >= 0 && (taken.insert(own).second || c.byglyph))
			lists[n].push_back(own);
		if (n < c.also.size())
			for (long ch : c.also[n])
				if (taken.insert(ch).second || c.byglyph)
					lists[n].push_back(ch);
	}
	return lists;
}

int glyphwidth(const Cells &c)
{
	int ink = 0;
	for (int n = 0; n < c.count; n++)
		for (int y = 0; y < c.height; y++)
			if (uint32_t r = c.row(n, y))
				for (int x = 31; x >= ink; x--)
					if (r >> (31 - x) & 1) {
						ink = x + 1;
						break;
					}
	return std::clamp(std::max(c.width, ink), 1, c.cellwidth);
}

std::string grouped(long n)
{
	std::string s = std::to_string(n);
	for (size_t at = s.size(); at > 3; at -= 3)
		s.insert(at - 3, ",");
	return s;
}

std::string counted(long n, const std::string &thing)
{
	return grouped(n) + " " + thing + (n == 1 ? "" : "s");
}

} // namespace rawfont
