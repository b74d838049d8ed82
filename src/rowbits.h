// Row bit helpers: mirror a pixel row and render values as bit digits.
#ifndef ONOFF_ROWBITS_H
#define ONOFF_ROWBITS_H

// Reverses the low width bits of *row in place (bit i moves to bit
// width - 1 - i); the bits above width are cleared.  Widths outside 0..8
// leave the row as it is.
void flipbits(unsigned char *row, int width);

// The low width bits of value as "0"/"1" digits, most significant first.
// Width 0..63; the text lives in a static buffer until the next call.
const char *onoff(int value, int width);

// Like onoff, but every bit becomes a pixel pair "1" and the bit's digit,
// so a 1 bit reads "11" and a 0 bit "10".  Width 0..31.
const char *dup(int value, int width);

#endif
