// What the Wine tests need from inside Windows, built on the same framework as quimbrel.exe:
//   wine_helper text-size regular|bold TEXT   width and height of TEXT in the standard font
//   wine_helper work-area                     the desktop less panels: left top right bottom
//   wine_helper end-session TITLE             logs the window TITLE off as Windows does
//   wine_helper frame TITLE                   which of caption, sysmenu, thickframe, minimizebox,
//                                             maximizebox, dlgmodalframe, icon the window has

#include <CtrlCore/CtrlCore.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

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
	else
		fprintf(stderr, "usage: wine_helper text-size regular|bold TEXT | work-area | end-session TITLE | frame TITLE\n");
	Ctrl::ExitWin32();
	return status;
}
