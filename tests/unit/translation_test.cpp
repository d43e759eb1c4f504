// Translation files, the lookup t_, the layouts' texts and "--export-tr".

#include <Core/Core.h>
#include <CtrlCore/Backend.h>
#include <CtrlLib/CtrlLib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace Upp;
namespace fs = std::filesystem;

namespace {

// Original and translation pairs in file order, so comparisons check order as well as content.
typedef std::vector<std::pair<std::string, std::string>> Texts;

// Copies into standard types so gtest can compare and print them.
Texts TextsOf(const TranslationFile& file)
{
	Texts texts;
	for(int i = 0; i < file.texts.GetCount(); i++)
		texts.emplace_back(file.texts.GetKey(i).ToStd(), file.texts[i].ToStd());
	return texts;
}

void WriteFile(const fs::path& path, const std::string& data)
{
	// Binary, so bytes such as CR LF reach the file exactly as given on every platform.
	std::ofstream(path, std::ios::binary) << data;
}

std::string ReadFile(const fs::path& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream data;
	data << in.rdbuf();
	return data.str();
}

// Sorted, because directory_iterator gives no defined order.
std::vector<std::string> FileNames(const fs::path& folder)
{
	std::vector<std::string> names;
	for(const auto& entry : fs::directory_iterator(folder))
		names.push_back(entry.path().filename().u8string());
	std::sort(names.begin(), names.end());
	return names;
}

TranslationFile ParseFile(const fs::path& path)
{
	TranslationFile file;
	String error;
	// EXPECT rather than ASSERT, since gtest's ASSERT cannot return from a function that returns a
	// value. After a failure the test goes on with whatever the parse left.
	EXPECT_TRUE(ParseTranslationFile(ReadFile(path), file, error)) << path << ": " << error.ToStd();
	return file;
}

// A fresh folder per test and a clean lookup: no translations, the environment's language.
class Translation : public ::testing::Test {
protected:
	fs::path folder;

	void SetUp() override
	{
		// The random number and a per-process count make the name unique across concurrent test
		// processes. The loop retries while create_directory reports the folder already exists.
		static int count;
		do
			folder = fs::temp_directory_path() / ("quimbrel-tr-" + std::to_string(std::random_device()()) + "-" + std::to_string(++count));
		while(!fs::create_directory(folder));
		// Loaded translations and the chosen language are process-wide, so each test starts
		// without those of earlier tests.
		ClearTranslations();
		SetCurrentLanguage("");
	}

	void TearDown() override
	{
		ClearTranslations();
		SetCurrentLanguage("");
		std::error_code ec;
		fs::remove_all(folder, ec);
	}

	void Load(const std::string& name, const std::string& data)
	{
		WriteFile(folder / name, data);
		String error;
		// An ASSERT in this void helper returns from Load only, not from the test that called it.
		ASSERT_TRUE(LoadTranslationFile((folder / name).u8string(), error)) << error.ToStd();
	}
};

}

TEST(TranslationFormat, ParsesTheGoodForms)
{
	struct { const char* name; std::string data; const char* language; Texts texts; } cases[] = {
		{ "language only", "language \"de\"\n", "de", {} },
		{ "comments, blank lines, blanks around tokens",
		  "# comment\n\n  language \"de-DE\"  \n\t# indented comment\n  \"a\"  =  \"b\"  \n", "de-DE", { { "a", "b" } } },
		{ "no blanks, empty translation, no final newline", "language \"pt_BR\"\n\"a\"=\"\"", "pt_BR", { { "a", "" } } },
		{ "byte order mark and CR LF", "\xEF\xBB\xBFlanguage \"fr\"\r\n\"x\" = \"y\"\r\n", "fr", { { "x", "y" } } },
		{ "escapes", "language \"de\"\n\"q\\\"b\\\\n\\n t\\t r\\r \\x41\\x7e\" = \"\\xC3\\xA4\"\n", "de",
		  { { "q\"b\\n\n t\t r\r A~", "\xC3\xA4" } } },
		{ "UTF-8, '#', '=' and a raw tab inside quotes",
		  "language \"de\"\n\"# Gr\xC3\xB6\xC3\x9F" "e = x\" = \"\t\xE6\x97\xA5\"\n", "de",
		  { { "# Gr\xC3\xB6\xC3\x9F" "e = x", "\t\xE6\x97\xA5" } } },
		{ "order kept", "language \"de\"\n\"b\" = \"1\"\n\"a\" = \"2\"\n", "de", { { "b", "1" }, { "a", "2" } } },
	};
	// Escapes \", \\, \n, \t, \r and \x with exactly two hex digits are accepted. A blank line, a
	// comment and surrounding blanks are ignored. Pairs keep file order.
	for(const auto& c : cases) {
		TranslationFile file;
		String error;
		ASSERT_TRUE(ParseTranslationFile(c.data, file, error)) << c.name << ": " << error.ToStd();
		EXPECT_EQ(file.language.ToStd(), c.language) << c.name;
		EXPECT_EQ(TextsOf(file), c.texts) << c.name;
	}
}

TEST(TranslationFormat, RejectsMalformedFilesNamingTheLine)
{
	const std::string de = "language \"de\"\n";
	struct { const char* name; std::string data; const char* line; } cases[] = {
		{ "empty file", "", "line 1: " },
		{ "comments only", "# a\n# b\n", "line 3: " },
		{ "text before the language line", "\"a\" = \"b\"\n" + de, "line 1: " },
		{ "language not quoted", "language de\n", "line 1: " },
		{ "invalid code", "language \"de/x\"\n", "line 1: " },
		{ "empty code", "# c\nlanguage \"\"\n", "line 2: " },
		{ "text after the code", "language \"de\" x\n", "line 1: " },
		{ "second language line", de + "language \"fr\"\n", "line 2: " },
		{ "trailing text", de + "\"a\" = \"b\" c\n", "line 2: " },
		{ "extra quote", de + "\"a\" = \"b\"\"\n", "line 2: " },
		{ "missing =", de + "\"a\" \"b\"\n", "line 2: " },
		{ "missing translation", de + "\"a\" =\n", "line 2: " },
		{ "unquoted translation", de + "\"a\" = b\n", "line 2: " },
		{ "unknown escape", de + "\"a\" = \"b\\q\"\n", "line 2: " },
		{ "octal escape", de + "\"a\\101\" = \"b\"\n", "line 2: " },
		{ "short hex escape", de + "\"a\" = \"\\x4\"\n", "line 2: " },
		{ "backslash at the end", de + "\"a\" = \"b\\", "line 2: " },
		{ "unterminated text", de + "\n\"a\" = \"b\n\"c\" = \"d\"\n", "line 3: " },
		{ "duplicate original", de + "\"a\" = \"b\"\n\"x\" = \"\"\n\"a\" = \"c\"\n", "line 4: " },
		{ "NUL byte", de + std::string("\"a\0\" = \"b\"\n", 11), "line 2: " },
		{ "NUL escape", de + "\"a\" = \"\\x00\"\n", "line 2: " },
		{ "invalid UTF-8 byte", de + "\"\xff\" = \"b\"\n", "line 2: " },
		{ "overlong UTF-8", de + "\"\xC0\xAF\" = \"b\"\n", "line 2: " },
		{ "UTF-8 cut short", de + "\"a\" = \"\xE6\x97\"\n", "line 2: " },
		{ "invalid UTF-8 after unescaping", de + "\"\\xC3\" = \"b\"\n", "line 2: " },
		{ "invalid UTF-8 in a comment", de + "# \xff\n", "line 2: " },
	};
	for(const auto& c : cases) {
		TranslationFile file;
		// A marker value: a failed parse must leave the target's language as it was.
		file.language = "kept";
		String error;
		EXPECT_FALSE(ParseTranslationFile(c.data, file, error)) << c.name;
		EXPECT_EQ(error.ToStd().substr(0, strlen(c.line)), c.line) << c.name << ": " << error.ToStd();
		// Something must follow "line N: ", the reason itself.
		EXPECT_GT(error.GetLength(), (int)strlen(c.line)) << c.name << ": the reason is missing";
		EXPECT_EQ(file.language.ToStd(), "kept") << c.name;
	}
}

TEST(TranslationFormat, FormatThenParseGivesTheSameFile)
{
	TranslationFile file;
	file.language = "de-DE";
	Texts texts = {
		{ "plain", "schlicht" },
		{ "quote \" backslash \\ ", "tab\tnewline\ncr\r" },
		{ "controls \x01\x1f\x7f", "" },
		{ "Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5 \xF0\x9F\x98\x80", "\xC3\xBC" },
		{ "# not a comment", "= sign" },
		{ " of your ancestor", " " },
	};
	for(const auto& t : texts)
		file.texts.Add(t.first, t.second);

	std::string formatted = FormatTranslationFile(file).ToStd();
	// Quote, backslash, tab, newline and CR are written as short escapes, and other control bytes
	// as \x with two upper-case hex digits.
	EXPECT_NE(formatted.find("\"quote \\\" backslash \\\\ \" = \"tab\\tnewline\\ncr\\r\""), std::string::npos) << formatted;
	EXPECT_NE(formatted.find("\"controls \\x01\\x1F\\x7F\""), std::string::npos) << formatted;
	EXPECT_NE(formatted.find("Gr\xC3\xB6\xC3\x9F" "e"), std::string::npos) << "non-ASCII is written as it is";
	// Apart from the newline ending each line, the formatted file holds no raw control byte, so
	// every entry stays on one line.
	for(char c : formatted)
		EXPECT_TRUE(c == '\n' || ((unsigned char)c >= 0x20 && c != 0x7F)) << "raw control character " << (int)c;

	TranslationFile parsed;
	String error;
	ASSERT_TRUE(ParseTranslationFile(formatted, parsed, error)) << error.ToStd() << "\n" << formatted;
	EXPECT_EQ(parsed.language.ToStd(), "de-DE");
	EXPECT_EQ(TextsOf(parsed), texts);
}

TEST(Language, CodeValidation)
{
	// Letters only, in any case, and at most one region part joined by '-' or '_'. A single letter
	// is enough, while digits, other characters, empty parts and a third part are refused.
	const char* valid[] = { "de", "DE", "de-DE", "pt_BR", "en-us", "zh-Hant", "x" };
	const char* invalid[] = {
		"", "-", "de-", "-de", "_de", "de--DE", "de-_DE", "de-DE-x", "de_DE.UTF-8", "de@euro",
		"../de", "de/DE", "de\\DE", "de.tr", "de DE", " de", "d1", "\xC3\xA9", "de\n",
	};
	for(const char* code : valid)
		EXPECT_TRUE(IsValidLanguageCode(code)) << code;
	for(const char* code : invalid)
		EXPECT_FALSE(IsValidLanguageCode(code)) << code;
}

TEST(Language, CurrentLanguageFromTheEnvironment)
{
	typedef std::vector<std::pair<const char*, const char*>> Variables;
	// The first non-empty of LC_ALL, LC_MESSAGES and LANG decides, even when it is "C", as the
	// C-before-de_DE case shows. The encoding after '.' and the part after '@' are dropped. The
	// language is lower-cased and the region upper-cased, joined by '-'. C, POSIX or an invalid
	// value give en-US. LANGUAGE and LC_CTYPE are not read.
	struct { Variables env; const char* language; } cases[] = {
		{ {}, "en-US" },
		{ { { "LANG", "de_DE.UTF-8@euro" } }, "de-DE" },
		{ { { "LANG", "de_AT@euro" } }, "de-AT" },
		{ { { "LANG", "fr" } }, "fr" },
		{ { { "LANG", "PT_br" } }, "pt-BR" },
		{ { { "LANG", "C" } }, "en-US" },
		{ { { "LANG", "POSIX" } }, "en-US" },
		{ { { "LANG", "C.UTF-8" } }, "en-US" },
		{ { { "LANG", "../../etc" } }, "en-US" },
		{ { { "LANG", "de_DE" }, { "LC_MESSAGES", "fr_FR" } }, "fr-FR" },
		{ { { "LANG", "de_DE" }, { "LC_MESSAGES", "fr_FR" }, { "LC_ALL", "it_IT.UTF-8" } }, "it-IT" },
		{ { { "LC_ALL", "" }, { "LC_MESSAGES", "" }, { "LANG", "nl_NL" } }, "nl-NL" },   // empty ones are skipped
		{ { { "LC_ALL", "C" }, { "LANG", "de_DE" } }, "en-US" },
		{ { { "LANGUAGE", "de" }, { "LC_CTYPE", "de_DE" } }, "en-US" },
	};
	VectorMap<String, String> saved = Environment();
	// Clears any chosen language so the environment decides. GetCurrentLanguage reads
	// Environment() on each call, as every case changes it between calls without resetting
	// anything.
	SetCurrentLanguage("");
	for(const auto& c : cases) {
		Environment().Clear();
		for(const auto& v : c.env)
			Environment().Add(v.first, v.second);
		EXPECT_EQ(GetCurrentLanguage().ToStd(), c.language) << (c.env.empty() ? "(empty)" : c.env[0].second);
	}

	// The platform's display language serves where the environment names none.
	struct { Variables env; const char* system; const char* language; } platform_cases[] = {
		{ {}, "de-DE", "de-DE" },
		{ {}, " de-AT ", "de-AT" },
		{ {}, "zh-Hant-TW", "zh" },
		{ {}, "es-419", "es" },
		{ {}, "", "en-US" },
		{ {}, "../x", "en-US" },
		{ { { "LANG", "fr_FR" } }, "de-DE", "fr-FR" },
		{ { { "LANG", "C" } }, "de-DE", "en-US" },
		{ { { "LANG", "de " } }, "", "de" },             // cmd's "set LANG=de && ..."
		{ { { "LC_ALL", "\tpt_BR " } }, "", "pt-BR" },
		{ { { "LANG", " " } }, "it-IT", "it-IT" },
	};
	for(const auto& c : platform_cases) {
		Environment().Clear();
		for(const auto& v : c.env)
			Environment().Add(v.first, v.second);
		SetSystemLanguage(c.system);
		EXPECT_EQ(GetCurrentLanguage().ToStd(), c.language) << "display language \"" << c.system << "\"";
	}
	// The platform language is process-wide, so it is reset for later tests.
	SetSystemLanguage("");

	Environment().Clear();
	Environment().Add("LANG", "de_DE.UTF-8");
	// A chosen language wins over the environment and is normalised. An invalid one is ignored,
	// and an empty one clears the choice, so the environment decides again.
	SetCurrentLanguage("pt_br");
	EXPECT_EQ(GetCurrentLanguage().ToStd(), "pt-BR");
	SetCurrentLanguage("../x");
	EXPECT_EQ(GetCurrentLanguage().ToStd(), "de-DE");
	SetCurrentLanguage("fr");
	SetCurrentLanguage("");
	EXPECT_EQ(GetCurrentLanguage().ToStd(), "de-DE");
	Environment() = saved;
}

TEST_F(Translation, ExactLanguageBeforeLanguageOnlyAndEmptyFallsBack)
{
	Load("de.tr", "language \"de\"\n"
	              "\"Both\" = \"Beide (de)\"\n"
	              "\"Only de\" = \"Nur de\"\n"
	              "\"Empty in de-DE\" = \"Leer (de)\"\n"
	              "\"Empty everywhere\" = \"\"\n");
	// The language comes from the file's language line, not its name: DE_de is normalised to
	// de-DE.
	Load("de_de.tr", "language \"DE_de\"\n"
	                 "\"Both\" = \"Beide (de-DE)\"\n"
	                 "\"Empty in de-DE\" = \"\"\n"
	                 "\"Empty everywhere\" = \"\"\n");
	Load("fr.tr", "language \"fr-FR\"\n\"Both\" = \"Les deux\"\n");

	// An exact match comes first, then a file for the language alone. An empty translation counts
	// as none and falls through to the next file or to the original text. A file naming a region
	// never serves another region: fr-CA finds no fr file.
	struct { const char* current; const char* text; const char* shown; } cases[] = {
		{ "de-DE", "Both", "Beide (de-DE)" },
		{ "de-DE", "Only de", "Nur de" },
		{ "de-DE", "Empty in de-DE", "Leer (de)" },
		{ "de-DE", "Empty everywhere", "Empty everywhere" },
		{ "de-DE", "Unknown", "Unknown" },
		{ "de-AT", "Both", "Beide (de)" },
		{ "de", "Both", "Beide (de)" },
		{ "fr-FR", "Both", "Les deux" },
		{ "fr-CA", "Both", "Both" },      // the file names a region: no language-only match
		{ "en-US", "Both", "Both" },
	};
	for(const auto& c : cases) {
		SetCurrentLanguage(c.current);
		EXPECT_STREQ(t_GetLngString(c.text), c.shown) << c.current << " " << c.text;
	}

	const char* unknown = "Unknown";
	// An untranslated text comes back as the very pointer passed in, not a copy.
	EXPECT_EQ(t_GetLngString(unknown), unknown) << "an untranslated text is returned as it is";
}

TEST_F(Translation, FirstFileWinsAndTranslationsNeverMove)
{
	Load("a.tr", "language \"de\"\n\"Text\" = \"Erster\"\n");
	SetCurrentLanguage("de-DE");
	const char* first = t_GetLngString("Text");
	ASSERT_STREQ(first, "Erster");

	Load("b.tr", "language \"de\"\n\"Text\" = \"Zweiter\"\n\"More\" = \"Mehr\"\n");
	// Many later loads, whose effect on stored translations the next lines check: the first file's
	// translation keeps both its place and its pointer, while texts new in a later file are still
	// added.
	for(int i = 0; i < 100; i++)
		Load("c.tr", "language \"de\"\n\"Text " + std::to_string(i) + "\" = \"x\"\n");
	EXPECT_EQ(t_GetLngString("Text"), first);
	EXPECT_STREQ(first, "Erster");
	EXPECT_STREQ(t_GetLngString("More"), "Mehr");
}

TEST_F(Translation, MalformedFileAddsNothing)
{
	WriteFile(folder / "de.tr", "language \"de\"\n\"Good\" = \"Gut\"\n\"Bad\" = \"Schlecht\n");
	String error;
	EXPECT_FALSE(LoadTranslationFile((folder / "de.tr").u8string(), error));
	EXPECT_EQ(error.ToStd().substr(0, 8), "line 3: ");
	SetCurrentLanguage("de");
	EXPECT_STREQ(t_GetLngString("Good"), "Good");
}

TEST_F(Translation, FolderLoadsInNameOrderAndSkipsBadFiles)
{
	WriteFile(folder / "b.tr", "language \"de\"\n\"Fold\" = \"B\"\n\"From b\" = \"Aus b\"\n");
	WriteFile(folder / "a.tr", "language \"de\"\n\"Fold\" = \"A\"\n");
	WriteFile(folder / "c.tr", "language \"de\"\n\"From c\" = \"oops\n");
	WriteFile(folder / "big.tr", "language \"de\"\n\"From big\" = \"Gross\"\n# " + std::string(1024 * 1024, 'x') + "\n");
	WriteFile(folder / "notes.txt", "not a translation file");
	WriteFile(folder / "d.tr.tmp", "not one either");
	fs::create_directory(folder / "dir.tr");
	std::vector<std::string> expected_prefix = { "big.tr: larger than 1 MiB", "c.tr: line 2: " };
#ifndef _WIN32
	fs::create_symlink(folder / "missing", folder / "e.tr");
	expected_prefix.push_back("e.tr: cannot open: ");
	ASSERT_EQ(mkfifo((folder / "f.tr").c_str(), 0600), 0);   // reading it would wait for a writer
	expected_prefix.push_back("f.tr: not a regular file");
#endif

	Vector<String> skipped;
	String error;
	// Only regular .tr files are read, in name order, so a.tr wins over b.tr for "Fold". Other
	// extensions and the directory dir.tr are passed over without a report. The rest that fail are
	// listed in skipped, in name order, while the call still succeeds. A file just over 1 MiB (a
	// header and a 1 MiB comment) is refused as too large.
	ASSERT_TRUE(LoadTranslationFiles(folder.u8string(), skipped, error)) << error.ToStd();
	ASSERT_EQ(skipped.GetCount(), (int)expected_prefix.size());
	for(int i = 0; i < skipped.GetCount(); i++)
		EXPECT_EQ(skipped[i].ToStd().substr(0, expected_prefix[i].size()), expected_prefix[i]) << skipped[i].ToStd();

	SetCurrentLanguage("de");
	EXPECT_STREQ(t_GetLngString("Fold"), "A");
	EXPECT_STREQ(t_GetLngString("From b"), "Aus b");
	EXPECT_STREQ(t_GetLngString("From c"), "From c");
	EXPECT_STREQ(t_GetLngString("From big"), "From big");

	// Only a folder that cannot be read fails the whole call, with a reason in error.
	EXPECT_FALSE(LoadTranslationFiles((folder / "missing").u8string(), skipped, error));
	EXPECT_FALSE(error.IsEmpty());
}

// A layout whose widgets and setter arguments count themselves: registering its texts must
// neither make a widget nor compute an argument (a font could need the display).
namespace {

// Counts every widget constructed and every counted argument computed.
int layout_side_effects = 0;

struct CountedLabel : Upp::Label {
	CountedLabel() { layout_side_effects++; }

	static Font CountedFont()
	{
		layout_side_effects++;
		return Font();
	}
};

}

// Including lay.h with LAYOUTFILE set expands the layout file here. Its texts are registered
// during static initialisation, before any test runs.
#define LAYOUTFILE <tests/unit/translation_test.lay>
#include <CtrlCore/lay.h>

TEST(LayoutTexts, RegisteredAtStaticInitialisationInLayoutOrderEachOnce)
{
	std::vector<std::string> registered;
	for(const String& text : GetRegisteredTexts()) {
		EXPECT_FALSE(text.IsEmpty()) << "a translation file cannot hold an empty text";
		if(text.StartsWith("Lay "))
			registered.push_back(text.ToStd());
	}
	std::vector<std::string> expected = {
		"Lay one",
		"Lay \"two\"\n\tAA\xC3\xA9\xF0\x9F\x98\x80\\ joined",
		"Lay three",
		"Lay nul",                        // t_ sees the text up to the NUL; "Lay \xff" is not UTF-8
	};
	EXPECT_EQ(registered, expected);
	// Registering the layout's texts built no widget and computed no setter argument.
	EXPECT_EQ(layout_side_effects, 0);
}

namespace {

// Every registered text with an empty translation except those given.
Texts ExpectedExport(const Texts& translated, const Texts& extra)
{
	// Registered texts come first, in registration order, and the extra pairs after them.
	Texts texts;
	for(const String& text : GetRegisteredTexts()) {
		std::string translation;
		for(const auto& t : translated)
			if(t.first == text.ToStd())
				translation = t.second;
		texts.emplace_back(text.ToStd(), translation);
	}
	texts.insert(texts.end(), extra.begin(), extra.end());
	return texts;
}

class Export : public Translation {
protected:
	void SetUp() override
	{
		Translation::SetUp();
		// Registered after static initialisation, so these texts follow all layout texts.
		RegisterLayoutText("Exp one");
		RegisterLayoutText("Exp \"two\"");
	}
};

}

TEST_F(Export, WritesANewFileWithEveryRegisteredText)
{
	String error;
	// "fr_ca" is normalised to fr-CA for both the file name and the language line. The folder then
	// holds that one file and no leftover temporary file.
	ASSERT_TRUE(ExportTranslationFile(folder.u8string(), "fr_ca", error)) << error.ToStd();
	EXPECT_EQ(FileNames(folder), std::vector<std::string>{ "fr-CA.tr" });
	TranslationFile file = ParseFile(folder / "fr-CA.tr");
	EXPECT_EQ(file.language.ToStd(), "fr-CA");
	Texts texts = TextsOf(file);
	EXPECT_EQ(texts, ExpectedExport({}, {}));
	ASSERT_GE(texts.size(), 2u);
	EXPECT_EQ(texts[texts.size() - 2], std::make_pair(std::string("Exp one"), std::string()));
	EXPECT_EQ(texts[texts.size() - 1], std::make_pair(std::string("Exp \"two\""), std::string()));
}

TEST_F(Export, MergeKeepsTranslationsAndTextsNoLongerRegistered)
{
	// The file name already matches de-de's normalised name, so it is merged rather than created
	// anew, and its language line is rewritten to de-DE.
	WriteFile(folder / "de-DE.tr", "# edited by a translator\n"
	                               "language \"de_DE\"\n"
	                               "\"Gone\" = \"Weg\"\n"
	                               "\"Exp \\\"two\\\"\" = \"Zwei\"\n"
	                               "\"Also gone\" = \"\"\n");
	String error;
	ASSERT_TRUE(ExportTranslationFile(folder.u8string(), "de-de", error)) << error.ToStd();
	EXPECT_EQ(FileNames(folder), std::vector<std::string>{ "de-DE.tr" });
	TranslationFile file = ParseFile(folder / "de-DE.tr");
	EXPECT_EQ(file.language.ToStd(), "de-DE");
	// Registered texts come first, with the existing translation kept. Texts no longer registered
	// follow in their old order, kept even when their translation is empty.
	EXPECT_EQ(TextsOf(file), ExpectedExport({ { "Exp \"two\"", "Zwei" } }, { { "Gone", "Weg" }, { "Also gone", "" } }));

	std::string first = ReadFile(folder / "de-DE.tr");
	ASSERT_TRUE(ExportTranslationFile(folder.u8string(), "de-DE", error)) << error.ToStd();
	// A second export produces byte-for-byte the same file.
	EXPECT_EQ(ReadFile(folder / "de-DE.tr"), first) << "a second export changes nothing";
}

TEST_F(Export, MalformedExistingFileIsLeftUntouched)
{
	const std::string malformed = "language \"de\"\n\"Exp one\" = \"Eins\n";
	WriteFile(folder / "de.tr", malformed);
	String error;
	// The error names both the file and its line. The export writes nothing, and it leaves no
	// temporary file behind.
	EXPECT_FALSE(ExportTranslationFile(folder.u8string(), "de", error));
	EXPECT_NE(error.ToStd().find("line 2: "), std::string::npos) << error.ToStd();
	EXPECT_NE(error.ToStd().find("de.tr"), std::string::npos) << error.ToStd();
	EXPECT_EQ(ReadFile(folder / "de.tr"), malformed);
	EXPECT_EQ(FileNames(folder), std::vector<std::string>{ "de.tr" });
}

TEST_F(Export, FolderThatCannotBeWrittenFailsAndLeavesNothing)
{
	WriteFile(folder / "plain-file", "x");
	// A missing folder, a plain file, and a path beneath a plain file. In each case the error
	// names the file that could not be written.
	fs::path targets[] = { folder / "missing", folder / "plain-file", folder / "plain-file" / "sub" };
	for(const fs::path& target : targets) {
		String error;
		EXPECT_FALSE(ExportTranslationFile(target.u8string(), "de", error)) << target;
		EXPECT_NE(error.ToStd().find("de.tr"), std::string::npos) << error.ToStd();
	}
	EXPECT_EQ(FileNames(folder), std::vector<std::string>{ "plain-file" });
}

#ifndef _WIN32
TEST_F(Export, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
	const std::string old = "language \"de\"\n\"Exp one\" = \"Eins\"\n";
	WriteFile(folder / "de.tr", old);
	// Files may grow to 10 bytes: writing the new file fails (EFBIG instead of the signal).
	rlimit saved;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
	rlimit small = saved;
	small.rlim_cur = 10;
	// Ignoring SIGXFSZ turns writing past the limit into a write error instead of ending the
	// process.
	void (*saved_handler)(int) = signal(SIGXFSZ, SIG_IGN);
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
	String error;
	bool exported = ExportTranslationFile(folder.u8string(), "de", error);
	// The limit and the handler are restored before any check, so a failure cannot leave them in
	// force for later tests.
	setrlimit(RLIMIT_FSIZE, &saved);
	signal(SIGXFSZ, saved_handler);
	EXPECT_FALSE(exported);
	EXPECT_NE(error.ToStd().find("cannot write"), std::string::npos) << error.ToStd();
	// The old file is intact and no temporary file is left.
	EXPECT_EQ(ReadFile(folder / "de.tr"), old);
	EXPECT_EQ(FileNames(folder), std::vector<std::string>{ "de.tr" });
}
#endif

TEST_F(Export, InvalidLanguageCodeWritesNothing)
{
	fs::create_directory(folder / "sub");
	// Codes are checked before any file is touched: a path-like code must not reach another
	// folder.
	const char* codes[] = { "../de", "sub/de", "", "de.tr", "de-DE-x" };
	for(const char* code : codes) {
		String error;
		EXPECT_FALSE(ExportTranslationFile((folder / "sub").u8string(), code, error)) << code;
		EXPECT_NE(error.ToStd().find("invalid language code"), std::string::npos) << error.ToStd();
	}
	EXPECT_EQ(FileNames(folder), std::vector<std::string>{ "sub" });
	EXPECT_TRUE(FileNames(folder / "sub").empty());
}

namespace {

// "--export-tr" runs at start-up and writes into the program's own folder, here a fresh one in
// the test's build folder (a death test on Windows runs the test anew in a child process, which
// must find the same folder). The platform's failure display is a line on stderr.
class ExportAtStartUp : public ::testing::Test {
protected:
	// A fixed folder beside the test program, so the program's folder derived from the host path
	// lies here.
	fs::path program_folder = fs::u8path(Backend::GetExeFilePath().ToStd()).parent_path() / "export-at-start-up";
	// The same path under the name the shared helpers use.
	fs::path& folder = program_folder;

	void SetUp() override
	{
		// Removed first, as the fixed name may hold what an earlier run left.
		fs::remove_all(program_folder);
		fs::create_directory(program_folder);
		ClearTranslations();
	}

	void TearDown() override
	{
		ClearTranslations();
		SetCurrentLanguage("");
		std::error_code ec;
		fs::remove_all(program_folder, ec);
	}

	static void ShowFailure(const String& line)
	{
		// Writes each line the program would show as "shown: ..." on stderr, so death tests can
		// match it.
		fprintf(stderr, "shown: %s\n", (const char*)line);
	}

	void Start(std::vector<const wchar_t*> args, const char* language = "")
	{
		SetCurrentLanguage(language);
		coreCmdLine__().Clear();
		for(const wchar_t* arg : args)
			coreCmdLine__().Add(WString(arg));
		// The host's program path lies in the fresh folder, so the export writes there. The empty
		// environment leaves the language to SetCurrentLanguage alone.
		AppSetHost__((folder / "quimbrel").u8string(), Vector<String>(), "", ShowFailure);
		// With "--export-tr" the start-up exports and exits, which is why the tests call Start
		// inside EXPECT_EXIT.
		AppInitEnvironment__();
	}
};

}

TEST_F(ExportAtStartUp, WritesTheFileAndExitsWithZero)
{
	fs::path written = program_folder / "qz-XY.tr";
	// Start runs in a child process. The file it wrote is checked afterwards by the parent. QZ_xy
	// is normalised to qz-XY.
	EXPECT_EXIT(Start({ L"--export-tr", L"QZ_xy" }), ::testing::ExitedWithCode(0), "");
	ASSERT_TRUE(fs::exists(written));
	TranslationFile file = ParseFile(written);
	EXPECT_EQ(file.language.ToStd(), "qz-XY");
	// The program's layout registered its label texts at static initialisation, in layout order
	// (beside them are the texts of this test program's own layout).
	Texts layout_texts = {
		{ " of your ancestor", "" }, { " of the same ancestor", "" }, { "and your relative is a ", "" }, { "If you are the ", "" },
	};
	Texts texts = TextsOf(file);
	// Keeps only the texts listed above, in their order in the file, so the comparison checks that
	// order.
	texts.erase(std::remove_if(texts.begin(), texts.end(), [&](const Texts::value_type& text) {
		return std::find(layout_texts.begin(), layout_texts.end(), text) == layout_texts.end();
	}), texts.end());
	EXPECT_EQ(texts, layout_texts);
}

TEST_F(ExportAtStartUp, WithoutACodeUsesTheCurrentLanguage)
{
	EXPECT_EXIT(Start({ L"--export-tr" }, "qy_QY"), ::testing::ExitedWithCode(0), "");
	EXPECT_TRUE(fs::exists(program_folder / "qy-QY.tr"));
}

// Every failure of the export is shown as the platform shows them, besides stderr.
TEST_F(ExportAtStartUp, BadArgumentsExitWithTwo)
{
	// Bad arguments give exit code 2. The message appears both as a plain stderr line and through
	// the failure display, and the regular expressions escape the dots.
	EXPECT_EXIT(Start({ L"--export-tr", L"../qz" }), ::testing::ExitedWithCode(2),
	            ": --export-tr: invalid language code \"\\.\\./qz\".*\nshown: .*invalid language code");
	// A control character would break the message's one line: it shows as '?'.
	EXPECT_EXIT(Start({ L"--export-tr", L"qz\nx" }), ::testing::ExitedWithCode(2), "invalid language code \"qz\\?x\"");
	EXPECT_EXIT(Start({ L"--export-tr", L"qz", L"more" }), ::testing::ExitedWithCode(2), "shown: .*at most one language code");
	// "../qz" must not reach the parent folder, nor may "qz" be written after refused arguments.
	EXPECT_FALSE(fs::exists(program_folder.parent_path() / "qz.tr"));
	EXPECT_FALSE(fs::exists(program_folder / "qz.tr"));
}

TEST_F(ExportAtStartUp, FailureExitsWithOne)
{
	// A folder where the file should be: it cannot be read, so nothing is replaced.
	fs::path blocker = program_folder / "qw.tr";
	fs::create_directory(blocker);
	EXPECT_EXIT(Start({ L"--export-tr", L"qw" }), ::testing::ExitedWithCode(1),
	            ": cannot export translations: .*qw\\.tr.*\nshown: .*cannot export translations: .*qw\\.tr");
	// The blocking directory is still there, not replaced.
	EXPECT_TRUE(fs::is_directory(blocker));
}

// Skipped files at an ordinary start are for stderr only.
TEST_F(ExportAtStartUp, SkippedFilesAreNotShown)
{
	// Static so the lambda passed below can reach it without capturing anything.
	static int shown;
	shown = 0;
	WriteFile(folder / "bad.tr", "no language line\n");
	coreCmdLine__().Clear();
	AppSetHost__((folder / "quimbrel").u8string(), Vector<String>(), "", [](const String&) { shown++; });
	AppInitEnvironment__();
	// Without "--export-tr" the start-up returns normally. The skipped bad.tr must never reach the
	// failure display.
	AppExit__();
	EXPECT_EQ(shown, 0);
}
