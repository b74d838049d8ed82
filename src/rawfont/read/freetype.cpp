// BDF, PCF, TrueType, OpenType and Windows FNT and FON, through FreeType,
// over the bytes in memory.  Every value FreeType hands back (a bitmap's
// buffer, pitch and size, metrics, charmaps, properties) is checked
// before it is used.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include "ftload.h"
#include "lines.h"
#include "names.h"
#include "readers.h"

namespace rawfont {

// A BDF's glyphs against their BBX, before FreeType cuts them to it
// (bdf.cpp); its glyphs' codes and STARTCHAR lines, for their names.
std::vector<BdfGlyph> checkbdf(const std::string &d);

namespace {

struct Drawn;

// The library, the face and the bytes under it live as long as any
// function of a Font that reads glyphs through them.
struct Opened {
	std::string bytes;
	std::vector<BdfGlyph> bdfglyphs; // a BDF's, from checkbdf
	FT_Library lib = nullptr;
	FT_Face face = nullptr;
	FT_Int32 hinting = 0;                      // FT_LOAD_NO_HINTING where hinting is refused
	Rendering rendering;                       // the levels asked for, the hinter
	std::map<int, std::weak_ptr<Drawn>> sizes; // the sizes made, while a Font draws at them
	Opened() = default;
	Opened(const Opened &) = delete;
	Opened &operator=(const Opened &) = delete;
	~Opened()
	{
		if (face)
			ft().FT_Done_Face(face);
		if (lib)
			ft().FT_Done_FreeType(lib);
	}
};
using Shared = std::shared_ptr<Opened>;

// The most pixels a side of a bitmap that is rendered whole; a larger
// glyph is rendered only where it can reach the cell.
constexpr long maxrender = 256;
// How far from the part drawn, in pixels, an outline may reach.  FreeType's
// rasterizer counts in 32 bits: some 2^18 pixels out, it draws nothing and
// says nothing, so such a glyph is refused well before that.
constexpr long maxreach = 65535;
// The tallest line box taken, in em.
constexpr long maxlinebox = 4;
// The most that a face's hinting program may ask for, of storage, stack,
// twilight points, functions or instructions.  FreeType clears what it
// asks for at every glyph, so 65535 of each makes every glyph cost a
// megabyte; real faces ask for a few hundred, rarely over 2000.
constexpr unsigned maxhinting = 8192;

long pixels(FT_Pos v)
{
	return static_cast<long>((v + 32) >> 6);
}
int clampint(long v)
{
	return static_cast<int>(std::clamp(v, -100000L, 100000L));
}

// FreeType's own words for its errors, from its error list: its library
// keeps them only where it was built to.  A table of its codes and words,
// made by FreeType's header from its list, the last entry none.
struct FtError {
	int code;
	const char *says;
};
// clang-format off
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {e, s},
#define FT_ERROR_START_LIST
#define FT_ERROR_END_LIST {0, nullptr}
const FtError fterrors[] = {
#include FT_ERRORS_H
};
// clang-format on
static_assert(sizeof fterrors / sizeof *fterrors > 1, "FreeType's header made the table");

std::string ftfailure(const char *what, FT_Error e)
{
	const char *s = ft().FT_Error_String(e);
	for (size_t i = 0; !s && fterrors[i].says; i++)
		if (fterrors[i].code == e)
			s = fterrors[i].says;
	return std::string(what) + " (" + (s ? s : "FreeType error " + std::to_string(e)) + ")";
}

// A level of `depth` bits at bpp bits: the high bits of a deeper one
// (as LVGL's converter takes them), a shallower one spread to the top.
uint8_t leveled(unsigned v, unsigned depth, int bpp)
{
	auto b = static_cast<unsigned>(bpp);
	return static_cast<uint8_t>(depth >= b ? v >> (depth - b) : v * ((1u << b) - 1) / ((1u << depth) - 1));
}

// The levels of a glyph at bpp bits: its bitmap's where FreeType drew
// levels (each row's from column 0 to 31), else its pixels at the top
// level.
void levelsof(const FT_Bitmap &b, unsigned depth, int left, int bpp, Glyph &g)
{
	g.bpp = bpp;
	g.levels.assign(g.rows.size() * rowbits, 0);
	const size_t pitch = static_cast<size_t>(std::abs(b.pitch));
	const unsigned char *first = b.pitch < 0 ? b.buffer + (b.rows - 1) * pitch : b.buffer;
	for (size_t y = 0; y < g.rows.size(); y++)
		for (int col = 0; col < rowbits; col++) {
			long x = col - left;
			if (depth <= 1 || !first) {
				g.levels[y * rowbits + static_cast<size_t>(col)] =
					static_cast<uint8_t>(g.rows[y] >> (31 - col) & 1 ? (1u << bpp) - 1 : 0);
			} else if (x >= 0 && x < static_cast<long>(b.width)) {
				const unsigned char *row = first + static_cast<ptrdiff_t>(y) * b.pitch;
				size_t bit = static_cast<size_t>(x) * depth;
				unsigned v = row[bit / 8] >> (8 - depth - bit % 8) & ((1u << depth) - 1);
				g.levels[y * rowbits + static_cast<size_t>(col)] = leveled(v, depth, bpp);
			}
		}
}

// The rows of a bitmap FreeType made, its top-left pixel `left` columns
// right of the origin and `top` rows above the baseline; with its levels
// where bpp is above 1.
Glyph frombitmap(const FT_Bitmap &b, int left, int top, Glyph g, int bpp = 1)
{
	// The bits of a pixel: 1, or the shades of a grey BDF's 2, 4 or 8.
	const unsigned depth = b.pixel_mode == FT_PIXEL_MODE_MONO    ? 1
			       : b.pixel_mode == FT_PIXEL_MODE_GRAY2 ? 2
			       : b.pixel_mode == FT_PIXEL_MODE_GRAY4 ? 4
			       : b.pixel_mode == FT_PIXEL_MODE_GRAY  ? 8
								     : 0;
	const bool mono = depth == 1;
	if (b.rows && b.width && !depth) {
		g.failed = "a bitmap of pixel mode " + std::to_string(b.pixel_mode);
		return g;
	}
	size_t need = (b.width * depth + 7) / 8;
	size_t pitch = static_cast<size_t>(std::abs(b.pitch));
	if (b.rows && b.width && (!b.buffer || pitch < need)) {
		g.failed = b.buffer ? "a bitmap row longer than its pitch" : "no bitmap";
		return g;
	}
	g.top = top;
	g.rows.assign(b.rows && b.width ? b.rows : 0, 0);
	const unsigned char *first = b.pitch < 0 ? b.buffer + (b.rows - 1) * pitch : b.buffer;
	std::vector<unsigned char> bits(mono ? 0 : (b.width + 7) / 8);
	for (size_t y = 0; y < g.rows.size(); y++) {
		const unsigned char *row = first + static_cast<ptrdiff_t>(y) * b.pitch;
		if (!mono) { // set where at least half covered: from 128 of 255, 8 of 15, 2 of 3
			std::fill(bits.begin(), bits.end(), 0);
			const unsigned most = (1u << depth) - 1;
			for (size_t x = 0; x < b.width; x++) {
				size_t bit = x * depth; // its first bit in the row, from bit 7 of byte 0
				unsigned v = row[bit / 8] >> (8 - depth - bit % 8) & most;
				if (2 * v > most)
					bits[x / 8] = static_cast<unsigned char>(bits[x / 8] | 0x80 >> (x % 8));
			}
			row = bits.data();
		}
		g.rows[y] = packrow(row, need, static_cast<long>(b.width), left);
	}
	if (bpp > 1)
		levelsof(b, depth, left, bpp, g);
	return g;
}

// A glyph too large to render whole: only the columns -8 to 39 and the
// rows from `low` to `high` above the baseline are drawn, and ink the
// outline may hold outside them is marked as lying elsewhere.  (Such a
// glyph, over 256 pixels one way, is never whole in a cell of at most 32
// by 64: a pixel more or less of its bounds moves only ink outside the
// cell, or rows of none.)
Glyph clipped(Opened &f, FT_Outline &o, const FT_BBox &box, long low, long high, Glyph g)
{
	long x0 = box.xMin >> 6, x1 = (box.xMax + 63) >> 6, y0 = std::max(box.yMin >> 6, low),
	     y1 = std::min((box.yMax + 63) >> 6, high);
	bool wide = x0 < -8 || x1 > 8 + rowbits, above = ((box.yMax + 63) >> 6) > y1, below = (box.yMin >> 6) < y0;
	size_t rows = y1 > y0 ? static_cast<size_t>(y1 - y0) : 0;
	constexpr size_t pitch = (8 + rowbits) / 8;
	std::vector<unsigned char> buf(rows * pitch, 0);
	if (rows &&
	    std::max({-8 - x0, x1 - 8 - rowbits, y0 - (box.yMin >> 6), ((box.yMax + 63) >> 6) - y1}) > maxreach) {
		g.failed = "too large to draw (" + std::to_string(x1 - x0) + "x" +
			   std::to_string(((box.yMax + 63) >> 6) - (box.yMin >> 6)) + " pixels)";
		return g;
	}
	if (rows) {
		FT_Bitmap bm{};
		bm.rows = static_cast<unsigned>(rows);
		bm.width = 8 * pitch;
		bm.pitch = static_cast<int>(pitch);
		bm.buffer = buf.data();
		bm.pixel_mode = FT_PIXEL_MODE_MONO;
		bm.num_grays = 2;
		ft().FT_Outline_Translate(&o, 8 * 64, -y0 * 64);
		if (FT_Error e = ft().FT_Outline_Get_Bitmap(f.lib, &o, &bm)) {
			g.failed = ftfailure("cannot render it", e);
			return g;
		}
	}
	g.top = clampint(std::max(y1, y0) + (above ? 1 : 0));
	if (above)
		g.rows.push_back(elsewhere);
	for (size_t y = 0; y < rows; y++)
		g.rows.push_back(packrow(&buf[pitch * y], pitch, 8 * pitch, -8) | (wide ? elsewhere : 0));
	if (below)
		g.rows.push_back(elsewhere);
	return g;
}

// Glyph index gi at the size `size`, with its pixels in the cell's
// columns.  low and high: the rows, from the baseline up, that a cell at
// this size can reach.
Glyph draw(Opened &f, FT_Size size, FT_Int32 flags, long gi, long low, long high)
{
	Glyph g;
	if (size && ft().FT_Activate_Size(size)) {
		g.failed = "cannot select its size";
		return g;
	}
	if (FT_Error e = ft().FT_Load_Glyph(f.face, static_cast<FT_UInt>(gi), flags)) {
		g.failed = ftfailure("cannot load it", e);
		return g;
	}
	FT_GlyphSlot s = f.face->glyph;
	g.advance = clampint(pixels(s->advance.x));
	if (s->format == FT_GLYPH_FORMAT_OUTLINE)
		g.fineadvance = s->linearHoriAdvance;
	bool ink = false; // an outline that encloses some area
	if (s->format == FT_GLYPH_FORMAT_OUTLINE) {
		FT_BBox box;
		ft().FT_Outline_Get_CBox(&s->outline, &box);
		ink = s->outline.n_contours > 0 && box.xMax > box.xMin && box.yMax > box.yMin;
		if ((box.xMax - box.xMin) >> 6 > maxrender || (box.yMax - box.yMin) >> 6 > maxrender)
			return clipped(f, s->outline, box, low, high, g);
		FT_Render_Mode mode = f.rendering.bpp > 1 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
		if (FT_Error e = ft().FT_Render_Glyph(s, mode)) {
			g.failed = ftfailure("cannot render it", e);
			return g;
		}
	}
	if (s->format != FT_GLYPH_FORMAT_BITMAP) {
		g.failed = "not a bitmap";
		return g;
	}
	g = frombitmap(s->bitmap, s->bitmap_left, s->bitmap_top, g, f.rendering.bpp);
	// The hinter may move an outline's edges onto each other at some sizes
	// (Terminus's '-' at 15 pixels): ink that is drawn as none.
	if (ink && g.failed.empty() && std::all_of(g.rows.begin(), g.rows.end(), [](uint64_t r) { return r == 0; }))
		g.failed = "its outline draws no pixel at this size";
	return g;
}

std::string strikelist(const std::vector<int> &strikes)
{
	std::string s;
	for (int h : strikes)
		s += (s.empty() ? "" : ", ") + std::to_string(h);
	return s.empty() ? "none" : s;
}

bool sameword(const char *a, const char *b)
{
	if (!a)
		return false;
	for (; *a && *b; a++, b++)
		if ((*a | 0x20) != (*b | 0x20))
			return false;
	return *a == *b;
}

long property(FT_Face face, const char *name)
{
	BDF_PropertyRec p;
	if (ft().FT_Get_BDF_Property(face, name, &p))
		return -1;
	if (p.type == BDF_PROPERTY_TYPE_INTEGER)
		return p.u.integer;
	if (p.type == BDF_PROPERTY_TYPE_CARDINAL)
		return static_cast<long>(std::min<FT_UInt32>(p.u.cardinal, 0x7fffffff));
	return -1;
}

// The face: the only one, or for a Windows .fon of several sizes the one
// `size` pixels high.
Shared openface(const std::string &data, int size)
{
	auto f = std::make_shared<Opened>();
	f->bytes = data;
	if (ft().FT_Init_FreeType(&f->lib))
		fail("cannot start FreeType");
	auto open = [&f](FT_Long index) {
		if (f->face)
			ft().FT_Done_Face(f->face);
		f->face = nullptr;
		FT_Error e = ft().FT_New_Memory_Face(f->lib, reinterpret_cast<const FT_Byte *>(f->bytes.data()),
						     static_cast<FT_Long>(f->bytes.size()), index, &f->face);
		if (e)
			fail(ftfailure("FreeType cannot read it", e));
	};
	open(0);
	const char *kind = ft().FT_Get_Font_Format(f->face);
	FT_Long faces = f->face->num_faces;
	if (!kind || std::string(kind) != "Windows FNT" || faces < 2)
		return f;
	std::vector<int> heights;
	for (FT_Long i = 0; i < std::min<FT_Long>(faces, 64); i++) {
		open(i);
		int h = f->face->num_fixed_sizes > 0 && f->face->available_sizes ? f->face->available_sizes[0].height
										 : 0;
		if (h == size)
			return f;
		heights.push_back(h);
	}
	fail(size ? "no face of " + std::to_string(size) + " pixels (it has: " + strikelist(heights) + ")"
		  : "a font of several sizes: give -s PIXELS (it has: " + strikelist(heights) + ")");
}

// X11 charsets that iconv knows by another name.
const struct {
	const char *x11, *iconv;
} x11names[] = {
	{"ISO646.1991-IRV", "ASCII"},   {"MICROSOFT-CP1250", "CP1250"}, {"MICROSOFT-CP1251", "CP1251"},
	{"MICROSOFT-CP1252", "CP1252"}, {"MICROSOFT-CP1253", "CP1253"}, {"MICROSOFT-CP1254", "CP1254"},
	{"MICROSOFT-CP1255", "CP1255"}, {"MICROSOFT-CP1256", "CP1256"}, {"MICROSOFT-CP1257", "CP1257"},
	{"MICROSOFT-CP1258", "CP1258"}, {"IBM-CP437", "CP437"},         {"IBM-CP850", "CP850"},
	{"IBM-CP866", "CP866"},
};

// What an X11 font's codes mean, from CHARSET_REGISTRY and
// CHARSET_ENCODING.
void x11charset(FT_Face face, Font &font)
{
	const char *encoding = nullptr, *registry = nullptr;
	bool named = !ft().FT_Get_BDF_Charset_ID(face, &encoding, &registry) && registry && encoding;
	bool unicode =
		named && (sameword(registry, "ISO10646") || (sameword(registry, "ISO8859") && sameword(encoding, "1")));
	// A Latin-1 font's codes are its characters, and its own page: the
	// pictures it keeps at the control codes (VT100 graphics) stay, as in
	// the fonts of the other ISO 8859 charsets.
	font.defaultpage = unicode && sameword(registry, "ISO10646") ? "latin1" : "font";
	font.codeischar = unicode;
	if (unicode)
		return;
	std::string charset = named ? upper(std::string(registry) + "-" + encoding) : "?";
	font.ownpage = named ? charset : "";
	for (const auto &n : x11names)
		if (charset == n.x11)
			font.ownpage = n.iconv;
	font.nochars = "is in the charset " + charset;
}

// What a Windows font's codes mean, from the charset of its header.
void fntcharset(FT_Face face, Font &font)
{
	static const struct {
		int id;
		const char *iconv;
	} sets[] = {
		{FT_WinFNT_ID_CP1252, "CP1252"}, {FT_WinFNT_ID_MAC, "MACINTOSH"}, {FT_WinFNT_ID_CP1253, "CP1253"},
		{FT_WinFNT_ID_CP1254, "CP1254"}, {FT_WinFNT_ID_CP1258, "CP1258"}, {FT_WinFNT_ID_CP1255, "CP1255"},
		{FT_WinFNT_ID_CP1256, "CP1256"}, {FT_WinFNT_ID_CP1257, "CP1257"}, {FT_WinFNT_ID_CP1251, "CP1251"},
		{FT_WinFNT_ID_CP874, "CP874"},   {FT_WinFNT_ID_CP1250, "CP1250"}, {FT_WinFNT_ID_OEM, "CP437"},
	};
	static const struct {
		int id;
		const char *name;
	} wide[] = {
		{FT_WinFNT_ID_CP932, "SHIFTJIS"}, {FT_WinFNT_ID_CP949, "HANGUL"}, {FT_WinFNT_ID_CP1361, "JOHAB"},
		{FT_WinFNT_ID_CP936, "GB2312"},   {FT_WinFNT_ID_CP950, "BIG5"},
	};
	FT_WinFNT_HeaderRec h;
	font.defaultpage = "font";
	if (ft().FT_Get_WinFNT_Header(face, &h)) {
		font.nochars = "names no charset";
		return;
	}
	font.nochars = "is in the Windows charset " + std::to_string(h.charset);
	for (const auto &s : sets)
		if (s.id == h.charset)
			font.ownpage = s.iconv;
	for (const auto &w : wide)
		if (w.id == h.charset)
			font.nochars = std::string("is in the double-byte charset ") + w.name + " (" +
				       std::to_string(h.charset) + ")";
}

// A code of the font's own order through the charmap selected.
std::function<long(uint32_t)> charmap(const Shared &f)
{
	return [f](uint32_t n) {
		FT_UInt gi = f->face->charmap ? ft().FT_Get_Char_Index(f->face, n) : 0;
		return gi ? static_cast<long>(gi) : noglyph;
	};
}

// Every character of each glyph, through the Unicode charmap selected,
// gathered when first asked for; a control code is no character where
// the codes are taken for characters (see cells/cells.cpp).
std::function<std::vector<uint32_t>(long)> charlists(const Shared &f, bool controls)
{
	auto lists = std::make_shared<std::map<long, std::vector<uint32_t>>>();
	auto made = std::make_shared<bool>(false);
	return [f, controls, lists, made](long g) {
		if (!*made && f->face->charmap) {
			FT_UInt gi = 0;
			for (FT_ULong c = ft().FT_Get_First_Char(f->face, &gi); gi;
			     c = ft().FT_Get_Next_Char(f->face, c, &gi))
				if (ischar(static_cast<long>(c)) &&
				    (controls || !(c < 0x20 || (c >= 0x7f && c < 0xa0))))
					(*lists)[static_cast<long>(gi)].push_back(static_cast<uint32_t>(c));
		}
		*made = true;
		auto it = lists->find(g);
		return it == lists->end() ? std::vector<uint32_t>{} : it->second;
	};
}

// The characters of an X11 font whose codes are Unicode: its codes, and
// the glyphs it keeps at control codes (VT100 graphics) by their names.
std::function<long(uint32_t)> namedcontrols(const Shared &f, const std::string &format,
					    const std::function<long(uint32_t)> &bycode)
{
	std::vector<std::pair<uint32_t, long>> kept; // the control codes that have a glyph
	for (uint32_t n = 0; n < 0xa0; n = n == 0x1f ? 0x7f : n + 1)
		if (long gi = bycode(n); gi != noglyph)
			kept.emplace_back(n, gi);
	if (kept.empty()) // no names to read
		return bycode;
	// The names by glyph from 1: a BDF's read for these glyphs alone, from
	// where FreeType's order puts them; a PCF's from its table.
	bool bdf = format == "BDF";
	std::vector<BdfGlyph> order = bdf ? bdforder(f->bdfglyphs) : std::vector<BdfGlyph>();
	std::vector<std::string> names = bdf ? std::vector<std::string>() : pcfnames(f->bytes);
	size_t glyphs = bdf ? order.size() + 1 : names.size();
	std::map<uint32_t, long> named;
	for (auto [n, gi] : kept) {
		auto g = static_cast<size_t>(gi);
		long ch =
			gi > 0 && g < glyphs
				? charofname(bdf ? f->bytes.substr(order[g - 1].name, order[g - 1].namelen) : names[g])
				: -1;
		if (ch >= 0xa0 || (ch > 0x20 && ch < 0x7f))
			named.emplace(static_cast<uint32_t>(ch), gi);
	}
	if (named.empty())
		return bycode;
	return [bycode, named](uint32_t c) {
		long gi = bycode(c);
		auto it = named.find(c);
		return gi == noglyph && it != named.end() ? it->second : gi;
	};
}

// The codes of an X11 font whose codes are Unicode, but for the surrogates
// (U+D800 to U+DFFF), which are no characters: a glyph there is left out,
// with a note.
void nosurrogates(const Shared &f, Font &font)
{
	FT_UInt gi = 0;
	FT_ULong next = ft().FT_Get_Next_Char(f->face, 0xd7ff, &gi);
	if (!gi || next > 0xdfff)
		return;
	font.bycode = [bycode = font.bycode](uint32_t n) { return ischar(n) ? bycode(n) : noglyph; };
	font.notes.push_back("the glyphs at " + std::string(surrogates) + " (surrogates, no characters) left out");
}

// A BDF, PCF or Windows font: one strike, its codes the font's order.
void bitmapfont(const Shared &f, Font &font)
{
	FT_Face face = f->face;
	if (face->num_fixed_sizes < 1 || !face->available_sizes)
		fail(font.format + " font without a bitmap strike");
	if (ft().FT_Select_Size(face, 0))
		fail("FreeType cannot select its strike");
	if (face->num_charmaps > 0 && face->charmaps && !face->charmap)
		ft().FT_Set_Charmap(face, face->charmaps[0]);
	const FT_Bitmap_Size &strike = face->available_sizes[0];
	long ascent = property(face, "FONT_ASCENT"), descent = property(face, "FONT_DESCENT");
	FT_WinFNT_HeaderRec fnt;
	if (!ft().FT_Get_WinFNT_Header(face, &fnt) && fnt.pixel_height > 0 && fnt.ascent <= fnt.pixel_height) {
		font.height = fnt.pixel_height;
		font.ascent = fnt.ascent;
	} else if (ascent >= 0 && descent >= 0 && ascent + descent > 0) {
		font.height = static_cast<int>(std::min(ascent + descent, 10000L));
		font.ascent = static_cast<int>(std::min(ascent, 10000L));
	} else {
		// No such properties: the strike's ascent and descent, which a PCF
		// keeps in its accelerator table (its PIXEL_SIZE may be wrong).
		const FT_Size_Metrics &m = face->size->metrics;
		long up = pixels(m.ascender), down = -pixels(m.descender);
		bool both = up >= 0 && down >= 0 && up + down > 0;
		font.height = clampint(both ? up + down : pixels(strike.y_ppem));
		font.ascent = clampint(up);
	}
	// The width: the FNT header's, or the X11 font's AVERAGE_WIDTH; without
	// that (or with an AVERAGE_WIDTH below 5, which FreeType rounds to a
	// width of none) FreeType guesses two thirds of the height, and the widest
	// advance is the font's own: a PCF's from its accelerator table; a
	// BDF's from the glyphs written, as FreeType gives a BDF's the width of
	// the glyphs' ink (a font whose glyphs all leave their last columns
	// blank would lose them).
	font.width = std::max(1, static_cast<int>(strike.width));
	bool nowidth = property(face, "AVERAGE_WIDTH") < 0 || strike.width < 1; // none, or one that rounds to no pixel
	if (font.format != "Windows FNT" && nowidth && face->size->metrics.max_advance > 0)
		font.width = font.format == "BDF" ? 0 : clampint(pixels(face->size->metrics.max_advance));
	// A proportional font: as wide as the widest glyph it writes.
	BDF_PropertyRec spacing;
	font.proportional = font.format == "Windows FNT"
				    ? !ft().FT_Get_WinFNT_Header(face, &fnt) && fnt.pixel_width == 0
				    : !ft().FT_Get_BDF_Property(face, "SPACING", &spacing) &&
					      spacing.type == BDF_PROPERTY_TYPE_ATOM && sameword(spacing.u.atom, "P");
	if (font.proportional)
		font.width = 0;
	if (font.format == "Windows FNT")
		fntcharset(face, font);
	else
		x11charset(face, font);
	if (font.format != "Windows FNT")
		font.defaultchar = font.format == "PCF" ? pcfdefaultchar(f->bytes) : property(face, "DEFAULT_CHAR");
	font.bycode = charmap(f);
	font.lastcode = [f]() {
		long last = -1;
		FT_UInt gi = 0;
		if (f->face->charmap)
			for (FT_ULong c = ft().FT_Get_First_Char(f->face, &gi); gi;
			     c = ft().FT_Get_Next_Char(f->face, c, &gi))
				last = std::max(last, static_cast<long>(std::min<FT_ULong>(c, 0x7fffffff)));
		return last;
	};
	if (font.codeischar) {
		nosurrogates(f, font);
		font.bychar = namedcontrols(f, font.format, font.bycode);
		font.charsof = charlists(f, true); // its codes, at the control codes too: a font file keeps them
	}
	long low = font.ascent - font.height - maxrows, high = font.ascent + maxrows;
	font.load = [f, low, high](long gi, Glyph &g) { g = draw(*f, nullptr, FT_LOAD_DEFAULT, gi, low, high); };
}

// A new size of the face at n pixels, made active: the strike of n where
// the face has one, else its outlines at n.  Each size is freed with the
// last Font that draws at it: a TrueType size holds the storage its maxp
// table asks for, which may be megabytes, and the fit tries many.
std::shared_ptr<FT_SizeRec_> makesize(const Shared &f, const Sizes &base, int n, bool &outlines)
{
	FT_Face face = f->face;
	FT_Size made = nullptr;
	if (ft().FT_New_Size(face, &made))
		fail("FreeType cannot make a size");
	std::shared_ptr<FT_SizeRec_> size(made, [f](FT_Size s) { ft().FT_Done_Size(s); });
	if (ft().FT_Activate_Size(made))
		fail("FreeType cannot make a size");
	auto strike = std::find(base.strikes.begin(), base.strikes.end(), n);
	outlines = strike == base.strikes.end();
	if (!outlines) {
		if (ft().FT_Select_Size(face, static_cast<FT_Int>(strike - base.strikes.begin())))
			fail("FreeType cannot select the strike of " + std::to_string(n));
	} else if (!base.scalable) {
		fail("no bitmap strike of " + std::to_string(n) + " pixels (it has: " + strikelist(base.strikes) + ")");
	} else if (ft().FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(n))) {
		fail("FreeType cannot render at " + std::to_string(n) + " pixels");
	}
	return size;
}

// The reach of the printable ASCII glyphs above and below the baseline.
void asciireach(const Font &font, long &top, long &bottom)
{
	top = bottom = 0;
	for (uint32_t c = 0x20; c < 0x7f; c++) {
		long gi = font.bychar(c);
		Glyph g;
		if (gi != noglyph)
			font.load(gi, g);
		if (std::any_of(g.rows.begin(), g.rows.end(), [](uint64_t r) { return r != 0; })) {
			top = std::max(top, static_cast<long>(g.top));
			bottom = std::max(bottom, static_cast<long>(g.rows.size()) - g.top);
		}
	}
}

// A size of the face and the glyphs drawn at it, which every Font at
// that size shares: each glyph is drawn once at a size, for the reach of
// the printable ones, for the cells, and for a fit that tries the size.
struct Drawn {
	std::shared_ptr<FT_SizeRec_> size;
	bool outlines = false;
	std::unordered_map<long, Glyph> glyphs;
	std::shared_ptr<const std::vector<bool>> instrike; // of a strike: the glyphs it holds
	long held = 0;                                     // how many
};

// Which glyphs the strike of the size holds: FreeType would draw the
// others from the outlines, glyphs of another face in the same font.
void strikeglyphs(const Opened &f, Drawn &d)
{
	auto in = std::make_shared<std::vector<bool>>(static_cast<size_t>(std::max<FT_Long>(f.face->num_glyphs, 0)));
	if (ft().FT_Activate_Size(d.size.get()))
		fail("FreeType cannot select its strike");
	// (a glyph without ink, a space, needs no bitmap of the strike)
	for (size_t gi = 0; gi < in->size(); gi++) {
		auto i = static_cast<FT_UInt>(gi);
		bool held =
			!ft().FT_Load_Glyph(f.face, i, FT_LOAD_SBITS_ONLY | FT_LOAD_MONOCHROME) ||
			(!ft().FT_Load_Glyph(f.face, i, FT_LOAD_NO_BITMAP | FT_LOAD_NO_SCALE) &&
			 f.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && f.face->glyph->outline.n_contours <= 0);
		(*in)[gi] = held;
		d.held += held;
	}
	d.instrike = std::move(in);
}

// The font of a strike that lacks some of the face's glyphs: those are
// missing (no character finds them, and they are drawn blank), with a
// note; and its width, where it is fixed, the advance of its printable
// ASCII glyphs, which FreeType's estimate from the face need not be.
void keepstrike(const Drawn &d, int n, Font &font)
{
	std::shared_ptr<const std::vector<bool>> in = d.instrike;
	auto held = [in](long gi) {
		return gi >= 0 && static_cast<size_t>(gi) < in->size() && (*in)[static_cast<size_t>(gi)];
	};
	if (d.held < font.glyphs) {
		font.notes.push_back("its strike of " + std::to_string(n) + " pixels holds " + std::to_string(d.held) +
				     " of its " + std::to_string(font.glyphs) +
				     " glyphs: the others are missing, not drawn from its outlines");
		auto bychar = font.bychar;
		auto load = font.load;
		auto charsof = font.charsof;
		font.bychar = [bychar, held](uint32_t c) {
			long gi = bychar(c);
			return held(gi) ? gi : noglyph;
		};
		font.charsof = [charsof, held](long gi) { return held(gi) ? charsof(gi) : std::vector<uint32_t>{}; };
		font.load = [load, held](long gi, Glyph &g) {
			if (held(gi))
				return load(gi, g);
			g = Glyph{};
		};
	}
	if (!font.width)
		return;
	int widest = 0;
	for (uint32_t c = 0x20; c < 0x7f; c++)
		if (long gi = font.bychar(c); gi != noglyph) {
			Glyph g;
			font.load(gi, g);
			widest = std::max(widest, g.advance);
		}
	if (widest > 0)
		font.width = widest;
}

// The TrueType or OpenType font at pixel size n: its strike of that
// height, or else its outlines.  Unmeasured, its cell is the face's line
// box alone, not widened for the printable glyphs, which are not drawn.
Font atsize(const Shared &f, const Font &base, const Sizes &sizes, int n, bool measured = true)
{
	Font font = base;
	font.size = n;
	std::shared_ptr<Drawn> drawn = f->sizes[n].lock();
	if (!drawn) {
		drawn = std::make_shared<Drawn>();
		drawn->size = makesize(f, sizes, n, drawn->outlines);
		f->sizes[n] = drawn;
	}
	bool outlines = drawn->outlines;
	FT_Size size = drawn->size.get();
	font.outlines = outlines;
	if (outlines && !sizes.strikes.empty())
		font.notes.push_back("no bitmap strike of " + std::to_string(n) +
				     " pixels (it has: " + strikelist(sizes.strikes) + "): its outlines are drawn");
	// Black and white as the hinter draws them for it, or levels as it
	// draws them for them; the autohinter lightly, as LVGL's converter asks.
	bool grey = f->rendering.bpp > 1, autohint = f->rendering.autohint;
	FT_Int32 flags = f->hinting | static_cast<FT_Int32>((outlines ? FT_LOAD_NO_BITMAP : 0) |
							    (autohint ? FT_LOAD_FORCE_AUTOHINT : 0));
	flags |= static_cast<FT_Int32>(grey && autohint ? FT_LOAD_TARGET_LIGHT
				       : grey           ? FT_LOAD_TARGET_NORMAL
							: FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
	const FT_Size_Metrics &m = size->metrics;
	long ascender = pixels(m.ascender), descender = -pixels(m.descender);
	// Real faces keep their line within two or three em; a taller one
	// would have every glyph drawn in a window of its height.
	if (outlines && ascender + descender > std::max(maxlinebox * n, 2L * maxrows))
		fail("at " + std::to_string(n) + " pixels its line is " + std::to_string(ascender + descender) +
		     " rows high, more than " + std::to_string(maxlinebox) + " times the size");
	long low = -descender - 2 * maxrows, high = ascender + 2 * maxrows;
	Opened *face = f.get(); // which the size holds
	font.load = [face, drawn, flags, low, high](long gi, Glyph &g) {
		auto it = drawn->glyphs.find(gi);
		if (it == drawn->glyphs.end())
			it = drawn->glyphs.emplace(gi, draw(*face, drawn->size.get(), flags, gi, low, high)).first;
		g = it->second;
	};
	// The width: the advance of a monospaced face, or else the widest
	// advance among the glyphs written (0 here).
	font.width = FT_IS_FIXED_WIDTH(f->face) ? clampint(pixels(m.max_advance)) : 0;
	font.proportional = !FT_IS_FIXED_WIDTH(f->face);
	if (!outlines) {
		if (!drawn->instrike)
			strikeglyphs(*face, *drawn);
		keepstrike(*drawn, n, font);
	}
	long top = 0, bottom = 0;
	if (measured)
		asciireach(font, top, bottom);
	if (outlines) {
		// The line box, widened where a printable glyph would be cut.
		top = std::max(top, ascender);
		bottom = std::max(bottom, descender);
		font.height = clampint(top + bottom);
		font.ascent = clampint(top);
	} else {
		// A strike keeps its height; the baseline is the face's ascender,
		// lowered so that the deepest descender fits, then raised so that
		// the tallest glyph fits; where both cannot, the tops win.
		font.height = n;
		font.ascent = clampint(std::max(std::min(ascender, n - bottom), top));
	}
	return font;
}

// A TrueType or OpenType font: its sizes, and the Unicode map; at `size`
// pixels where one is given.
Face scalablefont(const Shared &f, Font &font, int size)
{
	FT_Face face = f->face;
	Sizes sizes;
	for (int i = 0; i < face->num_fixed_sizes && face->available_sizes; i++)
		sizes.strikes.push_back(face->available_sizes[i].height);
	sizes.scalable = FT_IS_SCALABLE(face);
	auto *m = static_cast<const TT_MaxProfile *>(ft().FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
	if (m && m->version >= 0x10000 &&
	    std::max({m->maxStorage, m->maxStackElements, m->maxTwilightPoints, m->maxFunctionDefs,
		      m->maxInstructionDefs, m->maxSizeOfInstructions}) > maxhinting) {
		f->hinting = static_cast<FT_Int32>(FT_LOAD_NO_HINTING);
		font.notes.push_back("its maxp table asks the hinter for over " + std::to_string(maxhinting) +
				     " stack entries, storage cells, points, functions or instruction bytes: "
				     "its outlines are drawn unhinted");
	}
	if (ft().FT_Select_Charmap(face, FT_ENCODING_UNICODE) &&
	    ft().FT_Select_Charmap(face, FT_ENCODING_ADOBE_LATIN_1))
		fail("has neither a Unicode nor a Latin-1 charmap");
	font.defaultpage = "latin1";
	font.bychar = charmap(f);
	font.charsof = charlists(f, true);
	sizes.at = [f, base = font, sizes](int n) { return atsize(f, base, sizes, n); };
	sizes.unmeasured = [f, base = font, sizes](int n) { return atsize(f, base, sizes, n, false); };
	Face made;
	if (size > 0) {
		made.font = sizes.at(size);
	} else {
		made.font = font;
		made.sizes = sizes;
	}
	return made;
}

} // namespace

bool isfreetype(const std::string &d)
{
	static const std::string magic[] = {"STARTFONT", "\1fcp", std::string("\0\1\0\0", 4), "OTTO", "true",
					    "ttcf",      "MZ"};
	for (const std::string &m : magic)
		if (d.compare(0, m.size(), m) == 0)
			return true;
	// A bare Windows .fnt: version 2 or 3, and a header that size.
	return d.size() >= 118 && d[0] == 0 && (d[1] == 2 || d[1] == 3);
}

Face readfreetype(const std::string &data, int size)
{
	return readfreetype(data, size, Rendering());
}

Face readfreetype(const std::string &data, int size, Rendering rendering)
{
	std::vector<BdfGlyph> bdfglyphs;
	if (data.compare(0, 9, "STARTFONT") == 0) // every BDF FreeType reads here
		bdfglyphs = checkbdf(data);
	Shared f = openface(data, size);
	f->bdfglyphs = std::move(bdfglyphs);
	f->rendering = rendering;
	FT_Face face = f->face;
	const char *kind = ft().FT_Get_Font_Format(face);
	Font font;
	font.format = kind ? kind : "FreeType";
	font.glyphs = std::max<FT_Long>(face->num_glyphs, 0);
	if (face->family_name)
		font.family = face->family_name;
	if (face->style_name)
		font.style = face->style_name;
	if (face->family_name)
		font.name =
			std::string(face->family_name) + (face->style_name ? std::string(" ") + face->style_name : "");
	if (font.format != "BDF" && font.format != "PCF" && font.format != "Windows FNT")
		return scalablefont(f, font, size);
	bitmapfont(f, font);
	Face made;
	made.font = font;
	return made;
}

} // namespace rawfont
