#include "Core.h"
#include <CtrlCore/Backend.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace Upp {

namespace fs = std::filesystem;

static bool app_running;
static int  exit_code;

Vector<WString>& coreCmdLine__()
{
	static Vector<WString> args;
	return args;
}

const Vector<WString>& CommandLine()
{
	return coreCmdLine__();
}

VectorMap<String, String>& Environment()
{
	static VectorMap<String, String> env;
	return env;
}

Vector<WString> SplitCmdLine__(const WString& cmdline)
{
	Vector<WString> args;
	WString arg;
	bool in_arg = false;   // an argument has begun, even if only with quotes
	bool quoted = false;
	int n = cmdline.GetLength();
	int i = 0;
	while(i < n) {
		int c = cmdline[i];
		if(!quoted && (c == ' ' || c == '\t')) {
			if(in_arg) {
				args.Add(pick(arg));
				arg = WString();
				in_arg = false;
			}
			i++;
			continue;
		}
		in_arg = true;
		if(c == '\\') {
			int backslashes = 0;
			for(; i < n && cmdline[i] == '\\'; i++)
				backslashes++;
			bool before_quote = i < n && cmdline[i] == '"';
			for(int k = before_quote ? backslashes / 2 : backslashes; k > 0; k--)
				arg.Cat('\\');
			if(before_quote && backslashes % 2) {
				arg.Cat('"');
				i++;
			}
			// After an even count the quote is left to group, below.
		}
		else if(c == '"') {
			if(quoted && i + 1 < n && cmdline[i + 1] == '"') {
				arg.Cat('"');
				i += 2;
			}
			else {
				quoted = !quoted;
				i++;
			}
		}
		else {
			arg.Cat(c);
			i++;
		}
	}
	if(in_arg)
		args.Add(pick(arg));
	return args;
}

// A text for a one-line message: control characters become '?'.
static String OneLine(const String& s)
{
	String out;
	for(int i = 0; i < s.GetLength(); i++)
		out.Cat(s[i] < 0x20 || s[i] == 0x7F ? '?' : s[i]);
	return out;
}

// "--export-tr [language]": writes "<language>.tr" into the program's folder and ends the process.
[[noreturn]] static void ExportTranslationsAndExit(const String& program, const String& folder)
{
	const Vector<WString>& args = CommandLine();
	if(args.GetCount() > 2) {
		fprintf(stderr, "%s: --export-tr takes at most one language code\n", (const char*)program);
		std::exit(2);
	}
	String language = args.GetCount() == 2 ? args[1].ToString() : GetCurrentLanguage();
	if(!IsValidLanguageCode(language)) {
		fprintf(stderr, "%s: --export-tr: invalid language code \"%s\" (expected letters like de, de-DE or pt_BR)\n",
		        (const char*)program, (const char*)OneLine(language));
		std::exit(2);
	}
	String error;
	if(!ExportTranslationFile(folder, language, error)) {
		fprintf(stderr, "%s: cannot export translations: %s\n", (const char*)program, (const char*)OneLine(error));
		std::exit(1);
	}
	std::exit(0);
}

void AppInitEnvironment__()
{
	VectorMap<String, String>& env = Environment();
	env.Clear();
	for(const String& entry : Backend::GetEnvironmentStrings()) {
		// Windows keeps hidden variables whose names begin with '=' ("=C:=C:\\work").
		int equals = entry.Find('=', 1);
		if(equals < 0)
			env.Add(entry, String());
		else
			env.Add(entry.Mid(0, equals), entry.Mid(equals + 1));
	}

	fs::path exe = fs::u8path(Backend::GetExeFilePath().ToStd());
	String program = exe.filename().u8string();
	String folder = exe.parent_path().u8string();
	Vector<String> skipped;
	String error;
	if(!LoadTranslationFiles(folder, skipped, error))
		fprintf(stderr, "%s: cannot look for translation files in %s: %s\n",
		        (const char*)program, (const char*)OneLine(folder), (const char*)OneLine(error));
	for(const String& file : skipped)
		fprintf(stderr, "%s: skipping translation file %s\n", (const char*)program, (const char*)OneLine(file));

	if(CommandLine().GetCount() > 0 && CommandLine()[0] == WString(L"--export-tr"))
		ExportTranslationsAndExit(program, folder);
	app_running = true;
}

void AppExit__()
{
	app_running = false;
}

bool IsAppRunning()
{
	return app_running;
}

int GetExitCode()
{
	return exit_code;
}

void SetExitCode(int code)
{
	exit_code = code;
}

void UsrLog(const char*)
{
}

void DeleteUsrLog()
{
}

}
