/*
 * Turns C source text into named initializer trees, in passes that each take the whole result of
 * the one before. Comments go first, then the conditionals are resolved, then the remaining text
 * is cut into tokens, which Parser walks once from front to back. The order matters: the tokenizer
 * relies on literals already known to be closed, and directive lines must hold no comments when
 * they are read. Macros steer the conditionals alone and are not expanded, so a macro used in an
 * initializer comes out as a Name. Text that cannot be followed ends in an exception, so no
 * partial list is returned.
 */
#include "ctext.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace ctext {
namespace {

// Being noreturn, it lets a function with a result, such as find(), end on a call to it.
[[noreturn]] void fail(const std::string &what)
{
	throw std::runtime_error("C text: " + what);
}

// Comments turned into a space, newlines kept, strings left whole.
std::string uncomment(const std::string &s)
{
	std::string out;
	for (size_t i = 0; i < s.size(); i++) {
		char c = s[i];
		if (c == '"' || c == '\'') {
			size_t j = i + 1;
			// A backslash takes the next character with it, so an escaped quote does not end the
			// literal. A bare newline stops the scan, and the text is then refused.
			while (j < s.size() && s[j] != c && s[j] != '\n')
				j += s[j] == '\\' ? 2 : 1;
			if (j >= s.size() || s[j] != c)
				fail("unterminated literal");
			out.append(s, i, j + 1 - i);
			i = j;
		} else if (s.compare(i, 2, "//") == 0) {
			// Stops short of the newline, which the next turn copies, so a directive on the
			// following line still starts its own line.
			while (i + 1 < s.size() && s[i + 1] != '\n')
				i++;
			out += ' ';
		} else if (s.compare(i, 2, "/*") == 0) {
			// The search begins past the opening mark, so that mark's star cannot serve as the
			// closing one as well.
			size_t end = s.find("*/", i + 2);
			if (end == std::string::npos)
				fail("unterminated comment");
			for (size_t k = i; k < end; k++)
				if (s[k] == '\n')
					out += '\n';
			out += ' ';
			// Leaves i on the closing slash; the loop's own step goes past it.
			i = end + 1;
		} else {
			out += c;
		}
	}
	return out;
}

// num has a meaning for a Number alone. The text of a String is its bytes, with the quotes gone
// and the escapes decoded; a character literal becomes a Number.
struct Token {
	enum Kind { Ident, Number, String, Punct } kind;
	std::string text;
	long long num = 0;
};

// One escape of a literal from s[i] (just past the backslash); i is left
// on its last character.
char escape(const std::string &s, size_t &i)
{
	char c = s[i];
	if (c >= '0' && c <= '7') {
		int v = 0;
		// At most three octal digits belong to the escape: \1012 is the byte 65 followed by the
		// character 2. The loop ends one past the last digit, hence the step back after it.
		for (int n = 0; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; n++, i++)
			v = v * 8 + (s[i] - '0');
		i--;
		return static_cast<char>(v);
	}
	if (c == 'x') {
		int v = 0;
		// Unlike the octal form, this takes hex digits for as long as they come.
		while (i + 1 < s.size() && isxdigit(static_cast<unsigned char>(s[i + 1])))
			v = v * 16 + std::stoi(std::string(1, s[++i]), nullptr, 16);
		return static_cast<char>(v);
	}
	static const std::string from = "ntrabfv", to = "\n\t\r\a\b\f\v";
	size_t k = from.find(c);
	// A character not in the list stands for itself, which covers the backslash and both quotes.
	return k == std::string::npos ? c : to[k];
}

// Needs text that has been through uncomment(): the loop over a literal looks for the closing
// quote without testing for the end of the text.
std::vector<Token> tokens(const std::string &s)
{
	std::vector<Token> out;
	for (size_t i = 0; i < s.size(); i++) {
		unsigned char c = static_cast<unsigned char>(s[i]);
		if (isspace(c))
			continue;
		if (isalpha(c) || c == '_') {
			size_t j = i;
			while (j < s.size() && (isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_'))
				j++;
			out.push_back({Token::Ident, s.substr(i, j - i)});
			i = j - 1;
		} else if (isdigit(c)) {
			char *end = nullptr;
			// Base 0 reads the prefix as C does: 0x1F is 31 and 010 is 8. The suffix letters are
			// then stepped over, so 10UL is 10.
			long long v = strtoll(s.c_str() + i, &end, 0);
			size_t j = static_cast<size_t>(end - s.c_str());
			while (j < s.size() && (s[j] == 'u' || s[j] == 'U' || s[j] == 'l' || s[j] == 'L'))
				j++;
			out.push_back({Token::Number, s.substr(i, j - i), v});
			i = j - 1;
		} else if (c == '"' || c == '\'') {
			std::string bytes;
			size_t j = i + 1;
			for (; s[j] != static_cast<char>(c); j++)
				bytes += s[j] == '\\' ? escape(s, ++j) : s[j];
			// 'A' becomes the number 65, and a byte above 127 stays positive. String literals that
			// follow one another are joined into one token, as C joins them.
			if (c == '\'')
				out.push_back({Token::Number, bytes,
					       bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0])});
			else if (!out.empty() && out.back().kind == Token::String)
				out.back().text += bytes;
			else
				out.push_back({Token::String, bytes});
			i = j;
		} else {
			static const char *const two[] = {"==", "!=", ">=", "<=", "&&", "||"};
			std::string p(1, static_cast<char>(c));
			// A pair such as >= has to be one token, because precedence() looks an operator up by
			// its whole text.
			for (const char *t : two)
				if (s.compare(i, 2, t) == 0)
					p = t;
			out.push_back({Token::Punct, p});
			i += p.size() - 1;
		}
	}
	return out;
}

// A #if expression: numbers, macros (an unknown one is 0, an unknown
// function-like one is 0 whatever its arguments), defined, ! - ( ) and the
// comparisons and logical operators.
class Expr {
public:
	Expr(std::vector<Token> t, const std::map<std::string, long long> &m) : toks(std::move(t)), macros(m) {}
	long long value()
	{
		long long v = binary(0);
		// Tokens left over mean something binary() could not take as an operator, for instance a +
		// or a stray closing parenthesis.
		if (pos != toks.size())
			fail("cannot follow #if expression");
		return v;
	}

private:
	std::vector<Token> toks;
	// Held by reference, so the map must outlive the Expr; preprocess() uses each Expr as a
	// temporary only.
	const std::map<std::string, long long> &macros;
	size_t pos = 0;

	bool is(const char *p) const
	{
		return pos < toks.size() && toks[pos].kind == Token::Punct && toks[pos].text == p;
	}
	long long unary()
	{
		if (pos >= toks.size())
			fail("#if expression ends early");
		const Token &t = toks[pos++];
		if (t.kind == Token::Number)
			return t.num;
		if (t.kind == Token::Punct && t.text == "!")
			return !unary();
		if (t.kind == Token::Punct && t.text == "-")
			return -unary();
		if (t.kind == Token::Punct && t.text == "(") {
			long long v = binary(0);
			if (!is(")"))
				fail("missing ) in #if");
			pos++;
			return v;
		}
		if (t.kind != Token::Ident)
			fail("unexpected " + t.text + " in #if");
		if (t.text == "defined") {
			bool paren = is("(");
			pos += paren ? 1 : 0;
			bool known = pos < toks.size() && macros.count(toks[pos].text) != 0;
			// Passes the name and, in the form with parentheses, the closing one too.
			pos += paren ? 2 : 1;
			return known;
		}
		if (is("(")) {
			// The first token is the opening parenthesis, so depth is 1 at once and returns to 0
			// at its partner: F(1, (2)) is skipped whole.
			for (int depth = 0; pos < toks.size(); pos++) {
				depth += is("(") ? 1 : is(")") ? -1 : 0;
				if (depth == 0) {
					pos++;
					break;
				}
			}
			return 0;
		}
		auto m = macros.find(t.text);
		return m == macros.end() ? 0 : m->second;
	}
	static int precedence(const std::string &op)
	{
		static const std::map<std::string, int> p = {{"||", 1}, {"&&", 2}, {"==", 3}, {"!=", 3},
							     {"<", 4},  {">", 4},  {"<=", 4}, {">=", 4}};
		auto i = p.find(op);
		// 0 is never above min, so binary() stops at a closing parenthesis or an unknown operator
		// and leaves it to its caller.
		return i == p.end() ? 0 : i->second;
	}
	// Precedence climbing: takes only operators that bind tighter than min. In 1 || 0 && 0 the
	// right side of || is read with min 1, so it takes the && as well and the result is 1.
	// Operators of equal rank group to the left, as the inner call stops at them: 3 > 2 > 1 is 1 >
	// 1, which is 0.
	long long binary(int min)
	{
		long long a = unary();
		while (pos < toks.size() && toks[pos].kind == Token::Punct && precedence(toks[pos].text) > min) {
			std::string op = toks[pos++].text;
			// The right side is read even where the left one already decides, since its tokens
			// must be consumed either way.
			long long b = binary(precedence(op));
			a = op == "||"   ? (a || b)
			    : op == "&&" ? (a && b)
			    : op == "==" ? a == b
			    : op == "!=" ? a != b
			    : op == "<"  ? a < b
			    : op == ">"  ? a > b
			    : op == "<=" ? a <= b
					 : a >= b;
		}
		return a;
	}
};

// The text with the conditionals taken and the directives removed.
std::string preprocess(const std::string &text, std::map<std::string, long long> macros)
{
	std::istringstream in(text);
	std::string line, out;
	// For each open conditional: whether its branch is on, and whether
	// one of its branches was already taken.
	std::vector<std::pair<bool, bool>> open;
	// A nested branch is on only if its parent was, so the innermost entry answers for the whole
	// stack.
	auto on = [&] { return open.empty() || open.back().first; };
	// At #elif and #else the innermost entry is the one being replaced, so the state around it
	// comes from the entry below.
	auto outer = [&] { return open.size() < 2 || open[open.size() - 2].first; };
	while (std::getline(in, line)) {
		size_t h = line.find_first_not_of(" \t");
		if (h == std::string::npos || line[h] != '#') {
			out += (on() ? line : std::string()) + '\n';
			continue;
		}
		std::vector<Token> t = tokens(line.substr(h + 1));
		std::string d = t.empty() ? "" : t[0].text;
		std::vector<Token> rest(t.size() > 1 ? t.begin() + 1 : t.end(), t.end());
		if (d == "if" || d == "ifdef" || d == "ifndef") {
			bool v = d == "if"      ? Expr(rest, macros).value() != 0
				 : d == "ifdef" ? !rest.empty() && macros.count(rest[0].text) != 0
						: rest.empty() || macros.count(rest[0].text) == 0;
			bool live = on();
			open.emplace_back(live && v, v);
		} else if (d == "elif" || d == "else") {
			if (open.empty())
				fail("#" + d + " without #if");
			bool v = d == "else" || Expr(rest, macros).value() != 0;
			bool taken = open.back().second;
			// For #if 0, #elif 1, #else the entry goes from off and not taken, to on and taken, to
			// off and taken.
			open.back() = {outer() && !taken && v, taken || v};
		} else if (d == "endif") {
			if (open.empty())
				fail("#endif without #if");
			open.pop_back();
		} else if (d == "define" && on() && !rest.empty()) {
			// #define N 8 stores 8, and a macro without a value is stored as 1, so that defined
			// and #ifdef find it.
			macros[rest[0].text] = rest.size() == 2 && rest[1].kind == Token::Number ? rest[1].num : 1;
		} else if (d == "undef" && on() && !rest.empty()) {
			macros.erase(rest[0].text);
		}
		out += '\n';
	}
	if (!open.empty())
		fail("#if without #endif");
	return out;
}

// pos is the only moving state. value() leaves it just behind what it read, while skipgroup()
// leaves it on the closing token for the caller to step over.
class Parser {
public:
	explicit Parser(std::vector<Token> t) : toks(std::move(t)) {}

	std::vector<Decl> decls()
	{
		std::vector<Decl> out;
		while (pos < toks.size()) {
			size_t start = pos;
			while (pos < toks.size() && !punct(";") && !punct("=") && !punct("{"))
				pos++;
			if (pos < toks.size() && punct("=")) {
				std::string name = declname(start, pos);
				pos++;
				Value v = value();
				out.push_back({name, v});
			} else if (pos < toks.size() && punct("{")) {
				skipgroup(); // a struct or function body
			}
			// Steps over the semicolon after an initializer, or the brace that closed a body. The
			// semicolon after a struct's brace then makes a round of its own that yields nothing.
			pos++;
		}
		return out;
	}

private:
	std::vector<Token> toks;
	size_t pos = 0;

	bool punct(const char *p) const
	{
		return pos < toks.size() && toks[pos].kind == Token::Punct && toks[pos].text == p;
	}
	void expect(const char *p)
	{
		if (!punct(p))
			fail(std::string("expected ") + p + (pos < toks.size() ? " before " + toks[pos].text : ""));
		pos++;
	}
	void skipgroup()
	{
		const std::string open = toks[pos].text, close = open == "(" ? ")" : "}";
		for (int depth = 0; pos < toks.size(); pos++) {
			if (toks[pos].kind == Token::Punct && toks[pos].text == open)
				depth++;
			if (toks[pos].kind == Token::Punct && toks[pos].text == close && --depth == 0)
				return;
		}
		fail("unbalanced " + open);
	}
	// The declared name: the one before the first '[', else the last
	// name outside parentheses before the '=' that is not an attribute.
	std::string declname(size_t from, size_t to) const
	{
		std::string last;
		int depth = 0;
		for (size_t i = from; i < to; i++) {
			const Token &t = toks[i];
			// In "const uint8_t a[4] PROGMEM =" the bracket settles on a, so whatever stands
			// between the brackets and the = cannot be mistaken for the name.
			if (t.kind == Token::Punct && t.text == "[" && depth == 0 && !last.empty())
				return last;
			depth += t.kind == Token::Punct ? (t.text == "(" ? 1 : t.text == ")" ? -1 : 0) : 0;
			if (t.kind == Token::Ident && depth == 0 && t.text != "PROGMEM")
				last = t.text;
		}
		if (last.empty())
			fail("declaration without a name");
		return last;
	}
	Value value()
	{
		if (pos >= toks.size())
			fail("initializer ends early");
		const Token &t = toks[pos];
		Value v;
		if (punct("{")) {
			v.kind = Value::List;
			pos++;
			// Testing for the brace again after each comma lets a list end in a trailing comma,
			// and lets an empty list through.
			while (!punct("}")) {
				std::string designator;
				if (punct(".")) {
					designator = toks.at(pos + 1).text;
					pos += 2;
					expect("=");
				}
				v.items.emplace_back(designator, value());
				if (!punct("}"))
					expect(",");
			}
			pos++;
		} else if (punct("(")) { // a cast
			// (const uint8_t *)bits gives the Name bits: the type is dropped and the value behind
			// it returned.
			skipgroup();
			pos++;
			return value();
		} else if (punct("&")) { // an address: the name
			pos++;
			return value();
		} else if (punct("-")) {
			pos++;
			v = value();
			v.num = -v.num;
		} else if (t.kind == Token::Number || t.kind == Token::String || t.kind == Token::Ident) {
			v.kind = t.kind == Token::Number   ? Value::Number
				 : t.kind == Token::String ? Value::String
							   : Value::Name;
			v.num = t.num;
			v.text = t.text;
			pos++;
		} else {
			fail("unexpected " + t.text + " in an initializer");
		}
		return v;
	}
};

} // namespace

const Value &Value::at(const std::string &name) const
{
	for (const auto &i : items)
		if (i.first == name)
			return i.second;
	fail("no ." + name + " in an initializer");
}

std::vector<long long> Value::numbers() const
{
	std::vector<long long> out;
	if (kind == String) {
		// Through unsigned char, so the byte \377 is 255 and not -1 where char is signed.
		for (char c : text)
			out.push_back(static_cast<unsigned char>(c));
		return out;
	}
	if (kind != List)
		fail("a list of numbers expected");
	// Designators are ignored here; the numbers come in the order written.
	for (const auto &i : items) {
		if (i.second.kind != Number)
			fail("a list of numbers expected");
		out.push_back(i.second.num);
	}
	return out;
}

std::vector<Decl> declarations(const std::string &text, const std::map<std::string, long long> &defines)
{
	return Parser(tokens(preprocess(uncomment(text), defines))).decls();
}

// The result refers into decls, so the vector must stay alive and unchanged while it is in use.
const Decl &find(const std::vector<Decl> &decls, const std::string &name)
{
	for (const Decl &d : decls)
		if (d.name == name)
			return d;
	fail("no declaration of " + name);
}

} // namespace ctext
