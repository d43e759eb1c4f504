// Translations: the current language, the lookup t_ with the loading of the "*.tr" files,
// the texts of the layouts and "--export-tr".

#include "Core.h"
#include "File.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace Upp {

static const int MAX_TRANSLATION_FILE_SIZE = 1024 * 1024;

// Language codes ----------------------------------------------------------------------------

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
