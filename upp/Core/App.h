#pragma once
// Process-wide state of a framework application: command line, environment, exit code,
// the user log and the start-up that loads translations.

namespace Upp {

Vector<WString>&          coreCmdLine__();
const Vector<WString>&    CommandLine();
VectorMap<String, String>& Environment();   // filled at start-up, a key per variable

// Splits a command line the way the Windows start-up does for the arguments after the
// program name: blanks and tabs separate, double quotes group, 2n backslashes before a quote
// give n and the quote groups, 2n+1 give n and a literal quote, other backslashes are literal,
// and "" inside a group is a literal quote.
Vector<WString> SplitCmdLine__(const WString& cmdline);

// What Core needs of the platform, handed over by the program's entry before
// AppInitEnvironment__: the program's path (bytes on Linux, UTF-8 on Windows), the environment
// as "NAME=value" strings, the user's display language ("" where the environment decides) and
// where a failure the user asked to hear about is shown besides stderr (may be null).
void AppSetHost__(const String& exe_path, const Vector<String>& environment,
                  const String& user_language, void (*show_failure)(const String&));

// Copies the environment, loads every "*.tr" file of the program's folder and handles
// "--export-tr [language]", which writes the translation file and ends the process
// (status 0; 1 when the file cannot be written; 2 for a bad language code).
void AppInitEnvironment__();
void AppExit__();
bool IsAppRunning();

int  GetExitCode();
void SetExitCode(int code);

// The user log writes only once activated and nothing here activates it, so both do nothing.
void UsrLog(const char* text);
void DeleteUsrLog();

}
