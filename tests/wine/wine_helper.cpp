// What the Wine tests need from inside Windows, built on the same framework as quimbrel.exe:
//   wine_helper text-size regular|bold TEXT   width and height of TEXT in the standard font
//   wine_helper work-area                     the desktop less panels: left top right bottom
//   wine_helper end-session TITLE             logs the window TITLE off as Windows does
//   wine_helper frame TITLE                   which of caption, sysmenu, thickframe, minimizebox,
//                                             maximizebox, dlgmodalframe, icon the window has
//   wine_helper window-rect TITLE             the whole window, frame included: left top right bottom
//   wine_helper manifest EXE                  the settings of EXE's manifest, read as Windows reads it
//   wine_helper detached EXE [ARG...]         runs EXE without standard handles, as the desktop
//                                             starts a program; ends with its exit status (124 when it
//                                             still runs after 60 s, and is then ended)
//   wine_helper message-box SECONDS           waits for a message box, prints its title and text,
//                                             then presses its OK button

#include <CtrlCore/CtrlCore.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Upp;

static int TextSize(const char* style, const char* text)
{
	Font font = StdFont().Bold(strcmp(style, "bold") == 0);
	Size sz = GetTextSize(text, font);
	printf("%d %d\n", sz.cx, sz.cy);
	return 0;
}

static int WorkArea()
{
	Rect r = Backend::GetWorkArea();
	printf("%d %d %d %d\n", r.left, r.top, r.right, r.bottom);
	return 0;
}

static HWND FindTitled(const char* title)
{
	HWND hwnd = FindWindowW(nullptr, WString(String(title)).Begin());
	if(!hwnd)
		fprintf(stderr, "no window titled \"%s\"\n", title);
	return hwnd;
}

// Windows first asks every window whether the session may end, then tells it that it ends.
static int EndSession(const char* title)
{
	HWND hwnd = FindTitled(title);
	if(!hwnd)
		return 1;
	DWORD_PTR may_end = FALSE;
	if(!SendMessageTimeoutW(hwnd, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &may_end)) {
		fprintf(stderr, "WM_QUERYENDSESSION got no answer\n");
		return 1;
	}
	printf("WM_QUERYENDSESSION answered %s\n", may_end ? "TRUE" : "FALSE");
	if(!may_end)
		return 1;
	SendMessageTimeoutW(hwnd, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, nullptr);
	return 0;
}

static int Frame(const char* title)
{
	HWND hwnd = FindTitled(title);
	if(!hwnd)
		return 1;
	LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
	LONG_PTR ex_style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
	bool icon = GetClassLongPtrW(hwnd, GCLP_HICON) || GetClassLongPtrW(hwnd, GCLP_HICONSM) ||
	            SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) || SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0);
	const struct { bool has; const char* name; } parts[] = {
		{ (style & WS_CAPTION) == WS_CAPTION, "caption" },
		{ (style & WS_SYSMENU) != 0, "sysmenu" },
		{ (style & WS_THICKFRAME) != 0, "thickframe" },
		{ (style & WS_MINIMIZEBOX) != 0, "minimizebox" },
		{ (style & WS_MAXIMIZEBOX) != 0, "maximizebox" },
		{ (ex_style & WS_EX_DLGMODALFRAME) != 0, "dlgmodalframe" },
		{ icon, "icon" },
	};
	const char* sep = "";
	for(const auto& part : parts)
		if(part.has) {
			printf("%s%s", sep, part.name);
			sep = " ";
		}
	printf("\n");
	return 0;
}

static int WindowRect(const char* title)
{
	HWND hwnd = FindTitled(title);
	if(!hwnd)
		return 1;
	RECT r;
	GetWindowRect(hwnd, &r);
	printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
	return 0;
}

static std::wstring Wide(const char* utf8)
{
	WString w = WString(String(utf8));
	return std::wstring(w.Begin(), w.GetLength());
}

// The manifest as the loader sees it: an activation context made from the resource.
static int Manifest(const char* exe)
{
	std::wstring path = Wide(exe);
	ACTCTXW request = {};
	request.cbSize = sizeof(request);
	request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
	request.lpSource = path.c_str();
	request.lpResourceName = MAKEINTRESOURCEW(1);   // the manifest of a program (not of a DLL)
	HANDLE context = CreateActCtxW(&request);
	if(context == INVALID_HANDLE_VALUE) {
		fprintf(stderr, "%s has no manifest Windows accepts (error %lu)\n", exe, GetLastError());
		return 1;
	}
	const struct { const wchar_t* ns; const char* name; } settings[] = {
		{ L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", "dpiAware" },
		{ L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", "dpiAwareness" },
		{ L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", "longPathAware" },
	};
	const char* sep = "";
	for(const auto& setting : settings) {
		wchar_t value[64] = L"";
		SIZE_T length = 0;
		if(!QueryActCtxSettingsW(0, context, setting.ns, Wide(setting.name).c_str(), value, 64, &length))
			wcscpy(value, L"(none)");
		printf("%s%s=%ls", sep, setting.name, value);
		sep = " ";
	}
	printf("\n");
	ReleaseActCtx(context);
	return 0;
}

// Started from the desktop, a GUI program has no standard handles at all.
static int Detached(int argc, char** argv)
{
	std::wstring cmdline;
	for(int i = 0; i < argc; i++) {
		if(i)
			cmdline += L' ';
		cmdline += L'"' + Wide(argv[i]) + L'"';
	}
	STARTUPINFOW startup = {};
	startup.cb = sizeof(startup);
	startup.dwFlags = STARTF_USESTDHANDLES;   // and every one of them null
	PROCESS_INFORMATION process = {};
	if(!CreateProcessW(nullptr, &cmdline[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
		fprintf(stderr, "cannot start %s (error %lu)\n", argv[0], GetLastError());
		return 1;
	}
	CloseHandle(process.hThread);
	DWORD status = 124;
	if(WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
		GetExitCodeProcess(process.hProcess, &status);
	else {
		fprintf(stderr, "%s still runs after 60 s\n", argv[0]);
		TerminateProcess(process.hProcess, 1);
	}
	CloseHandle(process.hProcess);
	return (int)status;
}

static BOOL CALLBACK PrintStaticText(HWND child, LPARAM)
{
	wchar_t cls[16], text[1024];
	if(GetClassNameW(child, cls, 16) && _wcsicmp(cls, L"Static") == 0 && GetWindowTextW(child, text, 1024))
		printf("%s\n", ToUtf8(WString(std::wstring(text))).Begin());
	return TRUE;
}

// A message box is a dialog of the system class "#32770", shown once its texts are in place.
static HWND ShownMessageBox()
{
	HWND box = nullptr;
	while((box = FindWindowExW(nullptr, box, L"#32770", nullptr)))
		if(IsWindowVisible(box))
			return box;
	return nullptr;
}

static int AnswerMessageBox(const char* seconds)
{
	HWND box = nullptr;
	for(int waited = 0; !(box = ShownMessageBox()) && waited < atoi(seconds) * 1000; waited += 50)
		Sleep(50);
	if(!box) {
		fprintf(stderr, "no message box within %s s\n", seconds);
		return 1;
	}
	wchar_t title[256] = L"";
	GetWindowTextW(box, title, 256);
	printf("%s\n", ToUtf8(WString(std::wstring(title))).Begin());
	EnumChildWindows(box, PrintStaticText, 0);
	fflush(stdout);
	PostMessageW(box, WM_COMMAND, IDOK, 0);
	return 0;
}

int main(int argc, char** argv)
{
	Ctrl::InitWin32(GetModuleHandleW(nullptr));
	int status = 2;
	if(argc == 4 && strcmp(argv[1], "text-size") == 0)
		status = TextSize(argv[2], argv[3]);
	else if(argc == 2 && strcmp(argv[1], "work-area") == 0)
		status = WorkArea();
	else if(argc == 3 && strcmp(argv[1], "end-session") == 0)
		status = EndSession(argv[2]);
	else if(argc == 3 && strcmp(argv[1], "frame") == 0)
		status = Frame(argv[2]);
	else if(argc == 3 && strcmp(argv[1], "window-rect") == 0)
		status = WindowRect(argv[2]);
	else if(argc == 3 && strcmp(argv[1], "manifest") == 0)
		status = Manifest(argv[2]);
	else if(argc >= 3 && strcmp(argv[1], "detached") == 0)
		status = Detached(argc - 2, argv + 2);
	else if(argc == 3 && strcmp(argv[1], "message-box") == 0)
		status = AnswerMessageBox(argv[2]);
	else
		fprintf(stderr, "usage: wine_helper text-size regular|bold TEXT | work-area | end-session TITLE | frame TITLE"
		                " | window-rect TITLE | manifest EXE | detached EXE [ARG...] | message-box SECONDS\n");
	Ctrl::ExitWin32();
	return status;
}
