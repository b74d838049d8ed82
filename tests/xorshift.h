// The randomized tests' generator: xorshift from a fixed seed, the same
// sequence everywhere.
#ifndef ONOFF_TESTS_XORSHIFT_H
#define ONOFF_TESTS_XORSHIFT_H

#include <cstdint>

inline std::uint32_t seed = 20261222;
inline std::uint32_t rnd(std::uint32_t n)
{
	seed ^= seed << 13;
	seed ^= seed >> 17;
	seed ^= seed << 5;
	return seed % n;
}

#endif
