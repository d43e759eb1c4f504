#pragma once
// Process-wide state of a framework application: command line, environment, exit code,
// the user log and the start-up that loads translations.

namespace Upp {

Vector<WString>&          coreCmdLine__();
const Vector<WString>&    CommandLine();
VectorMap<String, String>& Environment();   // filled at start-up, a key per variable

// Splits a command line the way the Windows start-up does: blanks separate arguments,
// double quotes group, a backslash escapes a quote (2n backslashes + quote: n and a group toggle).
Vector<WString> SplitCmdLine__(const WString& cmdline);

// Copies the environment, loads every "*.tr" file of the program's folder and handles
// "--export-tr [language]", which writes the translation file and ends the process.
void AppInitEnvironment__();
void AppExit__();
bool IsAppRunning();

int  GetExitCode();
void SetExitCode(int code);

// The user log writes only once activated; the program never activates it.
void ActivateUsrLog();
void UsrLog(const char* text);
void DeleteUsrLog();

}
