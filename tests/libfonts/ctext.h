// The C text that the font converters of small screens write, read as far
// as a font's reader needs: the preprocessor's conditionals over numeric
// macros, and each declaration's initializer as a tree of values.
#ifndef ONOFF_TESTS_LIBFONTS_CTEXT_H
#define ONOFF_TESTS_LIBFONTS_CTEXT_H

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ctext {

// An initializer: a number, a name (NULL, an enumerator, an array), a
// string (its bytes, the literals joined) or a braced list, whose items
// may carry a designator (".name = ").
struct Value {
	enum Kind { Number, Name, String, List } kind = Number;
	long long num = 0;
	std::string text;
	std::vector<std::pair<std::string, Value>> items;

	// The item of a list designated .name; throws where there is none.
	const Value &at(const std::string &name) const;
	// The numbers of a list of numbers, or the bytes of a string.
	std::vector<long long> numbers() const;
};

struct Decl {
	std::string name;
	Value value;
};

// The declarations with an initializer, in order, after the conditionals
// are taken with the given macros and the text's own #defines of numbers.
// Throws std::runtime_error on text it cannot follow.
std::vector<Decl> declarations(const std::string &text, const std::map<std::string, long long> &defines = {});

// The declaration of that name; throws where there is none.
const Decl &find(const std::vector<Decl> &decls, const std::string &name);

} // namespace ctext

#endif
