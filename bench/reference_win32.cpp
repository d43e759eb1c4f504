// The floor of the start-up benchmark under Wine: the program's window done with the plain
// Win32 API. Same client size, texts, places and list boxes; exits on a close request.

#include "ReferenceLayout.h"
#include <windows.h>
#include <cstring>

using namespace reference;

// Set by MeasureLayout before any window exists and read by Paint.
static HFONT  font;
static Layout layout;

static COLORREF Colour(Rgb c)
{
	return RGB(c.r, c.g, c.b);
}

static void Fill(HDC dc, const Box& b, Rgb c)
{
	RECT r = { b.left, b.top, b.right, b.bottom };
	SetDCBrushColor(dc, Colour(c));
	// The stock DC brush takes its colour from SetDCBrushColor, so no brush is created or freed
	// for each fill.
	FillRect(dc, &r, (HBRUSH)GetStockObject(DC_BRUSH));
}

static void Frame(HDC dc, const Box& b, Rgb c)
{
	RECT r = { b.left, b.top, b.right, b.bottom };
	SetDCBrushColor(dc, Colour(c));
	// FrameRect draws a one-pixel border inside the rectangle, like Frame on Xlib.
	FrameRect(dc, &r, (HBRUSH)GetStockObject(DC_BRUSH));
}

static void Paint(HDC dc)
{
	HGDIOBJ old = SelectObject(dc, font);
	// Keeps the glyph cells from covering the face colour.
	SetBkMode(dc, TRANSPARENT);
	SetTextColor(dc, Colour(INK));
	TEXTMETRICA tm;
	GetTextMetricsA(dc, &tm);
	for(const Label& l : layout.labels) {
		int length = (int)strlen(l.text);
		SIZE size;
		GetTextExtentPoint32A(dc, l.text, length, &size);
		int x = l.right_aligned ? l.box.right - size.cx : l.box.left;
		// TextOutA places the top of the text cell by default, so tmHeight is centred in the box
		// with no baseline offset.
		TextOutA(dc, x, l.box.top + (l.box.Height() - tm.tmHeight) / 2, l.text, length);
	}
	for(const List& list : layout.lists) {
		Box button = list.Button();
		Fill(dc, list.box, WHITE);
		Fill(dc, button, FACE);
		Frame(dc, button, FRAME);
		int half = list.ArrowRows();
		int cx = (button.left + button.right) / 2;
		int top = list.box.top + (list.box.Height() - half) / 2;
		for(int row = 0; row < half; row++)
			Fill(dc, { cx - half + row, top + row, cx + half - row, top + row + 1 }, INK);
		Frame(dc, list.box, FRAME);
	}
	// Puts back the DC's previous font before EndPaint.
	SelectObject(dc, old);
}

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
	switch(msg) {
	case WM_PAINT: {
		PAINTSTRUCT ps;
		HDC dc = BeginPaint(hwnd, &ps);
		Paint(dc);
		EndPaint(hwnd, &ps);
		return 0;
	}
	case WM_DESTROY:
		// Ends GetMessageA's loop in WinMain. The default handling of a close request destroys the
		// window, which sends this message.
		PostQuitMessage(0);
		return 0;
	}
	return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// The standard font is the system message font; the layout scales by its measure.
static void MeasureLayout()
{
	NONCLIENTMETRICSA ncm = {};
	ncm.cbSize = sizeof(ncm);
	SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
	font = CreateFontIndirectA(&ncm.lfMessageFont);
	// A memory DC compatible with the screen lets the font be measured before a window exists.
	HDC dc = CreateCompatibleDC(nullptr);
	HGDIOBJ old = SelectObject(dc, font);
	SIZE size;
	GetTextExtentPoint32A(dc, ZOOM_SAMPLE, (int)strlen(ZOOM_SAMPLE), &size);
	TEXTMETRICA tm;
	GetTextMetricsA(dc, &tm);
	SelectObject(dc, old);
	DeleteDC(dc);
	layout = MakeLayout(size.cx, tm.tmHeight);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
	MeasureLayout();
	WNDCLASSA wc = {};
	wc.lpfnWndProc = WindowProc;
	wc.hInstance = instance;
	wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
	wc.hbrBackground = CreateSolidBrush(Colour(FACE));
	wc.lpszClassName = "QuimbrelReference";
	RegisterClassA(&wc);

	// No sizing border or maximize box, which keeps the window at its fixed size.
	const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
	RECT work;
	SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
	RECT r = { 0, 0, layout.width, layout.height };
	OffsetRect(&r, work.left + (work.right - work.left - layout.width) / 2,
	           work.top + (work.bottom - work.top - layout.height) / 2);
	// Grows the centred client rectangle by the caption and frame, so the client area matches the
	// layout exactly.
	AdjustWindowRectEx(&r, style, FALSE, 0);
	HWND hwnd = CreateWindowExA(0, wc.lpszClassName, "Quimbrel-reference", style, r.left, r.top,
	                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
	ShowWindow(hwnd, show);
	UpdateWindow(hwnd);

	MSG msg;
	// Stops on WM_QUIT (0) and also on an error (-1).
	while(GetMessageA(&msg, nullptr, 0, 0) > 0) {
		TranslateMessage(&msg);
		DispatchMessageA(&msg);
	}
	DeleteObject(font);
	return 0;
}
