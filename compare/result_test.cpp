// Tests of result records and format strings.
#include <gtest/gtest.h>

#include "result.h"
#include "stringlists.h"
#include "streams.h"

using namespace vx;

// Checks the record's setters, merging and printing, and then the format strings that its messages
// are built with. Each test reuses one record through several steps, so the values left by one
// step are the starting point of the next and the order of statements matters. The format test
// runs a table of expected texts and then the inputs that must throw.
TEST(ResultTest, SetResultCodeRules) {
    TResult r;
    r.Clear(false, 7);
    r.SetResult(false);
    EXPECT_EQ(r.Code, 7);
    r.Clear(false, 0);
    r.SetResult(false);
    EXPECT_EQ(r.Code, -1);
    r.Msg = "m";
    r.SetResult(true);
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Msg, "m");
    // only the one-argument form turns code 0 into -1
    r.SetResult(false, 0, "x");
    EXPECT_EQ(r.Code, 0);
    EXPECT_FALSE(r.OK);
    r.SetResult(false, 3, "x", TVariant(5));
    r.SetResult(false, 4, "y");  // three-argument form empties Data
    EXPECT_TRUE(r.Data.IsEmpty());
    r.Clear(true, 5);
    EXPECT_TRUE(r.OK);
    EXPECT_EQ(r.Code, 5);
    EXPECT_TRUE(r.Msg.empty());
    TSysResult s;
    s.SetResult(false, -102, "sys");
    // Gives the record a value first, so that the later check shows the conversion from a system
    // result emptying it.
    r.SetResult(false, 1, "a", TVariant("d"));
    r.SetResult(s);
    EXPECT_EQ(r.Code, -102);
    EXPECT_EQ(r.Msg, "sys");
    EXPECT_TRUE(r.Data.IsEmpty());
}

TEST(ResultTest, AddResultMerges) {
    TResult r;
    r.Clear(false, 0);
    r.AddResult(true, 0, "");
    EXPECT_EQ(r.Msg, "");  // no separator at the start
    r.SetResult(false, 9, "first");
    // The returned copy is taken after the merge, so it carries the joined message too.
    TResult copy = r.AddResult(true, 0, "x");
    EXPECT_FALSE(r.OK);
    EXPECT_EQ(r.Code, 9);
    EXPECT_EQ(r.Msg, "first;x");
    EXPECT_EQ(copy.Msg, r.Msg);
    r.AddResult(true, 4, "", TVariant(2.5));
    EXPECT_EQ(r.Code, 4);
    EXPECT_EQ(r.Msg, "first;x");
    EXPECT_EQ(r.Data, TVariant(2.5));
    // Code 0 and an empty value are neutral in a merge, so the 2.5 from the step before survives.
    r.AddResult(false, 0, "", TVariant());
    EXPECT_EQ(r.Data, TVariant(2.5));
    r.AddResult(r);  // merging with itself
    EXPECT_EQ(r.Msg, "first;x;first;x");
    TResult ok;
    ok.Clear(true, 0);
    ok.AddResult(false, 0, "fmt %d/%s", {3, "z"});
    EXPECT_FALSE(ok.OK);
    EXPECT_EQ(ok.Msg, "fmt 3/z");
}

TEST(ResultTest, AsStringAndToStrings) {
    TResult r;
    r.Clear(false, 0);
    EXPECT_EQ(r.AsString(), "OK=0,Code=0,Msg=\"\",Data=");
    r.SetResult(false, -1, "a\"b");
    EXPECT_EQ(r.AsString(), "OK=0,Code=-1,Msg=\"a\"\"b\",Data=");
    r.SetResult(true, 0, "m", TVariant(int64_t(12)));
    EXPECT_EQ(r.AsString(), "OK=1,Code=0,Msg=\"m\",Data=12");

    r.ToStrings(nullptr);  // nothing happens
    TStringListEx sl;
    // Old entries are planted so that both replacing and removing can be seen.
    sl.Add("Code=99");
    sl.Add("Msg=old");
    TResult e;
    e.Clear(true, 3);
    e.ToStrings(&sl);
    EXPECT_EQ(sl.GetValue("Code"), "3");
    EXPECT_EQ(sl.IndexOfName("Code"), 0);  // replaced in place
    EXPECT_EQ(sl.IndexOfName("Msg"), -1);  // empty value removes the entry
    EXPECT_EQ(sl.IndexOfName("Data"), -1);
    EXPECT_EQ(sl.GetValue("OK"), "1");
}

TEST(FormatTest, SpecifiersAndErrors) {
    struct Case {
        const char* fmt;
        TFmtArgs args;
        const char* want;
    };
    // In the "%*d" row the first argument, 4, is the width and the second the number. The "%1:s
    // %0:s" row picks arguments by an index that starts at 0. The smallest 64-bit number is
    // written as a subtraction because its positive magnitude does not fit the type.
    const Case cases[] = {
        {"%d items", {42}, "42 items"},
        {"%5d|%-5d|", {7, 7}, "    7|7    |"},
        {"%.3d", {7}, "007"},
        {"%d", {int64_t(-9223372036854775807LL - 1)}, "-9223372036854775808"},
        {"%x", {255}, "FF"},
        {"%.2f", {3.14159}, "3.14"},
        {"%f", {2}, "2.00"},
        {"%e", {1500.0}, "1.50000000000000E+003"},
        {"%g", {0.5}, "0.5"},
        {"%n", {1234567.0}, "1,234,567.00"},
        {"%s and %s", {"a", "b"}, "a and b"},
        {"%.2s", {"abc"}, "ab"},
        {"%1:s %0:s", {"x", "y"}, "y x"},
        {"%*d", {4, 1}, "   1"},
        {"100%%", {}, "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.fmt, c.args), c.want) << c.fmt;
    // The four cases are a wrong argument type, too few arguments, an unknown specifier and a
    // percent sign at the end.
    EXPECT_THROW(Format("%d", {"text"}), EFormatError);
    EXPECT_THROW(Format("%s %s", {"one"}), EFormatError);
    EXPECT_THROW(Format("%q", {1}), EFormatError);
    EXPECT_THROW(Format("50%", {}), EFormatError);
    TResult r;
    // Naming TFmtArgs selects the formatting overload, and its exception passes through SetResult.
    EXPECT_THROW(r.SetResult(false, 1, "%d", TFmtArgs{"no"}), EFormatError);
}
