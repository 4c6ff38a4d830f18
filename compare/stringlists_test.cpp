// Tests of the string list, delimited text, holders and array fills.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <unistd.h>

#include "errors.h"
#include "stringlists.h"

using namespace vx;

namespace {
// Adds one to an outside counter for each destruction, so a test can tell a missed delete from a
// double one. The counter must outlive the object.
struct Counted : TObject {
    int* deletes;
    explicit Counted(int* d) : deletes(d) {}
    ~Counted() override { ++*deletes; }
};
}  // namespace

TEST(StringListTest, CursorClamps) {
    TStringListEx sl;
    // On an empty list this asks for position -1, which is raised to 0, so the cursor is at the
    // beginning and the end at once.
    sl.LastPos();
    EXPECT_EQ(sl.CurrentPos(), 0);
    EXPECT_TRUE(sl.Bof());
    EXPECT_TRUE(sl.Eof());
    sl.Add("a");
    sl.Add("b");
    sl.Add("c");
    sl.GotoPos(5);
    EXPECT_EQ(sl.CurrentPos(), 3);
    EXPECT_TRUE(sl.Eof());
    // The cursor is past the last entry, so the default comes back, and the step to 4 is cut to 3
    // again.
    EXPECT_EQ(sl.ReadLn("def"), "def");
    EXPECT_EQ(sl.CurrentPos(), 3);
    sl.GotoPos(-2);
    EXPECT_EQ(sl.CurrentPos(), 0);
    EXPECT_TRUE(sl.Bof());
    EXPECT_EQ(sl.ReadLn(""), "a");
    EXPECT_EQ(sl.ReadLn(""), "b");
    sl.LastPos();
    EXPECT_EQ(sl.CurrentStrDef(""), "c");
    sl.PrevPos();
    EXPECT_EQ(sl.CurrentPos(), 1);
    EXPECT_EQ(sl.StringsDef(-1, "d"), "d");
    EXPECT_EQ(StringsDef(nullptr, 0, "d"), "d");
    EXPECT_EQ(ObjectsDef(&sl, 7, nullptr), nullptr);
    // The checked accessors throw for a bad index, where the Def forms above return the default.
    EXPECT_THROW(sl.Get(3), EListError);
    EXPECT_THROW(sl.Put(-1, "x"), EListError);
}

TEST(StringListTest, Search) {
    TStringListEx sl;
    for (const char* s : {"Alpha", "beta", "size=3", "ALPHA", "x"}) sl.Add(s);
    EXPECT_EQ(sl.IndexOfEx("alpha", 0, 0), 0);
    EXPECT_EQ(sl.IndexOfEx("alpha", 1, 0), 3);
    EXPECT_EQ(sl.IndexOfEx("alpha", 1, 1), -1);  // looks at entry 1 only
    EXPECT_EQ(sl.IndexOfEx("beta", 1, 1), 1);
    EXPECT_EQ(sl.IndexOfEx("alpha", -5, 0), 0);
    // With or without the trailing '=', the name leads to the same search key.
    EXPECT_EQ(sl.IndexOfNameEx("Size", 0, 0), 2);
    EXPECT_EQ(sl.IndexOfNameEx("Size=", 0, 0), 2);
    EXPECT_EQ(sl.IndexOfNameEx("Siz", 0, 0), -1);
    EXPECT_EQ(sl.LastIndexOf("alpha", 0), 3);
    // Only entry 4, "x", is at or above the lower limit, so the match at 3 is not reached.
    EXPECT_EQ(sl.LastIndexOf("alpha", 4), -1);
    EXPECT_EQ(sl.GetValue("SIZE"), "3");
}

TEST(StringListTest, ChangeTrackingAndOwnedObjects) {
    int deletes = 0;
    {
        TStringListEx sl(true);
        sl.SetTrackChanges(true);
        sl.AddObject("a", new Counted(&deletes));
        sl.Add("b");
        EXPECT_FALSE(sl.HasChanges());  // adding is not tracked
        // Writing the text already there is no change; the different case two lines on is one.
        sl.Put(1, "b");
        EXPECT_FALSE(sl.HasChanges());
        sl.Put(1, "B");
        EXPECT_TRUE(sl.HasChanges());
        sl.Clear();
        EXPECT_FALSE(sl.HasChanges());
        EXPECT_EQ(deletes, 1);
        sl.AddObject("a", new Counted(&deletes));
        sl.AddObject("b", new Counted(&deletes));
        // Clear had reset the flag, and the two adds did not set it, so the change seen below
        // comes from this replacement alone.
        sl.PutObject(0, new Counted(&deletes));  // replaced object is freed
        EXPECT_EQ(deletes, 2);
        EXPECT_TRUE(sl.HasChanges());
        // Extraction hands the object to the test, which must delete it. The entry "b" remains,
        // which is why "c" lands at index 2.
        TObject* kept = sl.ExtractObject(1);
        delete kept;
        EXPECT_EQ(deletes, 3);
        sl.AddObject("c", new Counted(&deletes));
        sl.Delete(2);
        EXPECT_EQ(deletes, 4);
    }
    EXPECT_EQ(deletes, 5);  // the list frees each remaining object once
    int notOwned = 0;
    // This object is on the stack, so a list that deleted it would be wrong in memory as well as
    // in count. It is declared outside the block to outlive the list.
    Counted c(&notOwned);
    {
        TStringListEx sl(false);
        sl.AddObject("x", &c);
    }
    EXPECT_EQ(notOwned, 0);
}

TEST(StringListTest, DelimitedText) {
    TStringListEx sl;
    sl.Add("a b");
    sl.Add("c");
    EXPECT_EQ(sl.GetDelimitedTextEx(',', '"'), "a b,c");
    sl.Add("d,e");
    sl.Add("q\"t");
    EXPECT_EQ(sl.GetDelimitedTextEx(',', '"'), "a b,c,\"d,e\",\"q\"\"t\"");
    EXPECT_EQ(sl.GetDelimitedTextEx(' ', '"'), "\"a b\" c d,e \"q\"\"t\"");
    // With neither delimiter nor quote the entries are simply joined.
    EXPECT_EQ(sl.GetDelimitedTextEx('\0', '\0'), "a bcd,eq\"t");
    TStringListEx one;
    one.Add("");
    EXPECT_EQ(one.GetDelimitedTextEx(',', '"'), "\"\"");
    EXPECT_EQ(one.GetDelimitedTextEx(',', '\0'), "");

    TStringListEx in;
    // Covers a bare item, a quoted delimiter, a doubled quote and a final comma, which accounts
    // for the fourth, empty entry.
    in.SetDelimitedTextEx("a b,\"c,d\",\"x\"\"y\",", ',', '"');
    ASSERT_EQ(in.Count(), 4);
    EXPECT_EQ(in.Get(0), "a b");
    EXPECT_EQ(in.Get(1), "c,d");
    EXPECT_EQ(in.Get(2), "x\"y");
    EXPECT_EQ(in.Get(3), "");  // text ending in a delimiter
    in.SetDelimitedTextEx("", ',', '"');
    EXPECT_EQ(in.Count(), 0);
    in.SetDelimitedTextEx("\"open,ended", ',', '"');
    ASSERT_EQ(in.Count(), 1);
    EXPECT_EQ(in.Get(0), "open,ended");
    // Text straight after a closing quote becomes an entry of its own, giving q, rest and z.
    in.SetDelimitedTextEx("\"q\"rest,z", ',', '"');
    ASSERT_EQ(in.Count(), 3);
    EXPECT_EQ(in.Get(1), "rest");
    // round trip with the command-line form
    sl.SetDelimitedTextEx(sl.GetDelimitedTextEx(' ', '"'), ' ', '"');
    EXPECT_EQ(sl.Get(0), "a b");
    EXPECT_EQ(sl.Get(3), "q\"t");

    TStringListEx attrs;
    attrs.Add("name=a\"b&");
    // The expected text shows the space around the name dropped and the spaces leading the value
    // kept.
    attrs.Add(" key =  v");
    attrs.Add("bare");
    EXPECT_EQ(attrs.GetXMLAttr(), "name=\"a&quot;b&amp;\" key=\"  v\" bare=\"\"");
}

TEST(StringListTest, SaveAndLoadFile) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    const std::string name =
        (std::filesystem::temp_directory_path() / ("vx_sl_save_" + std::to_string(::getpid()) + ".txt")).string();
    TStringListEx sl;
    sl.Add("one");
    sl.Add("d\u00E9j\u00E0");
    TResult r = sl.SaveToFileEx(name);
    ASSERT_TRUE(r.OK) << r.Msg;
    // The accented letters take two bytes each in UTF-8, so the second line is 6 bytes plus CR LF,
    // 8 in all; the first is 3 plus 2.
    EXPECT_EQ(std::filesystem::file_size(name), 3u + 5 + 8);  // preamble, CR LF lines
    TStringListEx back;
    r = back.LoadFromFileEx(name);
    ASSERT_TRUE(r.OK) << r.Msg;
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Get(1), "d\u00E9j\u00E0");
    std::filesystem::remove(name);
    r = sl.SaveToFileEx("/nonexistent/dir/f.txt");
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 0);
    EXPECT_FALSE(r.Msg.empty());
}

// The file-stream holders: written unbuffered, read back buffered; a file
// that does not open raises the open error.
TEST(StringListTest, FileStreamHolders) {
    const std::string name =
        (std::filesystem::temp_directory_path() / ("vx_fs_" + std::to_string(::getpid()) + ".bin")).string();
    {
        // The holder's block ends before the size is checked, so the stream is released and the
        // file closed by then.
        IFileStream fs = CreateFS(name, fmCreate, 0);
        ASSERT_EQ(fs->Write("abcdef", 6), 6);
    }
    EXPECT_EQ(std::filesystem::file_size(name), 6u);
    {
        // The buffer of 4 is smaller than the 6-byte file, so one read has to go beyond a single
        // buffer. It asks for 8 and gets the 6 there are.
        IBufFileStream bs = CreateBFS(name, fmOpenRead, fmShareDenyWrite, 4);
        char buf[8] = {};
        EXPECT_EQ(bs->Read(buf, 8), 6);
        EXPECT_EQ(std::string(buf, 6), "abcdef");
    }
    std::filesystem::remove(name);
    // The file was removed just above, so opening it for reading must fail.
    EXPECT_THROW(CreateFS(name, fmOpenRead, 0), EFOpenError);
    EXPECT_THROW(CreateBFS(name, fmOpenRead, 0, 16), EFOpenError);
}

TEST(StringListTest, MathMaskRestoresAndClears) {
    unsigned before = GetMathExceptMask();
    {
        // 63 is the sum of all six mask bits, so the division below sets a flag instead of
        // trapping.
        IMathExcept m = SetMathExceptMask(63);
        EXPECT_EQ(m->GetRestoreMask(), before);
        // The volatile variables make the division happen at run time; a constant folded by the
        // compiler would raise no flag.
        volatile double zero = 0;
        volatile double x = 1 / zero;
        EXPECT_TRUE(std::isinf(x));
        EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    }
    EXPECT_EQ(GetMathExceptMask(), before);
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO));  // pending flags cleared
}

TEST(StringListTest, Fills) {
    std::vector<std::string> a(5);
    // A negative start counts as 0 and a negative span reaches the end, so all five are set and
    // the result is 4 - 0.
    EXPECT_EQ(FillStrArray(a, "x", -1, -1), 4);
    EXPECT_EQ(a[0], "x");
    EXPECT_EQ(FillStrArray(a, "y", 3, 10), 1);
    EXPECT_EQ(a[4], "y");
    EXPECT_EQ(a[2], "x");
    // The span is the distance to the last element, not a count: 1 sets elements 1 and 2.
    EXPECT_EQ(FillStrArray(a, "z", 1, 1), 1);
    EXPECT_EQ(a[2], "z");
    // the largest span fills through the last element, as a negative one
    EXPECT_EQ(FillStrArray(a, "w", 2, std::numeric_limits<int64_t>::max()), 2);
    EXPECT_EQ(a[4], "w");
    EXPECT_EQ(a[1], "z");
    EXPECT_EQ(FillStrArray(a, "v", std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()), -1);
    std::vector<std::string> empty;
    EXPECT_EQ(FillStrArray(empty, "z", -1, -1), -1);
    int64_t n[3] = {0, 0, 0};
    FillNativeInt(n, 2, 9);
    EXPECT_EQ(n[1], 9);
    EXPECT_EQ(n[2], 0);
    FillNativeInt(nullptr, 2, 9);
}
