// The magic numbers that start the files both programs tell apart: a PSF
// console font of either version and a gzip-compressed file.  Each is
// written here once; rawfont reads by them and onoff hints by them.
#ifndef ONOFF_MAGIC_H
#define ONOFF_MAGIC_H

constexpr char psf1magic[] = "\x36\x04";
constexpr char psf2magic[] = "\x72\xb5\x4a\x86";
constexpr char gzipmagic[] = "\x1f\x8b";

#endif
