#pragma once
// The one seam between the shared framework code and a platform. Everything above it
// (widget tree, placement, dispatch, focus, widgets, painting) is shared; a back end
// (X11/ or Win32/, chosen at link time) implements exactly these functions, and the start
// and end of the entry (Ctrl::InitX11 and ExitX11, Ctrl::InitWin32 and ExitWin32).

#include <Draw/Draw.h>
#include <cstdint>

namespace Upp {

// Key codes of the layer: a typed character is its code point, with K_CTRL and K_ALT or-ed in
// (Shift is already in the character); the other keys are the codes below, with every modifier.
enum : dword {
	K_BACKSPACE = 0x10008, K_TAB = 0x10009, K_ENTER = 0x1000D, K_ESCAPE = 0x1001B,
	K_PAGEUP = 0x10021, K_PAGEDOWN, K_END, K_HOME, K_LEFT, K_UP, K_RIGHT, K_DOWN,
	K_F4 = 0x10073,
	K_SHIFT = 0x100000, K_CTRL = 0x200000, K_ALT = 0x400000,   // modifier flags or-ed into a key
};

namespace Backend {

typedef std::uintptr_t Handle;   // a native window; 0 is none

struct Event {
	enum Kind {
		PAINT,          // `area` of `window` needs painting
		CLOSE_REQUEST,  // the window manager or the user asked to close `window`
		MOUSE_DOWN,     // `button` pressed at `pos`
		MOUSE_UP,
		MOUSE_MOVE,
		WHEEL,          // `wheel`: +120 a notch away from the user, -120 towards
		KEY,            // `key`: a key code with modifier flags
		CANCEL_MODE,    // `window` (a pop-up) lost its grab, activation or capture
		END_SESSION,    // the user's session is ending (Windows log-off or shut-down; never on X11)
	};
	Kind   kind = PAINT;
	Handle window = 0;
	Point  pos;         // client coordinates of `window`; none for KEY
	int    button = 0;  // 1 left, 2 middle, 3 right
	int    wheel = 0;
	dword  key = 0;
	Rect   area;
};

// Start and stop. Start returns false and sets `error` (one line) when there is no display.
bool Start(String& error);
void Stop();

// Windows. Rectangles are the client area in screen coordinates.
Handle CreateTopWindow(const Rect& client, const String& title);  // fixed size, close box only
Handle CreatePopUp(const Rect& rect, Handle owner);               // undecorated, on top
void   DestroyWindow(Handle w);             // off the screen at once
void   ShowWindow(Handle w);                // map / show once; a pop-up without taking activation
void   MoveWindow(Handle w, const Rect& client);
void   SetTitle(Handle w, const String& title);
Rect   GetClientScreenRect(Handle w);       // where the client area is now
Rect   GetWorkArea();                       // the desktop less panels, or the screen
void   Invalidate(Handle w, const Rect& r); // ask for a PAINT event later

// Input grab for an open pop-up: all pointer and key input goes to it. Returns false when
// the grab could not be had; the pop-up then works without it.
bool   GrabInput(Handle popup);
void   ReleaseInput();

// Loop. WaitEvent blocks until an event arrives; PeekEvent returns false when none is queued.
// A back end reports PAINT only when no input is pending, so a repaint shows the final state.
bool   PeekEvent(Event& e);
void   WaitEvent(Event& e);

// Painting: BeginPaint returns a surface for the window's client area, clipped to `area`,
// drawn off screen; EndPaint copies it to the window.
Draw&  BeginPaint(Handle w, const Rect& area);
void   EndPaint(Handle w);

// Fonts and system services. The Draw package's font metrics (Font::GetHeight, GetAscent,
// GetTextSize) come from the first three; without a display they are fixed: 15, 12, 7 per
// character. The entry hands the last four to Core (AppSetHost__).
int            GetFontHeight(Font font);   // line height: ascent + descent
int            GetFontAscent(Font font);
Size           GetTextSize(const char* text, Font font);
String         FromSystemCharset(const String& s);   // the system's 8-bit code page to UTF-8
String         GetExeFilePath();        // path of the running program: bytes on Linux, UTF-8 on Windows
Vector<String> GetEnvironmentStrings(); // "NAME=value", UTF-8
String         GetUserLanguage();       // the user's display language, e.g. "de-DE"; "" where the environment decides (X11)
void           ShowFailure(const String& line); // where a failure the user asked to hear about is shown besides stderr; X11: nothing

}
}

// The program's entry. The body written after the macro becomes GuiMainFn_; the entry starts
// the back end, stores the command line, loads the environment and translations, runs the
// body, then shuts down in order and returns the framework's exit code.
// Between the back end's start and its stop: environment and translations, the body, closing.
#define GUI_APP_MAIN_RUN__ \
	Upp::AppSetHost__(Upp::Backend::GetExeFilePath(), Upp::Backend::GetEnvironmentStrings(), \
	                  Upp::Backend::GetUserLanguage(), Upp::Backend::ShowFailure); \
	Upp::AppInitEnvironment__(); \
	GuiMainFn_(); \
	Upp::Ctrl::CloseTopCtrls(); \
	Upp::UsrLog("---------- About to delete this log..."); \
	Upp::DeleteUsrLog();

#ifdef _WIN32
struct HINSTANCE__;
#define GUI_APP_MAIN \
void GuiMainFn_(); \
extern "C" int WinMain(HINSTANCE__* hinst, HINSTANCE__*, char* cmdline, int) \
{ \
	Upp::Ctrl::InitWin32(hinst); \
	{ \
		Upp::Vector<Upp::WString> args = Upp::SplitCmdLine__(Upp::WString(Upp::Backend::FromSystemCharset(cmdline))); \
		Upp::coreCmdLine__() = Upp::pick(args); \
	} \
	GUI_APP_MAIN_RUN__ \
	Upp::Ctrl::ExitWin32(); \
	Upp::AppExit__(); \
	return Upp::GetExitCode(); \
} \
void GuiMainFn_()
#else
#define GUI_APP_MAIN \
void GuiMainFn_(); \
int main(int argc, char** argv) \
{ \
	Upp::Ctrl::InitX11(); \
	{ \
		Upp::Vector<Upp::WString> args; \
		for(int i = 1; i < argc; i++) \
			args.Add(Upp::WString(Upp::Backend::FromSystemCharset(argv[i]))); \
		Upp::coreCmdLine__() = Upp::pick(args); \
	} \
	GUI_APP_MAIN_RUN__ \
	Upp::Ctrl::ExitX11(); \
	Upp::AppExit__(); \
	return Upp::GetExitCode(); \
} \
void GuiMainFn_()
#endif
