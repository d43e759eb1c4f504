// The Win32 back end: window classes, a hidden timer window, top-level and pop-up windows,
// the message loop turned into the layer's events, GDI painting off screen, fonts and metrics.

#include <CtrlCore/CtrlCore.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <ole2.h>
#undef DrawText   // winuser.h maps it to DrawTextA; here it is Upp::Draw's member

#include <algorithm>
#include <deque>
#include <vector>

namespace Upp {

namespace {

const wchar_t TOP_CLASS[]   = L"UppTopWindow";
const wchar_t POPUP_CLASS[] = L"UppPopUp";
const wchar_t TIMER_CLASS[] = L"UppTimer";
const UINT_PTR TIMER_ID = 1;
const UINT TIMER_MS = 10;

const DWORD TOP_STYLE      = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
const DWORD TOP_EX_STYLE   = WS_EX_DLGMODALFRAME;   // dialog frame, and so no icon in the caption
const DWORD POPUP_STYLE    = WS_POPUP;              // the list paints its own frame, as on X11
const DWORD POPUP_EX_STYLE = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// A framework window: its native handle, its off-screen picture and what still needs painting.
struct Window {
	HWND    hwnd = nullptr;
	bool    popup = false;
	HWND    owner = nullptr;
	HDC     memdc = nullptr;       // holds `bitmap` while it exists
	HBITMAP bitmap = nullptr;
	HGDIOBJ old_bitmap = nullptr;
	Size    bitmap_size;
	Rect    dirty;                 // client area waiting for a PAINT event
	bool    cancel_reported = false;   // one CANCEL_MODE per grab is enough
};

struct FontData {
	HFONT       hfont = nullptr;
	TEXTMETRICW metrics = {};
};

HINSTANCE           instance;
HWND                timer_hwnd;
bool                ole_initialized;
bool                started;
bool                releasing_capture;     // our own ReleaseCapture is no loss of the grab
bool                session_ending;
HDC                 measure_dc;            // selects fonts for measuring outside painting
FontData            std_font, bold_font;
std::vector<Window*> windows;
std::deque<Backend::Event> events;

std::wstring ToWide(const char* utf8)
{
	WString w = FromUtf8(String(utf8));
	return std::wstring(w.Begin(), w.GetLength());
}

String FromWide(const wchar_t* text, int len)
{
	return ToUtf8(WString(std::wstring(text, len)));
}

Window* FindFrameworkWindow(Backend::Handle h)
{
	for(Window* w : windows)
		if((Backend::Handle)w->hwnd == h)
			return w;
	return nullptr;
}

Rect ClientRect(HWND hwnd)
{
	RECT r;
	GetClientRect(hwnd, &r);
	return Rect(r.left, r.top, r.right, r.bottom);
}

void Queue(Backend::Event::Kind kind, HWND hwnd, Point pos = Point())
{
	Backend::Event e;
	e.kind = kind;
	e.window = (Backend::Handle)hwnd;
	e.pos = pos;
	events.push_back(e);
}

void QueueMouse(Backend::Event::Kind kind, HWND hwnd, LPARAM lparam, int button)
{
	Queue(kind, hwnd, Point((short)LOWORD(lparam), (short)HIWORD(lparam)));
	events.back().button = button;
}

void QueueKey(HWND hwnd, dword key)
{
	Queue(Backend::Event::KEY, hwnd);
	events.back().key = key;
}

void QueueCancel(Window& w)
{
	if(w.cancel_reported)
		return;
	w.cancel_reported = true;
	Queue(Backend::Event::CANCEL_MODE, w.hwnd);
}

dword KeyFlags()
{
	dword flags = 0;
	if(GetKeyState(VK_SHIFT) & 0x8000)
		flags |= K_SHIFT;
	if(GetKeyState(VK_CONTROL) & 0x8000)
		flags |= K_CTRL;
	if(GetKeyState(VK_MENU) & 0x8000)
		flags |= K_ALT;
	return flags;
}

// The layer's code of a key that makes no character; 0 for the others.
dword KeyCode(WPARAM vk)
{
	static const struct { WPARAM vk; dword key; } table[] = {
		{ VK_BACK, K_BACKSPACE }, { VK_TAB, K_TAB }, { VK_RETURN, K_ENTER }, { VK_ESCAPE, K_ESCAPE },
		{ VK_PRIOR, K_PAGEUP }, { VK_NEXT, K_PAGEDOWN }, { VK_END, K_END }, { VK_HOME, K_HOME },
		{ VK_LEFT, K_LEFT }, { VK_UP, K_UP }, { VK_RIGHT, K_RIGHT }, { VK_DOWN, K_DOWN },
		{ VK_F4, K_F4 },
	};
	for(const auto& k : table)
		if(k.vk == vk)
			return k.key;
	return 0;
}

void FreeBitmap(Window& w)
{
	if(w.memdc) {
		SelectObject(w.memdc, w.old_bitmap);
		DeleteObject(w.bitmap);
		DeleteDC(w.memdc);
	}
	w.memdc = nullptr;
	w.bitmap = nullptr;
	w.bitmap_size = Size();
}

// The off-screen picture of the client area, made anew (face-coloured) when the size changed.
HDC PictureDC(Window& w)
{
	Size sz = ClientRect(w.hwnd).GetSize();
	if(w.memdc && w.bitmap_size == sz)
		return w.memdc;
	FreeBitmap(w);
	HDC screen = GetDC(nullptr);
	w.memdc = CreateCompatibleDC(screen);
	w.bitmap = CreateCompatibleBitmap(screen, std::max(sz.cx, 1), std::max(sz.cy, 1));
	ReleaseDC(nullptr, screen);
	w.old_bitmap = SelectObject(w.memdc, w.bitmap);
	w.bitmap_size = sz;
	Color face = SColorFace();
	RECT all = { 0, 0, sz.cx, sz.cy };
	SetDCBrushColor(w.memdc, RGB(face.r, face.g, face.b));
	FillRect(w.memdc, &all, (HBRUSH)GetStockObject(DC_BRUSH));
	w.dirty = Rect(sz);
	return w.memdc;
}

// WM_PAINT: the picture covers what Windows asks for; a part never painted waits for a PAINT event.
void PaintFromPicture(Window& w)
{
	PAINTSTRUCT ps;
	HDC dc = ::BeginPaint(w.hwnd, &ps);
	HDC src = PictureDC(w);
	const RECT& r = ps.rcPaint;
	BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src, r.left, r.top, SRCCOPY);
	::EndPaint(w.hwnd, &ps);
}

void OwnerDeactivated(HWND owner)
{
	for(Window* w : windows)
		if(w->popup && w->owner == owner && IsWindowVisible(w->hwnd))
			QueueCancel(*w);
}

// The character a key makes when Ctrl is left out, for Ctrl+character; 0 when it makes none.
dword CharWithoutCtrl(WPARAM vk, LPARAM lparam)
{
	BYTE state[256];
	GetKeyboardState(state);
	state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_RCONTROL] = 0;
	wchar_t text[4];
	int n = ToUnicode((UINT)vk, (lparam >> 16) & 0xFF, state, text, 4, 0);
	return n == 1 && text[0] >= 32 ? text[0] : 0;
}

LRESULT HandleKey(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
	switch(msg) {
	case WM_KEYDOWN:
	case WM_SYSKEYDOWN: {
		dword flags = KeyFlags();
		if(msg == WM_SYSKEYDOWN && (lparam & (1 << 29)))
			flags |= K_ALT;
		if(dword key = KeyCode(wparam)) {
			// Alt+F4 is the window's close request, which DefWindowProc makes of it.
			if(!(key == K_F4 && (flags & K_ALT)))
				QueueKey(hwnd, key | flags);
		}
		else if((flags & (K_CTRL | K_ALT)) == K_CTRL) {
			if(dword c = CharWithoutCtrl(wparam, lparam))
				QueueKey(hwnd, c | K_CTRL);
		}
		return msg == WM_KEYDOWN ? 0 : DefWindowProcW(hwnd, msg, wparam, lparam);
	}
	case WM_CHAR:
	case WM_SYSCHAR: {
		// A character beyond the first 64K comes as two messages, one per surrogate.
		static dword high_surrogate;
		dword c = (dword)wparam;
		if(c >= 0xD800 && c < 0xDC00) {
			high_surrogate = c;
			return 0;
		}
		if(c >= 0xDC00 && c < 0xE000)
			c = high_surrogate ? 0x10000 + ((high_surrogate - 0xD800) << 10) + (c - 0xDC00) : 0xFFFD;
		high_surrogate = 0;
		if(msg == WM_SYSCHAR && c == ' ')
			return DefWindowProcW(hwnd, msg, wparam, lparam);   // Alt+Space: the system menu
		// Enter, Escape, Tab, Backspace and Ctrl+character came with their WM_KEYDOWN; with
		// Ctrl and Alt both down (AltGr) the character is all the key means.
		if(c < 32 || c == 127 || (KeyFlags() & (K_CTRL | K_ALT)) == K_CTRL)
			return 0;
		QueueKey(hwnd, msg == WM_SYSCHAR ? c | K_ALT : c);
		return 0;
	}
	}
	return DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
	if(msg == WM_NCCREATE) {
		// The creator passes what the window is to be; from here on the window owns its copy.
		Window* w = new Window(*(const Window*)((CREATESTRUCTW*)lparam)->lpCreateParams);
		w->hwnd = hwnd;
		SetWindowLongPtrW(hwnd, GWLP_USERDATA, (LONG_PTR)w);
		windows.push_back(w);
	}
	Window* w = (Window*)GetWindowLongPtrW(hwnd, GWLP_USERDATA);
	if(!w)
		return DefWindowProcW(hwnd, msg, wparam, lparam);
	switch(msg) {
	case WM_NCDESTROY: {
		FreeBitmap(*w);
		windows.erase(std::find(windows.begin(), windows.end(), w));
		// The handle may be reused by Windows: nothing queued for it may reach the layer.
		Backend::Handle h = (Backend::Handle)hwnd;
		events.erase(std::remove_if(events.begin(), events.end(),
		                            [h](const Backend::Event& e) { return e.window == h; }),
		             events.end());
		SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
		delete w;
		return 0;
	}
	case WM_ERASEBKGND:
		return 1;
	case WM_PAINT:
		PaintFromPicture(*w);
		return 0;
	case WM_SIZE:
		PictureDC(*w);
		return 0;
	case WM_CLOSE:
		if(w->popup)
			QueueCancel(*w);
		else
			Queue(Backend::Event::CLOSE_REQUEST, hwnd);
		return 0;
	case WM_QUERYENDSESSION:
		return TRUE;
	case WM_ENDSESSION:
		if(wparam && !session_ending) {
			session_ending = true;
			Queue(Backend::Event::END_SESSION, hwnd);
		}
		return 0;
	case WM_MOUSEACTIVATE:
		if(w->popup)
			return MA_NOACTIVATE;
		break;
	case WM_ACTIVATE:
		if(!w->popup && LOWORD(wparam) == WA_INACTIVE)
			OwnerDeactivated(hwnd);
		break;
	case WM_ACTIVATEAPP:
		if(w->popup && !wparam && IsWindowVisible(hwnd))
			QueueCancel(*w);
		break;
	case WM_CAPTURECHANGED:
		if(w->popup && !releasing_capture && (HWND)lparam != hwnd)
			QueueCancel(*w);
		return 0;
	case WM_LBUTTONDOWN: QueueMouse(Backend::Event::MOUSE_DOWN, hwnd, lparam, 1); return 0;
	case WM_MBUTTONDOWN: QueueMouse(Backend::Event::MOUSE_DOWN, hwnd, lparam, 2); return 0;
	case WM_RBUTTONDOWN: QueueMouse(Backend::Event::MOUSE_DOWN, hwnd, lparam, 3); return 0;
	case WM_LBUTTONUP:   QueueMouse(Backend::Event::MOUSE_UP, hwnd, lparam, 1); return 0;
	case WM_MBUTTONUP:   QueueMouse(Backend::Event::MOUSE_UP, hwnd, lparam, 2); return 0;
	case WM_RBUTTONUP:   QueueMouse(Backend::Event::MOUSE_UP, hwnd, lparam, 3); return 0;
	case WM_MOUSEMOVE:   QueueMouse(Backend::Event::MOUSE_MOVE, hwnd, lparam, 0); return 0;
	case WM_MOUSEWHEEL: {
		POINT p = { (short)LOWORD(lparam), (short)HIWORD(lparam) };   // screen coordinates
		ScreenToClient(hwnd, &p);
		Queue(Backend::Event::WHEEL, hwnd, Point(p.x, p.y));
		events.back().wheel = GET_WHEEL_DELTA_WPARAM(wparam);
		return 0;
	}
	case WM_KEYDOWN:
	case WM_SYSKEYDOWN:
	case WM_CHAR:
	case WM_SYSCHAR:
		return HandleKey(hwnd, msg, wparam, lparam);
	}
	return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// The hidden timer window's tick wakes the message loop every 10 ms, so that events queued by
// messages other threads send during GetMessage are taken up without waiting for input.
LRESULT CALLBACK TimerProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
	if(msg == WM_TIMER)
		return 0;
	return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void RegisterClasses()
{
	WNDCLASSEXW wc = {};
	wc.cbSize = sizeof(wc);
	wc.hInstance = instance;
	wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
	wc.lpfnWndProc = WindowProc;
	wc.lpszClassName = TOP_CLASS;
	RegisterClassExW(&wc);
	wc.lpszClassName = POPUP_CLASS;
	wc.style = CS_SAVEBITS;
	RegisterClassExW(&wc);
	wc.style = 0;
	wc.hCursor = nullptr;
	wc.lpfnWndProc = TimerProc;
	wc.lpszClassName = TIMER_CLASS;
	RegisterClassExW(&wc);
}

RECT OuterRect(const Rect& client, DWORD style, DWORD ex_style)
{
	RECT r = { client.left, client.top, client.right, client.bottom };
	AdjustWindowRectEx(&r, style, FALSE, ex_style);
	return r;
}

HWND CreateFrameworkWindow(const Window& prototype, const wchar_t* cls, const RECT& r,
                           const wchar_t* title, DWORD style, DWORD ex_style)
{
	HWND hwnd = CreateWindowExW(ex_style, cls, title, style, r.left, r.top, r.right - r.left,
	                            r.bottom - r.top, prototype.owner, nullptr, instance, (void*)&prototype);
	if(!hwnd)
		return nullptr;
	// A window without its off-screen picture could show nothing: undone, reported as none.
	Window& w = *(Window*)GetWindowLongPtrW(hwnd, GWLP_USERDATA);
	PictureDC(w);
	if(!w.bitmap) {
		::DestroyWindow(hwnd);
		return nullptr;
	}
	return hwnd;
}

void PumpMessages()
{
	MSG msg;
	while(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
		TranslateMessage(&msg);
		DispatchMessageW(&msg);
	}
}

// Painting surface on a window's memory DC: a stack of offsets and clip rectangles.
class GdiDraw : public Draw {
public:
	void Begin(HDC dc, const Rect& clip)
	{
		this->dc = dc;
		old_font = GetCurrentObject(dc, OBJ_FONT);
		stack.assign(1, Clip { Point(), clip });
		SetBkMode(dc, TRANSPARENT);
		SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
		ApplyClip();
	}

	void Finish()
	{
		SelectClipRgn(dc, nullptr);
		SelectObject(dc, old_font);   // the fonts may be deleted while the picture lives on
		dc = nullptr;
	}

	void DrawRect(const Rect& r, Color c) override
	{
		Rect a = r.Offseted(stack.back().offset);
		RECT rc = { a.left, a.top, a.right, a.bottom };
		SetDCBrushColor(dc, RGB(c.r, c.g, c.b));
		FillRect(dc, &rc, (HBRUSH)GetStockObject(DC_BRUSH));
	}

	void DrawText(int x, int y, const char* text, Font font, Color ink) override;

	void Clipoff(const Rect& r) override
	{
		const Clip& top = stack.back();
		Rect a = r.Offseted(top.offset);
		stack.push_back(Clip { a.TopLeft(), a.Intersected(top.clip) });
		ApplyClip();
	}

	void End() override
	{
		if(stack.size() > 1)
			stack.pop_back();
		ApplyClip();
	}

private:
	struct Clip {
		Point offset;
		Rect  clip;
	};
	HDC dc = nullptr;
	HGDIOBJ old_font = nullptr;
	std::vector<Clip> stack;

	void ApplyClip()
	{
		const Rect& c = stack.back().clip;
		HRGN rgn = c.IsEmpty() ? CreateRectRgn(0, 0, 0, 0) : CreateRectRgn(c.left, c.top, c.right, c.bottom);
		SelectClipRgn(dc, rgn);
		DeleteObject(rgn);
	}
};

GdiDraw painter;
Window* painting;    // between BeginPaint and EndPaint
Rect    paint_area;

const FontData& GetFontData(Font font)
{
	return font.IsBold() ? bold_font : std_font;
}

void GdiDraw::DrawText(int x, int y, const char* text, Font font, Color ink)
{
	std::wstring w = ToWide(text);
	Point p = stack.back().offset;
	SelectObject(dc, GetFontData(font).hfont);
	SetTextColor(dc, RGB(ink.r, ink.g, ink.b));
	ExtTextOutW(dc, x + p.x, y + p.y, 0, nullptr, w.c_str(), (UINT)w.size(), nullptr);
}

void MakeFont(FontData& f, LOGFONTW lf, LONG weight)
{
	lf.lfWeight = weight;
	f.hfont = CreateFontIndirectW(&lf);
	HGDIOBJ old = SelectObject(measure_dc, f.hfont);
	GetTextMetricsW(measure_dc, &f.metrics);
	SelectObject(measure_dc, old);
}

void FreeFont(FontData& f)
{
	if(f.hfont)
		DeleteObject(f.hfont);
	f = FontData();
}

} // namespace

// Fonts: the system message font; without a started back end (unit tests) fixed metrics.
int Backend::GetFontHeight(Font font)
{
	return started ? GetFontData(font).metrics.tmHeight : FALLBACK_FONT_HEIGHT;
}

int Backend::GetFontAscent(Font font)
{
	return started ? GetFontData(font).metrics.tmAscent : FALLBACK_FONT_ASCENT;
}

Size Backend::GetTextSize(const char* text, Font font)
{
	if(!started)
		return GetFallbackTextSize(text);
	std::wstring w = ToWide(text);
	SIZE sz = {};
	HGDIOBJ old = SelectObject(measure_dc, GetFontData(font).hfont);
	GetTextExtentPoint32W(measure_dc, w.c_str(), (int)w.size(), &sz);
	SelectObject(measure_dc, old);
	return Size(sz.cx, font.GetHeight());
}

void Ctrl::InitWin32(void* hinstance)
{
	instance = (HINSTANCE)hinstance;
	RegisterClasses();
	timer_hwnd = CreateWindowExW(0, TIMER_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
	SetTimer(timer_hwnd, TIMER_ID, TIMER_MS, nullptr);
	ole_initialized = SUCCEEDED(OleInitialize(nullptr));
	String error;
	Backend::Start(error);
}

// There is no background thread to stop: the back end runs on the GUI thread alone.
void Ctrl::ExitWin32()
{
	if(ole_initialized)
		OleUninitialize();
	ole_initialized = false;
	while(!windows.empty())
		::DestroyWindow(windows.back()->hwnd);
	if(timer_hwnd) {
		KillTimer(timer_hwnd, TIMER_ID);
		::DestroyWindow(timer_hwnd);
		timer_hwnd = nullptr;
	}
	PumpMessages();
	Backend::Stop();
	UnregisterClassW(TOP_CLASS, instance);
	UnregisterClassW(POPUP_CLASS, instance);
	UnregisterClassW(TIMER_CLASS, instance);
}

namespace Backend {

// Windows always has a desktop to show windows on, so starting cannot fail.
bool Start(String&)
{
	if(started)
		return true;
	if(!instance)
		instance = GetModuleHandleW(nullptr);
	measure_dc = CreateCompatibleDC(nullptr);
	NONCLIENTMETRICSW ncm = {};
	ncm.cbSize = sizeof(ncm);
	SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
	MakeFont(std_font, ncm.lfMessageFont, ncm.lfMessageFont.lfWeight);
	MakeFont(bold_font, ncm.lfMessageFont, FW_BOLD);
	started = true;
	return true;
}

void Stop()
{
	events.clear();
	if(!started)
		return;
	FreeFont(std_font);
	FreeFont(bold_font);
	DeleteDC(measure_dc);
	measure_dc = nullptr;
	started = false;
}

// The layer centres the client area. The frame is heavier at the top (the caption), so the
// whole window is centred on that point instead, kept within the work area with its caption
// reachable where it is larger.
Handle CreateTopWindow(const Rect& client, const String& title)
{
	RECT r = OuterRect(client, TOP_STYLE, TOP_EX_STYLE);
	Size outer(r.right - r.left, r.bottom - r.top);
	Rect work = GetWorkArea();
	int left = (client.left + client.right - outer.cx) / 2;
	int top = (client.top + client.bottom - outer.cy) / 2;
	left = std::max(work.left, std::min(left, work.right - outer.cx));
	top = std::max(work.top, std::min(top, work.bottom - outer.cy));
	RECT centred = { left, top, left + outer.cx, top + outer.cy };
	return (Handle)CreateFrameworkWindow(Window(), TOP_CLASS, centred, ToWide(title).c_str(),
	                                     TOP_STYLE, TOP_EX_STYLE);
}

Handle CreatePopUp(const Rect& rect, Handle owner)
{
	Window w;
	w.popup = true;
	w.owner = (HWND)owner;
	return (Handle)CreateFrameworkWindow(w, POPUP_CLASS, OuterRect(rect, POPUP_STYLE, POPUP_EX_STYLE), L"",
	                                     POPUP_STYLE, POPUP_EX_STYLE);
}

void DestroyWindow(Handle h)
{
	Window* w = FindFrameworkWindow(h);
	if(!w)
		return;
	if(GetCapture() == w->hwnd)
		ReleaseInput();
	::DestroyWindow(w->hwnd);
}

void ShowWindow(Handle h)
{
	Window* w = FindFrameworkWindow(h);
	if(!w)
		return;
	if(w->popup)
		::ShowWindow(w->hwnd, SW_SHOWNOACTIVATE);
	else {
		::ShowWindow(w->hwnd, SW_SHOW);
		SetForegroundWindow(w->hwnd);
	}
}

void MoveWindow(Handle h, const Rect& client)
{
	Window* w = FindFrameworkWindow(h);
	if(!w)
		return;
	DWORD style = w->popup ? POPUP_STYLE : TOP_STYLE;
	DWORD ex_style = w->popup ? POPUP_EX_STYLE : TOP_EX_STYLE;
	RECT r = OuterRect(client, style, ex_style);
	SetWindowPos(w->hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
	             SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetTitle(Handle h, const String& title)
{
	if(Window* w = FindFrameworkWindow(h))
		SetWindowTextW(w->hwnd, ToWide(title).c_str());
}

Rect GetClientScreenRect(Handle h)
{
	Window* w = FindFrameworkWindow(h);
	if(!w)
		return Rect();
	POINT origin = { 0, 0 };
	ClientToScreen(w->hwnd, &origin);
	return ClientRect(w->hwnd).Offseted(Point(origin.x, origin.y));
}

Rect GetWorkArea(const Rect&)
{
	RECT r;
	SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
	return Rect(r.left, r.top, r.right, r.bottom);
}

void Invalidate(Handle h, const Rect& r)
{
	if(Window* w = FindFrameworkWindow(h))
		w->dirty = w->dirty.Unioned(r.Intersected(ClientRect(w->hwnd)));
}

bool GrabInput(Handle popup)
{
	Window* w = FindFrameworkWindow(popup);
	if(!w)
		return false;
	w->cancel_reported = false;
	SetCapture(w->hwnd);
	return GetCapture() == w->hwnd;
}

void ReleaseInput()
{
	releasing_capture = true;
	ReleaseCapture();
	releasing_capture = false;
}

bool PeekEvent(Event& e)
{
	PumpMessages();
	if(!events.empty()) {
		e = events.front();
		events.pop_front();
		return true;
	}
	// No input is pending: now the dirty parts of the windows are painted.
	for(Window* w : windows)
		if(!w->dirty.IsEmpty()) {
			e = Event();
			e.kind = Event::PAINT;
			e.window = (Handle)w->hwnd;
			e.area = w->dirty;
			w->dirty = Rect();
			return true;
		}
	return false;
}

void WaitEvent(Event& e)
{
	while(!PeekEvent(e)) {
		MSG msg;
		if(GetMessageW(&msg, nullptr, 0, 0) <= 0)
			continue;   // WM_QUIT: nothing posts it; the layer decides when the loop ends
		TranslateMessage(&msg);
		DispatchMessageW(&msg);
	}
}

Draw& BeginPaint(Handle h, const Rect& area)
{
	painting = FindFrameworkWindow(h);
	paint_area = painting ? area.Intersected(ClientRect(painting->hwnd)) : Rect();
	painter.Begin(painting ? PictureDC(*painting) : nullptr, paint_area);   // an unknown window paints nowhere
	return painter;
}

void EndPaint(Handle h)
{
	painter.Finish();
	Window* w = painting;
	painting = nullptr;
	if(!w || w != FindFrameworkWindow(h))
		return;
	const Rect& r = paint_area;
	HDC dc = GetDC(w->hwnd);
	BitBlt(dc, r.left, r.top, r.Width(), r.Height(), w->memdc, r.left, r.top, SRCCOPY);
	ReleaseDC(w->hwnd, dc);
}

String FromSystemCharset(const String& s)
{
	int n = MultiByteToWideChar(CP_ACP, 0, s.Begin(), s.GetLength(), nullptr, 0);
	std::wstring w(n, L'\0');
	MultiByteToWideChar(CP_ACP, 0, s.Begin(), s.GetLength(), &w[0], n);
	return FromWide(w.c_str(), n);
}

String GetExeFilePath()
{
	std::wstring path(MAX_PATH, L'\0');
	for(;;) {
		DWORD n = GetModuleFileNameW(nullptr, &path[0], (DWORD)path.size());
		if(n < path.size())
			return FromWide(path.c_str(), (int)n);
		path.resize(path.size() * 2);
	}
}

Vector<String> GetEnvironmentStrings()
{
	Vector<String> env;
	wchar_t* block = GetEnvironmentStringsW();
	for(const wchar_t* s = block; *s; s += wcslen(s) + 1)
		env.Add(FromWide(s, (int)wcslen(s)));
	FreeEnvironmentStringsW(block);
	return env;
}

// The user's display language as a locale name ("de-DE"); the locale of formats where the
// display language has none.
String GetUserLanguage()
{
	wchar_t name[LOCALE_NAME_MAX_LENGTH];
	if(LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0 ||
	   GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0)
		return FromWide(name, (int)wcslen(name));
	return String();
}

// A program of the GUI subsystem started from the desktop has no standard error: the failure
// would go nowhere, so it is shown in a message box. A file, pipe or console gets it as it is.
void ShowFailure(const String& line)
{
	HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
	if(err && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN)
		return;
	// "program: what went wrong": the program names the box, the rest is its text.
	int colon = line.Find(": ");
	std::wstring caption = ToWide(colon > 0 ? line.Mid(0, colon) : String());
	std::wstring text = ToWide(colon > 0 ? line.Mid(colon + 2) : line);
	MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}
}
