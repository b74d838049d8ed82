// onoff: print a raw 8-pixel-wide bitmap font as assembler data lines.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rowbits.h"
#include "shared.h"

namespace {

constexpr int maxshr = 31; // widest shift accepted by -s

// Settings, at their defaults until the command line changes them.
int fonth = 32;   // rows per glyph, which is also bytes per glyph
int chars = 128;  // glyphs to print
int scanrows = 0; // print by scan row instead of by glyph
int shr = 0;      // right shift of every row before mirroring
int fourcol = 0;  // two bits per pixel, "word" lines

// The font as read: glyph g's row r is buff[g * fonth + r].
unsigned char buff[256 * onoffrows];

// A row prints as one of 256 lines, fixed once the options are known:
// line[v] is the whole line of a file byte v, whose value is shifted,
// then mirrored.  Every line is bytelen long, or wordlen in four-colour
// mode: its start, 8 digits (16 in four colours), the picture's start,
// 8 pixels and its LF.
constexpr char bytestart[] = "\t\tbyte\t%", wordstart[] = "\t\tword\t%", picturestart[] = "\t' ";
constexpr size_t bytelen = 28;
constexpr size_t wordlen = 36;
static_assert(bytelen == sizeof bytestart - 1 + onoffwidth + sizeof picturestart - 1 + onoffwidth + 1,
	      "bytelen is a byte line's length");
static_assert(wordlen == sizeof wordstart - 1 + 2 * onoffwidth + sizeof picturestart - 1 + onoffwidth + 1,
	      "wordlen is a word line's length");
char line[256][64]; // a power of two apart: one shift to index
static_assert(wordlen <= sizeof line[0] && bytelen <= sizeof line[0], "a line fits its slot");

// The headers, one per glyph or per scan row: "\n\t\t\t\t' chr$(xx)\n" or
// "\n\t\t\t\t' scanrow n\n".
constexpr size_t headmax = 24;
char head[256][headmax];
size_t headlen[256];

// Output is assembled here and written in large blocks; outerr keeps the
// errno of the first write that failed.
char out[1 << 16];
int outerr;

int usage()
{
	puts("Usage: onoff [options] filename");
	return 1;
}

// Every failure message goes through here: one line on standard error,
// and the status 1 that every failure ends with.
template <class... Args> int die(const char *fmt, Args... args)
{
	if constexpr (sizeof...(args) == 0)
		fputs(fmt, stderr);
	else
		fprintf(stderr, fmt, args...);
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

void put(char *&p, const char *s)
{
	size_t n = strlen(s);
	memcpy(p, s, n);
	p += n;
}

// Fills line, head and headlen from the settings.  The digits come from
// onoff or dup and the mirror from flipbits, as for every row.
void maketables()
{
	for (int v = 0; v < 256; v++) {
		unsigned char t = static_cast<unsigned char>(static_cast<unsigned>(v) >> shr);
		flipbits(&t, onoffwidth);
		char *p = line[v];
		put(p, fourcol ? wordstart : bytestart);
		put(p, fourcol ? dup(t, onoffwidth) : onoff(t, onoffwidth));
		put(p, picturestart);
		for (int c = 0; c < onoffwidth; c++)
			*p++ = t >> c & 1 ? '#' : '.';
		*p = '\n';
	}
	static const char hex[] = "0123456789abcdef";
	for (int n = 0; n < 256; n++) {
		char *p = head[n];
		if (scanrows) {
			put(p, "\n\t\t\t\t' scanrow ");
			if (n >= 100)
				*p++ = static_cast<char>('0' + n / 100);
			if (n >= 10)
				*p++ = static_cast<char>('0' + n / 10 % 10);
			*p++ = static_cast<char>('0' + n % 10);
			*p++ = '\n';
		} else {
			put(p, "\n\t\t\t\t' chr$(");
			*p++ = hex[n >> 4];
			*p++ = hex[n & 15];
			put(p, ")\n");
		}
		headlen[n] = static_cast<size_t>(p - head[n]);
	}
}

void flushout(char *end)
{
	size_t n = static_cast<size_t>(end - out);
	if (n && !outerr && fwrite(out, 1, n, stdout) != n)
		outerr = errno ? errno : EIO;
}

// The dump proper, a block of rows under each header.  o is the next free
// byte of out, kept in a local so that it stays in a register.  Before a
// header the room for it and its whole block is made, so that no row
// needs a check of its own; rows are copied with a constant length, which
// compiles to a few moves.
template <size_t len> void dumpwith()
{
	static_assert(headmax + 256 * len <= sizeof out, "a block must fit the output buffer");
	char *o = out;
	auto header = [&o](int n, int rows) {
		if (static_cast<size_t>(out + sizeof out - o) < headlen[n] + static_cast<size_t>(rows) * len) {
			flushout(o);
			o = out;
		}
		memcpy(o, head[n], headlen[n]);
		o += headlen[n];
	};
	// Puts the line of the row at p.
	auto emit = [&o](const unsigned char *p) {
		memcpy(o, line[*p], len);
		o += len;
	};
	if (scanrows) {
		for (int r = 0; r < fonth; r++) {
			header(r, chars);
			const unsigned char *p = buff + r;
			for (int g = 0; g < chars; g++, p += fonth)
				emit(p);
		}
	} else {
		const unsigned char *p = buff;
		for (int g = 0; g < chars; g++) {
			header(g, fonth);
			for (const unsigned char *end = p + fonth; p < end; p++)
				emit(p);
		}
	}
	flushout(o);
}

void dump()
{
	maketables();
	if (fourcol)
		dumpwith<wordlen>();
	else
		dumpwith<bytelen>();
}

// A console font or a compressed file given as a raw font converts to
// nonsense or not at all; say what would read it.  Only a message: the
// output and the status stay those of any other file.
void hint(const char *name, size_t got)
{
	const char *what = nullptr;
	if (got >= 4 && !memcmp(buff, psf2magic, 4))
		what = "a PSF2 console font";
	else if (got >= 2 && !memcmp(buff, psf1magic, 2))
		what = "a PSF1 console font";
	else if (got >= 2 && !memcmp(buff, gzipmagic, 2))
		what = "a gzip-compressed file";
	if (what)
		fprintf(stderr,
			"onoff: '%s' looks like %s, not a raw font; "
			"rawfont turns it into one: rawfont -o font.bin '%s'\n",
			name, what, name);
}

// The end of a converted run.  The output is flushed and checked here, so
// that a failed write (a full disk, a closed standard output) is never
// reported as success.  Otherwise the close of the input decides: 0, or
// EOF (-1) when it fails, which the shell sees as 255; a close of a file
// only read cannot lose data, so it is no message, only a status.
int finish(FILE *fp)
{
	int status = fclose(fp);
	if (fflush(stdout) && !outerr)
		outerr = errno ? errno : EIO;
	if (outerr)
		return die("Cannot write output: %s\n", strerror(outerr));
	return status;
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
	if (hval && !number(hval, 0, onoffrows, &fonth))
		return die("Bad height '%s' (0 to %d)\n", hval, onoffrows);
	if (sval && !number(sval, 0, maxshr, &shr))
		return die("Bad shift '%s' (0 to %d)\n", sval, maxshr);
	if (!name)
		return die("No filename found\n");

	FILE *fp = fopen(name, "rb");
	if (!fp)
		return die("Cannot open '%s'\n", name);
	// Both streams unbuffered: the font goes straight into buff and the
	// output blocks straight to standard output, with no stdio buffer to
	// allocate or copy through.
	setvbuf(fp, nullptr, _IONBF, 0);
	setvbuf(stdout, nullptr, _IONBF, 0);
	size_t half = 128 * static_cast<size_t>(fonth);
	size_t got = fread(buff, 1, 2 * half, fp);
	if (ferror(fp))
		return die("Cannot read '%s'\n", name);
	hint(name, got);
	// A size that fits neither rule ends with status 1 and no message:
	// that silence is the program's contract, and callers that try
	// heights in turn look at the status alone.
	if (got == half)
		chars = 128;
	else if (got != 2 * half)
		return 1;

	dump();
	return finish(fp);
}
