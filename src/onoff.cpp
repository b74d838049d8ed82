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

// Turns buff[i] into its printed form in place and prints its line.
void emit(int i)
{
	buff[i] = static_cast<unsigned char>(static_cast<unsigned>(buff[i]) >> shr);
	flipbits(&buff[i], 8);
	int v = buff[i];
	if (fourcol)
		printf("\t\tword\t%%%s\t' ", dup(v, 8));
	else
		printf("\t\tbyte\t%%%s\t' ", onoff(v, 8));
	for (int c = 0; c < 8; c++)
		putchar(v >> c & 1 ? '#' : '.');
	putchar('\n');
}

void dump()
{
	if (scanrows) {
		for (int r = 0; r < fonth; r++) {
			printf("\n\t\t\t\t' scanrow %d\n", r);
			for (int g = 0; g < chars; g++)
				emit(g * fonth + r);
		}
	} else {
		for (int g = 0; g < chars; g++) {
			printf("\n\t\t\t\t' chr$(%02x)\n", g);
			for (int r = 0; r < fonth; r++)
				emit(g * fonth + r);
		}
	}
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
	size_t got = fread(buff, 1, static_cast<size_t>(256 * fonth), fp);
	if (ferror(fp)) {
		fprintf(stderr, "Cannot read '%s'\n", name);
		return 1;
	}
	if (got == static_cast<size_t>(128 * fonth))
		chars = 128;
	else if (got != static_cast<size_t>(256 * fonth))
		return 1;

	dump();
	int status = fclose(fp);
	if (fflush(stdout) || ferror(stdout)) {
		fprintf(stderr, "Cannot write output: %s\n", strerror(errno));
		return 1;
	}
	return status;
}
