#include "Core.h"
#include "File.h"

#include <cstdio>
#include <cstdlib>

namespace Upp {

static bool app_running;
static int  exit_code;

// What the platform handed over at the entry.
struct Host {
	String         exe_path;
	Vector<String> environment;
	void         (*show_failure)(const String& line) = nullptr;
};

static Host& TheHost()
{
	static Host host;
	return host;
}

void AppSetHost__(const String& exe_path, const Vector<String>& environment,
                  const String& user_language, void (*show_failure)(const String&))
{
	Host& host = TheHost();
	host.exe_path = exe_path;
	host.environment = environment;
	host.show_failure = show_failure;
	SetSystemLanguage(user_language);
}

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

// A failure of "--export-tr": on stderr, and wherever else the platform shows it to the user
// who asked for the export. Ends the process with `status`.
[[noreturn]] static void FailExport(const String& line, int status)
{
	fprintf(stderr, "%s\n", (const char*)line);
	if(TheHost().show_failure)
		TheHost().show_failure(line);
	std::exit(status);
}

// "--export-tr [language]": writes "<language>.tr" into the program's folder and ends the process.
[[noreturn]] static void ExportTranslationsAndExit(const String& program, const String& folder)
{
	const Vector<WString>& args = CommandLine();
	if(args.GetCount() > 2)
		FailExport(program + ": --export-tr takes at most one language code", 2);
	String language = args.GetCount() == 2 ? args[1].ToString() : GetCurrentLanguage();
	if(!IsValidLanguageCode(language))
		FailExport(program + ": --export-tr: invalid language code \"" + OneLine(language) +
		           "\" (expected letters like de, de-DE or pt_BR)", 2);
	String error;
	if(!ExportTranslationFile(folder, language, error))
		FailExport(program + ": cannot export translations: " + OneLine(error), 1);
	std::exit(0);
}

void AppInitEnvironment__()
{
	VectorMap<String, String>& env = Environment();
	env.Clear();
	for(const String& entry : TheHost().environment) {
		// Windows keeps hidden variables whose names begin with '=' ("=C:=C:\\work").
		int equals = entry.Find('=', 1);
		if(equals < 0)
			env.Add(entry, String());
		else
			env.Add(entry.Mid(0, equals), entry.Mid(equals + 1));
	}

	String program = GetFileName(TheHost().exe_path);
	String folder = GetFileFolder(TheHost().exe_path);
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
