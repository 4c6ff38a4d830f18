// Tests of the file object: list operations, finding, adding and deleting,
// reserved-header order, sorts, checks, creation headers and estimates.
#include "hardata.h"

#include <gtest/gtest.h>

#include "harread.h"
#include "stringlists.h"
#include "testbytes.h"

using namespace vx;

namespace {

// The name goes in exactly as given; the tests see it padded to four characters only when the
// header is added with AddHeaderNil, so InsertItem and SwapItems leave "X" as "X". The caller owns
// the result.
PHVHeader Named(const std::string& name, const std::string& type = "2I", const std::string& longName = "") {
    auto h = std::make_unique<THVHeader>(name, longName);
    h->SetHeadType(type);
    h->StoreMethod = "FULL";
    h->NumRow = 1;
    h->NumCol = 1;
    return h;
}

// Positions run from 1 to the count, and an empty entry shows as "-", so a comparison also proves
// where the gaps are.
std::vector<std::string> Names(const THarData& hd) {
    std::vector<std::string> r;
    for (int k = 1; k <= hd.GetHeadCount(); ++k) r.push_back(hd.GetHeadItem(k) ? hd.GetHeadItem(k)->Header : "-");
    return r;
}

// A failed ASSERT_TRUE returns from this helper alone; the calling test goes on and then fails on
// its own comparison of names.
void Add(THarData& hd, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        PHVHeader h = Named(n);
        std::string e;
        ASSERT_TRUE(hd.AddHeaderNil(h, e)) << e;
    }
}

}  // namespace

// The owner passed in tells who has the header afterwards: it is empty once the list took the
// header and still set when the call refused it.
TEST(FileObject, ListOperations) {
    THarData hd;
    Add(hd, {"A", "B", "C"});
    EXPECT_EQ(hd.GetHeadItem(0), nullptr);
    EXPECT_EQ(hd.GetHeadItem(4), nullptr);
    PHVHeader x = Named("X");
    // With three entries, position 4 lies just past the end. The refusal leaves x with the caller,
    // which is why the same x can be inserted at 1 next.
    hd.InsertItem(4, x);  // cannot append
    EXPECT_TRUE(x);
    EXPECT_EQ(hd.GetHeadCount(), 3);
    hd.InsertItem(1, x);
    EXPECT_FALSE(x);
    EXPECT_EQ(Names(hd), (std::vector<std::string>{"X", "A   ", "B   ", "C   "}));
    PHVHeader y = Named("Y");
    // The list has four entries here, so position 9 displaces nothing: the result is empty and Y
    // becomes entry 5.
    PHVHeader old = hd.SwapItems(9, y);  // out of range: appends
    EXPECT_FALSE(old);
    EXPECT_EQ(hd.GetHeadCount(), 5);
    PHVHeader z = Named("Z");
    // This form finds the place by the item's address and hands the displaced header back, so old
    // now owns "X".
    old = hd.SwapItems(hd.GetHeadItem(1), z);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Header, "X");
    hd.ExchangeItems(1, 5);
    EXPECT_EQ(Names(hd), (std::vector<std::string>{"Y", "A   ", "B   ", "C   ", "Z"}));
    THVHeader* b = hd.GetHeadItem(3);
    EXPECT_EQ(hd.IndexOfItem(b), 3);
    // Holding the extracted header in gotB keeps b pointing at a live object, so the search for it
    // just below is valid and gives 0, the answer for not found.
    PHVHeader gotB = hd.ExtractItem(b);
    EXPECT_EQ(gotB.get(), b);
    EXPECT_EQ(hd.IndexOfItem(b), 0);
    PHVHeader empty;
    // The list is now Y, A, C, Z. Emptying entry 2 keeps the later positions, so C is still found
    // at 3 until the purge closes the gap.
    hd.SetHeadItem(2, empty);
    EXPECT_FALSE(hd.GetHasHeadItem(2));
    std::string emes;
    EXPECT_EQ(hd.FindHedNo("C"), 3);
    EXPECT_TRUE(hd.PurgeNilHeaders(emes));
    EXPECT_EQ(Names(hd), (std::vector<std::string>{"Y", "C   ", "Z"}));
    // Three entries remain after the purge, so 4 is the first position out of range; the refusal
    // must leave the list as it was for the deletion that follows.
    EXPECT_FALSE(hd.DeleteHeader(4, emes));
    EXPECT_EQ(emes, "HedNo out of Range [DeleteHeader]");
    EXPECT_TRUE(hd.DeleteHeader(1, emes));
    EXPECT_EQ(Names(hd), (std::vector<std::string>{"C   ", "Z"}));
    PHVHeader none;
    EXPECT_FALSE(hd.AddHeaderNil(none, emes));
    EXPECT_EQ(emes, "Unexpected Nil Pointer [AddHeaderNil]");
    hd.ClearItems(true);
    EXPECT_EQ(hd.GetHeadCount(), 0);
}

// Fills the list to one below the limit, then checks that one more header fits and the next is
// refused.
TEST(FileObject, HeaderLimit) {
    THarData hd;
    // Starting at 1 with a strict comparison adds MaxHarHeaders - 1 entries, here 110049, which
    // leaves room for exactly one.
    for (int k = 1; k < MaxHarHeaders; ++k) {
        PHVHeader none;
        hd.AddItem(none);  // empty entries count as entries
    }
    std::string emes;
    PHVHeader h = Named("LAST");
    EXPECT_TRUE(hd.AddHeaderNil(h, emes)) << emes;
    EXPECT_EQ(hd.GetHeadCount(), 110050);
    // h was emptied by the successful addition, so it can take a new header; after the refusal it
    // must still own that one.
    h = Named("MORE");
    EXPECT_FALSE(hd.AddHeaderNil(h, emes));
    EXPECT_EQ(emes, "Too many headers: max is 110050 [AddHeaderNil]");
    EXPECT_TRUE(h);
}

// One integer header and one string header, so that each search can fail on the name, the type or
// the length in turn.
TEST(FileObject, FindingHeaders) {
    THarData hd;
    PHVHeader a = Named("AB", "2I", "Real GDP");
    // Length checks read different fields by type: NumCol for the 2I header, so 5 fails against 4,
    // and LenString for the 1C header, so 10 fails against 12.
    a->NumCol = 4;
    PHVHeader s = Named("STR", "1C", "");
    s->NumString = 1;
    s->LenString = 12;
    std::string emes;
    ASSERT_TRUE(hd.AddHeaderNil(a, emes));
    ASSERT_TRUE(hd.AddHeaderNil(s, emes));
    // Lookup ignores case and padding: "ab" finds the entry stored from "AB".
    EXPECT_EQ(hd.FindHedNo("ab"), 1);
    EXPECT_EQ(hd.FindHedName("real gdp"), 1);
    EXPECT_EQ(hd.FindHedName(""), 2);
    THVHeader* h = nullptr;
    int32_t pos = 0;
    EXPECT_FALSE(hd.SeekHeaderByName("  ", h, pos, emes));
    EXPECT_EQ(emes, "SeekHead is empty string [SeekHeaderByName]");
    EXPECT_FALSE(hd.SeekHeaderByName("QQ", h, pos, emes));
    EXPECT_EQ(emes, "No header QQ [SeekHeaderByName]");
    // The name exists but the type differs, so the message gives both types and repeats the name
    // as the caller wrote it.
    EXPECT_FALSE(hd.SeekTypedHeader("ab", "1C", pos, h, emes));
    EXPECT_EQ(emes, "Header ab is type 2I, expected 1C [SeekTypedHeader]");
    EXPECT_FALSE(hd.SeekTypedHeaderColLen("AB", "2I", 5, h, emes));
    EXPECT_EQ(emes, "NumCol<>5 at header AB [SeekTypedHeaderColLen]");
    EXPECT_FALSE(hd.SeekTypedHeaderColLen("STR", "1C", 10, h, emes));
    EXPECT_EQ(emes, "LenString<>10 at header STR [SeekTypedHeaderColLen]");
    EXPECT_TRUE(hd.SeekTypedHeaderColLen("STR", "1C", 12, h, emes));
}

TEST(FileObject, ReservedOrderAndSorts) {
    THarData hd;
    Add(hd, {"A2", "XXAB", "A1", "XXCD", "B0"});
    std::string emes;
    EXPECT_TRUE(hd.SortHeaders(emes));
    // Ordinary headers come out in name order behind the XX ones. The XX headers appear reversed:
    // a plain sort puts them last as XXAB, XXCD, and moving each in turn to the front leaves XXCD
    // ahead.
    EXPECT_EQ(Names(hd), (std::vector<std::string>{"XXCD", "XXAB", "A1  ", "A2  ", "B0  "}));

    THarData rs;
    Add(rs, {"XXZZ", "XXAA", "XXMM"});
    rs.SortHeaders(emes);
    // With nothing but XX headers, the sorted order already has them in front, so no move reverses
    // them.
    EXPECT_EQ(Names(rs), (std::vector<std::string>{"XXAA", "XXMM", "XXZZ"}));

    THarData mv;
    Add(mv, {"XXA1", "XXA2", "B", "XXC", "D", "XXE"});
    mv.MoveXXHeadersFirst();
    // The leading run XXA1, XXA2 stays put. Each later XX header goes directly behind that run, so
    // XXE, moved after XXC, lands before it; B and D keep their order.
    EXPECT_EQ(Names(mv), (std::vector<std::string>{"XXA1", "XXA2", "XXE ", "XXC ", "B   ", "D   "}));

    for (bool realFirst : {true, false}) {
        THarData cs;
        std::string e;
        // The coefficient names run against the header names: Alpha belongs to R2 and zeta to R1,
        // so R2 coming first proves which name was the sort key.
        for (auto [name, coef] : {std::pair{"R1", "zeta"}, std::pair{"R2", "Alpha"}}) {
            PHVHeader h;
            ASSERT_TRUE(CreateUnLabelledRE(h, name, "", 1, TDims{1, 1, 1, 1, 1, 1, 2}, false, e));
            h->SetCoeffName(coef);
            ASSERT_TRUE(cs.AddHeaderNil(h, e)) << e;
        }
        Add(cs, {"I1", "I0"});
        ASSERT_TRUE(cs.SortHeadersByCoeffName(realFirst, e));
        if (realFirst)
            EXPECT_EQ(Names(cs), (std::vector<std::string>{"R2  ", "R1  ", "I0  ", "I1  "}));
        else
            EXPECT_EQ(Names(cs), (std::vector<std::string>{"I0  ", "I1  ", "R2  ", "R1  "}));
        // The sort must not leave anything in the Userp4 field of the headers it has ordered.
        for (int k = 1; k <= cs.GetHeadCount(); ++k) EXPECT_EQ(cs.GetHeadItem(k)->Userp4, nullptr);
    }
}

TEST(FileObject, ChecksBeforeWriting) {
    THarData hd;
    Add(hd, {"ab", "AB"});
    std::string emes;
    // True means that a problem was found and emes describes it. Both names are stored as "AB  ",
    // so they clash although they were given in different case.
    EXPECT_TRUE(hd.CheckHarFile(emes));
    EXPECT_EQ(emes, "Header \"AB  \" appears twice, at positions 1 and 2");
    THarData il;
    Add(il, {"OK", "XXQQ"});
    PHVHeader odd = Named("OK");
    il.AddItem(odd);
    // Renaming the stored item directly gets a bad name past the adding step. It also removes the
    // second "OK", so the duplicate search at the end finds nothing.
    il.GetHeadItem(3)->Header = "A-B";
    EXPECT_TRUE(il.CheckHarFile(emes));
    EXPECT_EQ(emes, "Header no 3, \"A-B \" is illegal: \r\nHeader must only contain letters A-Z or digits 0-9");
    std::string name;
    int32_t p1 = 0, p2 = 0;
    EXPECT_FALSE(il.FindDupeHeds(name, p1, p2));
}

TEST(FileObject, CreationHeadersAndEstimates) {
    PHarData hd;
    std::string emes;
    ASSERT_TRUE(NewHarFile(hd, "unknown", "today", false, emes)) << emes;
    EXPECT_FALSE(hd->OldLahey);
    ASSERT_TRUE(hd->CreationDateHeader);
    // Strings are numbered from 1 in StringRec, and entry 0 is unused.
    EXPECT_EQ(hd->CreationDateHeader->StringRec[1], "at today");
    EXPECT_EQ(hd->CreationDateHeader->LenString, 70);
    EXPECT_EQ(hd->CreatingProgHeader->StringRec, (THVDim1<std::string>{"", "unknown", "unknown"}));
    EXPECT_EQ(hd->CreatingProgCompilerHeader->StringRec[1], "unknown");
    EXPECT_EQ(hd->CreatingProgCompilerHeader->LenString, 6);
    ASSERT_TRUE(hd->HistoryHeader);
    EXPECT_EQ(hd->HistoryHeader->Header, "XXHS");
    EXPECT_EQ(hd->HistoryHeader->LenString, 60);
    ASSERT_TRUE(hd->SetCreatingProgHeader("vendrix", emes));
    EXPECT_EQ(hd->CreatingProgHeader->StringRec[1], "vendrix");
    // The compiler text keeps its width of 6 after the program name is replaced by a longer one.
    EXPECT_EQ(hd->CreatingProgCompilerHeader->StringRec[1].size(), 6u);

    THarData bare;
    // Completing an object that had no creation headers supplies them, with a fixed text in place
    // of the time.
    ASSERT_TRUE(bare.CompleteHarFile(false, emes));
    EXPECT_EQ(bare.CreationDateHeader->StringRec[1], "at unknown time");
    EXPECT_TRUE(bare.HistoryHeader);

    THarData sz;
    for (auto [name, n] : {std::pair{"R1", 10}, std::pair{"R2", 20}}) {
        PHVHeader h;
        ASSERT_TRUE(CreateUnLabelledRE(h, name, "", 1, TDims{1, 1, 1, 1, 1, 1, n}, false, emes));
        ASSERT_TRUE(sz.AddHeaderNil(h, emes));
    }
    // The sizes are 10 and 20. The result is the size of the largest array taken and total is the
    // sum taken: at 25 the 10 fits but 10 + 20 does not, while at 30 both do, giving 20 and 30.
    int64_t total = -1;
    EXPECT_EQ(sz.FindTopSiz(5, total), 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(sz.FindTopSiz(25, total), 10);
    EXPECT_EQ(total, 10);
    EXPECT_EQ(sz.FindTopSiz(30, total), 20);
    EXPECT_EQ(total, 30);
    // capacity 0 (also with a one-element header) and a negative capacity end
    // with nothing taken
    {
        THarData one;
        PHVHeader h;
        ASSERT_TRUE(CreateUnLabelledRE(h, "R1", "", 1, TDims{1, 1, 1, 1, 1, 1, 1}, false, emes));
        ASSERT_TRUE(one.AddHeaderNil(h, emes));
        for (int64_t capacity : {int64_t(0), int64_t(-1)}) {
            // Presetting -1 shows that the call itself writes the 0, even when it takes nothing.
            total = -1;
            EXPECT_EQ(one.FindTopSiz(capacity, total), 0) << capacity;
            EXPECT_EQ(total, 0) << capacity;
        }
        EXPECT_EQ(one.FindTopSiz(1, total), 1);
        EXPECT_EQ(total, 1);
        total = -1;
        EXPECT_EQ(sz.FindTopSiz(0, total), 0);
        EXPECT_EQ(total, 0);
    }
    sz.CountRealsInHarFile();
    EXPECT_EQ(sz.TotRealCount, 30);
    // 256 + 1.01 * (40 + 256 + 24) + 1.01 * (80 + 256 + 24) + 512
    EXPECT_EQ(sz.GuessFileSize(), 256 + 323 + 364 + 512);
    int64_t mem = 0, one = 0;
    sz.GetMemSizesHarData(15, mem, one);
    // 30 is the sum of the two arrays and 20 the size of the larger one.
    EXPECT_EQ(mem, 30);
    EXPECT_EQ(one, 20);
}

TEST(FileObject, SolutionViewMarks) {
    THarData hd;
    std::string emes;
    ASSERT_TRUE(hd.CreateHistoryHeader(emes));
    Add(hd, {"P1", "C1", "N1"});
    hd.GetHeadItem(1)->Name = "price (p)";
    hd.GetHeadItem(2)->Name = "change (c)";
    hd.GetHeadItem(3)->Name = "(p)";
    hd.MarkSolViewChangeTypes();
    // A history header alone is not enough: without the marker text in it the object is not taken
    // for a solution view.
    EXPECT_FALSE(hd.FSolView);
    hd.HistoryHeader->StringRec = {"", "  #solview of run  "};
    // NumString counts the strings from entry 1 on, so it must be set together with the
    // two-element StringRec.
    hd.HistoryHeader->NumString = 1;
    hd.MarkSolViewChangeTypes();
    EXPECT_TRUE(hd.FSolView);
    // The mark is the letter in the brackets that end the long name; "(p)" on its own is enough.
    EXPECT_EQ(hd.GetHeadItem(1)->HVCTP, 'p');
    EXPECT_EQ(hd.GetHeadItem(2)->HVCTP, 'c');
    EXPECT_EQ(hd.GetHeadItem(3)->HVCTP, 'p');
}

TEST(FileObject, ListHeadsOfAFile) {
    vxtest::TempDir tmp("listheads");
    vxtest::HarBytes h;
    h.name("one").desc("2I", "FULL", "", {2, 1, 1}).intBlock(1, 1, 1, 1, 1, 1, 1, {1});
    h.name("TWO").desc("ZZ", "FULL", "", {1});
    h.save(tmp.file("h.har"));
    TStringListEx list;
    // An entry left from before shows that the list is replaced: the count must be 2 afterwards,
    // not 3.
    list.Add("old");
    std::string emes;
    ASSERT_TRUE(ListHeads(tmp.file("h.har"), list, emes)) << emes;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0), "ONE ");  // as the name record holds it
    EXPECT_EQ(list.Get(1), "TWO ");
    EXPECT_FALSE(ListHeads(tmp.file("none.har"), list, emes));
    // Each level adds its name behind the message, innermost first. Only the ending is compared
    // because the beginning can depend on the path.
    EXPECT_TRUE(emes.ends_with("[IsWhichLaheyFile] [OpenLaheyFile] [ListHeads]")) << emes;
}
