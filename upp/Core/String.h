/*
 * Wraps std::string and std::wstring behind the framework's interface: String holds bytes, by
 * convention UTF-8, and WString holds the platform's code units. The two convert through ToUtf8
 * and FromUtf8, with ill-formed input turned into U+FFFD.
 */
#pragma once
// 8-bit text (UTF-8 by convention) and wide text, wrapping the standard strings.

#include <string>
#include <cstring>
#include <utility>

namespace Upp {

class String {
public:
	String() = default;
	// A null pointer gives the empty text.
	String(const char* s) : text(s ? s : "") {}
	// Takes exactly `len` bytes, NUL bytes included, so `s` must have that many.
	String(const char* s, int len) : text(s, len) {}
	String(const std::string& s) : text(s) {}
	String(std::string&& s) : text(std::move(s)) {}
	String(int count, char c) : text(count, c) {}

	int         GetLength() const         { return (int)text.size(); }
	int         GetCount() const          { return GetLength(); }
	bool        IsEmpty() const           { return text.empty(); }
	// Begin and End give the byte range that IsValidUtf8 and TrimBoth scan; these pointers, like
	// the one operator const char* gives, last only while the String is not changed.
	const char* Begin() const             { return text.c_str(); }
	const char* End() const               { return text.c_str() + text.size(); }
	operator const char*() const          { return text.c_str(); }
	// The byte as 0 to 255, never negative, whatever the signedness of char.
	int         operator[](int i) const   { return (unsigned char)text[i]; }
	const std::string& ToStd() const      { return text; }

	void   Clear()                        { text.clear(); }
	String& Cat(const String& s)          { text += s.text; return *this; }
	String& Cat(const char* s, int len)   { text.append(s, len); return *this; }
	String& Cat(int c)                    { text += (char)c; return *this; }
	String& operator+=(const String& s)   { return Cat(s); }
	String& operator+=(const char* s)     { text += s; return *this; }
	String& operator+=(char c)            { text += c; return *this; }
	// Through std::string::substr: a `pos` beyond the length throws std::out_of_range, and a
	// `count` past the end stops at the end.
	String  Mid(int pos, int count) const { return String(text.substr(pos, count)); }
	String  Mid(int pos) const            { return String(text.substr(pos)); }
	int     Find(int chr, int from = 0) const;
	int     Find(const char* s, int from = 0) const;
	// A text shorter than `s` never starts with it; an empty `s` matches any text.
	bool    StartsWith(const char* s) const { return text.compare(0, strlen(s), s) == 0; }

	friend bool operator==(const String& a, const String& b) { return a.text == b.text; }
	friend bool operator!=(const String& a, const String& b) { return a.text != b.text; }
	friend bool operator==(const String& a, const char* b)   { return a.text == b; }
	friend bool operator!=(const String& a, const char* b)   { return a.text != b; }
	// Byte-wise order, the order std::sort gives the file names in LoadTranslationFiles.
	friend bool operator<(const String& a, const String& b)  { return a.text < b.text; }

private:
	std::string text;
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);

// Wide text: one wchar_t per code unit of the platform (UTF-32 on Linux, UTF-16 on Windows).
class WString {
public:
	WString() = default;
	WString(const wchar_t* s) : text(s ? s : L"") {}
	WString(const std::wstring& s) : text(s) {}
	// Decodes through FromUtf8; being explicit, it never turns a String into a WString implicitly.
	explicit WString(const String& utf8);

	int            GetLength() const       { return (int)text.size(); }
	int            GetCount() const        { return GetLength(); }
	bool           IsEmpty() const         { return text.empty(); }
	const wchar_t* Begin() const           { return text.c_str(); }
	// A code unit, so on UTF-16 platforms a character above U+FFFF takes two positions.
	int            operator[](int i) const { return text[i]; }
	String         ToString() const;       // as UTF-8
	WString&       Cat(int c)              { text += (wchar_t)c; return *this; }

	friend bool operator==(const WString& a, const WString& b) { return a.text == b.text; }
	friend bool operator!=(const WString& a, const WString& b) { return a.text != b.text; }

private:
	std::wstring text;
};

String FormatInteger(int n);
String TrimBoth(const String& s);   // without leading and trailing blanks, tabs, LF, VT, FF, CR
String ToUtf8(const WString& w);
WString FromUtf8(const String& s);  // invalid bytes become U+FFFD
bool    IsValidUtf8(const char* s, const char* e);  // well formed, no surrogates, at most U+10FFFF
inline bool IsValidUtf8(const String& s) { return IsValidUtf8(s.Begin(), s.End()); }
void    AppendUtf8(std::string& out, char32_t c);

}
