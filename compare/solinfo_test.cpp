// Tests of the model information of Solution files: the set limit, element
// names made from set names, the subset closure, the variable name tree in
// both letter-case modes, the element list, and releasing the record.
#include "solinfo.h"

#include <gtest/gtest.h>

#include "../tests/compare/solfixture.h"
#include "harread.h"
#include "memstat.h"
#include "sl4file.h"

namespace vx {
namespace {

using solfix::FxSolution;
using solfix::HarFile;

// Read saves the given file under one fixed name, so a second call in the same test replaces the
// file of the first. It checks with EXPECT because the fatal ASSERT macros can't be used in a
// function that returns a value.
struct SolInfo : ::testing::Test {
    vxtest::TempDir dir{"solinfo"};
    PHarData Read(const HarFile& f) {
        const std::string p = dir.file("m.sl4");
        f.save(p);
        PHarData HD;
        bool bad = false;
        std::string e;
        EXPECT_TRUE(ReadHarFile(p, HD, false, false, bad, e)) << e;
        return HD;
    }
};

TEST_F(SolInfo, TooManySets) {
    std::vector<std::string> names;
    // One name more than the limit of 5000 passed below, so this is the smallest count that has to
    // be refused.
    for (int i = 1; i <= 5001; ++i) names.push_back("S" + std::to_string(i));
    HarFile f;
    f.put("STNM", solfix::C1("STNM", names, 12));
    PHarData HD = Read(f);
    TSolInfoRec R;
    InitSolInfo(R);
    std::string e;
    EXPECT_FALSE(GetSetSubsetDataFromPHarData(HD.get(), ".sl4", 5000, R, e));
    EXPECT_EQ(e, "Error reading set data - Sorry, there are 5001 sets in this model but only 5000 are allowed at "
                 "present.\r\nPlease tell the developers of this program.[GetSetSubsetDataFromPHarData]");
    // A failed read must still leave a record that can be released and then counts as empty.
    EXPECT_TRUE(FreeSolInfo(R, e));
    EXPECT_TRUE(R.IsEmpty());
}

// A set without listed elements gets names made from its set name; its
// size comes from the file alone, so it passes the memory check first.
TEST_F(SolInfo, UnlistedSetBeyondTheMemoryCheck) {
    FxSolution s;
    s.sets = {{"COM", 3, {}, ""}, {"BIG", 2000000, {}, ""}};
    PHarData HD = Read(s.Build());
    TSolInfoRec R;
    InitSolInfo(R);
    std::string e;
    // A fixed figure for free memory keeps the outcome independent of the machine. The result is
    // kept in ok and the override is reset before the first check, so it does not carry over into
    // later tests.
    MemStat().FreeMbOverride = 8;
    const bool ok = GetSetSubsetDataFromPHarData(HD.get(), ".sl4", 10, R, e);
    MemStat().FreeMbOverride.reset();
    EXPECT_FALSE(ok);
    // rfind with start position 0 matches only at the very beginning, so this is a prefix test;
    // the text between this prefix and the ending checked below is left open.
    EXPECT_EQ(e.rfind("Error reading set data - Not enough memory for String array size (1*1*1*1*1*1*2000000) ", 0),
              0u)
        << e;
    EXPECT_TRUE(e.ends_with("[GetSetSubsetDataFromPHarData]")) << e;
    EXPECT_TRUE(FreeSolInfo(R, e));
}

TEST_F(SolInfo, SetsElementsAndSubsetClosure) {
    FxSolution s;
    // Sets are numbered from 1 in this order, so A, B and C are 3, 4 and 5 in the subset pairs.
    // The first two sets list no elements, C spells a1 with a capital, and E is empty.
    s.sets = {{"COM", 3, {}, ""},
              {"ABCDEFGHIJKL", 100, {}, ""},
              {"A", 1, {"a1"}, ""},
              {"B", 1, {"a1"}, ""},
              {"C", 2, {"A1", "c2"}, ""},
              {"E", 0, {}, ""}};
    s.subsets = {{3, 4}, {4, 5}};
    PHarData HD = Read(s.Build());
    TSolInfoRec R;
    InitSolInfo(R);
    std::string e;
    ASSERT_TRUE(GetSetSubsetDataFromPHarData(HD.get(), ".sl4", 10, R, e)) << e;
    ASSERT_EQ(R.NHolSet, 6);
    const TSetRecArrHuge& sets = *R.SetData;
    EXPECT_EQ(sets[1]->SetElms, (THVDim1<std::string>{"", "COM1", "COM2", "COM3"}));
    EXPECT_TRUE(sets[1]->ElmsKnown);
    // The set name is cut to nine letters so that the largest number still fits: 9 letters and the
    // 3 digits of 100 make 12. Element 1 gets the same cut, so both names share one prefix.
    EXPECT_EQ(sets[2]->SetElms[1], "ABCDEFGHI1");
    EXPECT_EQ(sets[2]->SetElms[100], "ABCDEFGHI100");
    EXPECT_EQ(sets[5]->SetElms[2], "c2");
    EXPECT_EQ(sets[1]->SetDesc, "label of COM");
    EXPECT_TRUE(sets[6]->SetElms.empty());
    // A in B, B in C give A in C; nothing on the diagonal.
    EXPECT_TRUE(R.IsSubSet[3][4]);
    EXPECT_TRUE(R.IsSubSet[4][5]);
    EXPECT_TRUE(R.IsSubSet[3][5]);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(R.IsSubSet[size_t(i)][size_t(i)]);
    EXPECT_FALSE(R.IsSubSet[5][3]);
    // The matrix is sized by the limit of 10 passed in, not by the 6 sets found.
    EXPECT_EQ(R.IsSubSetAllocSiz, 10);
    // A cycle leads back to the diagonal.
    R.IsSubSet[5][3] = true;
    ASSERT_TRUE(MakeTransitiveClosure(R, 6, e));
    EXPECT_TRUE(R.IsSubSet[3][3]);

    // Element list: each name once, letter case ignored, ascending.
    int32_t n = 0;
    THVDim1<std::string> elms;
    TSetRecArrHuge& mine = *R.SetData;
    // Releasing the first two sets leaves null entries, which the list has to pass over. What
    // remains is a1 from A and B, A1 and c2 from C and nothing from E, hence two names.
    mine[1].reset();
    mine[2].reset();
    ASSERT_TRUE(BuildElementList(6, R.SetData, n, elms, e)) << e;
    EXPECT_EQ(n, 2);
    EXPECT_EQ(elms, (THVDim1<std::string>{"", "a1", "c2"}));
    // elms still holds the previous result, and a list that is not empty is refused, not
    // overwritten.
    EXPECT_FALSE(BuildElementList(6, R.SetData, n, elms, e));
    EXPECT_EQ(e, "ElmNames<>nil[BuildElementList]");
    elms.clear();
    // An empty name counts as a missing element. The message must point to set 5, position 2, and
    // the output must stay empty.
    mine[5]->SetElms[2].clear();
    EXPECT_FALSE(BuildElementList(6, R.SetData, n, elms, e));
    EXPECT_EQ(e, "nil setelms^[j], i: 5 j:2[BuildElementList]");
    EXPECT_TRUE(elms.empty());
    ASSERT_TRUE(FreeSolInfo(R, e));
    // Releasing the record dropped the subset matrix, so the closure is refused even for a single
    // set.
    EXPECT_FALSE(MakeTransitiveClosure(R, 1, e));
    EXPECT_EQ(e, "IsSubSet=nil [MakeTransitiveClosure]");
}

TEST_F(SolInfo, VariableNamesInBothCaseModes) {
    FxSolution s = solfix::SmallModel();
    s.vars[2].name = "P";  // differs from "p" only in letter case
    PHarData HD = Read(s.Build());
    for (bool insensitive : {false, true}) {
        TSolInfoRec R;
        InitSolInfo(R);
        std::string e;
        ASSERT_TRUE(GetSetSubsetDataFromPHarData(HD.get(), ".sl4", 5000, R, e)) << e;
        int32_t nv = 0;
        ASSERT_TRUE(GetNumVCPHarData(HD.get(), false, false, nv, e)) << e;
        EXPECT_EQ(nv, 6);
        const bool ok = AddHAVariableInfoToSolInfo(HD.get(), nv, 2, insensitive, ".sl4", false, R, e);
        // With letter case ignored, P and p collide in the name tree and the read fails; otherwise
        // both are kept under their own numbers, 3 and 2.
        if (insensitive) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(e, "Error reading Variable info - Duplicate name in VarInfo file");
        } else {
            ASSERT_TRUE(ok) << e;
            EXPECT_EQ(R.NHolVar, 6);
            // Six variables plus the 2 spare records asked for.
            EXPECT_EQ(R.NHolVarAlloc1, 8);
            EXPECT_EQ(SolVarNumber(R, "P"), 3);
            EXPECT_EQ(SolVarNumber(R, "p"), 2);
            EXPECT_EQ(SolVarNumber(R, ""), 0);
            const TVarRec& x = R.SVarData[3];
            EXPECT_EQ(x.NVSet, 2);
            EXPECT_EQ(x.VarSets[1], 2);
            EXPECT_EQ(x.VarSets[2], 1);
            EXPECT_EQ(x.VarLen, 6);
            EXPECT_EQ(R.SVarData[4].VarLen, 0);  // not a solution variable
            ASSERT_TRUE(AddClosureInfoFromPHarDataFileToSolInfo(HD.get(), R, e)) << e;
            EXPECT_EQ(R.SVarData[4].ExoStat, 'd');
            EXPECT_EQ(R.SVarData[6].ExoStat, 'X');
            // Entry 0 is a filler. Both components are exogenous, which goes with the capital X;
            // variable 3 has the small x with 2 of its 6 components exogenous.
            EXPECT_EQ(R.SVarData[6].ExogElm, (TBoolVec{false, true, true}));
            EXPECT_EQ(R.SVarData[1].ExoStat, 'N');
            EXPECT_EQ(R.SVarData[3].ExoStat, 'x');
            EXPECT_EQ(R.SVarData[3].NExog, 2);
        }
        FreeSolInfo(R, e);
    }
    // The number of variables needs its header.
    HarFile f;
    f.put("STNM", solfix::C1("STNM", {"A"}, 12));
    PHarData H2 = Read(f);
    int32_t nv = 0;
    std::string e;
    EXPECT_FALSE(GetNumVCPHarData(H2.get(), false, false, nv, e));
    EXPECT_EQ(e.rfind("Error reading number of variables\r\n", 0), 0u) << e;
}

TEST(SolInfoDesc, LinesStopAtFiveHundred) {
    TDesclines d;
    for (int i = 1; i <= 499; ++i) AddToDesc(d, "l");
    // This would be the 500th line, so the note takes its place. The call after it changes nothing
    // and the count stays at 500.
    AddToDesc(d, "dropped");
    AddToDesc(d, "also dropped");
    EXPECT_EQ(d.NDescLine, 500);
    EXPECT_EQ(d.DescLines[500], "Description truncated due to lack of space");
    FreeDesc(d);
    EXPECT_EQ(d.NDescLine, 0);
    EXPECT_EQ(d.DescLines[1], "");
}

}  // namespace
}  // namespace vx
