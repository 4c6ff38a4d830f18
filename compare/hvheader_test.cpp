// Tests of the header object: completion, copies, special headers, blank
// data, and the small routines shared by the reader and writer.
#include "hvheader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "allocators.h"

using namespace vx;

namespace {

// Sets type, storage and matrix size but leaves IntArr, OrigDims and the dimension texts unset, so
// a caller must still complete the header or allocate its data.
PHVHeader IntHeader(int32_t rows, int32_t cols) {
    auto h = std::make_unique<THVHeader>("ii", "ints");
    h->SetHeadType("2I");
    h->StoreMethod = "FULL";
    h->NumRow = rows;
    h->NumCol = cols;
    return h;
}

}  // namespace

TEST(HeaderObject, CompleteIntegerStringAndRealHeaders) {
    // d1 and d2 are the sizes expected in OrigDims slots 7 and 6, which hold the first and second
    // file dimensions.
    struct Case {
        int32_t rows, cols;
        int ndim;
        int64_t d1, d2;
        std::string dims;
    };
    // A single row or column counts as one dimension, and its length goes to slot 7 either way: 1
    // x 6 gives 6 there, 1 in slot 6 and the text "6". A 3 x 4 matrix keeps both sizes, as "3*4".
    for (const Case& c : {Case{5, 1, 1, 5, 1, "5"}, Case{1, 1, 1, 1, 1, "1"}, Case{3, 4, 2, 3, 4, "3*4"},
                          Case{1, 6, 1, 6, 1, "6"}}) {
        PHVHeader h = IntHeader(c.rows, c.cols);
        std::string emes;
        ASSERT_TRUE(h->CompleteHeaderRecord(emes)) << emes;
        EXPECT_EQ(h->Header, "II  ");
        EXPECT_EQ(h->OrigNDim, c.ndim);
        EXPECT_EQ(h->OrigDims[7], c.d1);
        EXPECT_EQ(h->OrigDims[6], c.d2);
        EXPECT_EQ(h->DimString, c.dims);
        EXPECT_EQ(h->NumericDimString, c.dims);
        EXPECT_EQ(h->ElemCount(), int64_t(c.rows) * c.cols);
    }
    // String lists are used from index 1, so 12 strings need 13 entries; entry 0 is a filler and
    // is not counted in the 12 passed below.
    THVDim1<std::string> s(13, "x");
    PHVHeader one;
    std::string emes;
    // The \x01 escape ends at the "o" because that is not a hex digit; a following word starting
    // with a to f would be swallowed into it. The control character turns into a blank and the
    // outer blanks are trimmed.
    ASSERT_TRUE(Create1C(one, "hist", "  Lines\x01of text  ", s, 12, 60, emes)) << emes;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(one->DimString, "12 length 60");
    EXPECT_EQ(one->Name, "Lines of text");
    EXPECT_EQ(one->StringRec.size(), 13u);

    auto rl = std::make_unique<THVHeader>("r", "");
    rl->SetHeadType("RL");
    rl->OrigNDim = 2;
    // Sizes fill slots 1 to 7 from left to right, while the dimension text starts at slot 7, so 3,
    // 5 at the end reads "5*3".
    rl->OrigDims = TDims{1, 1, 1, 1, 1, 3, 5};
    rl->redetails.csname = "coef";
    ASSERT_TRUE(rl->CompleteHeaderRecord(emes)) << emes;
    // Completing an "RL" header turns it into "RE" with default set details, which also replace
    // the "coef" stored above.
    EXPECT_EQ(rl->HeadType(), "RE");
    EXPECT_TRUE(rl->IsRealType);
    EXPECT_TRUE(rl->HasSetLabels);
    EXPECT_EQ(rl->redetails.AcDim, 2);
    EXPECT_EQ(rl->DimString, "5*3");
    EXPECT_EQ(rl->ElemCount(), 15);
    EXPECT_EQ(rl->Name, "");  // the defaults have no coefficient name

    auto re = std::make_unique<THVHeader>("r", "?");
    re->SetHeadType("RE");
    re->OrigNDim = 2;
    re->OrigDims = TDims{1, 1, 1, 1, 1, 3, 5};
    // Slot 7 belongs to the first file dimension, so the set name takes the place of the 5 in
    // DimString, while NumericDimString keeps the number.
    re->SetNames[7] = "REG";
    ASSERT_TRUE(re->CompleteHeaderRecord(emes));
    EXPECT_EQ(re->Name, " ");
    EXPECT_EQ(re->DimString, "REG*3");
    EXPECT_EQ(re->NumericDimString, "5*3");
    // Completing the same header again with an empty Name fills it from the coefficient name.
    re->Name = "";
    re->redetails.csname = "mycoef";
    ASSERT_TRUE(re->CompleteHeaderRecord(emes));
    EXPECT_EQ(re->Name, "mycoef");

    auto bad = std::make_unique<THVHeader>("b", "");
    bad->SetHeadType("ZZ");
    EXPECT_FALSE(bad->CompleteHeaderRecord(emes));
    EXPECT_EQ(emes, "Unrecognized Header Type \"ZZ\" [CompleteHeaderRecord]");
}

TEST(HeaderObject, CloneAssignAndBlankData) {
    PHVHeader re;
    std::string emes;
    ASSERT_TRUE(CreateUnLabelledRE(re, "AB", "Real", 2, TDims{1, 1, 1, 1, 1, 2, 3}, true, emes)) << emes;
    ASSERT_TRUE(re->CompleteHeaderRecord(emes));
    // The index list runs in file order, opposite to the size list: the leading 2 picks the second
    // element of the first file dimension, whose size is 3.
    re->RealMat.SetValueRx(4.5, TDims{2, 1, 1, 1, 1, 1, 1});
    PHVHeader copy;
    ASSERT_TRUE(re->CloneHeader(copy, emes)) << emes;
    copy->RealMat.SetValueRx(9, TDims{2, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(re->RealMat.GetValueRx(TDims{2, 1, 1, 1, 1, 1, 1}), 4.5);
    EXPECT_EQ(copy->Header, "AB  ");
    // The target still holds the first copy, and cloning refuses a target that is not empty.
    EXPECT_FALSE(re->CloneHeader(copy, emes));
    EXPECT_EQ(emes, "Expected Nil Pointer [CloneHeader]");

    // Assign shares the real store; ExcludeObjects drops it on one side only.
    THVHeader shallow;
    shallow.Assign(re.get());
    shallow.RealMat.SetValueRx(7, TDims{1, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(re->RealMat.GetValueRx(TDims{1, 1, 1, 1, 1, 1, 1}), 7);
    shallow.ExcludeObjects();
    EXPECT_TRUE(shallow.RealMat.RootNil());
    EXPECT_FALSE(re->RealMat.RootNil());
    shallow.Clear();
    EXPECT_EQ(shallow.Header, "");

    auto de = std::make_unique<THVHeader>("d", "");
    de->SetHeadType("DE");
    PHVHeader none;
    // "DE" is accepted by neither cloning nor blank allocation; the two messages differ in the
    // capitals of "Header Type", so each is compared exactly.
    EXPECT_FALSE(de->CloneHeader(none, emes));
    EXPECT_EQ(emes, "Unrecognized Header Type \"DE\" [CloneHeader]");

    PHVHeader ints = IntHeader(2, 3);
    // The size comes from NumRow and NumCol, without completing the header first. Indexes start at
    // 1, making (2, 3) the last element and row 3 out of range.
    ASSERT_TRUE(ints->AllocBlankData(emes));
    EXPECT_EQ(ints->GetIntArrElm(2, 3), 0);
    EXPECT_THROW(ints->GetIntArrElm(3, 1), ERangeError);
    THVDim1<std::string> none2;
    PHVHeader strs;
    // The empty list is accepted with a count of 2; the blank data is then built from that count,
    // as filler entry 0 plus two "?" strings.
    ASSERT_TRUE(Create1C(strs, "s", "s", none2, 2, 5, emes));
    ASSERT_TRUE(strs->AllocBlankData(emes));
    EXPECT_EQ(strs->StringRec, (THVDim1<std::string>{"", "?", "?"}));
    EXPECT_FALSE(de->AllocBlankData(emes));
    EXPECT_EQ(emes, "Unrecognized header type \"DE\" [AllocBlankData]");

    struct Bad {
        int32_t ndim;
        TDims dims;
        std::string emes;
    };
    // In the last case one dimension is declared, yet slot 6 holds 2; slots beyond the declared
    // count must be 1. On failure the header variable stays empty.
    for (const Bad& b : {Bad{-1, TDims::Ones(), "NDim<0"}, Bad{8, TDims::Ones(), "NDim>7"},
                         Bad{1, TDims{1, 1, 1, 1, 1, 2, 3}, "unused dims should=1"}}) {
        PHVHeader h;
        EXPECT_FALSE(CreateUnLabelledRE(h, "XY", "", b.ndim, b.dims, false, emes));
        EXPECT_EQ(emes, b.emes + " at header \"XY\" [CreateUnLabelledRE]");
        EXPECT_FALSE(h);
    }
    int32_t bytes = 0;
    EXPECT_TRUE(re->GetSizDiskReal(bytes, emes));
    EXPECT_EQ(bytes, 4);
    auto rl = std::make_unique<THVHeader>();
    rl->SetHeadType("RL");
    EXPECT_FALSE(rl->GetSizDiskReal(bytes, emes));
    // Compares just the start of the message, so its ending may change freely.
    EXPECT_EQ(emes.rfind("Expected RE/DE header, found \"RL\"", 0), 0u);
}

TEST(HeaderObject, SmallRoutines) {
    EXPECT_EQ(Pad4(7), "0007");
    EXPECT_EQ(Pad4(12345), "2345");
    EXPECT_TRUE(IsReservedHeader("xxab"));
    EXPECT_FALSE(IsReservedHeader("AXXB"));

    TSetNames names;
    EXPECT_EQ(RevDimRep(TDims::Ones(), names, 0, false), "1");
    TDims d{1, 1, 1, 1, 1, 3, 5};
    EXPECT_EQ(RevDimRep(d, names, 2, false), "5*3");
    names[6] = "COM";
    EXPECT_EQ(RevDimRep(d, names, 2, false), "5*COM");
    EXPECT_EQ(RevDimRep(d, names, 2, true), "5*3");

    int32_t n = -1;
    std::string emes;
    EXPECT_TRUE(FindNDim(TDims::Ones(), n, emes));
    EXPECT_EQ(n, 1);
    // The count runs to the furthest file dimension whose size is not 1, and a size of 0 counts
    // too: slot 4 is file dimension 8 - 4 = 4. With all sizes 1 the result is 1, not 0.
    EXPECT_TRUE(FindNDim(TDims{1, 1, 1, 0, 1, 1, 1}, n, emes));
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(FindNDim(TDims{1, 1, 1, 1, 1, 4, 1}, n, emes));
    EXPECT_EQ(n, 2);
    EXPECT_FALSE(FindNDim(TDims{1, 1, 1, 1, 1, -4, 1}, n, emes));
    EXPECT_EQ(emes, "Dimension < 0 [FindNDim]");
    EXPECT_EQ(CalcElemCount(TDims{1, 1, 1, 1, 0, 4, 1}), 0);

    unsigned char buf[6];
    MkCharArr("abcdefgh", buf, 6);
    EXPECT_EQ(std::string(buf, buf + 6), "abcdef");
    // The UTF-8 text is decoded before it is stored: e-acute is code 0xE9 and fits one byte, the
    // euro sign lies above 255 and becomes "?", and four blanks fill the rest.
    MkCharArr("\xC3\xA9\xE2\x82\xAC", buf, 6);  // e-acute, euro sign
    EXPECT_EQ(std::string(buf, buf + 6), "\xE9?    ");
    MkCharArr("", buf, 6);
    EXPECT_EQ(std::string(buf, buf + 6), "      ");
    unsigned char rec[12] = {0};
    TBufPtr pos(rec, rec + 12);
    WrBufStr("ab", pos, 4);
    // The position moves by the field width 4, not by the text length 2. That leaves 8 bytes, so a
    // field of 9 raises the error.
    EXPECT_EQ(pos.p, rec + 4);
    EXPECT_THROW(WrBufStr("x", pos, 9), ERangeError);
    std::string s;
    unsigned char bytes[] = {'x', 'y', 0xE9, 'z'};
    MkString2(s, bytes, 1, 2);
    EXPECT_EQ(s, "y\xC3\xA9");

    double v = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(IsNANx(v));
    EXPECT_EQ(v, 424242.0);
    v = -std::numeric_limits<double>::infinity();
    EXPECT_TRUE(IsNANx(v));
    // The sign of an infinity is lost in the replacement, whereas the huge but finite value below
    // is left as it is.
    EXPECT_EQ(v, 424242.0);
    v = -1e308;
    EXPECT_FALSE(IsNANx(v));
    EXPECT_EQ(v, -1e308);

    EXPECT_EQ(CleanupLongName(" a\tb\xC3\xA9 "), "a b");
    // Text between the two # marks is kept and trimmed; without marks the whole text is just
    // trimmed.
    EXPECT_EQ(RemoveVarName(" x1 # Real GDP # "), "Real GDP");
    EXPECT_EQ(RemoveVarName("plain text "), "plain text");
    EXPECT_EQ(PadOut("say \"hi\""), "say 'hi'");
    EXPECT_EQ(PadOut(""), "?");

    EXPECT_FALSE(TestLimit(71, 70, "Longname length", emes));
    EXPECT_EQ(emes, "Longname length 71 exceeds current limit=70");
    EXPECT_FALSE(RangeCheck(-1, 0, 15, "AcDim", emes));
    EXPECT_EQ(emes, "AcDim too small=-1 but min is 0");
    // The upper bound itself is accepted.
    EXPECT_TRUE(RangeCheck(15, 0, 15, "AcDim", emes));
}

TEST(HeaderObject, TypeCodesAndVersion3Conversion) {
    int32_t n = 0;
    std::string emes;
    struct Exp {
        std::string type, storage;
        bool ok;
        int32_t n;
    };
    for (const Exp& e : {Exp{"RE", "SPSE", true, 8}, Exp{"DL", "FULL", true, 8}, Exp{"1C", "FULL", true, 3},
                         Exp{"2R", "FULL", true, 3}, Exp{"2I", "SPSE", false, 3}}) {
        EXPECT_EQ(GetIntsExpected(e.type, e.storage, n, emes), e.ok) << e.type;
        // The count is set even when the storage method is rejected: "2I" with "SPSE" fails but
        // still gives 3.
        EXPECT_EQ(n, e.n) << e.type;
    }
    // Reads the message left by the loop's one failing case, so another failing case placed after
    // it would change this text.
    EXPECT_EQ(emes, "Unrecognized Storage Method: SPSE [GetIntsExpected]");
    EXPECT_FALSE(GetIntsExpected("V3", "FULL", n, emes));
    EXPECT_EQ(emes,
              "Unrecognized Data Type V3\r\nYou may be able to read this data using a more recent version of this "
              "program.\r\nThe Quellix option \"Ignore Bad Headers\" lets you see remaining good headers.\r\n "
              "[GetIntsExpected]");

    THAExtraInfo X;
    InitHAExtraInfo(X);
    THAV3Info V3;
    V3.V3NumDims = 2;
    struct Conv {
        std::string code;
        std::string v1;
    };
    // For real codes the second letter decides, "e" giving "RE" and "l" giving "RL"; both integer
    // codes give "2I".
    for (const Conv& c : {Conv{"de", "RE"}, Conv{"re", "RE"}, Conv{"dl", "RL"}, Conv{"rl", "RL"}, Conv{"il", "2I"},
                          Conv{"ie", "2I"}}) {
        V3.V3DType = c.code;
        std::string v1;
        EXPECT_TRUE(CouldBeV1Header(V3, X, v1, emes)) << c.code << emes;
        EXPECT_EQ(v1, c.v1) << c.code;
    }
    std::string v1;
    V3.V3DType = "cl";
    EXPECT_FALSE(CouldBeV1Header(V3, X, v1, emes));
    EXPECT_EQ(emes, "v3 string type not yet supported [CouldBeV1Header]");
    V3.V3DType = "il";
    // An integer header becomes a matrix of rows and columns, hence the limit of 2 dimensions.
    V3.V3NumDims = 3;
    EXPECT_FALSE(CouldBeV1Header(V3, X, v1, emes));
    EXPECT_EQ(emes, "Number of dimensions 3 exceeds current limit=2 [CouldBeV1Header]");
    V3.V3DType = "xx";
    EXPECT_FALSE(CouldBeV1Header(V3, X, v1, emes));
    EXPECT_EQ(emes, "unrecognized v3 data type \"xx\" [CouldBeV1Header]");
    // The type code is still the unknown "xx", yet the length message is the one expected, so the
    // long name has to be checked before the type.
    X.LenLongName = 80;
    EXPECT_FALSE(CouldBeV1Header(V3, X, v1, emes));
    EXPECT_EQ(emes, "Longname length 80 exceeds current limit=70 [CouldBeV1Header]");
    EXPECT_TRUE(DataTPIsV3("ce"));
    EXPECT_FALSE(DataTPIsV3("RE"));
    EXPECT_TRUE(DataTPHasSetEltInfo("RE"));
    EXPECT_FALSE(DataTPHasSetEltInfo("DE"));
}
