// Tests of typed header access: sizes and kinds, exact-size checks, the
// empty real column, the error chains from a file object and from a named
// file, and the list lookup.
#include "typedaccess.h"

#include <gtest/gtest.h>

#include "../tests/compare/solfixture.h"
#include "harread.h"
#include "stringlists.h"

namespace vx {
namespace {

using solfix::C1;
using solfix::HarFile;
using solfix::I2;
using solfix::IntVec;
using solfix::RealRE;
using solfix::RealVec;

// Each test gets the same headers twice, in the file object HD and in the named file, so both
// routes can be compared on equal data.
struct TypedAccess : ::testing::Test {
    vxtest::TempDir dir{"typed"};
    std::string file;
    PHarData HD;

    void SetUp() override {
        HarFile f;
        f.put("INT5", IntVec("INT5", {10, 20, 30, 40, 50}));
        f.put("INT2", I2("INT2", 2, 2, {1, 2, 3, 4}));
        f.put("EMPR", RealVec("EMPR", {}));
        // Six values in a 3 x 1 x 2 shape, to show that just the first column of three is read.
        f.put("R312", RealRE("R312", {3, 1, 2}, {1, 2, 3, 4, 5, 6}));
        // Stored with a trailing blank to fill four characters, while the tests ask for "R23"
        // without it.
        f.put("R23 ", RealRE("R23 ", {2, 3}, {1, 2, 3, 4, 5, 6}));
        f.put("VEC ", RealVec("VEC ", {0.5, -2}));
        f.put("STRS", C1("STRS", {"alpha", "be", "c"}, 6));
        f.put("CHRS", C1("CHRS", {"k", " ", "u"}, 1));
        file = dir.file("t.har");
        f.save(file);
        bool bad = false;
        std::string e;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so HD is not used after a
        // failed read.
        ASSERT_TRUE(ReadHarFile(file, HD, false, false, bad, e)) << e;
    }
};

TEST_F(TypedAccess, VectorsOfEachKind) {
    std::string e;
    TLongIntVec iv;
    int32_t n = 0;
    ASSERT_TRUE(GetIntegerVectorPHarDataFindSize(HD.get(), "INT5", iv, n, e)) << e;
    EXPECT_EQ(n, 5);
    // The leading 0 is the unused slot of the one-based vector.
    EXPECT_EQ(iv, (TLongIntVec{0, 10, 20, 30, 40, 50}));

    THVRealVec rv;
    ASSERT_TRUE(GetRealVectorPHarDataCheckSize(HD.get(), "R312", rv, 3, e)) << e;
    EXPECT_EQ(rv, (THVRealVec{0, 1, 2, 3}));
    // rv still holds four elements from the call before. This works because GetHarVector clears it
    // before the check for an empty vector.
    ASSERT_TRUE(GetRealVectorPHarDataCheckSize(HD.get(), "VEC", rv, 2, e)) << e;
    EXPECT_EQ(rv, (THVRealVec{0, 0.5, -2}));
    // A "2R" header of no rows and one column is an empty column.
    ASSERT_TRUE(GetRealVectorPHarDataCheckSize(HD.get(), "EMPR", rv, 0, e)) << e;
    // Accepts either a vector with no elements or one with slot 0 alone.
    EXPECT_LE(rv.size(), 1u);

    TPStrVec sv;
    int32_t len = 0;
    ASSERT_TRUE(GetCharacterVectorPHarDataFindSizes(HD.get(), "STRS", sv, n, len, e)) << e;
    EXPECT_EQ(n, 3);
    // The stored length given to C1, not the longest string, which has five characters.
    EXPECT_EQ(len, 6);
    EXPECT_EQ(sv[1], "alpha");
    EXPECT_EQ(sv[3], "c");
    ASSERT_TRUE(GetCharacterVectorPHarDataCheckNString(HD.get(), "STRS", sv, 3, e)) << e;

    TCharVec cv;
    ASSERT_TRUE(GetCharVectorPHarDataCheckSize(HD.get(), "CHRS", cv, 3, e)) << e;
    EXPECT_EQ(cv[1], 'k');
    EXPECT_EQ(cv[2], ' ');  // the blank read back as an empty string
    EXPECT_EQ(cv[3], 'u');

    ASSERT_TRUE(GetLenIntVecPHarData(HD.get(), "INT5", n, e)) << e;
    EXPECT_EQ(n, 5);
    // Expected values here, since the call asks for a size check.
    int32_t rows = 2, cols = 2;
    EXPECT_TRUE(FindDimsVecInt("?", HD.get(), "INT2", false, true, rows, cols, e)) << e;
}

TEST_F(TypedAccess, SizeAndShapeErrors) {
    std::string e;
    TLongIntVec iv;
    int32_t n = 0;
    // Builds the line GetHarVectorMaybeAllocate adds, so each expectation spells out only the
    // cause.
    auto tail = [](const std::string& type, const std::string& head) {
        return "\r\nAt " + type + " header " + head + " [GetHarVectorMaybeAllocate]";
    };
    EXPECT_FALSE(GetIntegerVectorPHarDataFindSize(HD.get(), "INT2", iv, n, e));
    EXPECT_EQ(e, "Expected one column of data but found 2" + tail("2I", "INT2"));
    EXPECT_FALSE(GetIntegerVectorPHarDataCheckSize(HD.get(), "INT5", iv, 4, e));
    EXPECT_EQ(e, "At header INT5,  expected 4 integers, but found 5. " + tail("2I", "INT5"));
    THVRealVec rv;
    // The 2 matches the row count, so the failure must come from the three columns, which are
    // checked before the size.
    EXPECT_FALSE(GetRealVectorPHarDataCheckSize(HD.get(), "R23", rv, 2, e));
    EXPECT_EQ(e, "Expected one column of data but found 3" + tail("RE", "R23"));
    TCharVec cv;
    // The count of 3 is right; the strings are refused for their length of 6.
    EXPECT_FALSE(GetCharVectorPHarDataCheckSize(HD.get(), "STRS", cv, 3, e));
    EXPECT_EQ(e, "Expected single characters but found strings length6" + tail("1C", "STRS"));
    // Count before length: a header wrong in both reports only the count.
    TPStrVec sv;
    EXPECT_FALSE(GetCharacterVectorHACheckSizes(file, "STRS", sv, 4, 9, e));
    EXPECT_EQ(e, "At header STRS,  expected 4 strings, but found 3. " + tail("1C", "STRS"));
    EXPECT_FALSE(GetCharacterVectorHACheckSizes(file, "STRS", sv, 3, 9, e));
    EXPECT_EQ(e, "At header STRS,  expected 9 string length, but found 6. " + tail("1C", "STRS"));
    EXPECT_TRUE(GetCharacterVectorHACheckSizes(file, "STRS", sv, 3, 6, e)) << e;
    // Wrong type.
    EXPECT_FALSE(GetIntegerVectorPHarDataCheckSize(HD.get(), "STRS", iv, 3, e));
    // Matches only a fragment, as the wording for a file object comes from its own lookup and not
    // from CheckHeadType.
    EXPECT_NE(e.find("expected 2I"), std::string::npos) << e;
    // Only the row count is wrong, so the message names rows and says nothing of columns.
    int32_t rows = 3, cols = 2;
    EXPECT_FALSE(FindDimsVecInt("?", HD.get(), "INT2", false, true, rows, cols, e));
    EXPECT_EQ(e, "At header INT2,  expected 3 rows, but found 2. \r\nAt 2I header INT2 [FindDimsVecInt]");
    EXPECT_FALSE(GetLenIntVecPHarData(HD.get(), "INT2", n, e));
    EXPECT_EQ(e, "Expected one column of data but found 2\r\nAt 2I header INT2 [GetLenIntVecAtHead]");
}

TEST_F(TypedAccess, MissingHeadersAndWrongSources) {
    std::string e;
    TLongIntVec iv;
    // From a file object: the lookup's own text, then each level's line.
    EXPECT_FALSE(GetIntegerVectorPHarDataCheckSize(HD.get(), "NONE", iv, 1, e));
    EXPECT_EQ(e, "No header NONE [SeekHeaderByName] [SeekTypedHeader] [SeekTypedHeaderNX]"
                 "\r\nAt 2I header NONE [LocateTypedHeader]\r\nAt 2I header NONE [GetHarVectorMaybeAllocate]");
    // From a named file.
    EXPECT_FALSE(GetIntegerVectorHACheckSize(file, "NONE", iv, 1, e));
    // The first tag follows its text directly; only the outer levels begin a new line.
    EXPECT_EQ(e, "Header NONE not found.[GetTypedHeaderFromHarFile]\r\nAt 2I header NONE [LocateTypedHeader]"
                 "\r\nAt 2I header NONE [GetHarVectorMaybeAllocate]");
    EXPECT_FALSE(GetIntegerVectorHACheckSize(file, "STRS", iv, 3, e));
    // Compares the text up to the first tag, leaving out the location lines.
    EXPECT_EQ(e.substr(0, e.find("[GetTypedHeaderFromHarFile]")),
              "Expected data of type 2I at header \"STRS\" but found data of type 1C");
    EXPECT_TRUE(GetIntegerVectorHACheckSize(file, "INT5", iv, 5, e)) << e;
    EXPECT_EQ(iv[5], 50);
    // Named-file form given a file object, file-object form given a name.
    THarVecRef r;
    r.Ints = &iv;
    int32_t n = 5, len = 0;
    EXPECT_FALSE(GetHarVector(file, HD.get(), "INT5", true, true, false, kHarVecIntegers, r, n, len, e));
    // Cutting at the first carriage return keeps the innermost cause alone.
    EXPECT_EQ(e.substr(0, e.find('\r')), "ThisPHarData<>nil");
    EXPECT_FALSE(GetHarVector(file, HD.get(), "INT5", false, true, false, kHarVecIntegers, r, n, len, e));
    EXPECT_EQ(e.substr(0, e.find('\r')), "fnam<>?");
    EXPECT_FALSE(GetHarVector("?", nullptr, "INT5", false, true, false, kHarVecIntegers, r, n, len, e));
    EXPECT_EQ(e.substr(0, e.find('\r')), "ThisPHarData=nil");
    // Kind 4 is past the last valid kind and is rejected before the header is looked up.
    EXPECT_FALSE(GetHarVector("?", HD.get(), "INT5", false, true, false, 4, r, n, len, e));
    EXPECT_EQ(e.substr(0, e.find('\r')), "impossible case");
    // Filling a caller's vector without allocation needs room for the values.
    iv.assign(3, 0);
    EXPECT_FALSE(GetHarVectorMaybeAllocate("?", HD.get(), false, "INT5", false, false, false, kHarVecIntegers, r, n,
                                           len, e));
    iv.assign(6, 0);
    EXPECT_TRUE(GetHarVectorMaybeAllocate("?", HD.get(), false, "INT5", false, false, false, kHarVecIntegers, r, n,
                                          len, e))
        << e;
    EXPECT_EQ(iv[1], 10);
    // iv is still full from the successful call, so asking for allocation is refused.
    EXPECT_FALSE(GetHarVectorMaybeAllocate("?", HD.get(), true, "INT5", false, false, false, kHarVecIntegers, r, n,
                                           len, e));
    EXPECT_EQ(e.substr(0, e.find('\r')), "input pointer P<>nil");
}

TEST(TypedAccessHelpers, ListLookupAndSizeText) {
    TStringListEx list;
    list.Add("XXWT");
    list.Add("ABCD");
    EXPECT_TRUE(HeadInHedList("abcd", list));
    EXPECT_FALSE(HeadInHedList("abc", list));
    // Old text, to prove that ExpectSiz clears it even when the sizes agree.
    std::string e = "old";
    EXPECT_TRUE(ExpectSiz(3, 3, "reals", "H", e));
    EXPECT_EQ(e, "");
    EXPECT_TRUE(CheckHeadType("H", "RE", "RE", e));
    int32_t no = 0;
    // Holds no file object, so get() passes null and the lookup has to report a missing header.
    PHarData none;
    EXPECT_FALSE(FindHeaderNo("ABCD", none.get(), no, e));
    EXPECT_EQ(e, "Header \"ABCD\" was not found");
}

}  // namespace
}  // namespace vx
