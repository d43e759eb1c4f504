// Painting of the X11 back end on the display it is given (a private Xvfb of some depth): the
// real window's colours, text in faces the standard one lacks, and text far wider than X's
// 16-bit coordinates.
#include <gtest/gtest.h>   // before the X11 headers, whose macros clash with it
#include <app/Quimbrel.h>
#include <CtrlCore/X11/X11Backend.h>

#include <chrono>
#include <map>
#include <poll.h>
#include <string>
#include <vector>

using namespace Upp;
using namespace Upp::X11;

namespace {

// What a part of the screen or of a pixmap shows, as 8-bit RGB whatever the visual.
class Image {
public:
	Image(Drawable d, const Rect& r)
	{
		image = XGetImage(display, d, r.left, r.top, r.Width(), r.Height(), AllPlanes, ZPixmap);
	}
	~Image() { if(image) XDestroyImage(image); }

	Color At(int x, int y)   // in the image's own coordinates
	{
		unsigned long pixel = XGetPixel(image, x, y);
		auto known = colors.find(pixel);
		if(known != colors.end())
			return known->second;
		XColor c = {};
		c.pixel = pixel;
		XQueryColors(display, colormap, &c, 1);
		return colors[pixel] = Color(c.red >> 8, c.green >> 8, c.blue >> 8);
	}
	bool Valid() const { return image; }

private:
	XImage* image = nullptr;
	std::map<unsigned long, Color> colors;
};

// Within what 15- and 16-bit visuals keep of 8-bit channels.
bool Near(Color a, Color b)
{
	return abs(a.r - b.r) <= 8 && abs(a.g - b.g) <= 8 && abs(a.b - b.b) <= 8;
}

std::string Describe(Color c)
{
	return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

bool IsDark(Color c) { return c.r < 96 && c.g < 96 && c.b < 96; }

// How many pixels of a part of the image are of the colour.
int Count(Image& image, const Rect& r, Color c)
{
	int n = 0;
	for(int y = r.top; y < r.bottom; y++)
		for(int x = r.left; x < r.right; x++)
			n += Near(image.At(x, y), c);
	return n;
}

// Text, unlike a solid bar: some row of the area has the background between dark pixels.
bool ShowsGaps(Image& image, const Rect& r, Color background)
{
	for(int y = r.top; y < r.bottom; y++) {
		bool dark_before = false;
		int gap = 0;
		for(int x = r.left; x < r.right; x++) {
			Color p = image.At(x, y);
			if(IsDark(p)) {
				if(dark_before && gap)
					return true;
				dark_before = true;
				gap = 0;
			}
			else
				gap += Near(p, background);
		}
	}
	return false;
}

// Handles what the program has been sent, until the server has answered everything and no
// event is left; `done` is polled in between, bounded by five seconds.
template <class Done>
bool SettleUntil(Done done)
{
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	for(;;) {
		do
			XSync(display, False);
		while(Ctrl::ProcessEvents());
		if(done())
			return true;
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
		if(left.count() <= 0)
			return false;
		pollfd connection = { ConnectionNumber(display), POLLIN, 0 };
		poll(&connection, 1, (int)left.count());   // until the next event, the window's Expose among them
	}
}

bool IsMapped(Window w)
{
	XWindowAttributes a;
	return XGetWindowAttributes(display, w, &a) && a.map_state == IsViewable;
}

struct TestWindow : Quimbrel {
	using Ctrl::GetHandle;
};

// The real window on a screen without a window manager: the dialog's face colour behind
// everything, white list fields with dark text, dark labels; the open pop-up white with its
// highlighted row. A visual whose pixels are not built right shows one colour everywhere.
TEST(X11Colours, WindowAndPopUpShowTheirColours)
{
	TestWindow w;
	w.firstperson.SetData(1);   // "Child": text in the field, a highlighted row in the pop-up
	w.Open();
	Window window = (Window)w.GetHandle();
	ASSERT_TRUE(SettleUntil([&] { return IsMapped(window); })) << "the window was never mapped";

	Rect screen = w.GetScreenRect();
	Image shot(root, screen);
	ASSERT_TRUE(shot.Valid());
	Size size = screen.GetSize();
	// Layout positions (436 x 140 design size) in this window's pixels.
	auto at = [&](int x, int y) { return Point(x * size.cx / 436, y * size.cy / 140); };
	Point corner = at(2, 2);
	EXPECT_TRUE(Near(shot.At(corner.x, corner.y), SColorFace())) << "face colour " << Describe(shot.At(corner.x, corner.y));

	Rect field = w.firstperson.GetScreenRect().Offseted(Point(-screen.left, -screen.top));
	Rect text_area(field.left + 2, field.top + 2, field.right - 20, field.bottom - 2);   // left of the button
	EXPECT_GT(Count(shot, text_area, White()), 0) << "no white in the list field";
	EXPECT_TRUE(ShowsGaps(shot, text_area, White())) << "no text in the list field, or only a solid bar";
	Point label_from = at(28, 16), label_to = at(112, 35);
	EXPECT_TRUE(ShowsGaps(shot, Rect(label_from.x, label_from.y, label_to.x, label_to.y), SColorFace()))
		<< "no text in the label, or only a solid bar";

	w.firstperson.Drop();
	const PopUpTable& popup = w.firstperson.GetPopUp();
	ASSERT_TRUE(SettleUntil([&] { return popup.IsPopUp(); })) << "the pop-up did not open";
	Rect list = popup.GetScreenRect();
	Image popup_shot(root, list);
	ASSERT_TRUE(popup_shot.Valid());
	Rect inside(2, 2, list.Width() - 2, list.Height() - 2);
	EXPECT_GT(Count(popup_shot, inside, White()), 0) << "no white rows in the pop-up";
	EXPECT_TRUE(ShowsGaps(popup_shot, inside, White())) << "no text in the pop-up, or only solid bars";
	EXPECT_GT(Count(popup_shot, inside, SColorHighlight()), 0) << "no highlighted row in the pop-up";
	w.firstperson.Cancel();
	w.Close();
}

// With every cell of the colormap taken by other clients, a colour is the nearer of black and
// white, so that text still shows on its background.
TEST(X11Colours, AFullColormapGivesTheNearerOfBlackAndWhite)
{
	if(visual->c_class != PseudoColor)
		GTEST_SKIP() << "only a colormap of cells fills up";
	std::vector<unsigned long> taken;
	unsigned long cell;
	while(XAllocColorCells(display, colormap, False, nullptr, 0, &cell, 1))
		taken.push_back(cell);
	EXPECT_EQ(PixelOf(Color(250, 251, 252)), WhitePixel(display, screen));
	EXPECT_EQ(PixelOf(Color(5, 6, 7)), BlackPixel(display, screen));
	XFreeColors(display, colormap, taken.data(), (int)taken.size(), 0);
}

// A pixmap of this screen with a PaintDraw on it, in the dialog's face colour to start with.
class Canvas {
public:
	explicit Canvas(Size size) : size(size)
	{
		pixmap = XCreatePixmap(display, root, size.cx, size.cy, depth);
		xft = XftDrawCreate(display, pixmap, visual, colormap);
		draw.Begin(pixmap, xft, Rect(size));
		draw.DrawRect(Rect(size), SColorFace());
	}
	~Canvas()
	{
		XftDrawDestroy(xft);
		XFreePixmap(display, pixmap);
	}

	// The columns and rows that hold ink (anything but the background), as one string per row.
	std::vector<std::string> Ink()
	{
		Image image(pixmap, Rect(size));
		std::vector<std::string> rows;
		for(int y = 0; y < size.cy; y++) {
			std::string row;
			for(int x = 0; x < size.cx; x++)
				row += Near(image.At(x, y), SColorFace()) ? '.' : '#';
			rows.push_back(row);
		}
		return rows;
	}
	// The first and one past the last column with ink; equal when there is none.
	std::pair<int, int> InkColumns()
	{
		int first = size.cx, last = 0;
		for(const std::string& row : Ink()) {
			size_t l = row.find('#'), r = row.rfind('#');
			if(l != std::string::npos) {
				first = std::min(first, (int)l);
				last = std::max(last, (int)r + 1);
			}
		}
		return first < last ? std::make_pair(first, last) : std::make_pair(0, 0);
	}

	PaintDraw draw;

private:
	Size     size;
	Pixmap   pixmap;
	XftDraw* xft;
};

// Characters the standard face lacks come from an installed face that has them: each is drawn
// as its own glyph (a missing-glyph box looks the same for every character), and the text
// measures as wide as it is drawn.
TEST(X11Text, CharactersTheStandardFaceLacksAreDrawn)
{
	const char* characters[] = { "\xe4\xb8\xad", "\xe6\x96\x87", "\xe5\xad\x97", "\xe6\x97\xa5" };   // 中 文 字 日
	std::vector<std::vector<std::string>> glyphs;
	for(const char* c : characters)
		for(bool bold : { false, true }) {
			Canvas canvas(Size(40, 30));
			canvas.draw.DrawText(4, 4, c, Upp::Font().Bold(bold), SColorText());
			glyphs.push_back(canvas.Ink());
			EXPECT_NE(canvas.InkColumns().first, canvas.InkColumns().second) << c << " left no ink";
		}
	for(size_t i = 0; i < glyphs.size(); i++)
		for(size_t j = i + 1; j < glyphs.size(); j++)
			EXPECT_TRUE(glyphs[i] != glyphs[j]) << "glyphs " << i << " and " << j << " look the same";

	const char* text = "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97\xe6\x97\xa5";
	for(bool bold : { false, true }) {
		int measured = GetTextSize(text, Upp::Font().Bold(bold)).cx;
		Canvas canvas(Size(200, 30));
		canvas.draw.DrawText(10, 4, text, Upp::Font().Bold(bold), SColorText());
		auto ink = canvas.InkColumns();
		EXPECT_GE(ink.first, 10);
		EXPECT_LE(ink.second, 10 + measured) << "drawn wider than measured";
		EXPECT_GT(ink.second, 10 + measured * 7 / 8) << "drawn narrower than measured";
	}
}

// Text far wider than X's 16-bit coordinates is clipped like any other: what falls in the clip
// shows, wherever the text starts, and nothing shows outside it.
TEST(X11Text, TextWiderThanSixteenBitsIsClipped)
{
	String text;
	for(int i = 0; i < 5000; i++)
		text.Cat("MW");
	int width = GetTextSize(text, Upp::Font()).cx;
	ASSERT_GT(width, 40000);
	enum { LEFT = 50, CX = 200 };   // the clip within a pixmap 300 wide; text x is relative to it
	const struct {
		int  x;
		bool ink;
	} cases[] = {
		{ 0, true },                 // starts in the clip
		{ -width / 2, true },        // the middle crosses it
		{ CX - width + 50, true },   // ends in it
		{ -32768 - 100, true },
		{ CX + 10, false },          // starts after it
		{ -width - 10, false },      // ends before it
	};
	for(const auto& c : cases) {
		Canvas canvas(Size(LEFT + CX + 50, 30));
		canvas.draw.Clipoff(RectC(LEFT, 0, CX, 30));
		canvas.draw.DrawText(c.x, 4, text, Upp::Font(), SColorText());
		auto ink = canvas.InkColumns();
		if(c.ink) {
			EXPECT_GE(ink.first, LEFT) << "text at " << c.x;
			EXPECT_LE(ink.first, LEFT + std::max(c.x, 0) + 20) << "text at " << c.x;
			EXPECT_GE(ink.second, LEFT + std::min(c.x + width, (int)CX) - 20) << "text at " << c.x;
			EXPECT_LE(ink.second, LEFT + CX) << "text at " << c.x;
		}
		else
			EXPECT_EQ(ink.first, ink.second) << "text at " << c.x << " shows, though it lies outside the clip";
	}
}

}

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	Ctrl::InitX11();
	int result = RUN_ALL_TESTS();
	Ctrl::CloseTopCtrls();
	Ctrl::ExitX11();
	return result;
}
