// The layout machinery. A program defines LAYOUTFILE as its layout description and includes
// this header; for every LAYOUT(name, cx, cy) it generates the tag type name__layid, the
// template With<name><T> holding the items as members, its GetLayoutSize and an InitLayout
// that sets up each item, gives it its layout id and adds it to the window. The item settings
// are also registered, so that "--export-tr" knows the layout's texts before any window exists.
//
// A description reads:
//   LAYOUT(Name, 436, 140)
//       ITEM(Upp::Label, member, SetLabel(t_("text")).LeftPosZ(4, 108).TopPosZ(48, 19))
//   END_LAYOUT

#include <CtrlCore/CtrlCore.h>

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

#define LAYOUT(name, cx, cy) \
	namespace { \
	struct name##__texts { name##__texts(); } name##__texts_registered; \
	name##__texts::name##__texts() {
#define ITEM(cls, member, settings) Upp::RegisterLayoutTexts(#settings);
#define END_LAYOUT } }
#include LAYOUTFILE
#undef LAYOUT
#undef ITEM
#undef END_LAYOUT
