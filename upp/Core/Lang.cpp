// Translations and translation files.
//
// A translation file ("<language>.tr" in the program's folder) is UTF-8 text:
//
//   # Lines starting with '#' and blank lines are ignored.
//   language "de-DE"
//   "If you are the " = "Wenn Sie der "
//   " of your ancestor" = ""
//
// The first other line names the language: letters, with one optional '-' or '_' between
// two letter groups ("de", "de-DE", "pt_BR"). Each further line gives an original text and
// its translation; an empty translation means not translated yet, and an original appears
// once per file. Inside the double quotes a backslash starts one of the escapes \\ \" \n \t
// \r \xHH (two hex digits); every other byte stands for itself. The unescaped texts must be
// valid UTF-8 without NUL. Blanks and tabs may surround the tokens, lines may end in CR LF
// and the file may start with a UTF-8 byte order mark. Anything else - a missing language
// line, an invalid code, a bad escape, an unterminated text, trailing text, a NUL byte,
// invalid UTF-8, an original given twice - makes the whole file malformed, and nothing of it
// is used.

#include "Core.h"
#include "File.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace Upp {

static const int MAX_TRANSLATION_FILE_SIZE = 1024 * 1024;

static bool IsValidUtf8(const std::string& s)
{
	return IsValidUtf8(s.data(), s.data() + s.size());
}

static bool IsAsciiLetter(int c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

static int HexDigitValue(int c)
{
	return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

// Language codes ----------------------------------------------------------------------------

bool IsValidLanguageCode(const String& code)
{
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

// A valid code in the form files are named by: language lower case, region upper case, '-'.
static String NormalizeLanguageCode(const String& code)
{
	std::string s = code.ToStd();
	bool region = false;
	for(char& c : s)
		if(c == '-' || c == '_') {
			c = '-';
			region = true;
		}
		else if(region && c >= 'a' && c <= 'z')
			c = c - 'a' + 'A';
		else if(!region && c >= 'A' && c <= 'Z')
			c = c - 'A' + 'a';
	return String(std::move(s));
}

static String LanguageOf(const String& code)
{
	int separator = code.Find('-');
	return separator < 0 ? code : code.Mid(0, separator);
}

static String& LanguageOverride()
{
	static String code;
	return code;
}

void SetCurrentLanguage(const String& code)
{
	LanguageOverride() = IsValidLanguageCode(code) ? NormalizeLanguageCode(code) : String();
}

static String FindEnvironment(const char* name)
{
	const VectorMap<String, String>& env = Environment();
	for(int i = 0; i < env.GetCount(); i++)
		if(env.GetKey(i) == name)
			return env[i];
	return String();
}

// A locale name like "de_DE.UTF-8@euro" as a language code; "C", "POSIX" and names that
// give no language code mean "en-US".
static String LanguageOfLocale(const String& locale)
{
	int end = 0;
	while(end < locale.GetLength() && locale[end] != '.' && locale[end] != '@')
		end++;
	String code = locale.Mid(0, end);
	if(code == "C" || code == "POSIX" || !IsValidLanguageCode(code))
		return "en-US";
	return NormalizeLanguageCode(code);
}

static String& SystemLanguage()
{
	static String code;
	return code;
}

void SetSystemLanguage(const String& name)
{
	// A name of more parts than a code has ("zh-Hant-TW", "es-419") gives its language.
	String code = TrimBoth(name);
	if(!IsValidLanguageCode(code))
		code = LanguageOf(code);
	SystemLanguage() = IsValidLanguageCode(code) ? NormalizeLanguageCode(code) : String();
}

String GetCurrentLanguage()
{
	if(!LanguageOverride().IsEmpty())
		return LanguageOverride();
	// Blanks around a value are no part of it ("set LANG=de && ..." in cmd keeps one).
	for(const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
		String locale = TrimBoth(FindEnvironment(name));
		if(!locale.IsEmpty())
			return LanguageOfLocale(locale);
	}
	return SystemLanguage().IsEmpty() ? String("en-US") : SystemLanguage();
}

// Reading and writing the format --------------------------------------------------------------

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
			error = escape > ' ' && escape < 0x7F ? "unknown escape \\" + String(&escape, 1)
			                                      : String("a backslash without an escape after it");
			return false;
		}
	}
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

// The lookup ----------------------------------------------------------------------------------

// Non-empty translations by normalised language code. Entries are only ever added (the first
// file to translate a text wins), so the strings t_GetLngString hands out never move.
static std::map<std::string, std::map<std::string, std::string>>& Translations()
{
	static std::map<std::string, std::map<std::string, std::string>> translations;
	return translations;
}

void ClearTranslations()
{
	Translations().clear();
}

bool LoadTranslationFile(const String& path, String& error)
{
	String data;
	TranslationFile file;
	bool missing;
	if(!ReadFileData(path, MAX_TRANSLATION_FILE_SIZE, data, missing, error) || !ParseTranslationFile(data, file, error))
		return false;
	std::map<std::string, std::string>& texts = Translations()[NormalizeLanguageCode(file.language).ToStd()];
	for(int i = 0; i < file.texts.GetCount(); i++)
		if(!file.texts[i].IsEmpty())
			texts.emplace(file.texts.GetKey(i).ToStd(), file.texts[i].ToStd());
	return true;
}

// "*.tr", matched without regard to case as Windows matches it.
static bool IsTranslationFileName(const String& name)
{
	int n = name.GetLength();
	return n > 3 && name[n - 3] == '.' && (name[n - 2] | 0x20) == 't' && (name[n - 1] | 0x20) == 'r';
}

bool LoadTranslationFiles(const String& folder, Vector<String>& skipped, String& error)
{
	Vector<String> names;
	if(!ListFiles(folder, names, error))
		return false;
	std::sort(names.begin(), names.end());
	for(const String& name : names) {
		String reason;
		if(IsTranslationFileName(name) && !LoadTranslationFile(AppendFileName(folder, name), reason))
			skipped.Add(name + ": " + reason);
	}
	return true;
}

const char* t_GetLngString(const char* text)
{
	const auto& translations = Translations();
	if(!text || translations.empty())
		return text;
	String language = GetCurrentLanguage();
	for(const String& code : { language, LanguageOf(language) }) {
		auto texts = translations.find(code.ToStd());
		if(texts == translations.end())
			continue;
		auto translation = texts->second.find(text);
		if(translation != texts->second.end())
			return translation->second.c_str();
	}
	return text;
}

// Texts of the layouts ------------------------------------------------------------------------

struct RegisteredTexts {
	Vector<String>        list;
	std::set<std::string> known;
};

static RegisteredTexts& Registered()
{
	static RegisteredTexts texts;
	return texts;
}

void RegisterLayoutText(const char* text)
{
	if(!*text || !IsValidUtf8(text))
		return;
	RegisteredTexts& registered = Registered();
	if(registered.known.insert(text).second)
		registered.list.Add(String(text));
}

Vector<String> GetRegisteredTexts()
{
	return Registered().list;
}

// Export --------------------------------------------------------------------------------------

bool ExportTranslationFile(const String& folder, const String& language, String& error)
{
	if(!IsValidLanguageCode(language)) {
		error = "invalid language code \"" + language + "\"";
		return false;
	}
	String code = NormalizeLanguageCode(language);
	String target = AppendFileName(folder, code + ".tr");

	// Exports running at once merge one after the other, so each keeps what the last one wrote.
	FileLock lock;
	String reason;
	if(!lock.Acquire(target + ".lock", reason)) {
		error = "cannot write " + target + ": " + reason;
		return false;
	}
	TranslationFile existing;
	String data;
	bool missing;
	if(ReadFileData(target, MAX_TRANSLATION_FILE_SIZE, data, missing, reason)) {
		if(!ParseTranslationFile(data, existing, reason)) {
			error = target + " is malformed and was left unchanged (" + reason + ")";
			return false;
		}
	}
	else if(!missing) {
		error = target + ": " + reason;
		return false;
	}

	// Registered texts first, with the translations the file has; then the file's other texts.
	std::map<std::string, String> kept;
	for(int i = 0; i < existing.texts.GetCount(); i++)
		kept.emplace(existing.texts.GetKey(i).ToStd(), existing.texts[i]);
	TranslationFile file;
	file.language = code;
	for(const String& text : GetRegisteredTexts()) {
		auto translation = kept.find(text.ToStd());
		if(translation == kept.end())
			file.texts.Add(text, String());
		else {
			file.texts.Add(text, translation->second);
			kept.erase(translation);
		}
	}
	for(int i = 0; i < existing.texts.GetCount(); i++)
		if(kept.count(existing.texts.GetKey(i).ToStd()))
			file.texts.Add(existing.texts.GetKey(i), existing.texts[i]);

	if(!ReplaceFileData(target, FormatTranslationFile(file), reason)) {
		error = "cannot write " + target + ": " + reason;
		return false;
	}
	return true;
}

}
