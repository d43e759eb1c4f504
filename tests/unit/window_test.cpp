// The main window without a display: layout arithmetic, lists, tables and Compute.
#include <app/Quimbrel.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Upp;

namespace {

// One case: the font measure to set, then for each direction a design number and the number it
// should zoom to.
struct ZoomCase { Size measured; int h_in, h_out, v_in, v_out; };

// The cases expect each number to be multiplied by the measured width over 99 (horizontally) or
// the measured height over 13 (vertically), truncated, with a ratio below one counting as one. For
// example 436 * 120 / 99 = 528.48 gives 528, and 140 * 16 / 13 = 172.3 gives 172.
TEST(LayoutZoom, ScalesEachNumberOnItsOwnNeverBelowOne)
{
	const ZoomCase cases[] = {
		{ Size(99, 13), 436, 436, 140, 140 },
		{ Size(60, 8), 436, 436, 140, 140 },      // smaller fonts never shrink the layout
		{ Size(120, 16), 436, 528, 140, 172 },
		{ Size(120, 16), 24, 29, 105, 129 },      // 24 * 120 / 99 = 29.09, 105 * 16 / 13 = 129.2
		{ Size(120, 16), 1, 1, 1, 1 },
		{ Size(198, 26), 5, 10, 5, 10 },
		{ Size(120, 10), 99, 120, 13, 13 },       // each direction on its own
	};
	// SetZoomMeasure changes a global, so each case sets its own measure, and the last one stays
	// set once the loop ends.
	for(const ZoomCase& c : cases) {
		Ctrl::SetZoomMeasure(c.measured);
		EXPECT_EQ(Ctrl::HorzLayoutZoom(c.h_in), c.h_out) << c.measured.cx;
		EXPECT_EQ(Ctrl::VertLayoutZoom(c.v_in), c.v_out) << c.measured.cy;
	}
}

class Window : public ::testing::Test {
protected:
	// Every Window test starts at factor one, whatever measure an earlier test left behind.
	void SetUp() override { Ctrl::SetZoomMeasure(Size(99, 13)); }
};

// A child's layout id with the rectangle it should have.
struct Item { const char* id; Rect rect; };

// Requires exactly eight children in this order, so adding, removing or reordering controls in the
// layout changes these tables.
void ExpectRects(Quimbrel& w, const Item (&items)[8])
{
	ASSERT_EQ(w.GetChildCount(), 8);
	for(int i = 0; i < 8; i++) {
		EXPECT_EQ(w.GetChild(i)->GetLayoutId(), items[i].id);
		Rect r = w.GetChild(i)->GetRect();
		// On failure, prints position and size, which compare directly with the RectC values
		// (left, top, width, height).
		EXPECT_EQ(r, items[i].rect) << items[i].id << ": " << r.left << "," << r.top << " " << r.Width() << "x" << r.Height();
	}
}

TEST_F(Window, LayoutAtFactorOne)
{
	Quimbrel w;
	EXPECT_EQ(w.GetLayoutId(), "DaysLayout");
	// The design size is 436 x 140, and the window cannot be made smaller than that.
	EXPECT_EQ(w.GetRect(), Rect(0, 0, 436, 140));
	EXPECT_EQ(w.GetMinSize(), Size(436, 140));
	EXPECT_EQ(w.GetTitle(), "Quimbrel");
	const Item items[8] = {
		{ "firstperson", RectC(112, 16, 204, 20) },
		{ "end1", RectC(316, 16, 96, 19) },
		{ "end2", RectC(316, 48, 112, 19) },
		{ "nuclearresult", RectC(12, 112, 408, 20) },
		{ "dv___4", RectC(4, 48, 108, 19) },
		{ "secondperson", RectC(112, 48, 204, 19) },
		{ "dv___6", RectC(28, 16, 84, 19) },
		{ "relationshipresult", RectC(12, 80, 408, 19) },
	};
	ExpectRects(w, items);
}

TEST_F(Window, LayoutWithALargerFont)
{
	// At 120 x 16 every coordinate is scaled and truncated on its own. For example, firstperson's
	// left 112 becomes 135 (135.8), its width 204 becomes 247, and its height 20 becomes 24
	// (24.6).
	Ctrl::SetZoomMeasure(Size(120, 16));
	Quimbrel w;
	EXPECT_EQ(w.GetRect(), Rect(0, 0, 528, 172));
	EXPECT_EQ(w.GetMinSize(), Size(528, 172));
	const Item items[8] = {
		{ "firstperson", RectC(135, 19, 247, 24) },
		{ "end1", RectC(383, 19, 116, 24) },
		{ "end2", RectC(383, 59, 135, 24) },
		{ "nuclearresult", RectC(14, 137, 494, 24) },
		{ "dv___4", RectC(4, 59, 130, 23) },
		{ "secondperson", RectC(135, 59, 247, 23) },
		{ "dv___6", RectC(33, 19, 101, 24) },
		{ "relationshipresult", RectC(14, 98, 494, 23) },
	};
	ExpectRects(w, items);
	// Because edges are scaled separately, this checks that no child ends outside the scaled 528 x
	// 172 window.
	for(int i = 0; i < 8; i++) {
		Rect r = w.GetChild(i)->GetRect();
		EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 528 && r.bottom <= 172) << i;
	}
}

TEST_F(Window, TextsFontsAndFocusAsConstructed)
{
	Quimbrel w;
	EXPECT_EQ(w.dv___6.GetText(), "If you are the ");
	EXPECT_EQ(w.end1.GetText(), " of your ancestor");
	EXPECT_EQ(w.dv___4.GetText(), "and your relative is a ");
	EXPECT_EQ(w.end2.GetText(), " of the same ancestor");
	EXPECT_EQ(w.dv___6.GetAlign(), ALIGN_RIGHT);
	EXPECT_EQ(w.dv___4.GetAlign(), ALIGN_RIGHT);
	EXPECT_EQ(w.end1.GetAlign(), ALIGN_LEFT);
	EXPECT_EQ(w.nuclearresult.GetAlign(), ALIGN_LEFT);
	// None of these labels chooses an access key, so a '&' in their texts would be shown as it
	// stands.
	for(Label* l : { &w.end1, &w.end2, &w.dv___4, &w.dv___6, &w.relationshipresult })
		EXPECT_EQ(l->GetAccessKey(), 0);
	EXPECT_TRUE(w.relationshipresult.GetFont().IsBold());
	EXPECT_EQ(w.relationshipresult.GetFont().GetFlags() & 0x8000, 0x8000u);
	EXPECT_FALSE(w.nuclearresult.GetFont().IsBold());
	EXPECT_EQ(w.relationshipresult.GetText(), "");
	EXPECT_EQ(w.nuclearresult.GetText(), "");
	// No child takes focus, and constructing the window does not open it.
	for(int i = 0; i < w.GetChildCount(); i++)
		EXPECT_FALSE(w.GetChild(i)->IsWantFocus()) << i;
	EXPECT_FALSE(w.IsOpen());
}

// SetLabel reads '&' as choosing the next character as access key and "&&" as a literal ampersand:
// "&Open && close" gives "Open & close" with key 'O'. SetText takes the text literally and clears
// the key, and a trailing '&' is kept as text.
TEST(LabelText, AmpersandChoosesTheAccessKeyOnlyInSetLabel)
{
	Label l;
	l.SetLabel("&Open && close");
	EXPECT_EQ(l.GetText(), "Open & close");
	EXPECT_EQ(l.GetAccessKey(), 'O');
	l.SetText("Fish & chips");
	EXPECT_EQ(l.GetText(), "Fish & chips");
	EXPECT_EQ(l.GetAccessKey(), 0);
	l.SetLabel("trailing &");
	EXPECT_EQ(l.GetText(), "trailing &");
}

// A translation file reaches SetLabel, so a translated text may choose an access key.
TEST_F(Window, TranslatedLabelTextMayChooseAnAccessKey)
{
	// The process id in the name keeps parallel runs from sharing one file.
	std::filesystem::path file = std::filesystem::temp_directory_path() /
		("quimbrel-access-key-" + std::to_string(getpid()) + ".tr");
	// A language line, then one "source" = "target" pair per line; the target begins with '&' to
	// pick an access key.
	std::ofstream(file) << "language \"de\"\n\"If you are the \" = \"&Wenn du der \"\n";
	String error;
	ASSERT_TRUE(LoadTranslationFile(file.u8string(), error)) << error.ToStd();
	std::filesystem::remove(file);
	// The language is active only while the window is built, yet the label keeps the German text
	// and key afterwards, so translation happens at construction.
	SetCurrentLanguage("de");
	Quimbrel w;
	SetCurrentLanguage("");
	ClearTranslations();
	EXPECT_EQ(w.dv___6.GetText(), "Wenn du der ");
	EXPECT_EQ(w.dv___6.GetAccessKey(), 'W');
}

// Texts of the sixteen list entries; entry i has key i + 1.
const char* const person_texts[16] = {
	"Child", "Grand Child", "Great Grand Child", "2nd Great Grand Child", "3rd Great Grand Child",
	"4th Great Grand Child", "5th Great Grand Child", "6th Great Grand Child", "7th Great Grand Child",
	"8th Great Grand Child", "9th Great Grand Child", "10th Great Grand Child", "11th Great Grand Child",
	"12th Great Grand Child", "13th Great Grand Child", "14th Great Grand Child",
};

// With no choice the data is a void Value, which converts to int as -2147483648. This is the state
// Compute treats as "not chosen yet".
TEST_F(Window, BothListsOfferSixteenGenerationsWithNoChoice)
{
	Quimbrel w;
	for(DropList* list : { &w.firstperson, &w.secondperson }) {
		ASSERT_EQ(list->GetCount(), 16);
		for(int i = 0; i < 16; i++) {
			EXPECT_EQ(list->GetKey(i), Value(i + 1));
			EXPECT_EQ(list->GetValue(i).ToString(), person_texts[i]);
		}
		EXPECT_TRUE(list->GetData().IsVoid());
		EXPECT_EQ((int)list->GetData(), -2147483648);
		EXPECT_FALSE(list->IsModified());
	}
}

// Each list has a separate action object bound to this window's Compute, each with a count of one.
TEST_F(Window, EachListHoldsItsOwnBoundAction)
{
	Quimbrel w;
	typedef CallbackMethodAction<Quimbrel, void (Quimbrel::*)()> Bound;
	const CallbackAction* a1 = w.firstperson.WhenAction.GetAction();
	const CallbackAction* a2 = w.secondperson.WhenAction.GetAction();
	ASSERT_TRUE(a1 && a2);
	EXPECT_NE(a1, a2);
	for(const CallbackAction* a : { a1, a2 }) {
		EXPECT_EQ(a->count, 1);
		const Bound* b = dynamic_cast<const Bound*>(a);
		ASSERT_TRUE(b);
		EXPECT_EQ(b->object, &w);
		EXPECT_TRUE(b->method == &Quimbrel::Compute);
	}
}

// Expected tables, written out as the naming rules give them.
const char* const sibling_line[16] = {
	"Sibling", "Niece/Nephew", "GrandNiece/Nephew", "Great GrandNiece/Nephew", "Great Great GrandNiece/Nephew",
	"2x Great GrandNiece/Nephew", "3x Great GrandNiece/Nephew", "4x Great GrandNiece/Nephew",
	"5x Great GrandNiece/Nephew", "6x Great GrandNiece/Nephew", "7x Great GrandNiece/Nephew",
	"8x Great GrandNiece/Nephew", "9x Great GrandNiece/Nephew", "10x Great GrandNiece/Nephew",
	"11x Great GrandNiece/Nephew", "12x Great GrandNiece/Nephew",
};
// Row names for the first column: a first person one generation down with the relative r
// generations up.
const char* const forebear_line[16] = {
	"Sibling", "Aunt/Uncle", "Great Aunt/Uncle", "Great Great Aunt/Uncle", "2x Great Aunt/Uncle",
	"3x Great Aunt/Uncle", "4x Great Aunt/Uncle", "5x Great Aunt/Uncle", "6x Great Aunt/Uncle",
	"7x Great Aunt/Uncle", "8x Great Aunt/Uncle", "9x Great Aunt/Uncle", "10x Great Aunt/Uncle",
	"11x Great Aunt/Uncle", "12x Great Aunt/Uncle", "13x Great Aunt/Uncle",
};
// Indexed by the cousin degree, min(r, c); index 0 is never used, since cousins need both r and c
// above zero.
const char* const ordinals[16] = {
	"", "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th", "13th", "14th", "15th",
};
// Indexed by |r - c|, which for r and c from 1 to 15 is at most 14.
const char* const removals[15] = {
	"", " once removed", " twice removed", " three times removed", " four times removed", " five times removed",
	" six times removed", " seven times removed", " eight times removed", " nine times removed",
	" ten times removed", " eleven times removed", " twelve times removed", " thirteen times removed",
	" fourteen times removed",
};
// Nuclear terms along row 0, indexed by column.
const char* const descendants[16] = {
	"Sister/Brother", "Son/Daughter", "GrandSon/GrandDaughter", "Great GrandSon/GrandDaughter",
	"Great Great GrandSon/GrandDaughter", "2x Great GrandSon/GrandDaughter", "3x Great GrandSon/GrandDaughter",
	"4x Great GrandSon/GrandDaughter", "5x Great GrandSon/GrandDaughter", "6x Great GrandSon/GrandDaughter",
	"7x Great GrandSon/GrandDaughter", "8x Great GrandSon/GrandDaughter", "9x Great GrandSon/GrandDaughter",
	"10x Great GrandSon/GrandDaughter", "11x Great GrandSon/GrandDaughter", "12x Great GrandSon/GrandDaughter",
};
// Nuclear terms down column 0, indexed by row; index 0 repeats the sibling term of descendants.
const char* const forebears[16] = {
	"Sister/Brother", "Father/Mother", "GrandFather/GrandMother", "Great GrandFather/GrandMother",
	"Great Great GrandFather/GrandMother", "2x Great GrandFather/GrandMother", "3x Great GrandFather/GrandMother",
	"4x Great GrandFather/GrandMother", "5x Great GrandFather/GrandMother", "6x Great GrandFather/GrandMother",
	"7x Great GrandFather/GrandMother", "8x Great GrandFather/GrandMother", "9x Great GrandFather/GrandMother",
	"10x Great GrandFather/GrandMother", "11x Great GrandFather/GrandMother", "12x Great GrandFather/GrandMother",
};

// r and c are zero-based generations (list key minus one). Row 0 and column 0 are named lines, and
// everything else is a cousin: r = 2, c = 5 gives degree 2 and removal 3, that is "2nd cousin
// three times removed".
std::string ExpectedKinship(int r, int c)
{
	if(r == 0)
		return sibling_line[c];
	if(c == 0)
		return forebear_line[r];
	int degree = std::min(r, c);
	return std::string(ordinals[degree]) + " cousin" + removals[std::abs(r - c)];
}

// Only row 0 and column 0 have nuclear terms; 16 + 16 cells minus the shared [0][0] gives the 31
// counted below.
std::string ExpectedNuclear(int r, int c)
{
	return r == 0 ? descendants[c] : c == 0 ? forebears[r] : "";
}

TEST_F(Window, KinshipTableHoldsEveryName)
{
	Quimbrel w;
	ASSERT_EQ(w.kinship.GetCount(), 16);
	int longest = 0, shortest = 100;
	for(int r = 0; r < 16; r++) {
		ASSERT_EQ(w.kinship[r].GetCount(), 16);
		for(int c = 0; c < 16; c++) {
			const String& s = w.kinship[r][c];
			EXPECT_EQ(s.ToStd(), ExpectedKinship(r, c)) << r << "," << c;
			EXPECT_EQ(TrimBoth(s), s);
			// Away from row 0 and column 0 the name depends only on min(r, c) and |r - c|, so the
			// table is symmetric there.
			if(r && c) {
				EXPECT_EQ(s, w.kinship[c][r]);
			}
			longest = std::max(longest, s.GetLength());
			shortest = std::min(shortest, s.GetLength());
		}
	}
	// "1st cousin fourteen times removed" reaches 33 characters, and "Sibling" has the fewest at
	// 7.
	EXPECT_EQ(longest, 33);
	EXPECT_EQ(shortest, 7);
	struct { int r, c; const char* text; } spot[] = {
		{ 0, 1, "Niece/Nephew" }, { 1, 0, "Aunt/Uncle" }, { 0, 15, "12x Great GrandNiece/Nephew" },
		{ 15, 0, "13x Great Aunt/Uncle" }, { 2, 5, "2nd cousin three times removed" },
		{ 9, 4, "4th cousin five times removed" }, { 10, 8, "8th cousin twice removed" },
		{ 11, 11, "11th cousin" }, { 12, 13, "12th cousin once removed" }, { 15, 1, "1st cousin fourteen times removed" },
	};
	for(auto& s : spot)
		EXPECT_EQ(w.kinship[s.r][s.c], s.text);
}

TEST_F(Window, NuclearTableHoldsThirtyOneTerms)
{
	Quimbrel w;
	ASSERT_EQ(w.nuclear.GetCount(), 16);
	int terms = 0;
	for(int r = 0; r < 16; r++) {
		ASSERT_EQ(w.nuclear[r].GetCount(), 16);
		for(int c = 0; c < 16; c++) {
			EXPECT_EQ(w.nuclear[r][c].ToStd(), ExpectedNuclear(r, c)) << r << "," << c;
			EXPECT_EQ(TrimBoth(w.nuclear[r][c]), w.nuclear[r][c]);
			// Counts the cells that hold a term.
			terms += !w.nuclear[r][c].IsEmpty();
		}
	}
	EXPECT_EQ(terms, 31);
}

// Compute puts these prefixes before each kinship name and each nuclear term, closing the latter
// with " ]".
const char* const lead = "  They would be your ";
const char* const nuclear_lead = "[ In the nuclear family they would be your ";

std::string Upper(const char* kin) { return std::string(lead) + kin; }
std::string Lower(const char* term) { return std::string(nuclear_lead) + term + " ]"; }

// SetData runs no WhenAction, as the DropListData test shows, so Compute has to be called here
// directly.
void Pick(Quimbrel& w, int k1, int k2)
{
	w.firstperson.SetData(k1);
	w.secondperson.SetData(k2);
	w.Compute();
}

// Goes through all 256 key pairs on one window, so each result must replace the previous one. An
// empty nuclear term must leave the lower line empty rather than bracketed.
TEST_F(Window, ComputeNamesEveryPair)
{
	Quimbrel w;
	for(int k1 = 1; k1 <= 16; k1++)
		for(int k2 = 1; k2 <= 16; k2++) {
			Pick(w, k1, k2);
			EXPECT_EQ(w.relationshipresult.GetText().ToStd(), lead + ExpectedKinship(k1 - 1, k2 - 1));
			std::string term = ExpectedNuclear(k1 - 1, k2 - 1);
			EXPECT_EQ(w.nuclearresult.GetText().ToStd(), term.empty() ? "" : Lower(term.c_str()));
		}
}

TEST_F(Window, ComputeExamples)
{
	// For (16, 1), row 15 of column 0 is the forebear line "13x Great Aunt/Uncle", while the
	// nuclear term is forebears[15], "12x Great GrandFather/GrandMother".
	struct { int k1, k2; const char* kin; const char* term; } examples[] = {
		{ 1, 1, "Sibling", "Sister/Brother" },
		{ 1, 2, "Niece/Nephew", "Son/Daughter" },
		{ 3, 1, "Great Aunt/Uncle", "GrandFather/GrandMother" },
		{ 2, 3, "1st cousin once removed", nullptr },
		{ 4, 4, "3rd cousin", nullptr },
		{ 1, 16, "12x Great GrandNiece/Nephew", "12x Great GrandSon/GrandDaughter" },
		{ 16, 1, "13x Great Aunt/Uncle", "12x Great GrandFather/GrandMother" },
		{ 16, 16, "15th cousin", nullptr },
	};
	Quimbrel w;
	for(auto& e : examples) {
		Pick(w, e.k1, e.k2);
		EXPECT_EQ(w.relationshipresult.GetText().ToStd(), Upper(e.kin));
		EXPECT_EQ(w.nuclearresult.GetText().ToStd(), e.term ? Lower(e.term) : "");
	}
}

// While either list has no choice, Compute leaves both lines as they were, whether that is empty
// or an earlier result.
TEST_F(Window, ComputeWaitsForBothChoices)
{
	Quimbrel w;
	w.firstperson.SetData(1);
	w.Compute();
	EXPECT_EQ(w.relationshipresult.GetText(), "");
	EXPECT_EQ(w.nuclearresult.GetText(), "");

	Pick(w, 1, 2);
	w.secondperson.SetData(Value());   // back to no choice: the lines keep what they show
	w.Compute();
	EXPECT_EQ(w.relationshipresult.GetText().ToStd(), Upper("Niece/Nephew"));
	EXPECT_EQ(w.nuclearresult.GetText().ToStd(), Lower("Son/Daughter"));
}

// A pair with no nuclear term clears the lower line instead of keeping the previous pair's term.
TEST_F(Window, LeavingThePairWithAChildClearsTheLowerLine)
{
	Quimbrel w;
	Pick(w, 1, 3);
	EXPECT_EQ(w.nuclearresult.GetText().ToStd(), Lower("GrandSon/GrandDaughter"));
	Pick(w, 2, 3);
	EXPECT_EQ(w.relationshipresult.GetText().ToStd(), Upper("1st cousin once removed"));
	EXPECT_EQ(w.nuclearresult.GetText(), "");
}

// After (2, 2) the lines read "1st cousin" with an empty lower line, and any key outside 1 to 16
// in either list must leave them so.
TEST_F(Window, KeysOutsideTheTablesChangeNothing)
{
	Quimbrel w;
	Pick(w, 2, 2);
	for(int bad : { 0, 17, -1, 1000, 2147483647 }) {
		Pick(w, bad, 1);
		Pick(w, 1, bad);
		EXPECT_EQ(w.relationshipresult.GetText().ToStd(), Upper("1st cousin"));
		EXPECT_EQ(w.nuclearresult.GetText(), "");
	}
}

// A cell of only white space counts as empty. Other text is shown exactly as stored, surrounding
// spaces included.
TEST_F(Window, NuclearCellOfWhiteSpaceCountsAsEmpty)
{
	Quimbrel w;
	w.nuclear[0][1] = " \t\r\n\v\f";
	w.nuclear[0][2] = " padded ";
	Pick(w, 1, 2);
	EXPECT_EQ(w.nuclearresult.GetText(), "");
	Pick(w, 1, 3);
	EXPECT_EQ(w.nuclearresult.GetText().ToStd(), Lower(" padded "));
}

// The wheel over a closed list: from no choice either way picks "Child"; past the ends nothing runs.
TEST_F(Window, WheelStepsTheChoiceAndRunsComputeOnlyOnAChange)
{
	Quimbrel w;
	w.secondperson.SetData(2);
	// A wheel delta of 120 on a list with no choice selects the first entry and runs Compute,
	// giving (1, 2), "Niece/Nephew".
	w.firstperson.MouseWheel(Point(1, 1), 120, 0);
	EXPECT_EQ((int)w.firstperson.GetData(), 1);
	EXPECT_EQ(w.relationshipresult.GetText().ToStd(), Upper("Niece/Nephew"));

	// A marker text that shows whether Compute ran.
	w.relationshipresult.SetText("untouched");
	w.firstperson.MouseWheel(Point(1, 1), 120, 0);     // away from the user on the first entry
	EXPECT_EQ((int)w.firstperson.GetData(), 1);
	EXPECT_EQ(w.relationshipresult.GetText(), "untouched");

	w.firstperson.MouseWheel(Point(1, 1), -120, 0);    // towards the user: the next entry
	EXPECT_EQ((int)w.firstperson.GetData(), 2);
	EXPECT_EQ(w.relationshipresult.GetText().ToStd(), Upper("1st cousin"));

	// Key 16 is the last entry, so a further step down does not change the choice.
	w.firstperson.SetData(16);
	w.relationshipresult.SetText("untouched");
	w.firstperson.MouseWheel(Point(1, 1), -120, 0);    // past the last entry
	EXPECT_EQ((int)w.firstperson.GetData(), 16);
	EXPECT_EQ(w.relationshipresult.GetText(), "untouched");

	Quimbrel fresh;
	// On a new window, a step down from no choice also picks the first entry.
	fresh.secondperson.MouseWheel(Point(1, 1), -120, 0);
	EXPECT_EQ((int)fresh.secondperson.GetData(), 1);
}

// SetData marks the list modified but does not run WhenAction, although the value selects index 0.
TEST(DropListData, SetDataMarksModifiedWithoutAction)
{
	DropList list;
	int runs = 0;
	list.WhenAction = CallbackFn([&] { runs++; });
	list.Add(1, "one");
	list.SetData(1);
	EXPECT_TRUE(list.IsModified());
	EXPECT_EQ(runs, 0);
	EXPECT_EQ(list.GetIndex(), 0);
}

}
