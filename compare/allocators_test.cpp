// Tests of the vector and table allocators.
#include <gtest/gtest.h>

#include <limits>

#include "allocators.h"

using namespace vx;

// Pins down the sizes, index bases and kept or discarded contents of the allocators, with most
// cases at the edges: zero, negative and shrinking sizes. Variables are often filled beforehand or
// reused from an earlier step, so the order of the calls within a test matters.
TEST(AllocatorsTest, VectorsAndIndexBases) {
    // The old text and the two entries in l make the first call prove that it clears both.
    std::string e = "old";
    TLongIntVec l{5, 5};
    EXPECT_TRUE(AllocLongIntVec(l, 0, e));
    EXPECT_EQ(e, "");
    EXPECT_TRUE(l.empty());
    AllocLongIntVec(l, -2, e);
    EXPECT_TRUE(l.empty());
    AllocLongIntVec(l, 3, e);
    EXPECT_EQ(l, (TLongIntVec{0, 0, 0, 0}));
    TIntegerVec iv{7};
    AllocIntegerVec(iv, 0, e);
    EXPECT_EQ(iv, (TIntegerVec{0}));  // previous contents discarded
    AllocIntegerVec(iv, -1, e);
    EXPECT_TRUE(iv.empty());
    TSingleVec sv;
    AllocSingleVec(sv, 2, e);
    EXPECT_EQ(sv.size(), 3u);
    THVRealVec rv;
    AllocHVRealVec(rv, -1, e);
    EXPECT_TRUE(rv.empty());
    TBoolVec bv;
    AllocBoolVec(bv, 1, e);
    EXPECT_EQ(bv, (TBoolVec{false, false}));
    TCharVec cv;
    AllocCharVec(cv, 0, e);
    EXPECT_EQ(cv, (TCharVec{'\0'}));
    // The length 99 does not match the single entry; the Free routines ignore that argument.
    FreeCharVec(cv, 99, e);
    EXPECT_TRUE(cv.empty());
}

TEST(AllocatorsTest, StringVectors) {
    std::string e;
    TPStrVec v;
    // Starting from an empty vector, High = 0 gives two entries, so entry 0 appears as an empty
    // string.
    AddToPStrVec(v, "first", 0, e);
    EXPECT_EQ(v, (TPStrVec{"", "first"}));
    TPStrVec five{"0", "1", "2", "3", "4"};
    // High = 1 is below the last index 4, so entries 2 to 4 are dropped before the new one is
    // stored at 2.
    AddToPStrVec(five, "new", 1, e);
    EXPECT_EQ(five, (TPStrVec{"0", "1", "new"}));
    // High -1 stores at entry 0; below that nothing can be stored and the
    // vector is left empty, still with a true result and no text
    AddToPStrVec(five, "zero", -1, e);
    EXPECT_EQ(five, (TPStrVec{"zero"}));
    // The smallest 32-bit value checks the far end of the range, where High + 1 is still negative.
    for (int32_t high : {-2, -5, std::numeric_limits<int32_t>::min()}) {
        TPStrVec some{"a", "b"};
        e = "x";
        EXPECT_TRUE(AddToPStrVec(some, "s", high, e));
        EXPECT_TRUE(some.empty()) << high;
        EXPECT_EQ(e, "");
    }
    int32_t maxLen = 0;
    TPStrVec dest;
    DupePStrVec(TPStrVec{"", "ab", "abcd"}, dest, maxLen, 2, e);
    EXPECT_EQ(maxLen, 4);
    EXPECT_EQ(dest[2], "abcd");
    // With only empty strings the result is the floor of 1, not 0.
    DupePStrVec(TPStrVec{"", ""}, dest, maxLen, 1, e);
    EXPECT_EQ(maxLen, 1);
    DupePStrVec(TPStrVec{"", "\u00E9\u00E9"}, dest, maxLen, 1, e);
    EXPECT_EQ(maxLen, 2);  // characters, not bytes
    // v still holds "first" from the start of the test, so this also shows that allocation
    // discards old strings.
    AllocPStrVec(v, 2, e);
    EXPECT_EQ(v, (TPStrVec{"", "", ""}));
}

TEST(AllocatorsTest, Tables) {
    std::string e;
    TLongIntArr a;
    AllocLongIntArr(a, 2, 2, e);
    a[1][1] = 11;
    a[1][2] = 12;
    a[2][1] = 21;
    a[2][2] = 22;
    TLongIntArr copy;
    DupeLongIntArr(a, copy, 0, 0, e);
    // Writing to the copy must leave the source alone, which shows that the rows are duplicated
    // and not shared.
    copy[1][1] = 99;
    EXPECT_EQ(a[1][1], 11);
    // Grows the rows and shrinks the columns in one call, so kept, dropped and new elements are
    // all covered.
    ReDimLongIntArr(a, 0, 0, 3, 1, e);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[1], (THVDim1<int32_t>{0, 11}));
    EXPECT_EQ(a[2], (THVDim1<int32_t>{0, 21}));
    EXPECT_EQ(a[3], (THVDim1<int32_t>{0, 0}));
    AllocLongIntArr(a, 0, 5, e);
    EXPECT_TRUE(a.empty());
    // Rows without elements still count: indices 0 to 2 exist, and each row is empty.
    AllocLongIntArr(a, 2, 0, e);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_TRUE(a[1].empty());

    TBoolArr b;
    AllocBoolArr(b, -1, 5, e);
    EXPECT_TRUE(b.empty());
    AllocBoolArr(b, 5, -1, e);
    EXPECT_TRUE(b.empty());
    AllocBoolArr(b, 0, 0, e);
    // ASSERT stops the test here on a wrong size, so b[0] below is not read from an empty table.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].size(), 1u);
}
