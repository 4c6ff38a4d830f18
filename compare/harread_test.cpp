// Tests of reading Header Array files: every header kind, full and sparse,
// both record forms, the older "03" form, skipped headers, reserved headers,
// the partial readers, header names, and a suite of damaged files.
#include "harread.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "memstat.h"
#include "testbytes.h"

using namespace vx;
using vxtest::Bytes;
using vxtest::HarBytes;
using vxtest::TempDir;

namespace {

// File dimension k of a real header (memory order reversed).
int64_t FileDim(const THVHeader& h, int k) { return h.OrigDims[8 - k]; }

// Value at file indices (j1, ..., j7).
double At(const THVHeader& h, std::initializer_list<int64_t> file) {
    // Indices left out of the list stay 1, so a two-dimensional array is addressed as {row,
    // column} and its five unused dimensions need no mention. GetValueRx takes the indices in file
    // order, unlike FileDim above, which has to turn the order round.
    TDims ix = TDims::Ones();
    int k = 1;
    for (int64_t j : file) ix[k++] = j;
    return h.RealMat.GetValueRx(ix);
}

}  // namespace

// One file holds the header kinds side by side, so a reader that consumes one record too many or
// too few for one kind loses its place and the headers behind it fail as well. When adding a
// header here, extend the expected list of names too; its order is the order in the file.
TEST(ReadHarFile, EveryHeaderKindInBothForms) {
    TempDir tmp("kinds");
    for (bool lahey : {false, true}) {
        HarBytes h(lahey);
        // XXCD is expected in CreationDateHeader and not among the numbered headers, which is why
        // the list of names below starts with STR1.
        h.name("XXCD").desc("1C", "FULL", "Creation Date and Time", {2, 1, 70}).strings1C({"at noon"}, 70);
        // The lower-case name is there to be normalised: it comes back as STR1. The third string,
        // blanks alone, must come back as an empty string and still count as the third entry.
        h.name("str1").desc("1C", "FULL", "Some strings", {2, 3, 8}).strings1C({"alpha", "b", "   "}, 8);
        h.name("INT2").desc("2I", "FULL", "Integers", {2, 3, 2});
        // The leading number counts the blocks still to come, this one included: 2, then 1. After
        // the matrix size come the row range and the column range, so 11, 21, 31 fill rows 1 to 3
        // of column 1 and the next block fills column 2.
        h.intBlock(2, 3, 2, 1, 3, 1, 1, {11, 21, 31}).intBlock(1, 3, 2, 1, 3, 2, 2, {12, 22, 32});
        h.name("REF").desc("RE", "FULL", "Real full", {7, 2, 3, 1, 1, 1, 1, 1});
        // The first argument is the number of element records that follow the set record. REG and
        // COM differ, so it is 2, and two string records come next in the order of the sets.
        h.setRecord(2, true, 2, "Coef1", true, {"REG", "COM"}, "kk", {0, 0}, {});
        h.strings1C({"r1", "r2"}, 12).strings1C({"c1", "c2", "c3"}, 12);
        h.realFirst(2, {2, 3, 1, 1, 1, 1, 1});
        // The fourteen numbers are a low and high index for each of seven dimensions. Values run
        // with the first dimension fastest: 1, 2, 3, 4 go to (1,1), (2,1), (1,2), (2,2), and the
        // block after it puts 5 and 6 in column 3.
        h.realBlock(4, {1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4});
        h.realBlock(2, {1, 2, 3, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {5, 6});
        h.name("RESP").desc("RE", "SPSE", "Real sparse", {7, 2, 2, 1, 1, 1, 1, 1});
        // Both dimensions use REG, so there is one element record for the two of them. The reader
        // has to give the same names to both dimensions, as the comparison of SetElements[6] with
        // SetElements[7] checks.
        h.setRecord(1, true, 2, "Coef2", true, {"REG", "REG"}, "kk", {0, 0}, {});
        h.strings1C({"r1", "r2"}, 12);
        // Positions count from 1 through the whole 2 by 2 array, first dimension fastest: 1 is
        // (1,1) and 4 is (2,2). The entries are spread over two blocks, each repeating the total
        // of 2 given in the first sparse record.
        h.sparseFirst(2, 4).sparseBlock(2, 2, {1}, {7.5}).sparseBlock(1, 2, {4}, {-8});
        h.name("DEF").desc("DE", "FULL", "Doubles", {7, 4, 1, 1, 1, 1, 1, 1});
        h.setRecord(0, true, 1, "Dbl", true, {"Unk4"}, "u", {0}, {});
        h.realFirst(1, {4, 1, 1, 1, 1, 1, 1});
        // These values show that no step goes through 4-byte reals: 1e300 lies beyond their range,
        // and 0.1 would no longer compare equal to the double 0.1 after rounding to one.
        h.realBlock(2, {1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0.1, 0.2, 1e300, -3}, true);
        h.name("DLSP").desc("DL", "SPSE", "Sparse doubles", {7, 3, 1, 1, 1, 1, 1, 1});
        h.sparseFirst(1, 8).sparseBlock(1, 1, {2}, {2.25}, true);
        // The type V3 is one the reader skips. Its data record has to be passed over along with
        // the description, or RL1 would not be found where the reader looks for the next name.
        h.name("V3X").desc("V3", "FULL", "Newer form", {1, 5});
        h.rec(Bytes().blanks4().i32(1).i32(2).i32(3));
        h.name("RL1").desc("RL", "FULL", "", {7, 3, 1, 1, 1, 1, 1, 1});
        h.realFirst(1, {3, 1, 1, 1, 1, 1, 1});
        h.realBlock(2, {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {9, 8, 7});
        // A 2R block gives one row range and one column range in place of seven pairs, and its
        // counter drops by one per block. The header comes back as type RE with two dimensions, so
        // code working on the object needs no separate case for it.
        h.name("2RMA").desc("2R", "FULL", "Matrix", {2, 2, 3});
        h.realMatBlock(2, 2, 3, 1, 2, 1, 2, {1, 2, 3, 4}).realMatBlock(1, 2, 3, 1, 2, 3, 3, {5, 6});
        h.name("OLD1").v3Head("OLD1", "rl", "FULL", "Old reals", {2, 2});
        h.v3Data({2, 2}, {1, 2, 3, 4}, 'r', 3);
        h.name("OLD2").v3Head("OLD2", "de", "FULL", "Old doubles", {3}, 2, 8);
        h.setRecord(1, true, 1, "OldCoef", true, {"SEC"}, "k", {0}, {}, true);
        {
            // element names of SEC as a version-3 string chain
            h.rec(Bytes().blanks4().i32(0));
            h.rec(Bytes().blanks4().i64(0).i32(1).i64(3));
            // The 36 is the byte length of the names in this record, three of 12 characters each,
            // and agrees with the count of 3 in the record before it.
            h.rec(Bytes().blanks4().i64(1).i64(36).i64(0).str("agri", 12).str("manu", 12).str("serv", 12));
        }
        h.v3Data({3}, {0.5, 1.5, 2.5}, 'd');
        h.name("OLD3").v3Head("OLD3", "il", "FULL", "Old integers", {2, 3});
        h.v3Data({2, 3}, {1, 2, 3, 4, 5, 6}, 'i');
        std::string path = tmp.file(lahey ? "lahey.har" : "fuji.har");
        h.save(path);

        PHarData HD;
        bool bad = false;
        std::string emes;
        // Warnings about skipped headers go to standard output, not into emes, since the read
        // itself succeeds. The capture ends before the first ASSERT, because a failing ASSERT
        // leaves the function at once and would leave the capture running.
        testing::internal::CaptureStdout();
        // SortHeads is false so that the order of the file can be checked, and IgnoreBadHeaders is
        // true so that V3X is skipped and reported through bad instead of failing the read.
        bool ok = ReadHarFile(path, HD, false, true, bad, emes);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << emes;
        EXPECT_TRUE(bad);
        EXPECT_EQ(out, "Warning: 1 headers of " + path + " were skipped: V3X\n");
        EXPECT_EQ(HD->OldLahey, lahey);
        ASSERT_TRUE(HD->CreationDateHeader);
        EXPECT_EQ(HD->CreationDateHeader->StringRec[1], "at noon");
        ASSERT_TRUE(HD->HistoryHeader);  // completed with an empty history
        EXPECT_EQ(HD->HistoryHeader->NumString, 0);
        std::vector<std::string> names;
        // Header numbers start at 1 and the names are four characters, blank-filled, which is why
        // the expected list has "REF " and "DEF ".
        for (int k = 1; k <= HD->GetHeadCount(); ++k) names.push_back(HD->GetHeadItem(k)->Header);
        EXPECT_EQ(names, (std::vector<std::string>{"STR1", "INT2", "REF ", "RESP", "DEF ", "DLSP", "RL1 ", "2RMA",
                                                   "OLD1", "OLD2", "OLD3"}));
        // Looks a header up by name in any letter case; FindHedNo gives 0 when there is none.
        // EXPECT is used since a fatal ASSERT can only stand in a function returning void. The
        // pointers stay in use below while HD holds the headers.
        auto get = [&](const std::string& n) {
            int k = HD->FindHedNo(n);
            EXPECT_GT(k, 0) << n;
            return HD->GetHeadItem(k);
        };
        const THVHeader* s = get("str1");
        EXPECT_EQ(s->HeadType(), "1C");
        EXPECT_EQ(s->Name, "Some strings");
        EXPECT_EQ(s->DimString, "3 length 8");
        // String lists are indexed from 1. Slot 0 is an unused empty string, so three strings make
        // a list of four.
        EXPECT_EQ(s->StringRec, (THVDim1<std::string>{"", "alpha", "b", ""}));

        const THVHeader* i2 = get("INT2");
        EXPECT_EQ(i2->NumRow, 3);
        EXPECT_EQ(i2->NumCol, 2);
        EXPECT_EQ(i2->DimString, "3*2");
        EXPECT_EQ(i2->GetIntArrElm(3, 1), 31);
        EXPECT_EQ(i2->GetIntArrElm(2, 2), 22);

        const THVHeader* rf = get("REF");
        EXPECT_EQ(rf->HeadType(), "RE");
        EXPECT_EQ(rf->StoreMethod, "FULL");
        EXPECT_EQ(rf->OrigNDim, 2);
        EXPECT_EQ(FileDim(*rf, 1), 2);
        EXPECT_EQ(FileDim(*rf, 2), 3);
        EXPECT_EQ(rf->GetCoeffName(), "Coef1");
        // Sets are stored in the same reversed order as the dimensions: file dimension 1 is at
        // index 7 and dimension 2 at index 6, the 8 - k of FileDim.
        EXPECT_EQ(rf->SetNames[7], "REG");
        EXPECT_EQ(rf->SetNames[6], "COM");
        EXPECT_EQ(rf->SetElements[6], (THVDim1<std::string>{"", "c1", "c2", "c3"}));
        EXPECT_EQ(rf->DimString, "REG*COM");
        EXPECT_EQ(rf->NumericDimString, "2*3");
        EXPECT_EQ(At(*rf, {1, 1}), 1);
        EXPECT_EQ(At(*rf, {2, 1}), 2);
        EXPECT_EQ(At(*rf, {1, 2}), 3);
        EXPECT_EQ(At(*rf, {2, 3}), 6);

        const THVHeader* sp = get("RESP");
        EXPECT_EQ(sp->StoreMethod, "SPSE");
        EXPECT_EQ(sp->SetElements[6], sp->SetElements[7]);
        EXPECT_EQ(sp->SetElements[6], (THVDim1<std::string>{"", "r1", "r2"}));
        EXPECT_EQ(At(*sp, {1, 1}), 7.5);
        EXPECT_EQ(At(*sp, {2, 2}), -8);
        // A position that no sparse block names reads as 0.
        EXPECT_EQ(At(*sp, {2, 1}), 0);

        const THVHeader* de = get("DEF");
        EXPECT_EQ(de->HeadType(), "DE");
        EXPECT_EQ(de->SetNames[7], "");  // the generated name disappears
        EXPECT_EQ(At(*de, {1}), 0.1);    // kept in double precision
        EXPECT_EQ(At(*de, {3}), 1e300);

        const THVHeader* dl = get("DLSP");
        // HeadType gives the type the data have in memory, while OrgHeadType keeps the one written
        // in the file. DL therefore shows as DE here, as RL shows as RE below.
        EXPECT_EQ(dl->HeadType(), "DE");
        EXPECT_EQ(dl->OrgHeadType, "DL");
        EXPECT_EQ(At(*dl, {2}), 2.25);
        EXPECT_EQ(dl->redetails.RDelst[1], 'u');

        const THVHeader* rl = get("RL1");
        EXPECT_EQ(rl->HeadType(), "RE");
        // The file gives seven lengths, 3 followed by six ones. The trailing ones are not counted,
        // which leaves one dimension.
        EXPECT_EQ(rl->OrigNDim, 1);
        EXPECT_EQ(At(*rl, {3}), 7);

        const THVHeader* r2 = get("2RMA");
        EXPECT_EQ(r2->HeadType(), "RE");
        EXPECT_EQ(r2->OrigNDim, 2);
        EXPECT_EQ(FileDim(*r2, 1), 2);
        EXPECT_EQ(FileDim(*r2, 2), 3);
        EXPECT_EQ(At(*r2, {2, 1}), 2);
        EXPECT_EQ(At(*r2, {1, 3}), 5);

        THVHeader* o1 = get("OLD1");
        EXPECT_TRUE(o1->WasV3);
        EXPECT_EQ(o1->HeadType(), "RE");
        // The original type keeps the lower-case spelling of the older form, so code that compares
        // OrgHeadType must allow for both cases.
        EXPECT_EQ(o1->OrgHeadType, "rl");
        EXPECT_EQ(o1->Name, "Old reals");
        EXPECT_EQ(o1->OrigNDim, 2);
        EXPECT_EQ(o1->ElemCount(), 4);
        EXPECT_EQ(At(*o1, {2, 1}), 2);
        EXPECT_EQ(At(*o1, {1, 2}), 3);

        const THVHeader* o2 = get("OLD2");
        EXPECT_EQ(o2->HeadType(), "RE");  // 8-byte data become a 4-byte type
        EXPECT_EQ(o2->GetCoeffName(), "OldCoef");
        EXPECT_EQ(o2->SetNames[7], "SEC");
        EXPECT_EQ(o2->SetElements[7], (THVDim1<std::string>{"", "agri", "manu", "serv"}));
        EXPECT_EQ(At(*o2, {3}), 2.5);

        const THVHeader* o3 = get("OLD3");
        EXPECT_EQ(o3->HeadType(), "2I");
        EXPECT_EQ(o3->NumRow, 2);
        EXPECT_EQ(o3->NumCol, 3);
        EXPECT_EQ(o3->GetIntArrElm(2, 1), 2);
        // Integers of the older form are also stored with rows fastest: in a 2 by 3 matrix (1,3)
        // is position 1 + 2 * 2 = 5, and the fifth value is 5.
        EXPECT_EQ(o3->GetIntArrElm(1, 3), 5);
    }
}

// The full and the sparse reader each have to replace such values and count them per header: three
// in FULL and one in SPAR. The single warning for the file gives the sum, 4. Finite neighbours
// must come through unchanged.
TEST(ReadHarFile, NonFiniteValuesAreReplacedAndReported) {
    TempDir tmp("nan");
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    HarBytes h;
    h.name("FULL").desc("RL", "FULL", "x", {7, 4, 1, 1, 1, 1, 1, 1});
    h.realFirst(1, {4, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {nan, inf, -inf, 1});
    h.name("SPAR").desc("RL", "SPSE", "y", {7, 4, 1, 1, 1, 1, 1, 1});
    h.sparseFirst(2, 4).sparseBlock(1, 2, {1, 3}, {nan, 5});
    std::string path = tmp.file("nan.har");
    h.save(path);
    PHarData HD;
    bool bad = false;
    std::string emes;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ReadHarFile(path, HD, false, true, bad, emes)) << emes;
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Warning: 4 values of " + path + " were not finite and were replaced by 424242\n");
    const THVHeader* f = HD->GetHeadItem(1);
    EXPECT_EQ(f->RealMat.NaNCount, 3);
    EXPECT_EQ(At(*f, {1}), 424242);
    EXPECT_EQ(At(*f, {3}), 424242);
    EXPECT_EQ(At(*f, {4}), 1);
    const THVHeader* s = HD->GetHeadItem(2);
    EXPECT_EQ(s->RealMat.NaNCount, 1);
    EXPECT_EQ(At(*s, {1}), 424242);
    EXPECT_EQ(At(*s, {3}), 5);
}

// Full storage whose blocks leave elements out, or come out of order:
// what no block writes reads as 0.
TEST(ReadHarFile, ElementsNoBlockWritesAreZero) {
    TempDir tmp("gaps");
    HarBytes h;
    // blocks 1..2 only
    h.name("HEAD").desc("RL", "FULL", "x", {7, 5, 1, 1, 1, 1, 1, 1});
    // Five elements are described but the one block covers two of them, so elements 3 to 5 must be
    // set by the reader itself and not left with whatever the memory held.
    h.realFirst(3, {5, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2});
    // 4..5, then 1..1, then a block of none
    h.name("BACK").desc("RL", "FULL", "y", {7, 5, 1, 1, 1, 1, 1, 1});
    // Each block takes two records, one for the ranges and one for the values, so the counter
    // falls by two: 6, 4, 2. Elements 4 and 5 arrive before element 1, so a block has to be placed
    // by its ranges and not by its turn.
    h.realFirst(7, {5, 1, 1, 1, 1, 1, 1}).realBlock(6, {4, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {4, 5});
    h.realBlock(4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {7});
    // A range of 3 to 2 is empty: its count is 2 - 3 + 1 = 0. It is accepted and changes nothing,
    // unlike a range outside the array, which DamagedFilesAreRefused expects to fail.
    h.realBlock(2, {3, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {});
    // 2 by 3, the second column first, then the first
    h.name("COLS").desc("RL", "FULL", "z", {7, 2, 3, 1, 1, 1, 1, 1});
    // Column 2 takes places 3 and 4 in memory and column 1, read later, places 1 and 2. Column 3
    // gets no block, so the result is 1, 2, 3, 4, 0, 0.
    h.realFirst(5, {2, 3, 1, 1, 1, 1, 1}).realBlock(4, {1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {3, 4});
    h.realBlock(2, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2});
    std::string path = tmp.file("g.har");
    h.save(path);
    PHarData HD;
    bool bad = false;
    std::string emes;
    // IgnoreBadHeaders is false, so a header refused for its gaps makes the read fail here instead
    // of shifting the header numbers used below.
    ASSERT_TRUE(ReadHarFile(path, HD, false, false, bad, emes)) << emes;
    auto values = [](const THVHeader& x) {
        return std::vector<double>(x.RealMat.Data(), x.RealMat.Data() + x.RealMat.Count());
    };
    EXPECT_EQ(values(*HD->GetHeadItem(1)), (std::vector<double>{1, 2, 0, 0, 0}));
    EXPECT_EQ(values(*HD->GetHeadItem(2)), (std::vector<double>{7, 0, 0, 4, 5}));
    EXPECT_EQ(values(*HD->GetHeadItem(3)), (std::vector<double>{1, 2, 3, 4, 0, 0}));
}

TEST(ReadHarFile, EmptySparseAndZeroLengthArrays) {
    TempDir tmp("empty");
    HarBytes h;
    h.name("SP0").desc("RL", "SPSE", "none", {7, 3, 2, 1, 1, 1, 1, 1});
    // A sparse array without entries still has one block, with a total of 0 and neither positions
    // nor values. The array keeps its size of 3 by 2 and reads as zeros.
    h.sparseFirst(0, 4).sparseBlock(1, 0, {}, {});
    h.name("ZERO").desc("RL", "FULL", "zero", {7, 0, 1, 1, 1, 1, 1, 1});
    h.realFirst(1, {0, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {});
    h.name("I00").desc("2I", "FULL", "no ints", {2, 0, 3});
    h.intBlock(1, 0, 3, 1, 0, 1, 3, {});
    // An empty dimension after lengths whose product overflows: still empty.
    h.name("ZBIG").desc("RL", "FULL", "zero of huge", {7, 200000000, 200000000, 200000000, 0, 1, 1, 1});
    // Three lengths of 200000000 multiply to 8e24, past the largest 64-bit integer of about
    // 9.2e18, before the zero in fourth place is reached. A size check therefore has to look for a
    // zero length first. The "dimensions overflow" case below has no zero and must be refused.
    h.realFirst(1, {200000000, 200000000, 200000000, 0, 1, 1, 1})
        .realBlock(2, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, {});
    std::string path = tmp.file("e.har");
    h.save(path);
    PHarData HD;
    bool bad = false;
    std::string emes;
    ASSERT_TRUE(ReadHarFile(path, HD, false, false, bad, emes)) << emes;
    THVHeader* sp = HD->GetHeadItem(1);
    EXPECT_EQ(sp->OrigNDim, 2);
    for (int j = 1; j <= 3; ++j)
        for (int k = 1; k <= 2; ++k) EXPECT_EQ(At(*sp, {j, k}), 0);
    THVHeader* z = HD->GetHeadItem(2);
    EXPECT_EQ(z->OrigNDim, 1);
    EXPECT_EQ(z->ElemCount(), 0);
    EXPECT_EQ(HD->GetHeadItem(3)->NumRow, 0);
    EXPECT_EQ(HD->GetHeadItem(4)->ElemCount(), 0);
}

// Reserved headers do not simply keep their place. XXHS goes to HistoryHeader, and when it occurs
// twice the later one wins, hence "second". XXWT comes first in the list even without sorting,
// although BB precedes it in the file.
TEST(ReadHarFile, ReservedHeadersAndSorting) {
    TempDir tmp("reserved");
    HarBytes h;
    h.name("BB").desc("1C", "FULL", "b", {2, 1, 4}).strings1C({"b"}, 4);
    h.name("XXHS").desc("1C", "FULL", "File History", {2, 1, 60}).strings1C({"first"}, 60);
    h.name("XXWT").desc("1C", "FULL", "w", {2, 1, 2}).strings1C({"ha"}, 2);
    h.name("AA").desc("1C", "FULL", "a", {2, 1, 4}).strings1C({"a"}, 4);
    h.name("XXHS").desc("1C", "FULL", "File History", {2, 2, 60}).strings1C({"second", "third"}, 60);
    std::string path = tmp.file("r.har");
    h.save(path);
    for (bool sort : {false, true}) {
        PHarData HD;
        bool bad = false;
        std::string emes;
        ASSERT_TRUE(ReadHarFile(path, HD, sort, false, bad, emes)) << emes;
        ASSERT_TRUE(HD->HistoryHeader);
        EXPECT_EQ(HD->HistoryHeader->StringRec[1], "second");
        std::vector<std::string> names;
        for (int k = 1; k <= HD->GetHeadCount(); ++k) names.push_back(HD->GetHeadItem(k)->Header);
        if (sort)
            EXPECT_EQ(names, (std::vector<std::string>{"XXWT", "AA  ", "BB  "}));
        else
            EXPECT_EQ(names, (std::vector<std::string>{"XXWT", "BB  ", "AA  "}));
    }
}

TEST(ReadHarFile, MemoryChecks) {
    TempDir tmp("mem");
    std::string path = tmp.file("m.har");
    HarBytes h;
    h.name("SMAL").desc("1C", "FULL", "small", {2, 1, 4}).strings1C({"ok"}, 4);
    // 1000 x 1000 doubles, far more than the 1 MB allowed below; its data
    // records are passed over.
    h.name("HUGE").desc("RE", "FULL", "Large array", {7, 1000, 1000, 1, 1, 1, 1, 1});
    h.setRecord(0, true, 2, "big", true, {"A", "B"}, "uu", {0, 0}, {});
    // One value stands for a million here. That is enough because the header is given up for lack
    // of memory before its data are checked; its records only have to be well formed so that AFTR
    // can be found behind them.
    h.realFirst(1, {1000, 1000, 1, 1, 1, 1, 1}).realBlock(2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1});
    h.name("AFTR").desc("2I", "FULL", "after", {2, 1, 1}).intBlock(1, 1, 1, 1, 1, 1, 1, {5});
    h.save(path);
    // The override belongs to shared state that outlives this test. It is reset straight after
    // each read and before any ASSERT, so that a failure here cannot leave later tests with 1 MB.
    MemStat().FreeMbOverride = 1;
    PHarData HD;
    bool bad = false;
    std::string emes;
    testing::internal::CaptureStdout();
    bool ok = ReadHarFile(path, HD, false, false, bad, emes);
    std::string out = testing::internal::GetCapturedStdout();
    MemStat().FreeMbOverride.reset();
    ASSERT_TRUE(ok) << emes;
    // Too little memory for one header drops that header with a warning and lets the read succeed,
    // even with IgnoreBadHeaders false. SMAL before it and AFTR behind it are both present.
    EXPECT_EQ(HD->GetHeadCount(), 2);
    EXPECT_EQ(HD->FindHedNo("HUGE"), 0);
    EXPECT_EQ(out.rfind("Warning: At header HUGE   Large array\r\nof file " + path + "\r\nNot enough memory", 0), 0u)
        << out;
    EXPECT_NE(out.find("This header will be ignored. \r\nRunning exe is 64-bit.\n"), std::string::npos);

    // A file larger than the free memory is refused before reading.
    HarBytes big;
    // The string of 1100000 characters makes the file slightly larger than 1 MB, which the message
    // rounds down to "required:1MB". With 0 MB free the whole file is refused, not just one
    // header.
    big.name("BIG").desc("1C", "FULL", "big", {2, 1, 1100000}).strings1C({"x"}, 1100000);
    big.save(path);
    MemStat().FreeMbOverride = 0;
    ok = ReadHarFile(path, HD, false, false, bad, emes);
    MemStat().FreeMbOverride.reset();
    EXPECT_FALSE(ok);
    // HD still held the object of the first read. A failed read must empty it, so that a caller
    // cannot take old contents for those of the new file.
    EXPECT_FALSE(HD);
    // Each function adds its name in brackets as the error passes through it, so the innermost
    // comes first. Renaming a reader or adding a level between them changes these texts.
    EXPECT_EQ(emes, "Error reading file: " + path + "\r\nInsufficient Memory to read HAR file " + path +
                        "\r\n  required:1MB  available:0MB [ReadMoreIntoHarFile] [ReadHarFile]");
    ok = ReadHarFile(tmp.file("none.har"), HD, false, false, bad, emes);
    EXPECT_EQ(emes, "Error reading file: " + tmp.file("none.har") + "\r\nFile " + tmp.file("none.har") +
                        " does not exist.  [ReadMoreIntoHarFile] [ReadHarFile]");
    // A folder is no Header Array file.
    EXPECT_FALSE(ReadHarFile(tmp.dir.string(), HD, false, false, bad, emes));
    EXPECT_TRUE(emes.ends_with("[IsWhichLaheyFile] [OpenLaheyFile] [ReadMoreIntoHarFile] [ReadHarFile]")) << emes;
}

TEST(ReadHarFile, DamagedFilesAreRefused) {
    TempDir tmp("bad");
    // A sound header comes first in each damaged file. Part of the data has thus been read by the
    // time the damage is met, and the check for an empty HD shows that no half-read object is
    // handed out.
    auto base = [] {
        HarBytes h;
        h.name("GOOD").desc("1C", "FULL", "fine", {2, 1, 4}).strings1C({"ok"}, 4);
        return h;
    };
    // Adds a 2 by 2 real array whose one block is given by the caller. The cases vary the ranges
    // and the number of values separately, to reach one check at a time.
    auto full = [](HarBytes& h, std::vector<int64_t> lohi, std::vector<double> vals) {
        h.name("RL").desc("RL", "FULL", "r", {7, 2, 2, 1, 1, 1, 1, 1});
        h.realFirst(1, {2, 2, 1, 1, 1, 1, 1}).realBlock(2, lohi, vals);
    };
    // Adds a 2 by 2 sparse array, so valid positions are 1 to 4. The number of values follows pos
    // while nnz is announced independently, which lets a case promise more entries than it holds.
    auto sparse = [](HarBytes& h, std::vector<int64_t> pos, int nnz = 1) {
        h.name("SP").desc("RL", "SPSE", "s", {7, 2, 2, 1, 1, 1, 1, 1});
        std::vector<double> vals(pos.size(), 1.0);
        h.sparseFirst(nnz, 4).sparseBlock(1, nnz, pos, vals);
    };
    const std::vector<int64_t> all = {1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Case {
        std::string what;
        HarBytes file;
        std::string inner;  // must appear in the error text
    };
    std::vector<Case> cases;
    {
        HarBytes h = base();
        full(h, all, {1, 2, 3, 4});
        // Removes the 4-byte length that closes the last record and three bytes of the value
        // before it, so the file ends in the middle of a record.
        h.out.erase(h.out.end() - 7, h.out.end());
        cases.push_back({"truncated record", h, "Unexpected end-of-file [FileRead]"});
    }
    {
        HarBytes h = base();
        full(h, all, {1, 2, 3, 4});
        h.out[h.out.size() - 1] ^= 1;
        cases.push_back({"bad trailing marker", h, "Bad RecLenCheck value [FujiChkRecLen]"});
    }
    {
        HarBytes h = base();
        h.name("INT").desc("2I", "FULL", "i", {2, 1, 1, 9});
        cases.push_back({"description with 4 integers", h,
                         "Bad details at header \"INT \"\r\nDescription Record wrong length [GetDesc] "
                         "[GetHeaderDetails] [GetHeaderRecord]"});
    }
    {
        HarBytes h = base();
        h.name("UNK").desc("ZZ", "FULL", "i", {2, 1, 1});
        cases.push_back({"unknown type", h, "Unrecognized Data Type ZZ\r\n"});
    }
    {
        HarBytes h = base();
        h.name("S2I").desc("2I", "SPSE", "i", {2, 1, 1});
        cases.push_back({"sparse integers", h, "Unrecognized Storage Method: SPSE [GetIntsExpected]"});
    }
    {
        HarBytes h = base();
        h.name("OLD").desc("02", "FULL", "i", {2, 1, 1});
        cases.push_back({"type 02", h, "Illegal data type 02 [GetDesc]"});
    }
    {
        HarBytes h = base();
        full(h, all, {1, 2, 3});
        cases.push_back({"one value fewer", h, "RL record wrong length [GetRLData] [ReadHeaderData:RL  ]"});
    }
    {
        HarBytes h = base();
        // Rows 1 to 3 and columns 1 to 2 make six values, and six are given. The record length is
        // right for the block, so only the comparison with the array's two rows can catch it. The
        // case with index 0 is balanced in the same way with four.
        full(h, {1, 3, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6});
        cases.push_back({"block beyond the array", h, "Block index out of range [GetRLData]"});
    }
    {
        HarBytes h = base();
        full(h, {0, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3, 4});
        cases.push_back({"block index 0", h, "Block index out of range [GetRLData]"});
    }
    {
        HarBytes h = base();
        sparse(h, {0});
        cases.push_back({"sparse offset 0", h, "unexpected offset=0 [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        sparse(h, {5});
        cases.push_back({"sparse offset beyond", h, "offset(5) beyond the array(4) [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        sparse(h, {-1});
        cases.push_back({"sparse offset -1", h, "unexpected offset<0 [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        sparse(h, {1, 2}, 3);
        cases.push_back({"too few sparse values", h, "NRead(2) <> NNZ(3) [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        h.name("SP").desc("RL", "SPSE", "s", {7, 2, 2, 1, 1, 1, 1, 1});
        h.sparseFirst(1, 4).sparseBlock(1, 2, {1}, {1});
        cases.push_back({"sparse total", h, "TOTAL <> NNZ [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        h.name("SP").desc("RL", "SPSE", "s", {7, 2, 2, 1, 1, 1, 1, 1});
        h.sparseFirst(1, 4, 8).sparseBlock(1, 1, {1}, {1});
        cases.push_back({"sparse integer size", h, "Expected 4 byte integer kind: found 8 [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        h.name("SP").desc("DL", "SPSE", "s", {7, 2, 2, 1, 1, 1, 1, 1});
        h.sparseFirst(1, 4).sparseBlock(1, 1, {1}, {1});
        cases.push_back({"sparse real size", h, "Expected 8 byte real kind: found 4 [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        h.name("SP").desc("RL", "SPSE", "s", {7, 2, 2, 1, 1, 1, 1, 1});
        h.sparseFirst(2, 4);
        // An entry takes two 4-byte units, one for its position and one for its value. Two entries
        // need four units; with three, 3 div 2 is 1, which does not match the announced 2.
        h.rec(Bytes().blanks4().ints({1, 2, 2, 1, 2, 0}));  // 3 units for 2 entries
        cases.push_back({"sparse record length", h, "Nhere(2) <>(Extra(3) div 2) at KREC=1 [GetRLSparseData]"});
    }
    {
        HarBytes h = base();
        h.name("INT").desc("2I", "FULL", "i", {2, 2, 2}).intBlock(1, 2, 2, 1, 2, 1, 2, {1, 2, 3});
        cases.push_back({"2I wrong length", h, "2I record wrong length [Get2IData]"});
    }
    {
        HarBytes h = base();
        h.name("INT").desc("2I", "FULL", "i", {2, 2, 2}).intBlock(1, 2, 2, 1, 2, 2, 3, {1, 2, 3, 4});
        cases.push_back({"2I block beyond", h, "Block index out of range [Get2IData]"});
    }
    {
        HarBytes h = base();
        h.name("INT").desc("2I", "FULL", "i", {2, -2, 2}).intBlock(1, 2, 2, 1, 2, 1, 2, {1, 2, 3, 4});
        cases.push_back({"2I negative rows", h, "Negative matrix size [Get2IData]"});
    }
    {
        HarBytes h = base();
        h.name("STR").desc("1C", "FULL", "s", {2, 3, 4}).strings1C({"a", "b"}, 4, 1, 3);
        cases.push_back({"too few strings", h, "Too few strings in 1C record [GetHarStrings] [Get1CData]"});
    }
    {
        HarBytes h = base();
        h.name("STR").desc("1C", "FULL", "s", {2, 2, 4}).strings1C({"a", "b", "c"}, 4, 1, 2);
        cases.push_back({"too many strings", h, "Too many strings in 1C record [GetHarStrings]"});
    }
    {
        HarBytes h = base();
        h.name("STR").desc("1C", "FULL", "s", {2, 3, 4}).strings1C({"a", "b", "c"}, 4, 1, 4);
        cases.push_back({"string total", h, "Expected 3 strings in record, but found 4 [GetHarStrings]"});
    }
    {
        HarBytes h = base();
        // 100000 strings of 1000 characters are 100000000 bytes, more than the buffer's 88000000.
        // No data record follows, as the size has to be refused from the description alone.
        h.name("STR").desc("1C", "FULL", "s", {2, 100000, 1000});
        cases.push_back({"strings beyond the buffer", h,
                         "Cannot read 100000 strings length 1000 (total size 100000000) since buffer size MaxHarBuf "
                         "is set to just 88000000 [GetHarStrings]"});
    }
    {
        HarBytes h = base();
        h.name("INT").desc("2I", "FULL", "i", {2, 1, 1}).intBlock(1, 1, 1, 1, 1, 1, 1, {1});
        h.name("LONG");
        // Just the opening length of a record, one above the limit. It must be refused from that
        // number, before an attempt to read contents that are not there.
        h.raw(Bytes().i32(88000001).b);
        cases.push_back({"over-long record", h, "File record too long: is 88000001; max is 88000000"});
    }
    {
        HarBytes h = base();
        h.name("NEG").desc("RL", "FULL", "r", {7, 2, -2, 1, 1, 1, 1, 1});
        cases.push_back({"negative dimension", h, "Dimension < 0 [FindNDim] [GetHeaderDetails]"});
    }
    {
        HarBytes h = base();
        h.name("BIG").desc("DL", "FULL", "r", {7, 200000000, 200000000, 200000000, 1, 1, 1, 1});
        h.realFirst(1, {2, 2, 1, 1, 1, 1, 1});
        cases.push_back({"dimensions overflow", h, "[GetRLData]"});
    }
    {
        HarBytes h = base();
        h.name("RE").desc("RE", "FULL", "r", {7, 2, 1, 1, 1, 1, 1, 1});
        h.setRecord(0, true, 16, "c", true, std::vector<std::string>(16, "S"), std::string(16, 'u'),
                    std::vector<int64_t>(16, 0), {});
        cases.push_back({"AcDim 16", h, "AcDim too large=16 but max is 15 [GetOrgREData]"});
    }
    {
        HarBytes h = base();
        h.name("RE").desc("RE", "FULL", "r", {7, 2, 1, 1, 1, 1, 1, 1});
        // Nine dimensions pass the general limit of 15 tested in the case before, but not the
        // limit of 7 for this form of header, so the two checks need a case each.
        h.setRecord(0, true, 9, "c", true, std::vector<std::string>(9, "S"), std::string(9, 'u'),
                    std::vector<int64_t>(9, 0), {});
        cases.push_back({"AcDim 9 in a version-1 header", h, "At header RE  \r\nMore than 7 dimensions"});
    }
    {
        HarBytes h = base();
        h.name("RE").desc("RE", "FULL", "r", {7, 2, 1, 1, 1, 1, 1, 1});
        h.rec(Bytes().blanks4().i32(0).i32(-1).i32(1));  // cut after AcDim
        cases.push_back({"set record cut short", h, "Set/element record too short [GetOrgREData]"});
    }
    {
        HarBytes h = base();
        h.name("OLD").v3Head("OLD", "rl", "FULL", "o", {2}, 0);
        cases.push_back({"03 without records", h, "Expect 1 record here [ReadHAV3Info]"});
    }
    {
        HarBytes h = base();
        h.name("OLD").v3Head("OLD", "rl", "FULL", "o", {2}, 1, 4, 4);
        cases.push_back({"03 count below 5", h, "expected Ints^[1]>=5 [ReadHAV3Info]"});
    }
    {
        HarBytes h = base();
        std::vector<int64_t> eight(8, 1);
        h.name("OLD").v3Head("OLD", "rl", "FULL", "o", eight);
        h.v3Data(eight, {1}, 'r');
        cases.push_back({"03 with 8 dimensions", h, "Too many dimensions [TransferV3Data] [ReadHeaderData:OLD ]"});
    }
    {
        HarBytes h = base();
        h.name("OLD").v3Head("OLD", "rl", "FULL", "o", {2, 2});
        h.v3Data({2, 2}, {1, 2, 3, 4, 5}, 'r');
        cases.push_back({"03 with too many values", h, "Too many values in V3 data [ReadV3Data]"});
    }
    {
        HarBytes h = base();
        h.name("OLD").v3Head("OLD", "cl", "FULL", "o", {2});
        cases.push_back({"03 strings", h, "v3 string type not yet supported [CouldBeV1Header]"});
    }
    {
        HarBytes h = base();
        h.name("OLD").v3Head("OLD", "zz", "FULL", "o", {2});
        cases.push_back({"03 unknown type", h, "Unrecognized V3 Data Type zz [GetHeaderDetails]"});
    }
    // Full arrays whose values cannot all be in the rest of the file are
    // refused before anything is allocated for them.
    {
        HarBytes h = base();
        // 1024 * 1024 gives the 1048576 values of the message, at least 4 MB, while the file is
        // tiny. It ends after the first data record, so the refusal has to come before a block is
        // looked at.
        h.name("BIG").desc("RL", "FULL", "r", {7, 1024, 1024, 1, 1, 1, 1, 1}).realFirst(1, {1024, 1024, 1, 1, 1, 1, 1});
        cases.push_back({"full reals beyond the file", h,
                         "Data of 1048576 values cannot fit in the rest of the file ("});
    }
    {
        HarBytes h = base();
        h.name("INT").desc("2I", "FULL", "i", {2, 4096, 4096}).intBlock(1, 4096, 4096, 1, 1, 1, 1, {7});
        cases.push_back({"2I beyond the file", h, "Data of 16777216 values cannot fit in the rest of the file ("});
    }
    {
        HarBytes h = base();
        // 2000000000 rows by 0 columns hold no elements, so a check on the product alone would let
        // them through. The rows are counted on their own, and the message names that number.
        h.name("INT").desc("2I", "FULL", "i", {2, 2000000000, 0}).intBlock(1, 2000000000, 0, 1, 0, 1, 0, {});
        cases.push_back({"2I rows without columns beyond the file", h,
                         "Data of 2000000000 values cannot fit in the rest of the file ("});
    }
    {
        HarBytes h = base();
        // Each range holds 4294967295 indices, too many for 32 bits, and the product of two such
        // counts no longer fits a signed 64-bit integer. The bounds have to be compared with the
        // matrix before counts are multiplied, or a wrapped product could match the record length.
        h.name("INT").desc("2I", "FULL", "i", {2, 2, 2}).intBlock(1, 2, 2, -2147483647, 2147483647, -2147483647, 2147483647, {});
        cases.push_back({"2I block counts overflow", h, "Block index out of range [Get2IData]"});
    }
    {
        HarBytes h = base();
        h.name("RL").desc("RL", "FULL", "r", {7, 2, 1, 1, 1, 1, 1, 1}).realFirst(1, {2, 1, 1, 1, 1, 1, 1});
        std::vector<int64_t> lohi;
        for (int k = 0; k < 7; ++k) lohi.insert(lohi.end(), {1, 2000000000});
        h.realBlock(1, lohi, {1, 2});
        cases.push_back({"real block counts overflow", h, "Block index out of range [GetRLData]"});
    }
    {
        HarBytes h = base();
        // 80000 strings of one character stay far below the buffer limit, so this case gets past
        // that check and reaches the comparison with what is left of the file.
        h.name("STR").desc("1C", "FULL", "s", {2, 80000, 1}).strings1C({"a"}, 1, 1, 80000);
        cases.push_back({"strings beyond the file", h, "Data of 80000 values cannot fit in the rest of the file ("});
    }
    {
        HarBytes h = base();
        h.name("OLD").v3Head("OLD", "rl", "FULL", "o", {4096, 4096});
        h.v3Data({4096, 4096}, {1}, 'r');
        cases.push_back({"03 data beyond the file", h, "Data of 16777216 values cannot fit in the rest of the file ("});
    }
    // Each case must fail with IgnoreBadHeaders false, leave HD empty, and give an error that
    // starts with the file name and ends with the outer two readers. The inner text pins down
    // which check refused the file; without it a case could pass because of some other damage.
    for (Case& c : cases) {
        std::string path = tmp.file("bad.har");
        c.file.save(path);
        PHarData HD;
        bool bad = false;
        std::string emes;
        // Output is captured and dropped, as only the error text matters here.
        testing::internal::CaptureStdout();
        bool ok = ReadHarFile(path, HD, false, false, bad, emes);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(ok) << c.what;
        EXPECT_FALSE(HD) << c.what;
        EXPECT_EQ(emes.rfind("Error reading file: " + path + "\r\n", 0), 0u) << c.what << ": " << emes;
        EXPECT_NE(emes.find(c.inner), std::string::npos) << c.what << ": " << emes;
        EXPECT_TRUE(emes.ends_with(" [ReadMoreIntoHarFile] [ReadHarFile]")) << c.what << ": " << emes;
    }
}

TEST(ReadHarFile, BadHeadersAreSkippedWhenAsked) {
    TempDir tmp("skip");
    HarBytes h;
    // AAAA has a data record behind its faulty description and BBBB has none. The skipping has to
    // cope with both and find the next header name, or CCCC would be lost. The warning lists the
    // skipped names in file order.
    h.name("AAAA").desc("2I", "FULL", "i", {2, 1, 1, 9});  // wrong integer count
    h.intBlock(1, 1, 1, 1, 1, 1, 1, {1});
    h.name("BBBB").desc("XY", "FULL", "i", {2, 1, 1});
    h.name("CCCC").desc("2I", "FULL", "good", {2, 1, 1}).intBlock(1, 1, 1, 1, 1, 1, 1, {7});
    std::string path = tmp.file("s.har");
    h.save(path);
    PHarData HD;
    bool bad = false;
    std::string emes;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ReadHarFile(path, HD, false, true, bad, emes)) << emes;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: 2 headers of " + path + " were skipped: AAAA, BBBB\n");
    EXPECT_TRUE(bad);
    ASSERT_EQ(HD->GetHeadCount(), 1);
    EXPECT_EQ(HD->GetHeadItem(1)->GetIntArrElm(1, 1), 7);
}

TEST(ReadHeaders, SingleAndListedHeaders) {
    TempDir tmp("list");
    HarBytes h;
    h.name("AB").desc("2I", "FULL", "ab", {2, 1, 1}).intBlock(1, 1, 1, 1, 1, 1, 1, {3});
    h.name("EFGH").desc("RL", "FULL", "e", {7, 1, 1, 1, 1, 1, 1, 1});
    h.realFirst(1, {1, 1, 1, 1, 1, 1, 1}).realBlock(2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {4});
    h.name("STRS").desc("1C", "FULL", "s", {2, 2, 3}).strings1C({"A", "B"}, 3);
    std::string path = tmp.file("l.har");
    h.save(path);

    PHVHeader H;
    std::string emes;
    ASSERT_TRUE(ReadHeaderFromHarFile(path, "ab", false, H, emes)) << emes;
    ASSERT_TRUE(H);
    EXPECT_EQ(H->Header, "AB  ");
    EXPECT_EQ(H->GetIntArrElm(1, 1), 3);
    // H still holds the header from the call before. The reader insists on an empty pointer and
    // refuses instead of replacing the object, so callers must reset H between calls, as is done
    // next.
    EXPECT_FALSE(ReadHeaderFromHarFile(path, "ab", false, H, emes));
    EXPECT_EQ(emes, "Expected Nil Pointer [ReadHeaderFromHarFile:ab]");
    H.reset();
    // A name that is not in the file is no error: the call returns true and H stays empty, so a
    // caller has to test both.
    ASSERT_TRUE(ReadHeaderFromHarFile(path, "none", false, H, emes));
    EXPECT_FALSE(H);

    THarData HD;
    int32_t found = 0, read = 0;
    bool all = true;
    // On success emes carries the names not found, joined by "*", so text in emes is no sign of
    // failure here; the return value decides.
    ASSERT_TRUE(ReadListofHeadersFromHarFile(path, {"ABCD", "EFGH", "IJKL"}, false, found, all, &HD, emes)) << emes;
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(all);
    EXPECT_EQ(emes, "ABCD*IJKL");
    EXPECT_EQ(HD.GetHeadCount(), 1);
    // AB occurs once in the file and satisfies one of the two requests. The other is reported as
    // missing, in its normalised form "AB  ", so a repeated name in the list lowers the result
    // even though the header was read.
    ASSERT_TRUE(ReadListofHeadersFromHarFile(path, {"ab", "ab"}, false, found, all, &HD, emes)) << emes;
    EXPECT_EQ(found, 1);
    EXPECT_EQ(emes, "AB  ");

    THarData HD2;
    // found counts the hits among the listed names, which is EFGH alone, while read also counts AB
    // and STRS, taken without being asked for. The missing names end with a "*" here, unlike those
    // of the list reader.
    ASSERT_TRUE(ReadHarFileOnlySomeRealHeaders(path, {"ABCD", "EFGH", "IJKL"}, false, found, read, all, &HD2, emes));
    EXPECT_EQ(found, 1);
    EXPECT_EQ(read, 3);  // the small headers too
    EXPECT_EQ(emes, "ABCD*IJKL*");
    std::string s, desc;
    EXPECT_TRUE(HD2.GetStringsFromHeadName("strs", s, desc, ",", emes)) << emes;
    EXPECT_EQ(s, "A,B");
    EXPECT_EQ(desc, "s");
    int32_t n = 0, no = 0;
    EXPECT_TRUE(HD2.IntFromHeader("AB", n, no, emes));
    EXPECT_EQ(n, 3);

    // 101 names are one more than MaxHeadsToFind, and shortening the list to 100 below makes it
    // acceptable, so the limit itself is allowed. In the second case the names are simply not
    // found, which still counts as success.
    std::vector<std::string> many(101, "X");
    EXPECT_FALSE(ReadListofHeadersFromHarFile(path, many, false, found, all, &HD, emes));
    EXPECT_EQ(emes, "Too many headers to find [ReadListofHeadersFromHarFile]");
    EXPECT_FALSE(ReadHarFileOnlySomeRealHeaders(path, many, false, found, read, all, &HD, emes));
    EXPECT_EQ(emes, "Too many headers to find [ReadHarFileOnlySomeRealHeaders]");
    many.resize(100);
    EXPECT_TRUE(ReadListofHeadersFromHarFile(path, many, false, found, all, &HD, emes));
    EXPECT_FALSE(ReadListofHeadersFromHarFile(path, {}, false, found, all, &HD, emes));
    EXPECT_EQ(emes, "No headers to find [ReadListofHeadersFromHarFile]");
    EXPECT_FALSE(ReadListofHeadersFromHarFile(path, {"AB"}, false, found, all, nullptr, emes));
    EXPECT_EQ(emes, "Unexpected Nil Pointer [ReadListofHeadersFromHarFile]");
}

TEST(HeaderNames, NormaliseAndLegal) {
    // The space inside the name is dropped and the letters close up; blanks are then added at the
    // end. "x y" and "xy" therefore stand for the same header.
    EXPECT_EQ(NormalizeHead("x y"), "XY  ");
    EXPECT_EQ(NormalizeHead("abcde"), "ABCD");
    EXPECT_EQ(NormalizeHead(""), "    ");
    // The tab and the two bytes of the accented letter are dropped one by one, leaving A, B and Z
    // with one blank to fill the fourth place.
    EXPECT_EQ(NormalizeHead("a\tb\xC3\xA9z"), "ABZ ");
    struct Case {
        std::string in;
        bool ok;
        std::string out, emes;
    };
    // The underscore and the "@" are accepted while the hyphen is refused. "xxab" shows that the
    // reserved prefix is recognised in lower case too.
    for (const Case& c : {Case{"a", true, "A   ", ""}, Case{"a_@1", true, "A_@1", ""},
                          Case{"a-b", false, "", "Header must only contain letters A-Z or digits 0-9"},
                          Case{"xxab", false, "", "Header names beginning with \"XX\" are reserved for HOLVARD internal use"},
                          Case{"   ", false, "", "Header must not be blank or all spaces"}}) {
        std::string n = c.in, emes;
        EXPECT_EQ(LegalHeader(n, emes), c.ok) << c.in;
        EXPECT_EQ(emes, c.emes) << c.in;
        // The name is compared for accepted input alone; what LegalHeader leaves in it after a
        // refusal is not fixed by this test.
        if (c.ok) {
            EXPECT_EQ(n, c.out);
        }
    }
}
