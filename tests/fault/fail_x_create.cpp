// Preloaded into the program by the creation-failure test. One call of one X creation
// function, named in FAIL_X_CREATE as "XCreateWindow:2" (its second call) or "XCreatePixmap:1",
// asks the server for a width of 0, which the server refuses with a BadValue error: a real
// X error on creation, as for a window or pixmap the server cannot make.
#include <X11/Xlib.h>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {

bool FailsNow(const char* function, int& calls)
{
	const char* wanted = getenv("FAIL_X_CREATE");
	size_t n = strlen(function);
	if(!wanted || strncmp(wanted, function, n) || wanted[n] != ':')
		return false;
	return ++calls == atoi(wanted + n + 1);
}

template <class Function>
Function Real(const char* name)
{
	return (Function)dlsym(RTLD_NEXT, name);
}

}

extern "C" Window XCreateWindow(Display* display, Window parent, int x, int y, unsigned width,
                                unsigned height, unsigned border, int depth, unsigned window_class,
                                Visual* visual, unsigned long mask, XSetWindowAttributes* attributes)
{
	static int calls;
	static auto real = Real<decltype(&XCreateWindow)>("XCreateWindow");
	if(FailsNow("XCreateWindow", calls))
		width = 0;
	return real(display, parent, x, y, width, height, border, depth, window_class, visual, mask, attributes);
}

extern "C" Pixmap XCreatePixmap(Display* display, Drawable d, unsigned width, unsigned height, unsigned depth)
{
	static int calls;
	static auto real = Real<decltype(&XCreatePixmap)>("XCreatePixmap");
	if(FailsNow("XCreatePixmap", calls))
		width = 0;
	return real(display, d, width, height, depth);
}
