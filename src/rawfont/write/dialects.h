// The dialects of source text, a row each: the syntax that the source
// reader shares, and how each other thing is written in it; for write/
// alone (the table of outputs in fonts.cpp names a row each).
#ifndef RAWFONT_WRITE_DIALECTS_H
#define RAWFONT_WRITE_DIALECTS_H

#include "../syntax.h"
#include "write.h"

namespace rawfont {

// In the directives, {s} stands for a section's name, {n} for an
// alignment and {m} for it less one.
struct Dialect : Syntax {
	const char *label;     // the label's definition (%s: the label)
	const char *exporting; // how the label is exported, or null
	const char *reserved;  // names it will not take as a label, " a x y "
	const char *avoid;     // characters that may not stand in its comments
	const char *section;   // what puts the data in section {s}, or null
	const char *rodata;    // the section of read-only data, or null: the assembler's own
	const char *nosection; // why it has no sections, where it has none
	const char *align;     // what aligns the data on {n} bytes, or null
};

namespace dialect {

inline constexpr char regs6502[] = " a x y ";
inline constexpr char regsx86[] =
	" al ah ax eax rax bl bh bx ebx rbx cl ch cx ecx rcx dl dh dx edx rdx si esi rsi di edi rdi "
	"sp esp rsp bp ebp rbp cs ds es fs gs ss byte word dword qword equ times db dw dd dq ";
inline constexpr char regs68k[] = " d0 d1 d2 d3 d4 d5 d6 d7 a0 a1 a2 a3 a4 a5 a6 a7 sp pc sr ccr usp ";
inline constexpr char regsz80[] = " a b c d e h l i r af bc de hl ix iy sp pc nz z nc po pe p m ixh ixl iyh iyl ";
inline constexpr char keywordsc[] =
	" auto break case char const continue default do double else enum extern float for goto if inline int long "
	"register restrict return short signed sizeof static struct switch typedef union unsigned void volatile while "
	"asm bool catch class delete false friend mutable namespace new operator private protected public template this "
	"throw true try typename using virtual ";

inline constexpr Dialect table[] = {
	{syntaxof("ca65"), "%s:", ".export %s", regs6502, "\\", ".segment \"{s}\"", "RODATA", nullptr, ".align {n}"},
	{syntaxof("acme"), "%s", nullptr, regs6502, "\\", nullptr, nullptr,
	 "acme has no sections: its output is one block from its origin", "!align {m}, 0, 0"},
	{syntaxof("xa"), "%s", nullptr, regs6502, "\\:", nullptr, nullptr,
	 "xa has only its four fixed segments (text, data, bss, zero)", ".dsb ({n} - (* & {m})) & {m}, 0"},
	{syntaxof("nasm"), "%s:", "global %s", regsx86, "\\", "section {s}", ".rodata", nullptr, "align {n}, db 0"},
	{syntaxof("gas"), "%s:", ".globl %s", "", "\\*", ".section {s},\"a\"", ".rodata", nullptr, ".balign {n}"},
	{syntaxof("motorola"), "%s", "XDEF %s", regs68k, "\\", "SECTION {s},,R", ".rodata", nullptr, "ALIGN {n}"},
	{syntaxof("z80"), "%s:", nullptr, regsz80, "\\", nullptr, nullptr,
	 "z80asm and pasmo have no sections: their output is one block from its origin",
	 "defs ({n} - ($ & {m})) & {m}"},
	{syntaxof("c"), nullptr, nullptr, keywordsc, "\\*?", "__attribute__((section(\"{s}\")))", nullptr, nullptr,
	 "__attribute__((aligned({n})))"},
	{syntaxof("gfx"), nullptr, nullptr, keywordsc, "\\*?", nullptr, nullptr,
	 "the Adafruit GFX font format keeps its data in PROGMEM", nullptr},
};

} // namespace dialect

// The dialect of that name; a name in no row does not compile.
constexpr const Dialect &dialectnamed(const char *name)
{
	for (const Dialect &d : dialect::table)
		if (samename(d.name, name))
			return d;
	throw "no dialect of that name";
}

} // namespace rawfont

#endif
