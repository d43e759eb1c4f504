// Reading and writing translation files (the format is described in TranslationFile.h).

#include "Core.h"

#include <cstring>
#include <map>
#include <string>

namespace Upp {

static bool IsAsciiLetter(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static int HexDigitValue(int c)
{
	return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

bool IsValidLanguageCode(const String& code)
{
	// Counts letter groups; a separator is accepted only after a non-empty first group, so "de",
	// "de-DE" and "pt_BR" pass, while "", "-de", "de-" and "de-DE-x" fail.
	int groups = 1;
	int group_length = 0;
	for(int i = 0; i < code.GetLength(); i++) {
		int c = code[i];
		if(IsAsciiLetter(c))
			group_length++;
		else if((c == '-' || c == '_') && group_length > 0 && groups == 1) {
			groups++;
			group_length = 0;
		}
		else
			return false;
	}
	return group_length > 0;
}

static void SkipBlanks(const char*& p, const char* e)
{
	while(p < e && (*p == ' ' || *p == '\t'))
		p++;
}

// Reads the double-quoted text at p, unescaped, into `out`; `error` tells why it could not.
static bool ReadQuotedText(const char*& p, const char* e, std::string& out, String& error)
{
	if(p == e || *p != '"') {
		error = "expected a text in double quotes";
		return false;
	}
	p++;
	out.clear();
	for(;;) {
		if(p == e) {
			error = "unterminated text (no closing double quote)";
			return false;
		}
		char c = *p++;
		if(c == '"')
			break;
		if(c != '\\') {
			out += c;
			continue;
		}
		// A backslash at the very end reads as NUL, which falls to the message about a backslash
		// without an escape.
		char escape = p < e ? *p++ : '\0';
		switch(escape) {
		case '\\': case '"': out += escape; break;
		case 'n': out += '\n'; break;
		case 't': out += '\t'; break;
		case 'r': out += '\r'; break;
		case 'x': {
			int high = p < e ? HexDigitValue(*p) : -1;
			int low = p + 1 < e ? HexDigitValue(p[1]) : -1;
			if(high < 0 || low < 0) {
				error = "\\x needs two hexadecimal digits";
				return false;
			}
			out += (char)(high * 16 + low);
			p += 2;
			break;
		}
		default:
			// Only a printable ASCII escape byte is named in the message; a control byte, a blank
			// or a byte from 0x7F up gets the general one.
			error = escape > ' ' && escape < 0x7F ? "unknown escape \\" + String(&escape, 1)
			                                      : String("a backslash without an escape after it");
			return false;
		}
	}
	// Checked after unescaping, since \xHH can make a NUL or ill-formed UTF-8 the raw line checks
	// let through: "\xC3\xA9" is é, a lone "\xC3" is refused.
	if(out.find('\0') != std::string::npos) {
		error = "NUL character in a text";
		return false;
	}
	if(!IsValidUtf8(out)) {
		error = "a text is not valid UTF-8";
		return false;
	}
	return true;
}

bool ParseTranslationFile(const String& data, TranslationFile& out, String& error)
{
	TranslationFile file;
	bool has_language = false;
	std::map<std::string, int> line_of_original;
	int line = 0;
	// Every failure names its line; `out` is assigned only at the end, so on failure the caller's
	// file stays as it was.
	auto fail = [&](const String& reason) {
		error = "line " + FormatInteger(line) + ": " + reason;
		return false;
	};
	const char* p = data.Begin();
	const char* end = data.End();
	if(data.StartsWith("\xEF\xBB\xBF"))
		p += 3;
	while(p < end) {
		line++;
		const char* s = p;
		const char* e = (const char*)memchr(p, '\n', end - p);
		p = e ? e + 1 : end;
		if(!e)
			e = end;
		// A CR before the LF is dropped, so CR LF files parse like LF ones; a last line without LF
		// ends at `end`.
		if(e > s && e[-1] == '\r')
			e--;
		if(memchr(s, '\0', e - s))
			return fail("NUL byte");
		if(!IsValidUtf8(s, e))
			return fail("not valid UTF-8");
		SkipBlanks(s, e);
		if(s == e || *s == '#')
			continue;
		String reason;
		if(!has_language) {
			static const char keyword[] = "language";
			const int keyword_length = sizeof(keyword) - 1;
			std::string code;
			// The keyword is matched as a prefix; text right after it, as in "languages", then
			// fails in ReadQuotedText, which wants a double quote.
			if(e - s < keyword_length || memcmp(s, keyword, keyword_length) != 0)
				return fail("expected the language line first: language \"<code>\"");
			s += keyword_length;
			SkipBlanks(s, e);
			if(!ReadQuotedText(s, e, code, reason))
				return fail(reason);
			if(!IsValidLanguageCode(code))
				return fail("invalid language code \"" + String(code) + "\"");
			SkipBlanks(s, e);
			if(s != e)
				return fail("unexpected text after the language code");
			file.language = code;
			has_language = true;
			continue;
		}
		std::string original, translation;
		if(!ReadQuotedText(s, e, original, reason))
			return fail(reason);
		SkipBlanks(s, e);
		if(s == e || *s != '=')
			return fail("expected = after the original text");
		s++;
		SkipBlanks(s, e);
		if(!ReadQuotedText(s, e, translation, reason))
			return fail(reason);
		SkipBlanks(s, e);
		if(s != e)
			return fail("unexpected text after the translation");
		auto known = line_of_original.emplace(original, line);
		if(!known.second)
			return fail("text already given on line " + FormatInteger(known.first->second));
		file.texts.Add(original, translation);
	}
	if(!has_language) {
		line++;
		return fail("the file has no language line");
	}
	out = pick(file);
	return true;
}

static void AppendQuoted(std::string& out, const String& text)
{
	out += '"';
	for(const char* s = text.Begin(); s < text.End(); s++) {
		unsigned char c = *s;
		switch(c) {
		case '\\': out += "\\\\"; break;
		case '"':  out += "\\\""; break;
		case '\n': out += "\\n"; break;
		case '\t': out += "\\t"; break;
		case '\r': out += "\\r"; break;
		default:
			// Other control bytes and DEL become \xHH in upper-case hex; bytes from 0x80 pass
			// unchanged, and ReadQuotedText reads every form back to the same byte.
			if(c < 0x20 || c == 0x7F) {
				static const char hex[] = "0123456789ABCDEF";
				out += "\\x";
				out += hex[c >> 4];
				out += hex[c & 15];
			}
			else
				out += (char)c;
		}
	}
	out += '"';
}

String FormatTranslationFile(const TranslationFile& file)
{
	// The header lines all start with '#', so ParseTranslationFile skips them; the result parses
	// back only when the originals in `file.texts` are distinct.
	std::string out =
		"# Translations of the program's texts (UTF-8). After the language line, each line is\n"
		"# \"original\" = \"translation\"; an empty translation means not translated yet.\n"
		"# Escapes inside quotes: \\\\ \\\" \\n \\t \\r \\xHH\n"
		"language ";
	AppendQuoted(out, file.language);
	out += "\n\n";
	for(int i = 0; i < file.texts.GetCount(); i++) {
		AppendQuoted(out, file.texts.GetKey(i));
		out += " = ";
		AppendQuoted(out, file.texts[i]);
		out += '\n';
	}
	return String(std::move(out));
}

}
