// Colours, the standard faces with their fallbacks and metrics, and painting into a window's pixmap.

#include "X11Backend.h"
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace Upp {
namespace X11 {

// Colours come from the screen's colormap through Xft, which builds the pixel from the visual's
// masks where it has them and allocates a cell on PseudoColor screens. Each is allocated once;
// the few colours of the dialog look are kept until stop.
struct ScreenColor {
	XftColor color;
	bool     allocated;   // else a stand-in pixel, not ours to free
};

static std::unordered_map<dword, ScreenColor> colors;

const XftColor& XftColorOf(Color c)
{
	dword key = (c.r << 16) | (c.g << 8) | c.b;
	auto known = colors.find(key);
	if(known != colors.end())
		return known->second.color;
	XRenderColor value = { (unsigned short)(c.r * 257), (unsigned short)(c.g * 257),
	                       (unsigned short)(c.b * 257), 0xffff };
	ScreenColor sc;
	sc.allocated = XftColorAllocValue(display, visual, colormap, &value, &sc.color);
	if(!sc.allocated) {
		// A full colormap: the nearer of black and white still shows text on a background.
		bool light = c.r * 30 + c.g * 59 + c.b * 11 >= 128 * 100;
		sc.color.pixel = light ? WhitePixel(display, screen) : BlackPixel(display, screen);
		sc.color.color = value;
	}
	return colors.emplace(key, sc).first->second.color;
}

unsigned long PixelOf(Color c)
{
	return XftColorOf(c).pixel;
}

void FreeColors()
{
	for(auto& c : colors)
		if(c.second.allocated)
			XftColorFree(display, visual, colormap, &c.second.color);
	colors.clear();
}

// One per weight, regular and bold: the standard face, opened once, and the installed faces
// that show what it cannot, in fontconfig's order of preference, sorted and opened when first
// needed. Widths of the texts measured so far are kept.
struct Face {
	XftFont*   font = nullptr;
	bool       tried = false;         // a face that cannot be had is not looked for again
	FcPattern* request = nullptr;     // what the fallbacks are prepared from
	bool       sorted = false;
	FcFontSet* fallbacks = nullptr;
	FcCharSet* coverage = nullptr;    // every character some fallback shows
	struct Fallback {
		XftFont* font = nullptr;
		bool     tried = false;
	};
	std::vector<Fallback> opened;     // one per fallback
	std::unordered_map<std::string, int> widths;
};

static Face faces[2];

enum { MAX_CACHED_WIDTHS = 1024 };   // texts are few; the bound only guards against growth

// The screen's resolution for point sizes: the Xft.dpi resource where set, else 96.
static double GetScreenDpi()
{
	const char* resource = XGetDefault(display, "Xft", "dpi");
	double dpi = resource ? atof(resource) : 0;
	return dpi > 0 ? dpi : 96;
}

// The desktop's sans-serif face at 9 points for this screen. Where pixels index a colormap,
// glyphs are drawn by Xlib's core requests: the server's blending of anti-aliased glyphs into
// colormap pixels fills their whole cells.
static FcPattern* RequestFace(bool bold)
{
	return FcPatternBuild(nullptr,
	                      FC_FAMILY, FcTypeString, "sans-serif",
	                      FC_SIZE, FcTypeDouble, 9.0,
	                      FC_DPI, FcTypeDouble, GetScreenDpi(),
	                      FC_WEIGHT, FcTypeInteger, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR,
	                      XFT_RENDER, FcTypeBool, visual->c_class == TrueColor,
	                      (char*)nullptr);
}

XftFont* GetFace(bool bold)
{
	Face& face = faces[bold];
	if(!face.tried && display) {
		face.tried = true;
		FcPattern* request = RequestFace(bold);
		FcResult result;
		FcPattern* match = request ? XftFontMatch(display, screen, request, &result) : nullptr;
		face.font = match ? XftFontOpenPattern(display, match) : nullptr;   // takes the match
		if(match && !face.font)
			FcPatternDestroy(match);
		face.request = request;
	}
	return face.font;
}

// The preferred installed face that shows `c`, for a character the standard face lacks; null
// where none does. Fontconfig sorts the faces once, with what they show together.
static XftFont* GetFallback(Face& face, FcChar32 c)
{
	if(!face.request)
		return nullptr;
	if(!face.sorted) {
		face.sorted = true;
		FcConfigSubstitute(nullptr, face.request, FcMatchPattern);
		XftDefaultSubstitute(display, screen, face.request);
		FcResult result;
		face.fallbacks = FcFontSort(nullptr, face.request, FcTrue, &face.coverage, &result);
		face.opened.resize(face.fallbacks ? face.fallbacks->nfont : 0);
	}
	if(!face.coverage || !FcCharSetHasChar(face.coverage, c))
		return nullptr;
	for(size_t i = 0; i < face.opened.size(); i++) {
		FcCharSet* shows;
		if(FcPatternGetCharSet(face.fallbacks->fonts[i], FC_CHARSET, 0, &shows) != FcResultMatch ||
		   !FcCharSetHasChar(shows, c))
			continue;
		Face::Fallback& fallback = face.opened[i];
		if(!fallback.tried) {
			fallback.tried = true;
			FcPattern* prepared = FcFontRenderPrepare(nullptr, face.request, face.fallbacks->fonts[i]);
			fallback.font = prepared ? XftFontOpenPattern(display, prepared) : nullptr;
			if(prepared && !fallback.font)
				FcPatternDestroy(prepared);
		}
		if(fallback.font)
			return fallback.font;
	}
	return nullptr;
}

void CloseFaces()
{
	for(Face& face : faces) {
		if(face.font)
			XftFontClose(display, face.font);
		for(Face::Fallback& fallback : face.opened)
			if(fallback.font)
				XftFontClose(display, fallback.font);
		if(face.fallbacks)
			FcFontSetDestroy(face.fallbacks);
		if(face.coverage)
			FcCharSetDestroy(face.coverage);
		if(face.request)
			FcPatternDestroy(face.request);
		face = Face();
	}
}

// X properties in UTF-8 must be well formed, so malformed text is re-encoded first.
String ValidUtf8(const char* text)
{
	return IsValidUtf8(text, text + strlen(text)) ? String(text) : ToUtf8(FromUtf8(text));
}

// A character as drawn: the glyph of the face that shows it, and how far it moves the pen.
struct Glyph {
	XftFont* font;
	FT_UInt  index;
	int      advance;
};

// Each character from the standard face where it has it, else from the preferred face that
// does; where none does, the standard face's missing-glyph box. Malformed UTF-8 shows U+FFFD.
static std::vector<Glyph> GetGlyphs(const char* text, bool bold)
{
	std::vector<Glyph> glyphs;
	Face& face = faces[bold];
	WString chars = FromUtf8(text);
	glyphs.reserve(chars.GetLength());
	for(int i = 0; i < chars.GetLength(); i++) {
		FcChar32 c = chars[i];
		XftFont* font = face.font;
		if(!XftCharExists(display, font, c))
			if(XftFont* fallback = GetFallback(face, c))
				font = fallback;
		Glyph g = { font, XftCharIndex(display, font, c), 0 };
		XGlyphInfo extents;
		XftGlyphExtents(display, font, &g.index, 1, &extents);
		g.advance = extents.xOff;
		glyphs.push_back(g);
	}
	return glyphs;
}

// Summed here: Xft's own text extents are 16-bit and wrap past 32,767 pixels.
static int GetTextWidth(const char* text, bool bold)
{
	if(!GetFace(bold))
		return GetFallbackTextSize(text).cx;
	auto& widths = faces[bold].widths;
	auto known = widths.find(text);
	if(known != widths.end())
		return known->second;
	int width = 0;
	for(const Glyph& g : GetGlyphs(text, bold))
		width += g.advance;
	if(widths.size() >= MAX_CACHED_WIDTHS)
		widths.clear();
	widths.emplace(text, width);
	return width;
}

}

using namespace X11;

int Backend::GetFontHeight(Font f)
{
	XftFont* font = GetFace(f.IsBold());
	return font ? font->ascent + font->descent : FALLBACK_FONT_HEIGHT;
}

int Backend::GetFontAscent(Font f)
{
	XftFont* font = GetFace(f.IsBold());
	return font ? font->ascent : FALLBACK_FONT_ASCENT;
}

Size Backend::GetTextSize(const char* text, Font font)
{
	return Size(GetTextWidth(text ? text : "", font.IsBold()), font.GetHeight());
}

namespace X11 {

void PaintDraw::Begin(Drawable target_, XftDraw* xft_, const Rect& clip)
{
	target = target_;
	xft = xft_;
	states.assign(1, State { clip, Point() });
	ApplyClip();
}

void PaintDraw::ApplyClip()
{
	if(!target)
		return;
	const Rect& c = states.back().clip;
	XRectangle r = { (short)c.left, (short)c.top, (unsigned short)c.Width(), (unsigned short)c.Height() };
	int count = c.IsEmpty() ? 0 : 1;
	XSetClipRectangles(display, fill_gc, 0, 0, &r, count, Unsorted);
	XftDrawSetClipRectangles(xft, 0, 0, &r, count);
}

void PaintDraw::DrawRect(const Rect& r, Color c)
{
	const State& s = states.back();
	// Clipped here as well, so that coordinates stay within the protocol's 16 bits.
	Rect fill = r.Offseted(s.offset).Intersected(s.clip);
	if(!target || fill.IsEmpty())
		return;
	XSetForeground(display, fill_gc, PixelOf(c));
	XFillRectangle(display, target, fill_gc, fill.left, fill.top, fill.Width(), fill.Height());
}

void PaintDraw::DrawText(int x, int y, const char* text, Font font, Color ink)
{
	const State& s = states.back();
	XftFont* face = GetFace(font.IsBold());
	x += s.offset.x;
	y += s.offset.y;
	if(!target || !face || !text || x >= s.clip.right ||
	   y >= s.clip.bottom || y + face->ascent + face->descent <= s.clip.top)
		return;
	// Glyph positions are 16-bit: only glyphs that can reach into the clip (which lies within
	// the pixmap) are drawn, so that text of any width is clipped, never wrapped around.
	std::vector<XftGlyphFontSpec> shown;
	for(const Glyph& g : GetGlyphs(text, font.IsBold())) {
		int reach = g.font->max_advance_width;   // ink may stand out of the advance
		if(x - reach < s.clip.right && x + g.advance + reach > s.clip.left)
			shown.push_back(XftGlyphFontSpec { g.font, g.index, (short)x, (short)(y + face->ascent) });
		x += g.advance;
	}
	XftDrawGlyphFontSpec(xft, &XftColorOf(ink), shown.data(), (int)shown.size());
}

void PaintDraw::Clipoff(const Rect& r)
{
	const State& s = states.back();
	Rect moved = r.Offseted(s.offset);
	states.push_back(State { moved.Intersected(s.clip), moved.TopLeft() });
	ApplyClip();
}

void PaintDraw::End()
{
	if(states.size() > 1) {
		states.pop_back();
		ApplyClip();
	}
}

}
}
