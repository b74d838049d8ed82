// FreeType, loaded when a font needs it: a console font, the most common
// input, then costs the dynamic loader nothing for FreeType and the
// libraries under it.  The functions rawfont calls, by their own names.
#ifndef RAWFONT_READ_FTLOAD_H
#define RAWFONT_READ_FTLOAD_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

namespace rawfont {

// clang-format off
#define RAWFONT_FT_FUNCTIONS(F) \
	F(FT_Init_FreeType) F(FT_Done_FreeType) F(FT_New_Memory_Face) F(FT_Done_Face) F(FT_Error_String) \
	F(FT_Get_Font_Format) F(FT_Select_Size) F(FT_Set_Charmap) F(FT_Select_Charmap) F(FT_Get_Char_Index) \
	F(FT_Get_First_Char) F(FT_Get_Next_Char) F(FT_Get_BDF_Property) F(FT_Get_BDF_Charset_ID) \
	F(FT_Get_WinFNT_Header) F(FT_New_Size) F(FT_Done_Size) F(FT_Activate_Size) F(FT_Set_Pixel_Sizes) \
	F(FT_Load_Glyph) F(FT_Render_Glyph) F(FT_Outline_Get_CBox) F(FT_Outline_Translate) \
	F(FT_Outline_Get_Bitmap) F(FT_Get_Sfnt_Table)
// clang-format on

struct FreeType {
#define RAWFONT_FT_MEMBER(name)                                                                                        \
	decltype(&::name) name = nullptr; // NOLINT(bugprone-macro-parentheses): a name, not a value
	RAWFONT_FT_FUNCTIONS(RAWFONT_FT_MEMBER)
#undef RAWFONT_FT_MEMBER
};

// The library, loaded on first use; a Failure where it cannot be.
const FreeType &ft();

} // namespace rawfont

#endif
