#pragma once
// Translation lookup. User-interface texts pass through t_; a translation comes from the
// "*.tr" files loaded at start-up for the current language, otherwise the text shows as written.

namespace Upp {

// The translation for the current language, else `text` itself; of two loaded files of one
// language the first to translate a text wins. The pointer stays valid for the rest of the
// run (until ClearTranslations).
const char* t_GetLngString(const char* text);

// The texts a layout shows, registered by the layout machinery at static initialisation so
// that "--export-tr" can write them before any window exists. An empty or non-UTF-8 text is
// not registered, as a translation file cannot hold it.
void RegisterLayoutText(const char* text);
Vector<String> GetRegisteredTexts();      // in order of registration, each once

// The current language as a code like "de-DE": from LC_ALL, LC_MESSAGES or LANG of
// Environment() (blanks around the value ignored; "C" is "en-US"), else the user's display
// language the platform gives (SetSystemLanguage), else "en-US". SetCurrentLanguage overrides
// it; an empty or invalid code goes back to the environment's.
String GetCurrentLanguage();
void   SetCurrentLanguage(const String& code);
void   SetSystemLanguage(const String& name);   // "de-DE", "zh-Hant-TW" (its language: "zh"); "" for none

// The lookup's translations: a translation file (at most 1 MiB) adds its own.
bool LoadTranslationFile(const String& path, String& error);
void ClearTranslations();

// Loads every "*.tr" file of `folder` in name order; each file that cannot be loaded is
// skipped and listed in `skipped` as "<file name>: <reason>". False when the folder cannot be read.
bool LoadTranslationFiles(const String& folder, Vector<String>& skipped, String& error);

// Writes "<language>.tr" (code as "ll-RR") into `folder` with every registered text,
// keeping the translations and extra texts of an existing file of that name. The file is
// replaced whole or not at all; a malformed existing file is left as it is. Exports running
// at once take turns (a lock in the folder), so none loses what another wrote.
bool ExportTranslationFile(const String& folder, const String& language, String& error);

}

#define t_(text) Upp::t_GetLngString(text)
