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

// Two names alike, in a constant expression.
constexpr bool samename(const char *a, const char *b) noexcept
{
	size_t i = 0;
	while (a[i] && a[i] == b[i])
		i++;
	return !a[i] && !b[i];
}

// The syntax of that name; a name in no row does not compile (the tables
// name their rows with constants).
constexpr const Syntax &syntaxof(const char *name)
{
	for (const Syntax &s : syntaxes)
		if (samename(s.name, name))
			return s;
	throw "no syntax of that name";
}

} // namespace rawfont

#endif
