// Tests of variable headers from solution columns: the subtotal, levels and
// individual-column kinds on a small Solution file, the column positions in
// grouped headers, the percentage change, and the refusals.
#include "solvars.h"

#include <gtest/gtest.h>

#include "../tests/compare/solfixture.h"
#include "matarith.h"
#include "memstat.h"

namespace vx {
namespace {

using solfix::FxSolution;

// A variable without a header gives an empty vector, so comparing it with a non-empty expectation
// fails instead of crashing. The first header with a matching VName wins, and its values are
// copied from the contiguous RealMat storage in component order.
std::vector<double> Values(const THarData& hd, const std::string& var) {
    for (int32_t k = 1; k <= hd.GetHeadCount(); ++k) {
        const THVHeader* h = hd.GetHeadItem(k);
        if (h && h->VName == var) return std::vector<double>(h->RealMat.Data(), h->RealMat.Data() + h->RealMat.Count());
    }
    return {};
}

// Names come back in header order, so comparing the whole vector checks three things at once:
// which variables got a header, which were left out, and their sequence.
std::vector<std::string> Vars(const THarData& hd) {
    std::vector<std::string> v;
    for (int32_t k = 1; k <= hd.GetHeadCount(); ++k) v.push_back(hd.GetHeadItem(k)->VName);
    return v;
}

// Keeps the file path together with the records read from it. The function under test takes both,
// so a test may rewrite the file on disk while L and info still describe the earlier contents.
struct SolVars : ::testing::Test {
    vxtest::TempDir dir{"solvars"};
    std::string file;
    TSolInfoRec info;
    TSl4FileInfoRec L;

    // Has to return void, because ASSERT_TRUE leaves the function with a plain return. InitSolInfo
    // comes before the read that fills info; TearDown releases info again.
    void Load(const FxSolution& s) {
        file = dir.file("s.sl4");
        s.Build().save(file);
        InitSolInfo(info);
        std::string e;
        ASSERT_TRUE(GetSlInfoAndSl4FileRecFromHAFile(file, 0, MaxSl4Sets, true, false, info, true, L, e)) << e;
    }
    void TearDown() override {
        std::string e;
        FreeSolInfo(info, e);
    }
    bool Add(const std::string& kind, int col, PHarData& HD, std::string& e, bool percent = false) {
        // The outputs start at -1, a value no test expects, so a 0 seen afterwards must have been
        // written by the call. They are copied to the last* members on failure too, which lets a
        // refused call be checked as well.
        int32_t iv = -1, ic = -1;
        double is = -1;
        bool ok = AddOneSolutionDataToHarData(file, kind, col, L, info, percent, HD, iv, ic, is, e);
        lastVar = iv;
        lastComp = ic;
        lastShock = is;
        return ok;
    }
    int32_t lastVar = 0, lastComp = 0;
    double lastShock = 0;
};

TEST_F(SolVars, SubtotalColumnsSingleAndGrouped) {
    FxSolution s = solfix::SmallModel();
    // p's component 2 and x's component 3 are the shocked ones.
    s.subtotals = {{"p shock", {{1, 2}}, {1, 2, 3, 4, 5, 6}},
                   {"x shock", {{2, 3}}, {10, 20, 30, 40, 50, 60}},
                   {"both", {{1, 2}, {2, 3}}, {0.5, 0.25, 0.75, 1, 1.5, 2}}};
    // Three columns at two per header put columns 1 and 2 in the first header and column 3 alone
    // in the second, so both a full and a partly filled header are read.
    s.subtotalsPerHeader = 2;
    Load(s);
    EXPECT_EQ(L.NumberSubtotalSolutions, 3);
    const double M = kMarker;
    struct Case {
        int col;
        std::vector<double> p, x;
    };
    // The column holds only retained endogenous results, used up in variable order. For column 1
    // the values 1 to 6 go to gdp, p1, p3, x1, x4 and x5. Exogenous components take no value from
    // it: p2 shows its shock 2.0 because this subtotal lists it, while x3 shows 0 because it does
    // not. x6 is endogenous but not retained, hence the marker.
    for (const Case& c : std::vector<Case>{{1, {2, 2.0, 3}, {4, 0, 0, 5, 6, M}},
                                           {2, {20, 0, 30}, {40, 0, 5.5, 50, 60, M}},
                                           {3, {0.25, 2.0, 0.75}, {1, 0, 5.5, 1.5, 2, M}}}) {
        SCOPED_TRACE(c.col);
        // A fresh pointer for each case, since the call adds to an existing HD and would otherwise
        // mix the headers of several columns.
        PHarData HD;
        std::string e;
        ASSERT_TRUE(Add("subtotal", c.col, HD, e)) << e;
        EXPECT_EQ(Vars(*HD), (std::vector<std::string>{"gdp", "p", "x", "tax"}));
        EXPECT_EQ(Values(*HD, "p"), c.p);
        EXPECT_EQ(Values(*HD, "x"), c.x);
        EXPECT_EQ(Values(*HD, "tax"), (std::vector<double>{0, 0}));
    }
    PHarData HD;
    std::string e;
    EXPECT_FALSE(Add("subtotal", 4, HD, e));
    EXPECT_EQ(e, "SubtotalOrLevelsOrIndivSolNumber out of range - subtotal case [AddOneSolutionDataToHarData]");
}

TEST_F(SolVars, SubtotalHeadersMustBeThere) {
    FxSolution s = solfix::SmallModel();
    s.subtotals = {{"p shock", {{1, 2}}, {1, 2, 3, 4, 5, 6}}};
    solfix::HarFile f = s.Build();
    // Only this one header is removed, after the file was built with a valid subtotal. Reading the
    // file information still succeeds, so the refusal comes from the later Add call.
    f.drop("001L");
    file = dir.file("s.sl4");
    f.save(file);
    InitSolInfo(info);
    std::string e;
    ASSERT_TRUE(GetSlInfoAndSl4FileRecFromHAFile(file, 0, MaxSl4Sets, true, false, info, true, L, e)) << e;
    PHarData HD;
    EXPECT_FALSE(Add("subtotal", 1, HD, e));
    EXPECT_EQ(e, "Did not find all headers associated with subtotal [AddOneSolutionDataToHarData]");
}

TEST_F(SolVars, LevelsColumns) {
    FxSolution s = solfix::SmallModel();
    s.vars[0].pre = {100};
    s.vars[0].post = {101.5};
    s.vars[2].pre = {2, 0, 0, 4, -8, 1};
    s.vars[2].post = {3, 0, 5, 2, -4, 1};
    Load(s);
    // One component of gdp plus six of x; p and tax have no levels values and therefore get no
    // header below.
    EXPECT_EQ(L.NumberLevelsCompsAvailable, 7);
    PHarData HD;
    std::string e;
    ASSERT_TRUE(Add("levels", 1, HD, e)) << e;
    EXPECT_EQ(Vars(*HD), (std::vector<std::string>{"gdp", "x"}));
    EXPECT_EQ(Values(*HD, "x"), (std::vector<double>{2, 0, 0, 4, -8, 1}));
    HD.reset();
    ASSERT_TRUE(Add("levels", 2, HD, e)) << e;
    EXPECT_EQ(Values(*HD, "gdp"), (std::vector<double>{101.5}));
    HD.reset();
    ASSERT_TRUE(Add("levels", 3, HD, e)) << e;
    // Column 3 is post minus pre, computed from columns 1 and 2: 3-2=1, 0-0=0, 5-0=5, 2-4=-2,
    // -4-(-8)=4 and 1-1=0.
    EXPECT_EQ(Values(*HD, "x"), (std::vector<double>{1, 0, 5, -2, 4, 0}));
    HD.reset();
    // As percentages, except for variables of type "p" (gdp).
    ASSERT_TRUE(Add("levels", 3, HD, e, true)) << e;
    EXPECT_EQ(Values(*HD, "gdp"), (std::vector<double>{1.5}));
    // Dividing by the signed pre value turns the rise from -8 to -4 into 100*4/-8 = -50. From 0 to
    // 5 no percentage exists, so the marker stands there, whereas 0 to 0 counts as no change.
    EXPECT_EQ(Values(*HD, "x"), (std::vector<double>{50, 0, kMarker, -50, -50, 0}));
    HD.reset();
    EXPECT_FALSE(Add("levels", 4, HD, e));
    EXPECT_EQ(e, "Unexpected levels solution number [AddOneSolutionDataToHarData]");
    // Any other kind adds nothing.
    EXPECT_TRUE(Add("something", 1, HD, e));
    // Also shows that the refused call just before left HD empty.
    EXPECT_FALSE(HD);
}

TEST_F(SolVars, IndividualColumns) {
    FxSolution s = solfix::SmallModel();
    s.vars[2].indiv = "N----N";  // x: components 1 and 6 retained
    s.vars[1].indiv = "xx-";
    s.indivs = {{2, 3, {0.5, 0.25}}, {1, 2, {-1, -2}}};
    s.indivPerHeader = 2;
    Load(s);
    const double M = kMarker;
    PHarData HD;
    std::string e;
    ASSERT_TRUE(Add("indiv col", 1, HD, e)) << e;
    EXPECT_EQ(lastVar, 3);
    EXPECT_EQ(lastComp, 3);
    EXPECT_EQ(lastShock, 5.5);
    // gdp has neither a retained individual result nor an exogenous component, so it gets no
    // header. tax is wholly exogenous and keeps one.
    EXPECT_EQ(Vars(*HD), (std::vector<std::string>{"p", "x", "tax"}));
    // The two column values go to the retained components 1 and 6. Component 3 is the one shocked
    // in this column and shows its shock, exogenous component 2 shows 0, and the endogenous
    // components 4 and 5 that were not retained get the marker.
    EXPECT_EQ(Values(*HD, "x"), (std::vector<double>{0.5, 0, 5.5, M, M, 0.25}));
    EXPECT_EQ(Values(*HD, "p"), (std::vector<double>{M, 0, M}));
    HD.reset();
    ASSERT_TRUE(Add("indiv col", 2, HD, e)) << e;
    EXPECT_EQ(lastVar, 2);
    EXPECT_EQ(lastShock, 2.0);
    EXPECT_EQ(Values(*HD, "p"), (std::vector<double>{M, 2.0, M}));
    EXPECT_EQ(Values(*HD, "x"), (std::vector<double>{-1, 0, 0, M, M, -2}));
    HD.reset();
    EXPECT_FALSE(Add("indiv col", 3, HD, e));
    EXPECT_EQ(e, "SubtotalOrLevelsOrIndivSolNumber out of range - indiv col case [AddOneSolutionDataToHarData]");
    // The outputs are cleared even though the column number is refused; Add had set this one to
    // -1.
    EXPECT_EQ(lastVar, 0);

    // INC2 of another type, and a missing I header.
    solfix::HarFile f = s.Build();
    f.put("INC2", solfix::C1("INC2", {"x"}, 1));
    f.save(file);
    EXPECT_FALSE(Add("indiv col", 1, HD, e));
    EXPECT_EQ(e, "Expect 2I data at header \"INC2\" [AddOneSolutionDataToHarData]");
    // The type is right this time, so the call gets past the type check and fails on the size.
    f.put("INC2", solfix::I2("INC2", 2, 3, {3, 2, 3, 2, 0, 0}));
    f.save(file);
    EXPECT_FALSE(Add("indiv col", 1, HD, e));
    EXPECT_EQ(e, "Unexpected amount of data at header \"INC2\" [AddOneSolutionDataToHarData]");
    // Rebuilt from the model so that the earlier INC2 damage does not hide the failure wanted
    // here.
    f = s.Build();
    f.drop("INC2");
    f.save(file);
    EXPECT_FALSE(Add("indiv col", 1, HD, e));
    EXPECT_EQ(e, "Did not find header \"INC2\" [AddOneSolutionDataToHarData]");
    f = s.Build();
    f.drop("001I");
    f.save(file);
    EXPECT_FALSE(Add("indiv col", 1, HD, e));
    EXPECT_EQ(e, "Did not find header \"001I\" [AddOneSolutionDataToHarData]");
}

TEST_F(SolVars, RecordsMustBeReadAndKindsExclusive) {
    TSl4FileInfoRec zero;
    TSolInfoRec none;
    PHarData HD;
    int32_t iv = 0, ic = 0;
    double is = 0;
    std::string e;
    EXPECT_FALSE(AddOneSolutionDataToHarData("x.sl4", "cumulative", 0, zero, none, false, HD, iv, ic, is, e));
    EXPECT_EQ(e, " [AddOneSolutionDataToHarData]");

    Load(solfix::SmallModel());
    // Element 0 is padding, as columns are counted from 1; the length passed is therefore one less
    // than the vector size.
    THVRealVec col{0, 1};
    TLongIntVec empty;
    EXPECT_FALSE(AddThisSolutionToHarData(col, 1, true, true, false, empty, empty, 0, 0, 0, L, info, HD, is, e));
    // A prefix test: rfind with position 0 can match only at the start, so whatever follows the
    // CheckBools text is left open.
    EXPECT_EQ(e.rfind("at start of AddThisSolutionToHarData\r\nNumTrue(2)>MaxTrue(1) [CheckBools]", 0), 0u) << e;
    // The column is released on the early refusal too, so a caller cannot use it again after a
    // failed call.
    EXPECT_TRUE(col.empty());

    // A column of the wrong length fails the final consistency test; the
    // headers added before stay.
    THVRealVec longer{0, 1.5, 0.25, -0.5, 0.5, 0.75, -1.25, 9};
    // The model uses six values, one fewer than the length given, so the mismatch shows only after
    // all four variables have been handled.
    EXPECT_FALSE(AddThisSolutionToHarData(longer, 7, false, false, false, empty, empty, 0, 0, 0, L, info, HD, is, e));
    EXPECT_EQ(e, "\r\nSolutionArraySkip problem [AddThisSolutionToHarData]");
    EXPECT_EQ(HD->GetHeadCount(), 4);

    // A retained component listed for the wrong variable is out of its range.
    TSl4FileInfoRec bad = L;
    bad.PCumRetEndogList[1] = 2;  // gdp has one component, but gdp is fully retained
    bad.PCumRetEndogList[2] = 4;  // p has three
    THVRealVec col2{0, 1.5, 0.25, -0.5, 0.5, 0.75, -1.25};
    HD.reset();
    EXPECT_FALSE(AddThisSolutionToHarData(col2, 6, false, false, false, empty, empty, 0, 0, 0, bad, info, HD, is, e));
    EXPECT_EQ(e, "CumRetEndog CompNumber out of range[GetComponentStatus] [AddThisSolutionToHarData]");
}

// The work vector is as long as the largest variable on the file: it passes
// the memory check first, so a damaged length is refused, not allocated.
TEST_F(SolVars, WorkVectorPassesTheMemoryCheck) {
    Load(solfix::SmallModel());
    PHarData HD;
    TLongIntVec empty;
    double is = 0;
    std::string e;
    THVRealVec col{0, 1.5, 0.25, -0.5, 0.5, 0.75, -1.25};
    MemStat().FreeMbOverride = 0;
    const bool ok = AddThisSolutionToHarData(col, 6, false, false, false, empty, empty, 0, 0, 0, L, info, HD, is, e);
    // Reset before the expectations, because the override lives outside the fixture and would
    // otherwise reach later tests.
    MemStat().FreeMbOverride.reset();
    EXPECT_FALSE(ok);
    EXPECT_NE(e.find("Not enough memory for Real array size"), std::string::npos) << e;
}

TEST(SolVarsHelpers, ColumnPositionsAndPercentages) {
    struct Pos {
        int col, total, g;
        std::string name;
        int offset, inHeader, within;
    };
    // With g columns per header, column 4 of 5 at g=2 falls in header (4-1)/2+1 = 2, after 2
    // earlier columns and at position 2. Column 5 opens header 3, which holds only the one column
    // left. For column 1200 the name carries just the last three digits of the header number,
    // while the offset keeps its full value.
    for (const Pos& p : std::vector<Pos>{{1, 5, 2, "001S", 0, 2, 1},
                                         {4, 5, 2, "002S", 2, 2, 2},
                                         {5, 5, 2, "003S", 4, 1, 1},
                                         {3, 3, 1, "003S", 2, 1, 1},
                                         {1200, 1200, 1, "200S", 1199, 1, 1}}) {
        std::string name;
        int32_t off = 0, n = 0, k = 0;
        GetSubtotInfo(p.col, p.total, p.g, name, off, n, k);
        EXPECT_EQ(name, p.name);
        EXPECT_EQ(off, p.offset);
        EXPECT_EQ(n, p.inHeader);
        EXPECT_EQ(k, p.within);
    }
    std::string name;
    int32_t off = 0, n = 0, k = 0;
    GetIndivColInfo(3, 4, 3, name, off, n, k);
    EXPECT_EQ(name, "001I");
    EXPECT_EQ(k, 3);

    struct Pct {
        double pre, post, want;
    };
    // A pre value as tiny as 1e-40 is treated like zero and gives the marker, not a huge
    // percentage.
    for (const Pct& c : std::vector<Pct>{{0, 0, 0}, {0, 3, kMarker}, {2, 3, 50}, {1e-40, 1, kMarker},
                                         {-4, -2, -50}, {0.5, 0.25, -50}}) {
        double r = -1;
        CalculatePercentageChange(c.pre, c.post, r);
        EXPECT_DOUBLE_EQ(r, c.want) << c.pre << " " << c.post;
    }
}

}  // namespace
}  // namespace vx
