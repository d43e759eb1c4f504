// libFuzzer target for the translation-file reader. Besides surviving any input under the
// address and undefined-behaviour sanitizers, the reader must keep its promises:
// - a rejected file names its line and leaves the output untouched;
// - an accepted file has a valid language code and unique, valid UTF-8 texts without NUL,
//   and writing it out and reading it back gives the same file;
// - loading the same bytes from disk agrees with parsing them, and every non-empty
//   translation is what the lookup then answers for its original.

#include <Core/Core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

using namespace Upp;

namespace {

std::string temp_file;   // the bytes under test, as a translation file on disk

void Require(bool condition, const char* what)
{
	if(!condition) {
		fprintf(stderr, "translation reader broke a promise: %s\n", what);
		abort();
	}
}

bool IsValidUtf8WithoutNul(const String& s)
{
	if(memchr(s.Begin(), 0, s.GetLength()))
		return false;
	// FromUtf8 turns each invalid sequence into U+FFFD; valid text comes back byte for byte.
	return ToUtf8(FromUtf8(s)) == s;
}

bool SameFile(const TranslationFile& a, const TranslationFile& b)
{
	if(a.language != b.language || a.texts.GetCount() != b.texts.GetCount())
		return false;
	for(int i = 0; i < a.texts.GetCount(); i++)
		if(a.texts.GetKey(i) != b.texts.GetKey(i) || a.texts[i] != b.texts[i])
			return false;
	return true;
}

void RemoveTempFile()
{
	unlink(temp_file.c_str());
}

void WriteTempFile(const uint8_t* data, size_t size)
{
	FILE* f = fopen(temp_file.c_str(), "wb");
	Require(f && fwrite(data, 1, size, f) == size && fclose(f) == 0, "the temporary file could be written");
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	std::string pattern = (std::filesystem::temp_directory_path() / "quimbrel-fuzz-XXXXXX.tr").string();
	int fd = mkstemps(pattern.data(), 3);
	Require(fd >= 0, "a temporary file could be made");
	close(fd);
	temp_file = pattern;
	atexit(RemoveTempFile);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	String input((const char*)data, (int)size);
	TranslationFile file;
	file.language = "untouched";
	String error;
	bool parsed = ParseTranslationFile(input, file, error);

	if(!parsed) {
		Require(error.StartsWith("line "), "an error names its line");
		Require(file.language == "untouched" && file.texts.IsEmpty(), "a rejected file leaves the output alone");
	}
	else {
		Require(IsValidLanguageCode(file.language), "the language code is valid");
		std::set<std::string> originals;
		for(int i = 0; i < file.texts.GetCount(); i++) {
			Require(IsValidUtf8WithoutNul(file.texts.GetKey(i)) && IsValidUtf8WithoutNul(file.texts[i]),
			        "texts are valid UTF-8 without NUL");
			Require(originals.insert(file.texts.GetKey(i).ToStd()).second, "an original appears once");
		}
		TranslationFile again;
		String again_error;
		Require(ParseTranslationFile(FormatTranslationFile(file), again, again_error), "a written file reads back");
		Require(SameFile(file, again), "a written file reads back the same");
	}

	// Reading from disk costs far more than parsing: every accepted file goes through it, and
	// of the rejected ones a share picked by size alone, so that a run can be repeated.
	if(!parsed && size % 16 != 0)
		return 0;
	ClearTranslations();
	WriteTempFile(data, size);
	String load_error;
	Require(LoadTranslationFile(temp_file.c_str(), load_error) == parsed, "loading agrees with parsing");
	if(parsed) {
		SetCurrentLanguage(file.language);
		for(int i = 0; i < file.texts.GetCount(); i++)
			if(!file.texts[i].IsEmpty())
				Require(file.texts[i] == t_GetLngString(file.texts.GetKey(i)), "the lookup answers the translation");
	}
	ClearTranslations();
	SetCurrentLanguage("");
	return 0;
}
