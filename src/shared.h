// What onoff and rawfont agree on, each fact written here once: the raw
// font that onoff reads, which rawfont writes by default, and the magic
// numbers that start the files both programs tell apart (a PSF console
// font of either version and a gzip-compressed file), which rawfont reads
// by and onoff hints by.
#ifndef ONOFF_SHARED_H
#define ONOFF_SHARED_H

constexpr int onoffwidth = 8; // the pixels of a row of onoff's font: a byte, bit 7 the leftmost
constexpr int onoffrows = 64; // the tallest glyph onoff reads (its -h)

constexpr char psf1magic[] = "\x36\x04";
constexpr char psf2magic[] = "\x72\xb5\x4a\x86";
constexpr char gzipmagic[] = "\x1f\x8b";

#endif
