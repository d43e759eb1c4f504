// System services that need no display: the system code set, the program's path and the environment;
// the language comes from the environment, and failures go to stderr only.

#include "X11Backend.h"
#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

extern char** environ;

namespace Upp {

namespace X11 {

void UseEnvironmentCtype()
{
	static bool done;
	if(done)
		return;
	done = true;
	const char* current = setlocale(LC_CTYPE, nullptr);
	if(!current || !strcmp(current, "C") || !strcmp(current, "POSIX"))
		setlocale(LC_CTYPE, "");
}

String GetExeTitle()
{
	String path = Backend::GetExeFilePath();
	const char* slash = strrchr(path, '/');
	return slash ? String(slash + 1) : String(program_invocation_short_name);
}

}

namespace Backend {

String FromSystemCharset(const String& s)
{
	X11::UseEnvironmentCtype();
	const char* codeset = nl_langinfo(CODESET);
	if(!strcmp(codeset, "UTF-8"))
		return s;
	// The C locale's ASCII is read as UTF-8, its superset, so that an unset locale does not
	// garble text; a code set iconv does not know is read the same way.
	iconv_t cd = strcmp(codeset, "ANSI_X3.4-1968") ? iconv_open("UTF-8", codeset) : (iconv_t)-1;
	if(cd == (iconv_t)-1)
		return ToUtf8(FromUtf8(s));
	std::string out;
	char* in = const_cast<char*>(s.Begin());
	size_t in_left = s.GetLength();
	while(in_left > 0) {
		char buffer[256];
		char* o = buffer;
		size_t o_left = sizeof(buffer);
		size_t converted = iconv(cd, &in, &in_left, &o, &o_left);
		out.append(buffer, o - buffer);
		if(converted == (size_t)-1 && errno != E2BIG) {
			// A byte that starts no character of the code set, or an incomplete one at the end.
			out += "\xEF\xBF\xBD";
			in++;
			in_left--;
			iconv(cd, nullptr, nullptr, nullptr, nullptr);
		}
	}
	iconv_close(cd);
	return String(std::move(out));
}

// The path as the file system has it: bytes, whatever the locale.
String GetExeFilePath()
{
	std::string path(256, '\0');
	for(;;) {
		ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
		if(n < 0)
			return String();
		if((size_t)n < path.size()) {
			path.resize(n);
			return String(std::move(path));
		}
		path.resize(path.size() * 2);
	}
}

Vector<String> GetEnvironmentStrings()
{
	Vector<String> strings;
	for(char** variable = environ; *variable; variable++)
		strings.Add(FromSystemCharset(*variable));
	return strings;
}

String GetUserLanguage()
{
	return String();
}

void ShowFailure(const String&)
{
}

}
}
