#pragma once
// The translation file format: reading and writing.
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

namespace Upp {

bool IsValidLanguageCode(const String& code);   // letters, one optional '-' or '_' between letter groups

struct TranslationFile {
	String                    language;
	VectorMap<String, String> texts;    // original text -> translation ("" = not translated yet)
};
bool   ParseTranslationFile(const String& data, TranslationFile& out, String& error);
String FormatTranslationFile(const TranslationFile& file);

}
