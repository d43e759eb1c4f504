// Core types, the command line and the application state.

#include <Core/Core.h>
#include <Core/File.h>
#include <CtrlCore/Backend.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace Upp;

// Only the blank and codes 9 to 13 count as white space here: the cases check that bytes just
// outside that range (8 and 14) and bytes above 127, alone or in a pair at the end, survive on
// both sides, and that an all-white-space text trims to empty.
TEST(Text, TrimBothRemovesBlankAndCodes9To13Only)
{
	struct { const char* text; const char* trimmed; } cases[] = {
		{ "\x0b\x0c a \r\n", "a" },
		{ "\t\tone two\t", "one two" },
		{ " \n\r\t\x0b\x0c", "" },
		{ "", "" },
		{ "\xa0" "a", "\xa0" "a" },    // NBSP is not white space here
		{ "\x08" "a\x0e", "\x08" "a\x0e" },
		{ "a\xc2\xa0", "a\xc2\xa0" },
	};
	for(const auto& c : cases)
		EXPECT_EQ(TrimBoth(c.text).ToStd(), c.trimmed) << "text: " << c.text;
}

TEST(Text, FormatInteger)
{
	// The cases cover zero, both signs and both ends of the int range. The minimum is written as
	// -2147483647 - 1 because the literal 2147483648 does not fit in int, so -2147483648 would
	// negate a wider type.
	struct { int n; const char* text; } cases[] = {
		{ 0, "0" }, { 7, "7" }, { -42, "-42" }, { 2147483647, "2147483647" }, { -2147483647 - 1, "-2147483648" },
	};
	for(const auto& c : cases)
		EXPECT_EQ(FormatInteger(c.n).ToStd(), c.text);
}

TEST(Text, Utf8RoundTrips)
{
	struct { const char* utf8; const wchar_t* wide; } cases[] = {
		{ "", L"" },
		{ "Child", L"Child" },
		{ "Gr\xc3\xb6\xc3\x9f" "e", L"Gr\u00f6\u00df" L"e" },
		{ "\xe6\x97\xa5\xe6\x9c\xac", L"\u65e5\u672c" },
		{ "\xf0\x9f\x98\x80!", L"\U0001F600!" },
	};
	// Each case is checked three ways: decoding, encoding back, and the String-to-WString
	// constructor with ToString, so those conversions must treat a String as UTF-8 too.
	for(const auto& c : cases) {
		EXPECT_TRUE(FromUtf8(c.utf8) == WString(c.wide)) << c.utf8;
		EXPECT_EQ(ToUtf8(WString(c.wide)).ToStd(), c.utf8);
		EXPECT_EQ(WString(String(c.utf8)).ToString().ToStd(), c.utf8);
	}
}

// Decoding replaces each byte of a bad sequence with its own U+FFFD, not one per sequence, and
// resumes at the next byte. In the last case the complete two-byte letter comes through and only
// the trailing lone byte is replaced.
TEST(Text, InvalidUtf8BytesBecomeReplacementCharacters)
{
	struct { const char* utf8; const wchar_t* wide; } cases[] = {
		{ "\xff", L"\xfffd" },
		{ "a\x80" "b", L"a\xfffd" L"b" },
		{ "\xc0\xaf", L"\xfffd\xfffd" },                 // overlong '/'
		{ "\xed\xa0\x80", L"\xfffd\xfffd\xfffd" },       // a surrogate
		{ "\xe6\x97", L"\xfffd\xfffd" },                 // cut short
		{ "\xf4\x90\x80\x80", L"\xfffd\xfffd\xfffd\xfffd" },  // above U+10FFFF
		{ "\xc3\xa4\xc3", L"\u00e4\xfffd" },
	};
	for(const auto& c : cases)
		EXPECT_TRUE(FromUtf8(c.utf8) == WString(c.wide)) << "bytes: " << c.utf8;
}

// A default Value is void, and void counts as Null. Read as int it gives the null integer, the int
// minimum. Shown as text it is empty. Assigning Null gives void again.
TEST(ValueTest, VoidIsNullAndReadsAsTheNullInteger)
{
	Value v;
	EXPECT_TRUE(v.IsVoid());
	EXPECT_TRUE(IsNull(v));
	EXPECT_EQ((int)v, -2147483647 - 1);
	EXPECT_EQ(v.ToString().ToStd(), "");
	Value from_null = Null;
	EXPECT_TRUE(from_null.IsVoid());
	EXPECT_TRUE(IsNull((int)Null));
}

TEST(ValueTest, IntegersAndTexts)
{
	Value five(5);
	EXPECT_TRUE(five.IsInt());
	EXPECT_FALSE(IsNull(five));
	EXPECT_EQ((int)five, 5);
	EXPECT_EQ(five.ToString().ToStd(), "5");

	// An int that holds the null integer stays an int Value, unlike one built from Null, yet
	// IsNull holds and it shows as empty text.
	Value null_int((int)Null);
	EXPECT_TRUE(null_int.IsInt());
	EXPECT_TRUE(IsNull(null_int));
	EXPECT_EQ(null_int.ToString().ToStd(), "");

	Value text("Sibling");
	EXPECT_TRUE(text.IsString());
	EXPECT_FALSE(IsNull(text));
	// A text read as int is not parsed: "Sibling" gives the null integer. An empty String Value is
	// Null as well.
	EXPECT_EQ((int)text, -2147483647 - 1);
	EXPECT_EQ(((String)text).ToStd(), "Sibling");
	EXPECT_TRUE(IsNull(Value("")));
}

TEST(ValueTest, EqualityComparesTypeAndContent)
{
	EXPECT_TRUE(Value(5) == Value(5));
	EXPECT_TRUE(Value(5) != Value(6));
	EXPECT_TRUE(Value(5) != Value("5"));
	EXPECT_TRUE(Value("a") == Value(String("a")));
	// Value() and Value(Null) are both void and so equal, but an int holding the null integer and
	// an empty text differ from them by type, though all three are Null.
	EXPECT_TRUE(Value() == Value(Null));
	EXPECT_TRUE(Value() != Value((int)Null));
	EXPECT_TRUE(Value() != Value(""));
}

// Add never looks the key up: the repeated "a" becomes a third entry, and entries are addressed by
// position, so map[2] is the second "a". Add with a key only returns a reference to a new default
// value, here set to 4.
TEST(Containers, VectorMapAppendsWhateverTheKey)
{
	VectorMap<String, int> map;
	map.Add("a", 1);
	map.Add("b", 2);
	map.Add("a", 3);
	map.Add("c") = 4;
	ASSERT_EQ(map.GetCount(), 4);
	const char* keys[] = { "a", "b", "a", "c" };
	int values[] = { 1, 2, 3, 4 };
	for(int i = 0; i < 4; i++) {
		EXPECT_EQ(map.GetKey(i).ToStd(), keys[i]);
		EXPECT_EQ(map[i], values[i]);
	}
	map[2] = 30;
	EXPECT_EQ(map[2], 30);
	EXPECT_EQ(map[0], 1);

	// Add(7) with no value appends an empty inner map, reached by position 0. Its two Adds under
	// the same key give two entries.
	VectorMap<int, VectorMap<int, String>> table;   // as the kinship tables are held
	table.Add(7);
	table[0].Add(7, "x");
	table[0].Add(7, "y");
	EXPECT_EQ(table.GetKey(0), 7);
	EXPECT_EQ(table[0].GetCount(), 2);
	EXPECT_EQ(table[0][1].ToStd(), "y");
}

namespace {

struct Counter {
	int calls = 0;
	void Hit() { calls++; }
};

// An action that counts its runs and its deletion.
struct CountingAction : CallbackAction {
	// References to the test's locals, so the counts can still be read after the action has
	// deleted itself.
	int& runs;
	int& deleted;
	CountingAction(int& runs, int& deleted) : runs(runs), deleted(deleted) {}
	void Execute() override { runs++; }
	~CountingAction() override { deleted++; }
};

}

TEST(CallbackTest, MethodCallbackStartsWithOneReferenceAndCallsTheMethod)
{
	Counter counter;
	Callback cb = callback(&counter, &Counter::Hit);
	ASSERT_NE(cb.GetAction(), nullptr);
	// count is the action's reference count: the new callback holds the only one. Both operator()
	// and Execute run the bound method once each.
	EXPECT_EQ(cb.GetAction()->count, 1);
	EXPECT_TRUE((bool)cb);
	cb();
	cb.Execute();
	EXPECT_EQ(counter.calls, 2);

	Callback empty;
	EXPECT_FALSE((bool)empty);
	empty();   // does nothing
}

TEST(CallbackTest, CopiesShareTheActionUntilTheLastGoes)
{
	int runs = 0, deleted = 0;
	Callback a(new CountingAction(runs, deleted));
	// A raw pointer for reading count after the copies are gone. It stays valid only while a still
	// holds the action.
	const CallbackAction* action = a.GetAction();
	{
		Callback b(a);
		EXPECT_EQ(action->count, 2);
		{
			Callback c(b);
			EXPECT_EQ(action->count, 3);
			c();
		}
		EXPECT_EQ(action->count, 2);
		b();
	}
	// Each copy added one to the shared count and each copy's end took one away. Both runs went
	// through copies, and nothing is deleted until Clear drops the last reference.
	EXPECT_EQ(action->count, 1);
	EXPECT_EQ(runs, 2);
	EXPECT_EQ(deleted, 0);
	a.Clear();
	EXPECT_EQ(deleted, 1);
	EXPECT_EQ(a.GetAction(), nullptr);
}

TEST(CallbackTest, AssignmentTakesTheNewReferenceBeforeDroppingTheOld)
{
	int runs = 0, deleted_first = 0, deleted_second = 0;
	Callback a(new CountingAction(runs, deleted_first));
	Callback b(new CountingAction(runs, deleted_second));

	const Callback& same = a;
	a = same;   // the only reference: dropping it first would delete the action
	EXPECT_EQ(deleted_first, 0);
	EXPECT_EQ(a.GetAction()->count, 1);

	// Assigning b drops a's only reference to the first action, which deletes it, and adds one to
	// the second action's count.
	a = b;
	EXPECT_EQ(deleted_first, 1);
	EXPECT_EQ(b.GetAction()->count, 2);
	EXPECT_EQ(a.GetAction(), b.GetAction());

	b = a;   // the same action through another handle
	EXPECT_EQ(a.GetAction()->count, 2);

	// Assigning an empty Callback releases a's reference. The second action is deleted only when
	// b, its last holder, lets go as well. The actions were never called, so runs stays 0.
	a = Callback();
	EXPECT_EQ(b.GetAction()->count, 1);
	b = Callback();
	EXPECT_EQ(deleted_second, 1);
	EXPECT_EQ(runs, 0);
}

TEST(CommandLineTest, SplitsLikeTheWindowsStartUp)
{
	// Backslashes are doubled for C++: L"a\\b" is the command line a\b.
	struct { const wchar_t* cmdline; std::vector<const wchar_t*> args; } cases[] = {
		{ L"", {} },
		{ L" \t  ", {} },
		{ L"a b\tc", { L"a", L"b", L"c" } },
		{ L"  a   b  ", { L"a", L"b" } },
		{ L"--export-tr de", { L"--export-tr", L"de" } },
		{ L"\"a b\" c", { L"a b", L"c" } },
		{ L"\"\"", { L"" } },
		{ L"a \"\" b", { L"a", L"", L"b" } },
		{ L"ab\"cd ef\"gh", { L"abcd efgh" } },
		{ L"\"unterminated group", { L"unterminated group" } },
		{ L"a\\b", { L"a\\b" } },                        // a\b
		{ L"a\\\\b\\", { L"a\\\\b\\" } },                // a\\b\ : no quote, literal
		{ L"\\\"a", { L"\"a" } },                        // \"a
		{ L"\\\\\"a b\"", { L"\\a b" } },                // \\"a b"
		{ L"\\\\\\\"a", { L"\\\"a" } },                  // \\\"a
		{ L"\\\\\\\\\"a\"", { L"\\\\a" } },              // \\\\"a"
		{ L"\"a\\\\\" b", { L"a\\", L"b" } },            // "a\\" b
		{ L"\"C:\\dir\\\" x", { L"C:\\dir\" x" } },      // "C:\dir\" x : the quote is escaped
		{ L"C:\\Program Files\\q", { L"C:\\Program", L"Files\\q" } },
		{ L"\"a\"\"b c\"", { L"a\"b c" } },              // "" inside a group
		{ L"\"a\"\"\"", { L"a\"" } },
		{ L"\"\"\"", { L"\"" } },
		{ L"\u00f6 \"\u00fc \u00df\"", { L"\u00f6", L"\u00fc \u00df" } },
	};
	for(const auto& c : cases) {
		// The cases show the rules: backslashes are literal unless a quote follows. 2n of them
		// before a quote give n backslashes and the quote opens or closes a group. 2n+1 give n and
		// a literal quote. Inside a group, a doubled quote is a literal quote. An unterminated
		// group ends with the line. Blanks and tabs outside groups separate arguments, and runs of
		// them give no empty arguments.
		Vector<WString> args = SplitCmdLine__(WString(c.cmdline));
		std::string shown = ToUtf8(WString(c.cmdline)).ToStd();
		ASSERT_EQ(args.GetCount(), (int)c.args.size()) << "command line: " << shown;
		for(int i = 0; i < args.GetCount(); i++)
			EXPECT_TRUE(args[i] == WString(c.args[i]))
				<< "command line: " << shown << ", argument " << i << ": " << ToUtf8(args[i]).ToStd();
	}
}

TEST(Application, ExitCodeStartsAtZero)
{
	// The exit code is process-wide state: this expects no earlier test to have left it set, and
	// the test puts it back to 0 for later ones.
	EXPECT_EQ(GetExitCode(), 0);
	SetExitCode(3);
	EXPECT_EQ(GetExitCode(), 3);
	SetExitCode(0);
}

TEST(Application, StartUpCopiesTheEnvironmentAndRunsUntilExit)
{
#ifdef _WIN32
	// The value itself contains '=', so the environment copy must split each entry at its first
	// '=' only.
	ASSERT_EQ(_putenv_s("QUIMBREL_CORE_TEST", "a=b"), 0);
#else
	ASSERT_EQ(setenv("QUIMBREL_CORE_TEST", "a=b", 1), 0);
#endif
	// Cleared so that CommandLine() is empty after start-up, whatever earlier tests added.
	coreCmdLine__().Clear();
	AppSetHost__(Backend::GetExeFilePath(), Backend::GetEnvironmentStrings(), "", nullptr);   // as the entry does
	AppInitEnvironment__();
	EXPECT_TRUE(IsAppRunning());
	int found = 0;
	const VectorMap<String, String>& env = Environment();
	for(int i = 0; i < env.GetCount(); i++)
		if(env.GetKey(i) == "QUIMBREL_CORE_TEST") {
			EXPECT_EQ(env[i].ToStd(), "a=b");   // split at the first '='
			found++;
		}
	// Exactly once: a duplicate copy of the entry would count twice.
	EXPECT_EQ(found, 1);
	EXPECT_TRUE(CommandLine().IsEmpty());
	// IsAppRunning holds only between AppInitEnvironment__ and AppExit__.
	AppExit__();
	EXPECT_FALSE(IsAppRunning());
}

TEST(FileNames, FolderAndNameOfAPath)
{
	struct { const char* path; const char* folder; const char* name; } cases[] = {
		{ "quimbrel", "", "quimbrel" },
#ifndef _WIN32
		{ "/usr/bin/quimbrel", "/usr/bin", "quimbrel" },
		{ "/quimbrel", "/", "quimbrel" },
		{ "caf\xE9/quimbrel", "caf\xE9", "quimbrel" },   // bytes, whatever they are
#else
		{ "C:\\Program Files\\quimbrel.exe", "C:\\Program Files", "quimbrel.exe" },
		{ "C:\\quimbrel.exe", "C:\\", "quimbrel.exe" },
		{ "\\\\?\\C:\\x\\quimbrel.exe", "\\\\?\\C:\\x", "quimbrel.exe" },
#endif
	};
	for(const auto& c : cases) {
		EXPECT_EQ(GetFileFolder(c.path).ToStd(), c.folder) << c.path;
		EXPECT_EQ(GetFileName(c.path).ToStd(), c.name) << c.path;
		// A root folder keeps its separator ("/" or "C:\"), so appending the name rebuilds the
		// path exactly. With no folder the rebuilt path is the bare name.
		EXPECT_EQ(AppendFileName(GetFileFolder(c.path), GetFileName(c.path)).ToStd(),
		          *c.folder ? std::string(c.path) : std::string(c.name)) << c.path;
	}
}
