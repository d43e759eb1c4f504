/*
 * Byte strings and wide strings meet here: a UTF-8 encoder and a strict decoder back the
 * conversions between String and WString and the validity check the translation files rely on.
 * Searching, joining and trimming work on the bytes of the wrapped std::string.
 */
#include "Core.h"

namespace Upp {

int String::Find(int chr, int from) const
{
	size_t p = text.find((char)chr, from);
	return p == std::string::npos ? -1 : (int)p;
}

int String::Find(const char* s, int from) const
{
	size_t p = text.find(s, from);
	return p == std::string::npos ? -1 : (int)p;
}

String operator+(const String& a, const String& b) { return String(a.ToStd() + b.ToStd()); }
String operator+(const String& a, const char* b)   { return String(a.ToStd() + b); }
String operator+(const char* a, const String& b)   { return String(a + b.ToStd()); }

String FormatInteger(int n)
{
	return String(std::to_string(n));
}

static bool IsTrimmedSpace(int c)
{
	return c == ' ' || (c >= 9 && c <= 13);
}

String TrimBoth(const String& s)
{
	const char* b = s.Begin();
	const char* e = s.End();
	// An empty or all-blank text gives the empty String; blanks inside the text stay.
	while(b < e && IsTrimmedSpace((unsigned char)*b))
		b++;
	while(e > b && IsTrimmedSpace((unsigned char)e[-1]))
		e--;
	return String(b, (int)(e - b));
}

WString::WString(const String& utf8) : WString(FromUtf8(utf8)) {}

String WString::ToString() const { return ToUtf8(*this); }

void AppendUtf8(std::string& out, char32_t c)
{
	// One to four bytes by range: U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) =
	// 0xA9.
	if(c < 0x80)
		out += (char)c;
	else if(c < 0x800) {
		out += (char)(0xC0 | (c >> 6));
		out += (char)(0x80 | (c & 0x3F));
	}
	else if(c < 0x10000) {
		out += (char)(0xE0 | (c >> 12));
		out += (char)(0x80 | ((c >> 6) & 0x3F));
		out += (char)(0x80 | (c & 0x3F));
	}
	else {
		out += (char)(0xF0 | (c >> 18));
		out += (char)(0x80 | ((c >> 12) & 0x3F));
		out += (char)(0x80 | ((c >> 6) & 0x3F));
		out += (char)(0x80 | (c & 0x3F));
	}
}

// The character at `p`, moving past it; an ill-formed sequence (a stray or cut-short byte,
// an overlong form, a surrogate, above U+10FFFF) gives -1 and moves past its first byte only.
static int DecodeUtf8(const unsigned char*& p, const unsigned char* e)
{
	unsigned c = *p++;
	if(c < 0x80)
		return (int)c;
	// A lead byte 110xxxxx, 1110xxxx or 11110xxx announces one, two or three continuation bytes; a
	// continuation byte or 0xF8 to 0xFF as a lead gets 0 and is refused.
	int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
	if(extra == 0 || e - p < extra)
		return -1;
	char32_t code = c & (0x3F >> extra);
	for(int i = 0; i < extra; i++) {
		if((p[i] & 0xC0) != 0x80)
			return -1;
		code = (code << 6) | (p[i] & 0x3F);
	}
	static const char32_t least[] = { 0, 0x80, 0x800, 0x10000 };
	// C0 80 decodes to 0, below 0x80 for two bytes, and is refused as overlong; ED A0 80 decodes
	// to U+D800, a surrogate.
	if(code < least[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
		return -1;
	p += extra;
	return (int)code;
}

bool IsValidUtf8(const char* s, const char* e)
{
	const unsigned char* p = (const unsigned char*)s;
	while(p < (const unsigned char*)e)
		if(DecodeUtf8(p, (const unsigned char*)e) < 0)
			return false;
	return true;
}

String ToUtf8(const WString& w)
{
	std::string out;
	for(int i = 0; i < w.GetLength(); i++) {
		char32_t c = (char32_t)w[i];
		// On UTF-16 platforms a high surrogate followed by a low one is joined: D83D DE00 gives
		// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
		if(sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < w.GetLength()) {
			char32_t lo = (char32_t)w[i + 1];
			if(lo >= 0xDC00 && lo < 0xE000) {
				c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
				i++;
			}
		}
		// A lone surrogate or a value above U+10FFFF becomes U+FFFD, so the output is always valid
		// UTF-8.
		if((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
			c = 0xFFFD;
		AppendUtf8(out, c);
	}
	return String(std::move(out));
}

WString FromUtf8(const String& s)
{
	std::wstring out;
	const unsigned char* p = (const unsigned char*)s.Begin();
	const unsigned char* e = (const unsigned char*)s.End();
	while(p < e) {
		int decoded = DecodeUtf8(p, e);
		// Each ill-formed byte becomes one U+FFFD, as DecodeUtf8 moves past only its first byte.
		char32_t c = decoded < 0 ? 0xFFFD : (char32_t)decoded;
		if(sizeof(wchar_t) == 2 && c >= 0x10000) {
			c -= 0x10000;
			out += (wchar_t)(0xD800 + (c >> 10));
			out += (wchar_t)(0xDC00 + (c & 0x3FF));
		}
		else
			out += (wchar_t)c;
	}
	return WString(out);
}

}
