#pragma once
// Null and the dynamically typed Value: void, an integer or a text.

#include <climits>
#include <variant>

namespace Upp {

// The "not set" integer: the lowest 32-bit value.
constexpr int INT_NULL = INT_MIN;

struct Nuller {
	operator int() const { return INT_NULL; }
};
extern const Nuller Null;

inline bool IsNull(int n)           { return n == INT_NULL; }
inline bool IsNull(const String& s) { return s.IsEmpty(); }

class Value {
public:
	Value() = default;                       // void, which is Null
	Value(const Nuller&) {}
	Value(int n) : data(n) {}
	Value(const char* s) : data(String(s)) {}
	Value(const String& s) : data(s) {}

	bool IsVoid() const     { return std::holds_alternative<std::monostate>(data); }
	bool IsNull() const;    // void, the Null integer or the empty text
	bool IsInt() const      { return std::holds_alternative<int>(data); }
	bool IsString() const   { return std::holds_alternative<String>(data); }

	operator int() const;   // the integer; Null for void or a text
	operator String() const; // the text; an integer in decimal, void as the empty text
	String ToString() const { return operator String(); }

	friend bool operator==(const Value& a, const Value& b) { return a.data == b.data; }
	friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

private:
	std::variant<std::monostate, int, String> data;
};

inline bool IsNull(const Value& v) { return v.IsNull(); }

}
