// The table of outputs, a row each: the raw font, the text drawing, the
// sheet, the font files and every dialect of source text; and what the
// font writers share.
#include <zlib.h>

#include <algorithm>
#include <set>

#include "../cells/fromcells.h"
#include "dialects.h"
#include "fonts.h"
#include "screens.h"

namespace rawfont {

namespace {

// A name that ends in `end` after at least one character of its own.
bool hasending(const std::string &s, const std::string &end)
{
	return s.size() > end.size() && endswith(s, end);
}

std::string gzip(const std::string &data);

// A font file, gzip-compressed where its name ends in .gz.
FontFile compressed(FontFile f, const std::string &path)
{
	if (hasending(lower(leafname(path)), ".gz")) {
		f.data = gzip(f.data);
		f.what = "gzip-compressed " + f.what;
	}
	return f;
}

FontFile rawfile(const Cells &c, const Writing &)
{
	return {rawbytes(c), "", "", {}};
}
FontFile drawingfile(const Cells &c, const Writing &w)
{
	return {drawing(c, w.src.title), "", "", {}};
}
FontFile sheetfile(const Cells &c, const Writing &w)
{
	return {sheet(c, w.scale), "", "", {}};
}
FontFile anypsf(const Cells &c, const Writing &w)
{
	return compressed(psffont(c, PsfKind::any), w.path);
}
FontFile psf1(const Cells &c, const Writing &w)
{
	return compressed(psffont(c, PsfKind::psf1), w.path);
}
FontFile psf2(const Cells &c, const Writing &w)
{
	return compressed(psffont(c, PsfKind::psf2), w.path);
}
FontFile bdf(const Cells &c, const Writing &w)
{
	return compressed(bdffont(c, w.font), w.path);
}
FontFile hex(const Cells &c, const Writing &w)
{
	return compressed(hexfile(c), w.path);
}
FontFile u8g2(const Cells &c, const Writing &w)
{
	return u8g2font(glyphsfromcells(c), cname(w), w.src.title);
}
FontFile u8x8(const Cells &c, const Writing &w)
{
	return u8x8font(glyphsfromcells(c), cname(w), w.src.title);
}
FontFile lvgl(const Cells &c, const Writing &w)
{
	return lvglfont(glyphsfromcells(c, &w.font, w.bpp), cname(w), w.src.title, w.compress);
}
FontFile lvglbin(const Cells &c, const Writing &w)
{
	return lvglbinary(glyphsfromcells(c, &w.font, w.bpp), w.compress);
}
FontFile sourcefile(const Cells &c, const Writing &w)
{
	return {source(c, w.src), "", "", {}};
}

// The most glyphs a font file is written with: a million, past any
// font's, so that a forged count costs no more than that.
constexpr int mostglyphs = 1 << 20;

// A dialect's row: source text of the page's codes; the Adafruit GFX
// format keeps every glyph's advance.
constexpr Output sourcerow(const char *name)
{
	const Dialect &d = dialectnamed(name);
	return {Output::sourcetext, 256, "--asm", d.name, {}, false, d.kind == Syntax::gfx, false, false, false, false,
		sourcefile,         &d};
}

constexpr Output outputs[] = {
	{Output::raw, 256, "--to", "raw", {}, true, false, false, false, false, false, rawfile, nullptr},
	{Output::textdrawing,
	 mostglyphs,
	 "-t",
	 "text",
	 {},
	 false,
	 false,
	 true,
	 false,
	 false,
	 false,
	 drawingfile,
	 nullptr},
	{Output::pngsheet, 256, "--sheet", "sheet", {}, true, false, false, false, false, false, sheetfile, nullptr},
	{Output::fontfile,
	 mostglyphs,
	 "--to",
	 "psf",
	 {".psf", ".psfu"},
	 true,
	 false,
	 true,
	 false,
	 false,
	 false,
	 anypsf,
	 nullptr},
	{Output::fontfile, mostglyphs, "--to", "psf1", {}, true, false, true, false, false, false, psf1, nullptr},
	{Output::fontfile, mostglyphs, "--to", "psf2", {}, true, false, true, false, false, false, psf2, nullptr},
	{Output::fontfile, mostglyphs, "--to", "bdf", {".bdf"}, false, true, true, false, false, false, bdf, nullptr},
	{Output::fontfile, mostglyphs, "--to", "hex", {".hex"}, false, false, true, false, false, true, hex, nullptr},
	{Output::fontfile, mostglyphs, "--to", "u8g2", {}, false, true, true, false, true, false, u8g2, nullptr},
	{Output::fontfile, 256, "--to", "u8x8", {}, false, false, false, false, true, false, u8x8, nullptr},
	{Output::fontfile, mostglyphs, "--to", "lvgl", {}, false, true, true, true, true, false, lvgl, nullptr},
	{Output::fontfile, mostglyphs, "--to", "lvgl-bin", {}, true, true, true, true, true, false, lvglbin, nullptr},
	sourcerow("ca65"),
	sourcerow("acme"),
	sourcerow("xa"),
	sourcerow("nasm"),
	sourcerow("gas"),
	sourcerow("motorola"),
	sourcerow("z80"),
	sourcerow("c"),
	sourcerow("gfx"),
};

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

const Output *findoutput(const std::string &option, const std::string &name)
{
	for (const Output &o : outputs)
		if (option == o.option && lower(name) == o.name)
			return &o;
	return nullptr;
}

const Output &outputof(Output::Kind kind)
{
	const Output *row = std::find_if(std::begin(outputs), std::end(outputs),
					 [kind](const Output &o) { return o.kind == kind; });
	if (row == std::end(outputs))
		fail("the table of outputs has no row of that kind");
	return *row;
}

const Output *outputfor(const std::string &path)
{
	std::string name = lower(leafname(path));
	if (hasending(name, ".gz"))
		name.resize(name.size() - 3);
	for (const Output &o : outputs)
		for (const char *end : o.endings)
			if (end && hasending(name, end))
				return &o;
	return nullptr;
}

std::string outputnames(const std::string &option)
{
	std::string s;
	for (const Output &o : outputs)
		if (option == o.option)
			s += (s.empty() ? "" : ", ") + std::string(o.name);
	return s;
}

std::string outputendings()
{
	std::string s;
	for (const Output &o : outputs)
		for (const char *end : o.endings)
			if (end)
				s += (s.empty() ? "" : ", ") + std::string(end);
	return s;
}

std::vector<const Output *> outputrows()
{
	std::vector<const Output *> rows;
	for (const Output &o : outputs)
		rows.push_back(&o);
	return rows;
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
		// Under a page a character stays with the first code that shows
		// it (a code in reverse video shows none); in the font's own
		// order each glyph keeps every one it had.
		long own = n < c.reversed.size() && c.reversed[n] ? -1 : c.chars[n];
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
			if (uint32_t r = c.row(n, y)) // its rightmost pixel's column, plus one
				ink = std::max(ink, 32 - __builtin_ctz(r));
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
