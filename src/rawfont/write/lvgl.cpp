// LVGL's text font as C source, which LVGL 8 and 9 compile as an
// lv_font_t: the bitmaps, the glyph descriptions (bitmap index, advance in
// 1/16 pixel, box, offsets of its left column and bottom row), the
// character maps, the font's description and the font, whose line height
// runs from the lowest ink row to the highest, with no kerning and the
// fallback font left for the user to set.
#include "dialects.h"
#include "fonts.h"
#include "lvglfont.h"

namespace rawfont {

namespace {

std::string num(long v)
{
	return std::to_string(v);
}

// Sixteen bytes a line, each line begun by its own newline and each byte followed by a comma; no
// bytes give an empty string. The cast to unsigned char keeps a byte of 0x80 or more from turning
// negative where char is signed.
std::string bytelist(const std::string &bytes)
{
	std::string s;
	for (size_t i = 0; i < bytes.size(); i++)
		s += (i % 16 ? " " : "\n\t") + hexcode(static_cast<unsigned char>(bytes[i])) + ",";
	return s;
}

// Appends to index, which must come in empty, each glyph's byte offset in the array, in the order
// of f.glyphs; descriptions() reads it by the same position.
std::string bitmaps(const LvglFont &f, std::vector<size_t> &index)
{
	std::string s = "static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {";
	size_t at = 0;
	for (size_t i = 0; i < f.glyphs.size(); i++) {
		// Recorded before the skip, so that a glyph without ink has an entry too: bitmaps of 5, 0
		// and 3 bytes give 0, 5 and 5.
		index.push_back(at);
		if (f.bitmaps[i].empty())
			continue;
		s += "\n\t/* " + codepoint(f.glyphs[i].key) + " */" + bytelist(f.bitmaps[i]);
		at += f.bitmaps[i].size();
	}
	// The total is tested, not the last offset, so every index written fits in 20 bits.
	if (at > 0xfffff)
		refuse("the bitmaps take " + grouped(static_cast<long>(at)) +
		       " bytes, past the 1 MiB that LVGL's glyph descriptions reach");
	// The lone zero keeps the initializer from being empty, which C before C23 does not allow.
	return s + (at ? "" : "\n\t0x00, /* no glyph has ink */") + "\n};\n\n";
}

// Entry 0 is the id LVGL keeps for no glyph, so glyphs[i] is id i + 1, the numbering that the
// maps' first ids count on.
std::string descriptions(const LvglFont &f, const std::vector<size_t> &index)
{
	std::string s =
		"static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {\n"
		"\t{.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0}, /* id 0: none */\n";
	for (size_t i = 0; i < f.glyphs.size(); i++) {
		const Boxed &g = *f.glyphs[i].glyph;
		// A fine advance is in 1/65536 pixel, rounded here to 1/16: 491520 (7.5 pixels) gives 120.
		// A negative one means there is none, and the whole advance counts: 8 pixels give 128.
		s += "\t{.bitmap_index = " + num(static_cast<long>(index[i])) +
		     ", .adv_w = " + num(g.fineadvance >= 0 ? (g.fineadvance + 2048) >> 12 : g.advance * 16) +
		     ", .box_w = " + num(g.width) + ", .box_h = " + num(g.height) + ", .ofs_x = " + num(g.x) +
		     ", .ofs_y = " + num(g.y) + "}, /* " + codepoint(f.glyphs[i].key) + " */\n";
	}
	return s + "};\n\n";
}

// The sparse lists gather in a string of their own, put before cmaps, since C needs them declared
// before the records name them. Characters 65, 66 and 70 in one sparse map give the list 0, 1, 5,
// a range_length of 6 and a list_length of 3.
std::string charmaps(const LvglFont &f)
{
	std::string lists, s = "static const lv_font_fmt_txt_cmap_t cmaps[] = {\n";
	for (size_t m = 0; m < f.maps.size(); m++) {
		const LvglMap &map = f.maps[m];
		std::string list = "NULL";
		if (!map.offsets.empty()) {
			// Numbered by the map's place, so names are unique but may skip numbers where a map is
			// a run.
			list = "unicode_list_" + num(static_cast<long>(m));
			lists += "static const uint16_t " + list + "[] = {";
			for (size_t i = 0; i < map.offsets.size(); i++)
				lists += (i % 12 ? " " : "\n\t") + hexcode(static_cast<long>(map.offsets[i])) + ",";
			lists += "\n};\n\n";
		}
		s += "\t{.range_start = " + num(map.start) + ", .range_length = " + num(map.length) +
		     ", .glyph_id_start = " + num(map.first) + ", .unicode_list = " + (list == "NULL" ? "NULL" : list) +
		     ", .glyph_id_ofs_list = NULL, .list_length = " + num(static_cast<long>(map.offsets.size())) +
		     ", .type = " +
		     (map.offsets.empty() ? "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY" : "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY") +
		     "},\n";
	}
	return lists + s + "};\n\n";
}

std::string records(const LvglFont &f, const std::string &name)
{
	// Only LVGL 8 has the separate cache, and before 8 the structures are not const; the
	// preprocessor of the user's build chooses.
	std::string s = "#if LVGL_VERSION_MAJOR == 8\nstatic lv_font_fmt_txt_glyph_cache_t cache;\n#endif\n\n"
			"#if LVGL_VERSION_MAJOR >= 8\nstatic const lv_font_fmt_txt_dsc_t font_dsc = {\n#else\n"
			"static lv_font_fmt_txt_dsc_t font_dsc = {\n#endif\n"
			"\t.glyph_bitmap = glyph_bitmap,\n\t.glyph_dsc = glyph_dsc,\n\t.cmaps = cmaps,\n"
			"\t.kern_dsc = NULL,\n\t.kern_scale = 0,\n";
	s += "\t.cmap_num = " + num(static_cast<long>(f.maps.size())) + ",\n\t.bpp = " + num(f.bpp) +
	     ",\n\t.kern_classes = 0,\n\t.bitmap_format = " + num(f.format) +
	     ",\n#if LVGL_VERSION_MAJOR == 8\n\t.cache = &cache\n#endif\n};\n\n";
	s += "#if LVGL_VERSION_MAJOR >= 8\nconst lv_font_t " + name + " = {\n#else\nlv_font_t " + name +
	     " = {\n#endif\n"
	     "\t.get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n\t.get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n";
	// With ink from 3 rows below the baseline to 11 above, descent is -3 and ascent 11: a line
	// height of 14 and a base line of 3.
	s += "\t.line_height = " + num(f.ascent - f.descent) + ", /* from the lowest ink row to the highest */\n" +
	     "\t.base_line = " + num(-f.descent) + ", /* the baseline's rows above the line's bottom */\n";
	// LV_VERSION_CHECK holds only within the major version it names, hence the second test for
	// later ones.
	s += "#if !(LVGL_VERSION_MAJOR == 6 && LVGL_VERSION_MINOR == 0)\n\t.subpx = LV_FONT_SUBPX_NONE,\n#endif\n"
	     "#if LV_VERSION_CHECK(7, 4, 0) || LVGL_VERSION_MAJOR >= 8\n\t.underline_position = " +
	     num(f.ulpos) + ",\n\t.underline_thickness = " + num(f.ulthick) + ",\n#endif\n";
	s += "\t.dsc = &font_dsc,\n#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9\n"
	     "\t.fallback = NULL, /* the font that draws what this one lacks: yours to set */\n#endif\n"
	     "\t.user_data = NULL,\n};\n";
	return s;
}

} // namespace

FontFile lvglfont(const GlyphSet &set, const std::string &name, const std::string &title, bool compress)
{
	LvglFont f = lvglmodel(set, compress);
	FontFile out;
	out.notes = f.notes;
	std::vector<size_t> index;
	// A statement of its own: index must be full before descriptions() reads it, and the operands
	// of + have no set order of evaluation.
	std::string bits = bitmaps(f, index);
	size_t bytes = 0;
	for (const std::string &b : f.bitmaps)
		bytes += b.size();
	out.what = "font for LVGL of " + counted(static_cast<long>(f.glyphs.size()), "glyph") + ", " + num(f.bpp) +
		   " bit" + (f.bpp == 1 ? "" : "s") + " a pixel, " + counted(static_cast<long>(bytes), "byte") +
		   " of bitmaps" + (f.format ? " run-length coded" : "") + ", " +
		   counted(static_cast<long>(f.maps.size()), "character map");
	// A font named font_16 is guarded by FONT_16; a build that defines that as 0 compiles none of
	// the font.
	std::string guard = upper(name);
	out.data =
		"/* " + commentsafe(dialectnamed("c"), "made by rawfont from " + title) + ": " + out.what +
		" */\n\n#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\n"
		"#ifndef " +
		guard + "\n#define " + guard + " 1\n#endif\n\n#if " + guard + "\n\n" + bits + descriptions(f, index) +
		charmaps(f) + records(f, name) + "\n#endif /* " + guard + " */\n";
	out.next = "for LVGL: compile FILE beside lvgl.h, declare LV_FONT_DECLARE(" + name +
		   ") and set it as a style's text font";
	return out;
}

} // namespace rawfont
