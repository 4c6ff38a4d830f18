// Tests of Solution files into header data: the whole road of MakeCumSol on
// a small model (headers, names, order, values, closure fields, sets,
// history, creation headers), the layout record, and one broken file for
// each consistency error.
#include "sl4file.h"

#include <gtest/gtest.h>

#include <functional>

#include "../tests/compare/solfixture.h"
#include "chartables.h"
#include "matarith.h"

namespace vx {
namespace {

using solfix::FxSolution;
using solfix::HarFile;

// Copies the flat storage of the matrix, so the expected lists below are written in component
// order, with component 1 at position 0 of the vector.
std::vector<double> Values(const THVHeader& h) {
    const int64_t n = h.RealMat.Count();
    return std::vector<double>(h.RealMat.Data(), h.RealMat.Data() + n);
}

// Looks a header up by variable name, because the order of the headers depends on the sorting
// asked of MakeCumSol. Empty slots are passed over before VName is read, and nullptr means that no
// header carries the name.
THVHeader* ByVar(const THarData& hd, const std::string& var) {
    for (int32_t k = 1; k <= hd.GetHeadCount(); ++k)
        if (hd.GetHeadItem(k) && hd.GetHeadItem(k)->VName == var) return hd.GetHeadItem(k);
    return nullptr;
}

// GoogleTest builds a new fixture object for each test, so the name sim.sl4 can be used again from
// test to test. Inside one test the default name leads to the same path, and a test that needs two
// files at once passes a second name.
struct Sl4 : ::testing::Test {
    vxtest::TempDir dir{"sl4"};
    std::string Save(const HarFile& f, const std::string& name = "sim.sl4") {
        std::string p = dir.file(name);
        f.save(p);
        return p;
    }
    std::string Save(const FxSolution& s, const std::string& name = "sim.sl4") { return Save(s.Build(), name); }
};

TEST_F(Sl4, CumulativeResultsBecomeOneHeaderPerVariable) {
    const std::string file = Save(solfix::SmallModel());
    PHarData HD;
    std::string e;
    // The two true flags ask for sorting and merging, on which the header order and the set fields
    // checked below rest. Success is told by the return value alone: the last check of this test
    // finds text in e although the call succeeded.
    ASSERT_TRUE(MakeCumSol(file, HD, false, true, true, e)) << e;
    ASSERT_TRUE(HD);
    EXPECT_TRUE(HD->FSolView);

    // Real headers sorted by variable name; qi (nothing exogenous or
    // retained) has none, so tax keeps its own number 0005.
    std::vector<std::string> names, vars;
    for (int32_t k = 1; k <= HD->GetHeadCount(); ++k) {
        names.push_back(HD->GetHeadItem(k)->Header);
        vars.push_back(HD->GetHeadItem(k)->VName);
    }
    // Sorting moves headers but does not rename them. The number in a header name is the
    // variable's place among the solution variables of the file, so tax (0005) comes before x
    // (0003). The two creation headers have no variable name and follow the variables.
    EXPECT_EQ(names, (std::vector<std::string>{"0001", "0002", "0005", "0003", "XXCR", "XXCD"}));
    EXPECT_EQ(vars, (std::vector<std::string>{"gdp", "p", "tax", "x", "", ""}));

    THVHeader* gdp = ByVar(*HD, "gdp");
    EXPECT_EQ(gdp->Name, "gdp # real GDP #");
    EXPECT_EQ(gdp->OrigNDim, 0);
    // A variable without argument sets has no dimensions but still holds one value, so the matrix
    // count is 1 and not 0.
    EXPECT_EQ(Values(*gdp), (std::vector<double>{1.5}));
    EXPECT_EQ(gdp->MacroValue(), 1.5);
    EXPECT_EQ(gdp->HExoStat, 'N');
    EXPECT_EQ(gdp->GetCoeffName(), "gdp");

    THVHeader* x = ByVar(*HD, "x");
    EXPECT_EQ(x->Name, "x");  // the trailing blanks are cleaned off
    EXPECT_EQ(x->OrigNDim, 2);
    EXPECT_EQ(x->OrigDims[7], 3);  // COM, file dimension 1
    EXPECT_EQ(x->OrigDims[6], 2);  // REG
    EXPECT_EQ(x->SetNames[7], "COM");
    EXPECT_EQ(x->SetNames[6], "REG");
    EXPECT_EQ(x->SetElements[7], (THVDim1<std::string>{"", "food", "mfg", "svc"}));
    // Components 1, 4 and 5 are retained endogenous ones and take 0.5, 0.75 and -1.25 from the
    // solution. Component 2 is exogenous without a shock and gives 0, component 3 is exogenous
    // with the shock 5.5. Component 6 is in neither list and therefore holds the marker.
    EXPECT_EQ(Values(*x), (std::vector<double>{0.5, 0, 5.5, 0.75, -1.25, kMarker}));
    EXPECT_EQ(x->HNExog, 2);
    EXPECT_EQ(x->HExoStat, 'x');
    EXPECT_EQ(x->HVCTP, 'q');
    EXPECT_EQ(x->HVCSTAT, 'c');
    EXPECT_EQ(x->HVarlen, 6);
    EXPECT_EQ(x->HNVSet, 2);
    EXPECT_EQ(x->HVarSetNames[1], "COM");
    EXPECT_EQ(x->HVarSetNames[2], "REG");
    EXPECT_FALSE(x->AllZero);
    // HExogElm is 1-based with entry 0 left false, while the flat data of ExoFlag is 0-based.
    // Exogenous components 2 and 3 are thus entries 2 and 3 here and positions 1 and 2 in the next
    // checks.
    EXPECT_EQ(x->HExogElm, (THVDim1<bool>{false, false, true, true, false, false, false}));
    EXPECT_EQ(x->ExoFlag.Count(), 6);
    EXPECT_TRUE(x->ExoFlag.Data()[1] && x->ExoFlag.Data()[2] && !x->ExoFlag.Data()[0]);

    THVHeader* p = ByVar(*HD, "p");
    EXPECT_EQ(Values(*p), (std::vector<double>{0.25, 2.0, -0.5}));
    EXPECT_EQ(p->HNExog, 1);

    THVHeader* tax = ByVar(*HD, "tax");
    // Both components are exogenous and neither is shocked, so the zeros are real results and not
    // markers.
    EXPECT_EQ(Values(*tax), (std::vector<double>{0, 0}));
    EXPECT_TRUE(tax->AllZero);
    EXPECT_EQ(tax->HExoStat, 'X');
    EXPECT_EQ(tax->HVCSTAT, 'b');

    // Sets: IND and SUB are used by no header; their slots are empty.
    EXPECT_EQ(HD->HNSet, 4);
    ASSERT_TRUE(HD->HSetData);
    EXPECT_TRUE((*HD->HSetData)[1] && (*HD->HSetData)[2]);
    EXPECT_FALSE((*HD->HSetData)[3]);
    EXPECT_FALSE((*HD->HSetData)[4]);
    EXPECT_EQ(HD->HNElm, 5);
    // Three commodities and two regions make five names, merged into one sorted list. That is why
    // svc stands behind the two regions.
    EXPECT_EQ(HD->HElmData, (THVDim1<std::string>{"", "food", "mfg", "north", "south", "svc"}));

    // History and creation headers.
    ASSERT_TRUE(HD->HistoryHeader);
    std::vector<std::string> hist;
    for (int32_t k = 1; k <= HD->HistoryHeader->NumString; ++k)
        hist.push_back(Trim(HD->HistoryHeader->StringRec[size_t(k)]));
    EXPECT_EQ(hist, (std::vector<std::string>{"#SolView   this tells Quellix to use SL4 viewing options.",
                                              "Created from SL4 file:", file, "Verbal Description was:",
                                              "Fixture simulation", "Creating program was simprog"}));
    EXPECT_EQ(HD->CreatingProgHeader->StringRec[1], "simprog");
    EXPECT_EQ(HD->CreationDateHeader->StringRec[1], "at 01/02/2024 10:00:00");
    // The note on headers not found stays in the error text.
    EXPECT_EQ(e, "XXTD*XXTT");
}

TEST_F(Sl4, LayoutRecordAndSummary) {
    FxSolution s = solfix::SmallModel();
    s.vars[0].pre = {100};
    s.vars[0].post = {101.5};
    s.subtotals = {{"all shocks", {{1, 2}, {2, 3}}, {1, 0.25, -0.5, 0.5, 0.75, -1.25}}};
    // The strings have one letter per component, six for x and three for p. The two N of x and the
    // two x of p agree with the retained totals of 2 and 2 checked further down.
    s.vars[2].indiv = "N----N";
    s.vars[1].indiv = "xx-";
    s.indivs = {{1, 2, {0.5, 0.25}}};
    const std::string file = Save(s);
    TSolInfoRec info;
    InitSolInfo(info);
    TSl4FileInfoRec L;
    std::string e;
    ASSERT_TRUE(GetSlInfoAndSl4FileRecFromHAFile(file, 0, MaxSl4Sets, true, false, info, true, L, e)) << e;
    EXPECT_EQ(L.NumVC, 6);
    EXPECT_EQ(L.NumBVC, 5);
    // The model has six variables, but the fourth is no solution variable. The vector therefore
    // has five counts after entry 0, and their sum 1 + 3 + 6 + 2 + 2 is the 14 checked next.
    EXPECT_EQ(L.PNumBVCComp, (TLongIntVec{0, 1, 3, 6, 2, 2}));
    EXPECT_EQ(L.TotNumBVCComp, 14);
    // The list holds components just for variables that are partly exogenous. Here p gives
    // component 2 and x gives 2 and 3, whereas tax has 2 of 2 exogenous and adds no entry. Hence
    // five exogenous components but a list of length 3.
    EXPECT_EQ(L.PExogComp, (TLongIntVec{0, 0, 1, 2, 0, 2}));
    EXPECT_EQ(L.PExogList, (TLongIntVec{0, 2, 2, 3}));
    EXPECT_EQ(L.TotExogList, 3);
    EXPECT_EQ(L.TotShockedComp, 2);
    EXPECT_EQ(L.PShockArray, (THVRealVec{0, 2.0, 5.5}));
    // Retained are 1 of 1 for gdp, 2 of 3 for p and 3 of 6 for x, together 6. As gdp is complete
    // it needs no list entry, which leaves 2 + 3 = 5 for the list.
    EXPECT_EQ(L.TotCumRetEndogComp, 6);
    EXPECT_EQ(L.TotCumRetEndogList, 5);
    EXPECT_EQ(L.CumulativeAnswer, 'y');
    EXPECT_EQ(L.IndividualColumnAnswer, 'y');
    EXPECT_EQ(L.NumberLevelsSolutions, 3);
    EXPECT_EQ(L.NumberLevelsCompsAvailable, 1);
    EXPECT_EQ(L.NumberSubtotalSolutions, 1);
    EXPECT_EQ(L.PSubtotalDescArray[1], "all shocks");
    EXPECT_EQ(L.NumberIndividualColumnSolutions, 1);
    EXPECT_EQ(L.TotIndivRetEndogComp, 2);
    EXPECT_EQ(L.TotIndivRetExogComp, 2);
    EXPECT_FALSE(L.ProducedByWULKO);
    char cum, ind, lev, code;
    int32_t nsub, nind, has;
    GetSolutionFileSummary(L, cum, ind, lev, nsub, nind, code, has, e);
    // The letters are joined in the order cumulative, individual, levels answer and levels code,
    // so one comparison covers the four outputs.
    EXPECT_EQ(std::string({cum, ind, lev, code}), "yyy4");
    EXPECT_EQ(has, 1);
    EXPECT_EQ(info.VerbalDesc.NDescLine, 2);
    EXPECT_EQ(info.VerbalDesc.DescLines[2], "Creating program was simprog");
    FreeSolInfo(info, e);

    // Without levels, subtotals and individual columns none of their fields.
    const std::string plain = Save(solfix::SmallModel(), "plain.sl4");
    InitSolInfo(info);
    // L still holds the counts and vectors of the first file when it is passed again. The zeros
    // and empty vectors expected below show that the reader resets the record and does not add to
    // it.
    ASSERT_TRUE(GetSlInfoAndSl4FileRecFromHAFile(plain, 0, MaxSl4Sets, true, false, info, true, L, e)) << e;
    EXPECT_EQ(L.NumberLevelsSolutions, 0);
    EXPECT_TRUE(L.PLevValuesAvailableArray.empty());
    EXPECT_EQ(L.NumberSubtotalSolutions, 0);
    EXPECT_EQ(L.NumberIndividualColumnSolutions, 0);
    EXPECT_TRUE(L.PIndivRetEndogComp.empty());
    GetSolutionFileSummary(L, cum, ind, lev, nsub, nind, code, has, e);
    EXPECT_EQ(std::string({lev, code}), "nN");
    FreeSolInfo(info, e);
}

TEST_F(Sl4, CountAndListHelpers) {
    // Entry 0 is padding. Pairs 2 and 4 (3 of 3 and 2 of 2) are complete and do not count, pair 1
    // adds 0 and pair 3 adds 1, so the first total is 1. The plain sum over 2 to 4 is 3 + 1 + 2 =
    // 6, and a range with First above Last gives 0.
    TLongIntVec counts{0, 0, 3, 1, 2}, comps{0, 4, 3, 5, 2};
    EXPECT_EQ(TotalInCompList(counts, comps, 4), 1);
    EXPECT_EQ(TotalIntegerVector(counts, 2, 4), 6);
    EXPECT_EQ(TotalIntegerVector(counts, 3, 2), 0);
    // A dot in a directory name must not be taken for the start of the extension, as the second
    // call shows.
    EXPECT_EQ(LoCaseExt("/a.b/Run.SL4"), ".sl4");
    EXPECT_EQ(LoCaseExt("/a.b/run"), "");
}

TEST_F(Sl4, WulkoFileNamesAndCreator) {
    FxSolution s = solfix::SmallModel();
    s.wulko = true;
    // In a WULKO file every variable counts as a solution variable.
    s.vars[3].status = 'c';
    s.vars[3].comps = "nn";
    s.vars[3].vals = {0, 0};
    const std::string file = Save(s);
    EXPECT_TRUE(IsSolutionFileProducedByWULKO(file));
    EXPECT_FALSE(IsSolutionFileProducedByWULKO(Save(solfix::SmallModel(), "b.sl4")));
    PHarData HD;
    std::string e;
    ASSERT_TRUE(MakeCumSol(file, HD, false, true, true, e)) << e;
    // The fourth variable now has a number of its own. It stands behind x, which stays 0003, and
    // before tax, which moves from 0005 to 0006.
    EXPECT_EQ(ByVar(*HD, "x")->Header, "0003");
    EXPECT_EQ(ByVar(*HD, "tax")->Header, "0006");
}

// One broken file per error text: (what to break, the text expected in the
// error, in order).
struct Broken {
    std::string what;
    // Gets the model, which is changed before the file is built, and an empty header list whose
    // entries are laid over the built file afterwards.
    std::function<void(FxSolution&, HarFile&)> breakIt;
    std::string text;
};

TEST_F(Sl4, EveryConsistencyErrorHasItsText) {
    using solfix::C1;
    using solfix::IntVec;
    using solfix::RealVec;
    // The name and bytes are captured by value because the returned function runs long after this
    // call has ended.
    auto put = [](const std::string& name, solfix::ByteVec b) {
        return [name, b](FxSolution&, HarFile& f) { f.put(name, b); };
    };
    auto drop = [](const std::string& name) { return [name](FxSolution&, HarFile& f) { f.drop(name); }; };
    // Most entries contradict just one other header. With OREL 2, 2, 6 the exogenous components of
    // x are 2 and 6, so its shocked component 3 is missing from them. With VNCP 1, 3, 4, 2, 2
    // variable x has 4 components while its sets give 3 * 2 = 6.
    const std::vector<Broken> cases = {
        {"no XXWT", drop("XXWT"), "not a HAR SL4 file (might be an old-style, non-HAR, SL4 file)\r\nFile: "},
        {"XXWT not ha", put("XXWT", C1("XXWT", {"sl"}, 2)), "not a HAR SL4 file"},
        {"no cumulative", [](FxSolution& s, HarFile&) { s.cumulative = false; },
         "[INFO]Sorry, no closure report is available, since this solution file has no cumulative "
         "solutions.[INFO]\r\nFile: "},
        {"VDSC length", put("VDSC", C1("VDSC", {"short"}, 40)), "Expect verbal description strings to have length 79"},
        {"STLS total", put("STLS", IntVec("STLS", {0, 5})), "TotCumRetEndogComp problems at header STLS"},
        {"INC1 total",
         [](FxSolution& s, HarFile&) {
             // Gives the file one individual column with one retained value, so that header INC1
             // has a meaning. Its contents are replaced by 1, 1, 5 after the build.
             s.vars[2].indiv = "N-----";
             s.indivs = {{1, 2, {0.5}}};
         },
         ""},
        {"STLB count", put("STLB", C1("STLB", {"one"}, 80)), "Error reading set data - STLB NumString<>NumSets"},
        {"SSZ rows", put("SSZ ", IntVec("SSZ ", {2, 3})), "SSZ NumRow<>NumSets"},
        {"ELST count", put("ELST", C1("ELST", {"k"}, 1)), "ELST NumString<>NumSets"},
        {"ELAD rows", put("ELAD", IntVec("ELAD", {1})), "ELAD NumRow<>NumSets"},
        {"STEL short", put("ELAD", IntVec("ELAD", {1, 3, 1, 7})), "StelPos>NumStel"},
        {"SSBS rows", put("SSBS", IntVec("SSBS", {2, 2})), "SSBS NumRow<>NumSubSet"},
        {"SSLS range", put("SSLS", IntVec("SSLS", {9})), "SSLS set number out of range: 9"},
        {"no STTP", drop("STTP"), "Error reading set data - No header STTP"},
        {"duplicate variable", [](FxSolution& s, HarFile&) { s.vars[2].name = "p"; },
         "Error reading Variable info - Duplicate name in VarInfo file"},
        {"more than 7 sets", put("VCNI", IntVec("VCNI", {0, 1, 8, 1, 1, 1})), "argument sets (at most 7 allowed)"},
        {"components vs sets", put("VNCP", IntVec("VNCP", {1, 3, 4, 2, 2})), "has 4 components but its sets give 6"},
        {"OREL entries", put("OREL", IntVec("OREL", {2, 2, 9})), "out of range at variable x"},
        {"CUMS short", put("CUMS", RealVec("CUMS", {1, 2})), "At header CUMS,  expected 6 reals, but found 2. "},
        {"SHOC short", put("SHOC", RealVec("SHOC", {1})), "At header SHOC,  expected 2 reals, but found 1. "},
        {"CMNL twice", put("CMNL", IntVec("CMNL", {1, 3, 1, 1, 5})),
         "\r\nSolutionArraySkip problem [AddThisSolutionToHarData] [AddOneSolutionDataToHarData]"},
        {"shocked not in exogenous list", put("OREL", IntVec("OREL", {2, 2, 6})), "NumExogComps problem"},
        {"shocked listed twice",
         [](FxSolution&, HarFile& f) {
             // The counts now say one shock for p and two for x. Of the list 2, 3, 3 the first
             // entry belongs to p, and x gets component 3 twice, with two values in SHOC to keep
             // the lengths in agreement.
             f.put("SHCK", IntVec("SHCK", {0, 1, 2, 0, 0}));
             f.put("SHCL", IntVec("SHCL", {2, 3, 3}));
             f.put("SHOC", RealVec("SHOC", {2, 5.5, 1}));
         },
         "NumShockedComps problem"},
        {"CMNL range", put("CMNL", IntVec("CMNL", {1, 3, 1, 4, 9})),
         "CumRetEndog CompNumber out of range[GetComponentStatus]"},
        {"SHCL range", put("SHCL", IntVec("SHCL", {2, 7})), "Shock CompNumber out of range[GetComponentStatus]"},
        {"CINA size", put("CINA", C1("CINA", {"y"}, 1)), "At header CINA,  expected 2 strings, but found 1. "},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        FxSolution s = solfix::SmallModel();
        HarFile f;
        c.breakIt(s, f);  // changes to the model first
        HarFile built = s.Build();
        for (const auto& h : f.heads) built.put(h.name, h.bytes);
        // The list f starts empty, so taking a header out of it leaves the built file as it is.
        // The two missing headers are therefore removed from the built file here, by case name.
        if (c.what == "no XXWT") built.drop("XXWT");
        if (c.what == "no STTP") built.drop("STTP");
        if (c.what == "INC1 total") built.put("INC1", IntVec("INC1", {1, 1, 5}));
        const std::string file = Save(built);
        PHarData HD;
        std::string e;
        EXPECT_FALSE(MakeCumSol(file, HD, false, true, true, e));
        const std::string want = c.what == "INC1 total" ? "TotIndivRetEndogComp problems at header INC1" : c.text;
        EXPECT_NE(e.find(want), std::string::npos) << e;
        // Compares the tail of the text, so the file name and the routine name must come last,
        // whatever message stands before them.
        EXPECT_EQ(e.substr(e.size() - std::string("\r\nFile: " + file + "\r\n [MakeCumSol]").size()),
                  "\r\nFile: " + file + "\r\n [MakeCumSol]");
    }
}

TEST_F(Sl4, SuffixAndFileTests) {
    // An upper-case suffix must be accepted, since the extension is compared in lower case.
    const std::string good = Save(solfix::SmallModel(), "UPPER.SL4");
    PHarData HD;
    std::string e;
    EXPECT_TRUE(MakeCumSol(good, HD, false, true, true, e)) << e;
    // The contents are those of a good model, so the file name alone can cause the refusal. The
    // name ending in .sl4x guards against a test that looks at the first letters of the suffix.
    for (const char* bad : {"run.sl4x", "run.har", "run"}) {
        const std::string f = Save(solfix::SmallModel(), bad);
        EXPECT_FALSE(MakeCumSol(f, HD, false, true, true, e));
        EXPECT_EQ(e, "Bad suffix for SL4 file " + f + "\r\nFile: " + f + "\r\n [MakeCumSol]");
    }
    EXPECT_FALSE(MakeCumSol(dir.file("missing.sl4"), HD, false, true, true, e));
    EXPECT_NE(e.find("not a HAR SL4 file"), std::string::npos);
    TSolInfoRec info;
    InitSolInfo(info);
    TSl4FileInfoRec L;
    // No file a.txt is created, yet the complaint is about the type and not about a missing file.
    // The message gives the extension without its dot.
    EXPECT_FALSE(GetSlInfoAndSl4FileRecFromHAFile(dir.file("a.txt"), 0, 5000, true, false, info, true, L, e));
    EXPECT_EQ(e, "Unexpected file type: txt [GetSlInfoAndSl4FileRecFromHAFile]");
}

TEST_F(Sl4, LongVerbalDescriptionIsTruncated) {
    FxSolution s = solfix::SmallModel();
    s.vdsc.clear();
    for (int i = 1; i <= 600; ++i) s.vdsc.push_back("line " + std::to_string(i));
    TSolInfoRec info;
    InitSolInfo(info);
    TSl4FileInfoRec L;
    std::string e;
    ASSERT_TRUE(GetSlInfoAndSl4FileRecFromHAFile(Save(s), 0, 5000, true, false, info, true, L, e)) << e;
    EXPECT_EQ(info.VerbalDesc.NDescLine, 500);
    EXPECT_EQ(info.VerbalDesc.DescLines[499], "line 499");
    EXPECT_EQ(info.VerbalDesc.DescLines[500], "Description truncated due to lack of space");
    FreeSolInfo(info, e);
}

}  // namespace
}  // namespace vx
