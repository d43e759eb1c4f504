#pragma once
// Translation lookup. User-interface texts pass through t_; a translation comes from the
// "*.tr" files loaded at start-up for the current language, otherwise the text shows as written.

namespace Upp {

const char* t_GetLngString(const char* text);

// The texts a layout shows, registered at static initialisation so that "--export-tr"
// can write them before any window exists. `settings` is the layout item's settings as
// written in the layout description; every t_("...") literal in it is a text.
void RegisterLayoutTexts(const char* settings);
Vector<String> GetRegisteredTexts();      // in order of registration, each once

// The current language as a code like "de-DE" (from LC_ALL, LC_MESSAGES or LANG; "en-US" when unset or "C").
String GetCurrentLanguage();
void   SetCurrentLanguage(const String& code);

bool IsValidLanguageCode(const String& code);   // letters, one optional '-' or '_' between letter groups

// Reading and writing translation files.
struct TranslationFile {
	String                    language;
	VectorMap<String, String> texts;    // original text -> translation ("" = not translated yet)
};
bool   ParseTranslationFile(const String& data, TranslationFile& out, String& error);
String FormatTranslationFile(const TranslationFile& file);
bool   LoadTranslationFile(const String& path, String& error);  // adds its translations to the lookup
void   ClearTranslations();

}

#define t_(text) Upp::t_GetLngString(text)
