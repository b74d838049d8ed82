// Source text's dialects, as rawfont writes them and reads them back: how
// each starts a byte's data line, writes the byte's digits and a comment,
// and gives a symbol its value.
#ifndef RAWFONT_SYNTAX_H
#define RAWFONT_SYNTAX_H

#include <cstring>

namespace rawfont {

struct Syntax {
	const char *name;
	enum Kind { assembler, c, gfx } kind; // c: two hexadecimal digits a byte, the table in braces
	const char *lead;                     // a byte's data line up to its digits
	const char *pre, *post;               // around a byte's digits: binary, or hexadecimal in C
	const char *sep;                      // between the bytes of a row wider than 8
	const char *open, *close;             // a comment
	const char *constant;                 // a symbol's value (%s, then %d), or null
};

inline constexpr Syntax syntaxes[] = {
	{"ca65", Syntax::assembler, "\t.byte ", "%", "", ", ", "; ", "", "%s = %d"},
	{"acme", Syntax::assembler, "\t!byte ", "%", "", ", ", "; ", "", "%s = %d"},
	{"xa", Syntax::assembler, "\t.byt ", "%", "", ", ", "; ", "", "%s = %d"},
	{"nasm", Syntax::assembler, "\tdb ", "", "b", ", ", "; ", "", "%s equ %d"},
	{"gas", Syntax::assembler, "\t.byte ", "0b", "", ", ", "/* ", " */", ".set %s, %d"},
	{"motorola", Syntax::assembler, "\tdc.b ", "%", "", ",", "; ", "", "%s EQU %d"},
	{"z80", Syntax::assembler, "\tdefb ", "%", "", ", ", "; ", "", "%s: equ %d"},
	{"c", Syntax::c, "\t\t", "0x", ",", " ", "/* ", " */", "#define %s %d"},
	{"gfx", Syntax::gfx, "\t", "0x", ",", " ", "/* ", " */", nullptr},
};

// The dialect of that name (the table's first where none has it).
constexpr const Syntax &syntaxof(const char *name) noexcept
{
	for (const Syntax &s : syntaxes) {
		size_t i = 0;
		while (s.name[i] && s.name[i] == name[i])
			i++;
		if (!s.name[i] && !name[i])
			return s;
	}
	return syntaxes[0];
}

} // namespace rawfont

#endif
