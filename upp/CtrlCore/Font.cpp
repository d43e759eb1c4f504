// The Draw package's font metrics, as the back end measures them.

#include "CtrlCore.h"

namespace Upp {

Font StdFont()
{
	return Font();
}

int Font::GetHeight() const
{
	return Backend::GetFontHeight(*this);
}

int Font::GetAscent() const
{
	return Backend::GetFontAscent(*this);
}

Size GetTextSize(const char* text, Font font)
{
	return Backend::GetTextSize(text, font);
}

}
