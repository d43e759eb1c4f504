// The layout machinery. A program defines LAYOUTFILE as its layout description and includes
// this header; for every LAYOUT(name, cx, cy) it generates the tag type name__layid, the
// template With<name><T> holding the items as members, its GetLayoutSize and an InitLayout
// that sets up each item, gives it its layout id and adds it to the window. The t_ texts of
// the items are also registered, so that "--export-tr" knows them before any window exists.
//
// A description reads:
//   LAYOUT(Name, 436, 140)
//       ITEM(Upp::Label, member, SetLabel(t_("text")).LeftPosZ(4, 108).TopPosZ(48, 19))
//   END_LAYOUT
// where a t_ text is a string literal and the last argument of its setter.

#include <CtrlCore/CtrlCore.h>

#include <utility>

#define LAYOUT(name, cx, cy) struct name##__layid {};
#define ITEM(cls, member, settings)
#define END_LAYOUT
#include LAYOUTFILE
#undef LAYOUT
#undef ITEM
#undef END_LAYOUT

#define LAYOUT(name, cx, cy) \
	template <class T> \
	struct With##name : public T, public name##__layid { \
		static Upp::Size GetLayoutSize() { return Upp::Ctrl::LayoutZoom(cx, cy); }
#define ITEM(cls, member, settings) cls member;
#define END_LAYOUT };
#include LAYOUTFILE
#undef LAYOUT
#undef ITEM
#undef END_LAYOUT

#define LAYOUT(name, cx, cy) \
	template <class L, class D> \
	void InitLayout(Upp::Ctrl& parent, L& layout, D&, name##__layid&) { \
		parent.LayoutId(#name);
#define ITEM(cls, member, settings) \
		layout.member.settings.LayoutId(#member); \
		parent.AddChild(&layout.member);
#define END_LAYOUT }
#include LAYOUTFILE
#undef LAYOUT
#undef ITEM
#undef END_LAYOUT

// The texts, registered at static initialisation in layout order. Here t_ ends the statement
// before it, registers its text and starts the next one, so that only the registrations run:
// the setter calls around them stay inside sizeof, which checks them but never evaluates them,
// so no widget is made and no other argument is computed. A t_ nested deeper than a setter's
// argument puts its ';' inside parentheses, and the layout does not compile.
#define LAYOUT(name, cx, cy) \
	namespace { \
	struct name##__texts { name##__texts(); } name##__texts_registered; \
	name##__texts::name##__texts() {
#define ITEM(cls, member, settings) { \
		using LayoutItem = cls; \
		(void)sizeof(std::declval<LayoutItem&>().settings); \
	}
#define END_LAYOUT } }
#pragma push_macro("t_")
#undef t_
#define t_(text) \
	static_cast<const char*>(nullptr))); \
	Upp::RegisterLayoutText("" text); \
	(void)sizeof(std::declval<LayoutItem&>(
#include LAYOUTFILE
#pragma pop_macro("t_")
#undef LAYOUT
#undef ITEM
#undef END_LAYOUT
