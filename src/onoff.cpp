// onoff: print a raw 8-pixel-wide bitmap font as assembler data lines.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rowbits.h"

namespace {

constexpr int maxfonth = 64; // tallest glyph accepted by -h
constexpr int maxshr = 31;   // widest shift accepted by -s

// Settings, at their defaults until the command line changes them.
int fonth = 32;   // rows per glyph, which is also bytes per glyph
int chars = 128;  // glyphs to print
int scanrows = 0; // print by scan row instead of by glyph
int shr = 0;      // right shift of every row before mirroring
int fourcol = 0;  // two bits per pixel, "word" lines

// The font as read: glyph g's row r is buff[g * fonth + r].
unsigned char buff[256 * maxfonth];

int usage()
{
	puts("Usage: onoff [options] filename");
	return 1;
}

// Reads a decimal the way atoi does (leading blanks, a sign, digits up to
// the first non-digit, none at all giving 0) into lo..hi.  Anything beyond
// that range, including what does not fit an int, is refused.
bool number(const char *s, int lo, int hi, int *v)
{
	errno = 0;
	long n = strtol(s, nullptr, 10);
	if (errno == ERANGE || n < lo || n > hi)
		return false;
	*v = static_cast<int>(n);
	return true;
}

// Output is assembled here and written in large blocks; outerr keeps the
// errno of the first write that failed.
char out[1 << 16];
size_t outlen;
int outerr;

// The picture of every row value, made by the compiler: pict.p[v][c] is
// '#' where bit c of v is set and '.' where it is clear.
struct Pictures {
	char p[256][8];
};

constexpr Pictures makepict()
{
	Pictures t{};
	for (int v = 0; v < 256; v++)
		for (int c = 0; c < 8; c++)
			t.p[v][c] = v >> c & 1 ? '#' : '.';
	return t;
}

constexpr Pictures pict = makepict();

void flushout()
{
	if (outlen && !outerr && fwrite(out, 1, outlen, stdout) != outlen)
		outerr = errno ? errno : EIO;
	outlen = 0;
}

// Makes room for one line; no line is longer than 64 bytes.
void room()
{
	if (sizeof out - outlen < 64)
		flushout();
}

void put(const char *s, size_t n)
{
	memcpy(out + outlen, s, n);
	outlen += n;
}

// A header: an empty line, four tabs and a comment ending in the number n,
// in hexadecimal (two digits) or in decimal.
void header(const char *text, size_t len, int n, bool hex)
{
	char num[12];
	size_t i = sizeof num;

	room();
	put(text, len);
	if (hex) {
		num[--i] = "0123456789abcdef"[n & 15];
		num[--i] = "0123456789abcdef"[n >> 4 & 15];
	} else {
		do
			num[--i] = static_cast<char>('0' + n % 10);
		while ((n /= 10) > 0);
	}
	put(num + i, sizeof num - i);
	if (hex)
		put(")", 1);
	put("\n", 1);
}

// Turns buff[i] into its printed form in place and puts its line.
void emit(int i)
{
	buff[i] = static_cast<unsigned char>(static_cast<unsigned>(buff[i]) >> shr);
	flipbits(&buff[i], 8);
	int v = buff[i];
	room();
	if (fourcol) {
		put("\t\tword\t%", 8);
		put(dup(v, 8), 16);
	} else {
		put("\t\tbyte\t%", 8);
		put(onoff(v, 8), 8);
	}
	put("\t' ", 3);
	put(pict.p[v], 8);
	put("\n", 1);
}

void dump()
{
	static const char glyphhead[] = "\n\t\t\t\t' chr$(";
	static const char rowhead[] = "\n\t\t\t\t' scanrow ";

	if (scanrows) {
		for (int r = 0; r < fonth; r++) {
			header(rowhead, sizeof rowhead - 1, r, false);
			for (int g = 0; g < chars; g++)
				emit(g * fonth + r);
		}
	} else {
		for (int g = 0; g < chars; g++) {
			header(glyphhead, sizeof glyphhead - 1, g, true);
			for (int r = 0; r < fonth; r++)
				emit(g * fonth + r);
		}
	}
	flushout();
}

} // namespace

int main(int argc, char **argv)
{
	const char *name = nullptr, *hval = nullptr, *sval = nullptr;

	if (argc < 2)
		return usage();
	for (int i = 1; i < argc; i++) {
		const char *a = argv[i];
		if (!strcmp(a, "-4")) {
			fourcol = 1;
		} else if (!strcmp(a, "-s") || !strcmp(a, "-h")) {
			if (i + 1 == argc)
				return usage();
			(a[1] == 's' ? sval : hval) = argv[++i];
		} else if (!strcmp(a, "-r")) {
			scanrows = 1;
		} else if (!strcmp(a, "-f")) {
			chars = 256;
		} else {
			name = a;
		}
	}
	if (hval && !number(hval, 0, maxfonth, &fonth)) {
		fprintf(stderr, "Bad height '%s' (0 to %d)\n", hval, maxfonth);
		return 1;
	}
	if (sval && !number(sval, 0, maxshr, &shr)) {
		fprintf(stderr, "Bad shift '%s' (0 to %d)\n", sval, maxshr);
		return 1;
	}
	if (!name) {
		fputs("No filename found\n", stderr);
		return 1;
	}

	FILE *fp = fopen(name, "rb");
	if (!fp) {
		fprintf(stderr, "Cannot open '%s'\n", name);
		return 1;
	}
	// Both streams unbuffered: the font goes straight into buff and the
	// output blocks straight to standard output, with no stdio buffer to
	// allocate or copy through.
	setvbuf(fp, nullptr, _IONBF, 0);
	setvbuf(stdout, nullptr, _IONBF, 0);
	size_t half = 128 * static_cast<size_t>(fonth);
	size_t got = fread(buff, 1, 2 * half, fp);
	if (ferror(fp)) {
		fprintf(stderr, "Cannot read '%s'\n", name);
		return 1;
	}
	if (got == half)
		chars = 128;
	else if (got != 2 * half)
		return 1;

	dump();
	int status = fclose(fp);
	if (fflush(stdout) && !outerr)
		outerr = errno ? errno : EIO;
	if (outerr) {
		fprintf(stderr, "Cannot write output: %s\n", strerror(outerr));
		return 1;
	}
	return status;
}
