// Variable headers from solution columns: reading one column of a Solution
// file, the status letters of each variable's components, one real header
// per included variable with its set labels and closure fields, the
// consistency tests of the running list positions, and levels changes.
#include "solvars.h"

#include <algorithm>
#include <cmath>

#include "checkedmem.h"
#include "harread.h"
#include "matarith.h"
#include "typedaccess.h"

namespace vx {

namespace {

std::string Str(int64_t n) { return std::to_string(n); }
std::string Q(const std::string& s) { return "\"" + s + "\""; }
// Variables with one of these two letters are the ones that have a place in the solution data. The
// code below counts them with l, while v counts all records of SVarData. The per-variable counts
// of the file record are indexed by l, so l must advance for such a variable even when it is then
// skipped.
bool IsSolStatus(char c) { return c == 'c' || c == 'b'; }

// Entry i of a 1-based vector, 0 when it is not there.
int32_t At(const TLongIntVec& v, int64_t i) { return (i >= 1 && size_t(i) < v.size()) ? v[size_t(i)] : 0; }

// Marks the next count entries of a count-and-list pair with letter.
bool MarkFromList(int32_t count, int32_t m, const TLongIntVec& list, int32_t listLen, int32_t& pos, char letter,
                  std::string& status, const char* listText, const char* compText, std::string& Emes) {
    // A count equal to m means all components, and the list is not read for such a variable, so
    // pos stays where it is. With m = 3 and count = 3 the whole string is filled; with count = 2
    // and list entries 1 and 3, components 1 and 3 are marked and pos moves on by 2.
    if (count == m) {
        std::fill(status.begin(), status.end(), letter);
        return true;
    }
    if (count <= 0) return true;
    for (int32_t k = 1; k <= count; ++k) {
        ++pos;
        // Both the stated length and the real size of the vector are tested, since the two come
        // from different places. pos is moved on before use, so the list is 1-based and pos ends
        // on the last entry read.
        if (pos > listLen || size_t(pos) >= list.size()) {
            Emes = listText;
            return false;
        }
        const int32_t c = list[size_t(pos)];
        if (c < 1 || c > m) {
            Emes = compText;
            return false;
        }
        status[size_t(c - 1)] = letter;
    }
    return true;
}

}  // namespace

// ---- positions of columns in grouped headers -----------------------------------------

static void GroupInfo(int32_t ColNo, int32_t Total, int32_t PerHeader, char letter, std::string& HeadName,
                      int32_t& Offset, int32_t& NumInHeader, int32_t& ColInHeader) {
    // A header size below 1 is taken as 1, which avoids a division by zero. Column 7 of 8 with 3
    // per header gives group 2, Offset 6, NumInHeader min(8 - 6, 3) = 2 and ColInHeader 1.
    const int32_t g = std::max(1, PerHeader);
    const int32_t group = (ColNo - 1) / g;
    Offset = g * group;
    NumInHeader = std::min(Total - Offset, g);
    ColInHeader = ColNo - Offset;
    // Names count headers from 1 while group counts from 0, so group 2 takes its three characters
    // from the padded number 3.
    HeadName = Pad4(group + 1).substr(1, 3) + letter;
}

// ColNo is not checked here or in GetIndivColInfo. AddOneSolutionDataToHarData makes sure that it
// lies in 1..Total before calling either of them.
void GetSubtotInfo(int32_t ColNo, int32_t Total, int32_t PerHeader, std::string& HeadName, int32_t& Offset,
                   int32_t& NumInHeader, int32_t& ColInHeader) {
    GroupInfo(ColNo, Total, PerHeader, 'S', HeadName, Offset, NumInHeader, ColInHeader);
}

void GetIndivColInfo(int32_t ColNo, int32_t Total, int32_t PerHeader, std::string& HeadName, int32_t& Offset,
                     int32_t& NumInHeader, int32_t& ColInHeader) {
    GroupInfo(ColNo, Total, PerHeader, 'I', HeadName, Offset, NumInHeader, ColInHeader);
}

// ---- status letters ------------------------------------------------------------------

bool GetComponentStatus(int32_t l, int32_t m, const TSl4FileInfoRec& L, bool Subtotal, bool Indiv,
                        const TLongIntVec& SubtotCounts, const TLongIntVec& SubtotList, int32_t SubtotListLen,
                        int32_t IndivVarNo, int32_t IndivCompNo, TCompListPos& Pos, std::string& Status,
                        std::string& Emes) {
    // Pos carries the place reached in each list from one variable to the next. Calls must
    // therefore run in ascending l with the same Pos, once for each variable that has list
    // entries; a repeated or left-out call would shift the marks of the variables after it.
    Emes.clear();
    auto fail = [&]() {
        Emes += "[GetComponentStatus]";
        return false;
    };
    // Each step below overwrites the letters of the one before. The order matters because shocked
    // components are also among the exogenous ones: 'x' is set first, then 's' or 'S' replaces it
    // where there is a shock. What is still 'n' at the end has no value in the column.
    Status.assign(size_t(std::max(0, m)), 'n');
    if (!MarkFromList(At(L.PExogComp, l), m, L.PExogList, L.TotExogList, Pos.Exog, 'x', Status,
                      "ExogList value out of range", "Exog CompNumber out of range", Emes))
        return fail();
    if (!MarkFromList(At(L.PShockComp, l), m, L.PShockList, L.TotShockList, Pos.Shock, 's', Status,
                      "ShockList value out of range", "Shock CompNumber out of range", Emes))
        return fail();
    if (Subtotal && !MarkFromList(At(SubtotCounts, l), m, SubtotList, SubtotListLen, Pos.SubtotShock, 'S', Status,
                                  "Subtotal ShockList value out of range",
                                  "Subtotal Shock CompNumber out of range", Emes))
        return fail();
    if (!Indiv) {
        if (!MarkFromList(At(L.PCumRetEndogComp, l), m, L.PCumRetEndogList, L.TotCumRetEndogList, Pos.CumRetEndog,
                          'N', Status, "CumRetEndogList value out of range", "CumRetEndog CompNumber out of range",
                          Emes))
            return fail();
    } else {
        // An individual column belongs to the shock of one component, which turns to 'S'; other
        // shocked components keep 's'. IndivVarNo is compared with l, so it counts solution
        // variables and not all variables.
        if (l == IndivVarNo) {
            if (IndivCompNo < 1 || IndivCompNo > m) {
                Emes = "Indiv col CompNumber out of range";
                return fail();
            }
            Status[size_t(IndivCompNo - 1)] = 'S';
        }
        if (!MarkFromList(At(L.PIndivRetEndogComp, l), m, L.PIndivRetEndogList, L.TotIndivRetEndogList,
                          Pos.IndivRetEndog, 'N', Status, "CumRetEndogList value out of range",
                          "CumRetEndog CompNumber out of range", Emes))
            return fail();
    }
    return true;
}

// ---- levels -----------------------------------------------------------------------

void CalculatePercentageChange(double Pre, double Post, double& Result) {
    // There is no percentage change from zero. Zero to zero counts as no change, and anything else
    // gives the marker.
    if (Pre == 0) {
        Result = Post == 0 ? 0 : kMarker;
        return;
    }
    // Catches quotients that would become huge, without forming them: as Pre is below 1 in size,
    // the product stays below 1e31 and can't overflow. Pre 1e-20 and Post 1e12 give the marker,
    // because the bound is 1e11.
    if (std::fabs(Pre) < 1 && std::fabs(Post) >= std::fabs(Pre) * 1e31) {
        Result = kMarker;
        return;
    }
    // Dividing by a hundredth of Pre yields a percentage directly: Pre 50 and Post 60 give q = 0.5
    // and the result 20.
    const double q = Pre / 100;
    Result = q != 0 ? (Post - Pre) / q : (Post / 100 - Pre / 100) / Pre;
}

bool CalculateChangeLevelsResults(const THVRealVec& Pre, const THVRealVec& Post, const TSl4FileInfoRec& L,
                                  const TSolInfoRec& S, bool Percent, THVRealVec& Result, std::string& Emes) {
    Emes.clear();
    auto fail = [&](const std::string& text) {
        Emes = text + " [CalculateChangeLevelsResults]";
        return false;
    };
    const int32_t n = L.NumberLevelsCompsAvailable;
    // The vectors are 1-based, so n values need n + 1 entries.
    if (n < 0 || Pre.size() < size_t(n) + 1 || Post.size() < size_t(n) + 1) return fail("Levels vectors too short");
    Result.assign(size_t(n) + 1, 0.0);
    // Plain differences are the same for every component, so the variable records are not needed
    // and the walk below is left out.
    if (!Percent) {
        for (int32_t i = 1; i <= n; ++i) Result[size_t(i)] = Post[size_t(i)] - Pre[size_t(i)];
        return true;
    }
    // l counts solution variables and k counts levels values. A variable not flagged "y" has no
    // values in the vectors, so it moves l but not k.
    int32_t l = 0, k = 0;
    for (int32_t v = 1; v <= S.NHolVar && size_t(v) < S.SVarData.size(); ++v) {
        const TVarRec& var = S.SVarData[size_t(v)];
        if (!IsSolStatus(var.VCSTAT)) continue;
        ++l;
        if (size_t(l) >= L.PLevValuesAvailableArray.size() || L.PLevValuesAvailableArray[size_t(l)] != "y") continue;
        for (int32_t c = 1; c <= At(L.PNumBVCComp, l); ++c) {
            // k is tested before it is used as an index, and the test after the loop catches the
            // opposite case. The component counts of the flagged variables must add up to exactly
            // n.
            if (++k > n) return fail("More levels values than available");
            const double pre = Pre[size_t(k)], post = Post[size_t(k)];
            if (var.VCTP == 'p')
                Result[size_t(k)] = post - pre;
            else
                CalculatePercentageChange(pre, post, Result[size_t(k)]);
        }
    }
    if (k != n) return fail("Fewer levels values than available");
    return true;
}

// ---- one column into headers ----------------------------------------------------------

bool AddThisSolutionToHarData(THVRealVec& Col, int32_t ColLen, bool Subtotal, bool Levels, bool Indiv,
                              const TLongIntVec& SubtotCounts, const TLongIntVec& SubtotList, int32_t SubtotListLen,
                              int32_t IndivVarNo, int32_t IndivCompNo, const TSl4FileInfoRec& L,
                              const TSolInfoRec& S, PHarData& HD, double& IndivShock, std::string& Emes) {
    Emes.clear();
    THVRealVec work;
    // The call uses up Col: failure empties it here, success at the end. HD is not rolled back on
    // failure, so it keeps the headers already added for earlier variables.
    auto fail = [&](const std::string& text) {
        THVRealVec().swap(Col);
        Emes = text + " [AddThisSolutionToHarData]";
        return false;
    };
    // Cum is true just when the other three are false, so one of the four holds in any case. What
    // the check can still catch is two or more of the flags passed as true.
    const bool Cum = !Subtotal && !Levels && !Indiv;
    if (!CheckBools({Cum, Subtotal, Levels, Indiv}, 1, 1, "at start of AddThisSolutionToHarData", Emes))
        return fail(Emes);
    if (ColLen < 0 || Col.size() < size_t(ColLen) + (ColLen > 0 ? 1 : 0)) return fail("Solution vector too short");
    // A null HD gets a new header file; otherwise the headers are added to the one passed in.
    if (!HD && !NewHarFile(HD, "?", Sl4NowText(), false, Emes)) return fail(Emes);
    if (!S.SetData) return fail("No set data");
    const TSetRecArrHuge& sets = *S.SetData;

    // Decides whether solution variable l gets a header. Both passes must use this same test, or
    // the work vector sized in pass 1 could be too short for a variable in pass 2.
    auto included = [&](int32_t l) {
        if (Levels)
            return size_t(l) < L.PLevValuesAvailableArray.size() && L.PLevValuesAvailableArray[size_t(l)] == "y";
        if (Indiv) return At(L.PExogComp, l) + At(L.PIndivRetEndogComp, l) > 0;
        return At(L.PExogComp, l) + At(L.PCumRetEndogComp, l) > 0;
    };
    // Entry 0 of SVarData is unused, hence the - 1. After the next test nvar equals NumVC and v
    // can't run past the records.
    const int32_t nvar = std::min<int32_t>(L.NumVC, int32_t(S.SVarData.size()) - 1);
    if (L.NumVC > nvar) return fail("Fewer variable records than variables");

    // Pass 1: the largest variable, at least 1000.
    int32_t largest = 1000;
    for (int32_t v = 1, l = 0; v <= nvar; ++v) {
        const TVarRec& var = S.SVarData[size_t(v)];
        if (!IsSolStatus(var.VCSTAT)) continue;
        ++l;
        // Tested in pass 1 so that a mismatch is found before the first header is built; pass 2
        // then repeats the same count without the test.
        if (l > L.NumBVC) return fail("More solution variables than on file");
        if (included(l)) largest = std::max(largest, var.VarLen);
    }
    // The lengths come from the file: the work vector passes the memory
    // check before it is asked for.
    if (!EnoughMemReal(TDims{1, 1, 1, 1, 1, 1, int64_t(largest) + 1}, Emes)) return fail(Emes);
    if (!AllocHVRealVec(work, largest, Emes)) return fail(Emes);

    // Pass 2: one header per included variable.
    TCompListPos pos;
    // Positions in the solution column and in the shock array. Like pos they run on over all
    // variables and are not reset for each one.
    int64_t solSkip = 0, shockSkip = 0;
    bool indivShockFound = false;
    std::string status;
    for (int32_t v = 1, l = 0; v <= nvar; ++v) {
        const TVarRec& var = S.SVarData[size_t(v)];
        if (!IsSolStatus(var.VCSTAT)) continue;
        ++l;
        if (!included(l)) continue;
        const int32_t m = var.VarLen;
        // Dimensions from the argument sets.
        TDims dims = TDims::Ones();
        int64_t prod = 1;
        THVSetRecArr argSets;
        for (int32_t n = 1; n <= var.NVSet; ++n) {
            const int32_t s = var.VarSets[n];
            if (s < 1 || size_t(s) >= sets.size() || !sets[size_t(s)])
                return fail("Set number " + Str(s) + " out of range at variable " + var.SVarName);
            // The first argument set goes to dimension 7, the second to 6, and so on; unused
            // dimensions stay 1. Two sets of sizes 2 and 3 give dims[7] = 2 and dims[6] = 3.
            dims[8 - n] = sets[size_t(s)]->SetLen;
            prod *= sets[size_t(s)]->SetLen;
            // A copy, so the header's labels are built from records of its own and S, which is
            // const here, keeps its sets.
            argSets[n] = std::make_unique<TSetRec>(*sets[size_t(s)]);
        }
        // The sets must account for the stored length exactly. Sizes 2 and 3 require m = 6, and
        // without argument sets the product stays 1, so m must be 1.
        if (prod != m)
            return fail("Variable " + var.SVarName + " has " + Str(m) + " components but its sets give " + Str(prod));
        const std::string longName =
            var.VarDesc.empty() ? var.SVarName + "  " : var.SVarName + " # " + var.VarDesc + " #";
        PHVHeader H;
        // The header name comes from l, the number among solution variables, so skipped variables
        // leave gaps in the names.
        if (!CreateUnLabelledRE(H, Pad4(l), longName, var.NVSet, dims, true, Emes)) return fail(Emes);
        if (!SetREDetailsFromHVSetRecArr(argSets, var.SVarName, var.NVSet, H.get(), Emes)) return fail(Emes);

        // Levels columns have no status letters and take each value straight from Col. For the
        // other kinds this call also moves pos on, so it has to run for each included variable
        // before its values are taken.
        if (!Levels && !GetComponentStatus(l, m, L, Subtotal, Indiv, SubtotCounts, SubtotList, SubtotListLen,
                                           IndivVarNo, IndivCompNo, pos, status, Emes))
            return fail(Emes);

        bool allZero = true;
        int32_t nShocked = 0, nExog = 0;
        // The position moves on even past the end, where 0 is returned. A column that is too short
        // thus does not stop the loop, but shows up in the test of solSkip at the end.
        auto nextSol = [&]() -> double {
            ++solSkip;
            return solSkip <= ColLen ? Col[size_t(solSkip)] : 0.0;
        };
        // Counts past the end in the same way, and is checked against TotShockedComp later.
        auto nextShock = [&]() -> double {
            ++shockSkip;
            return shockSkip <= L.TotShockedComp && size_t(shockSkip) < L.PShockArray.size()
                       ? L.PShockArray[size_t(shockSkip)]
                       : 0.0;
        };
        for (int32_t c = 1; c <= m; ++c) {
            double x = 0;
            if (Levels) {
                x = nextSol();
            } else {
                // The letters tell where a value comes from: 'N' takes the next entry of the
                // column, 's' and 'S' the next shock, 'x' is zero. Solution values are stored
                // without gaps for the 'N' components alone, so a wrong letter would shift the
                // values after it.
                switch (status[size_t(c - 1)]) {
                    case 'x':
                        ++nExog;
                        x = 0;
                        break;
                    case 's':
                        ++nExog;
                        ++nShocked;
                        x = nextShock();
                        // The shock had to be taken from the array to keep its position right, but
                        // here it plays no part in this subtotal or individual column and is shown
                        // as 0. With shocks on components 1 and 3 and a subtotal for 3 alone,
                        // component 1 gets 0 and component 3 its shock.
                        if (!Cum) x = 0;
                        break;
                    case 'S':
                        ++nExog;
                        ++nShocked;
                        x = nextShock();
                        if (Indiv) {
                            // IndivShock can hold one value, so a second component marked 'S'
                            // anywhere in the column is an error.
                            if (indivShockFound) return fail("Indiv col shock found twice");
                            indivShockFound = true;
                            IndivShock = x;
                        }
                        break;
                    case 'N':
                        x = nextSol();
                        break;
                    default:
                        // The column has no value for this component; the marker keeps it apart
                        // from a true zero.
                        x = kMarker;
                        break;
                }
            }
            // work is shared by all variables and not cleared in between. Entries 1..m are
            // overwritten here; those beyond m may still hold values of an earlier, larger
            // variable.
            work[size_t(c)] = x;
            // A NaN also counts as non-zero, since it does not compare equal to 0.
            if (!(x == 0)) allZero = false;
        }
        if (!Vec2RealHVMat(H->RealMat, work, Emes)) return fail(Emes);
        // Counts found from the letters must agree with those on the file. The letters x, s, N, N,
        // n give nExog = 2 and nShocked = 1, because a shocked component also counts as exogenous.
        if (Cum || Subtotal) {
            if (nShocked != At(L.PShockComp, l)) return fail("NumShockedComps problem");
            if (nExog != At(L.PExogComp, l)) return fail("NumExogComps problem");
        }
        // A single value is also stored as the macro value of the header.
        if (m == 1) H->SetMacroValue(work[1]);
        H->AllZero = allZero;
        H->HNVSet = var.NVSet;
        H->HVarSets = var.VarSets;
        H->HNExog = nExog;
        H->HExoStat = var.ExoStat;
        H->HVCTP = var.VCTP;
        H->VName = var.SVarName;
        if (!HD->AddHeaderNil(H, Emes)) return fail(Emes);
    }
    THVRealVec().swap(work);

    // Mismatches are gathered, each on a new line, so one message shows every position that went
    // wrong.
    std::string errs;
    auto test = [&](bool bad, const char* text) {
        if (bad) errs += std::string("\r\n") + text;
    };
    // Fails for a column that is too short as well as for one with values left over, because
    // nextSol counts its calls and not just the values found.
    test(solSkip != ColLen, "SolutionArraySkip problem");
    if (!Levels) {
        test(shockSkip != L.TotShockedComp, "ShockArraySkip problem");
        // Each list must be read to its last entry. Variables whose components were all marked at
        // once add nothing to these positions, because MarkFromList does not touch the list for
        // them.
        test(pos.Shock != L.TotShockList, "ShockListSkip problem");
    }
    if (Cum || Subtotal) test(pos.CumRetEndog != L.TotCumRetEndogList, "CumRetEndogListSkip problem");
    if (!Levels) test(pos.Exog != L.TotExogList, "ExogListSkip problem");
    if (Subtotal) test(pos.SubtotShock != SubtotListLen, "SubtotalShockListSkip problem");
    if (Indiv) test(pos.IndivRetEndog != L.TotIndivRetEndogList, "IndivRetEndogListSkip problem");
    if (!errs.empty()) return fail(errs);
    THVRealVec().swap(Col);
    return true;
}

// ---- reading a column ---------------------------------------------------------------------

namespace {

// Column k (1-based) of a real header whose file dimension 1 has n values.
bool TakeColumn(const THVHeader& H, int32_t n, int32_t k, THVRealVec& Col) {
    if (H.RealMat.RootNil() && n > 0) return false;
    // Columns lie one after another in the matrix data, which is 0-based, while k and Col are
    // 1-based. With n = 4 and k = 3, start is 8 and p[8] to p[11] go to Col[1] to Col[4]. The
    // product is formed in 64 bits.
    const int64_t start = int64_t(k - 1) * n;
    if (start + n > H.RealMat.Count()) return false;
    Col.assign(size_t(n) + 1, 0.0);
    const double* p = H.RealMat.Data();
    for (int32_t r = 1; r <= n; ++r) Col[size_t(r)] = p[start + r - 1];
    return true;
}

}  // namespace

bool AddOneSolutionDataToHarData(const std::string& FileName, const std::string& Kind, int32_t ColNo,
                                 const TSl4FileInfoRec& L, const TSolInfoRec& S, bool LevelsAsPercent,
                                 PHarData& HD, int32_t& IndivVarNo, int32_t& IndivCompNo, double& IndivShock,
                                 std::string& Emes) {
    Emes.clear();
    IndivVarNo = 0;
    IndivCompNo = 0;
    IndivShock = 0;
    const std::string tag = " [AddOneSolutionDataToHarData]";
    THVRealVec col;
    TLongIntVec counts, list;
    PHarData sub;
    auto fail = [&](const std::string& text) {
        Emes = text + tag;
        // Releasing sub gets a string of its own so that it can't replace the message of the real
        // failure.
        std::string ignore;
        FreeHarData(sub, ignore);
        return false;
    };
    // Without model or solution information nothing can be built; the message is then the bare
    // tag.
    if (S.IsEmpty() || L.IsZero()) return fail("");
    int32_t len = 0, listLen = 0;
    bool subtotal = false, levels = false, indiv = false;

    if (Kind == "cumulative") {
        len = L.TotCumRetEndogComp;
        if (!GetRealVectorHACheckSize(FileName, "CUMS", col, len, Emes)) return fail(Emes);
    } else if (Kind == "subtotal") {
        subtotal = true;
        len = L.TotCumRetEndogComp;
        const int32_t total = L.NumberSubtotalSolutions;
        TLongIntVec ns1a, stnl;
        if (!GetIntegerVectorHACheckSize(FileName, "NS1A", ns1a, 1, Emes)) return fail(Emes);
        // The number of subtotal columns stored in each header; it decides which header holds
        // ColNo and where.
        const int32_t g = ns1a[1];
        if (g < 1) return fail("NS1A must be at least 1");
        // STNL holds the shock list length of each subtotal. It is read only when there is more
        // than one, because a single subtotal always takes the c == 1 branch, which does not use
        // it.
        if (total > 1 && !GetIntegerVectorHACheckSize(FileName, "STNL", stnl, total, Emes)) return fail(Emes);
        if (ColNo < 1 || ColNo > total) return fail("SubtotalOrLevelsOrIndivSolNumber out of range - subtotal case");
        std::string sName;
        int32_t offset = 0, c = 0, k = 0;
        GetSubtotInfo(ColNo, total, g, sName, offset, c, k);
        // Three headers with the same digits belong together: S holds the values, C the shock
        // counts per variable and L the shocked components.
        const std::string digits = sName.substr(0, 3);
        const std::string cName = digits + "C", lName = digits + "L";
        if (!NewHarFile(sub, "?", Sl4NowText(), false, Emes)) return fail(Emes);
        int32_t found = 0;
        bool all = false;
        if (!ReadListofHeadersFromHarFile(FileName, {sName, cName, lName}, false, found, all, sub.get(), Emes))
            return fail(Emes);
        if (!all) return fail("Did not find all headers associated with subtotal");
        if (!sub->CompleteHarFile(false, Emes)) return fail(Emes);
        // A header with one column is read as a plain vector. This also applies to the last group
        // when one column is left over, as with 7 columns and 3 per header.
        if (c == 1) {
            if (!GetRealVectorPHarDataCheckSize(sub.get(), sName, col, len, Emes)) return fail(Emes);
            if (!GetCompsAndList(sub.get(), cName, lName, L.PNumBVCComp, L.NumBVC, counts, list, listLen, Emes))
                return fail(Emes);
        } else {
            const std::string bad = "Unexpected number of rows or columns at subtotal header " + sName;
            THVHeader* SH = sub->GetHeadItem(sub->FindHedNo(sName));
            if (!SH || SH->HeadType() != "RE" || SH->OrigNDim != 2) return fail("");
            // Rows are in dimension 7 and columns in dimension 6, which is the layout TakeColumn
            // relies on.
            if (SH->OrigDims[7] != len || SH->OrigDims[6] != c) return fail(bad);
            if (!TakeColumn(*SH, len, k, col)) return fail(bad);
            THVHeader* CH = sub->GetHeadItem(sub->FindHedNo(cName));
            if (!CH || CH->HeadType() != "2I" || CH->NumRow != L.NumBVC || CH->NumCol != c) return fail(bad);
            AllocLongIntVec(counts, L.NumBVC, Emes);
            for (int32_t r = 1; r <= L.NumBVC; ++r) counts[size_t(r)] = CH->GetIntArrElm(r, k);
            // The L header holds the lists of all c columns end to end, so the list of column k
            // starts after those of the columns before it. Lengths 4, 2 and 5 with k = 3 give skip
            // = 6 and all2 = 11, and the list is taken from entries 7 to 11.
            int64_t skip = 0, all2 = 0;
            for (int32_t j = offset + 1; j <= offset + c; ++j) {
                if (j < offset + k) skip += At(stnl, j);
                all2 += At(stnl, j);
            }
            // The length is worked out again from the counts and must match STNL, or the slice
            // would hold entries of a neighbouring column.
            listLen = TotalInCompList(counts, L.PNumBVCComp, L.NumBVC);
            if (listLen != At(stnl, offset + k)) return fail("TotThisSubtotalShockList problem");
            TLongIntVec whole;
            if (!GetIntegerVectorPHarDataCheckSize(sub.get(), lName, whole, int32_t(all2), Emes)) return fail(Emes);
            if (skip + listLen > all2) return fail("TotThisSubtotalShockList problem");
            AllocLongIntVec(list, listLen, Emes);
            for (int32_t j = 1; j <= listLen; ++j) list[size_t(j)] = whole[size_t(skip + j)];
        }
        FreeHarData(sub, Emes);
    } else if (Kind == "levels") {
        levels = true;
        len = L.NumberLevelsCompsAvailable;
        // Column 1 is the level before, column 2 the level after and column 3 the change worked
        // out from both. LevelsAsPercent has an effect for column 3 alone.
        if (ColNo == 1) {
            if (!GetRealVectorHACheckSize(FileName, "LEVB", col, len, Emes)) return fail(Emes);
        } else if (ColNo == 2) {
            if (!GetRealVectorHACheckSize(FileName, "LEVA", col, len, Emes)) return fail(Emes);
        } else if (ColNo == 3) {
            THVRealVec pre, post;
            if (!GetRealVectorHACheckSize(FileName, "LEVB", pre, len, Emes)) return fail(Emes);
            if (!GetRealVectorHACheckSize(FileName, "LEVA", post, len, Emes)) return fail(Emes);
            if (!CalculateChangeLevelsResults(pre, post, L, S, LevelsAsPercent, col, Emes)) return fail(Emes);
        } else {
            return fail("Unexpected levels solution number");
        }
    } else if (Kind == "indiv col") {
        indiv = true;
        len = L.TotIndivRetEndogComp;
        TLongIntVec inc1;
        if (!GetIntegerVectorHACheckSize(FileName, "INC1", inc1, 3, Emes)) return fail(Emes);
        // The second of the three INC1 values is the number of columns per header.
        const int32_t g = inc1[2];
        if (g < 1) return fail("INC1 columns per header must be at least 1");
        PHVHeader inc2;
        if (!ReadHeaderFromHarFile(FileName, "INC2", false, inc2, Emes)) return fail(Emes);
        if (!inc2) return fail("Did not find header " + Q("INC2"));
        if (inc2->HeadType() != "2I") return fail("Expect 2I data at header " + Q("INC2"));
        if (inc2->NumRow != L.NumberIndividualColumnSolutions || inc2->NumCol != 2)
            return fail("Unexpected amount of data at header " + Q("INC2"));
        if (ColNo < 1 || ColNo > inc2->NumRow)
            return fail("SubtotalOrLevelsOrIndivSolNumber out of range - indiv col case");
        // Each INC2 row names the variable and component whose shock the column belongs to. Both
        // go back to the caller, and GetComponentStatus uses them to place the 'S'.
        IndivVarNo = inc2->GetIntArrElm(ColNo, 1);
        IndivCompNo = inc2->GetIntArrElm(ColNo, 2);
        std::string iName;
        int32_t offset = 0, c = 0, k = 0;
        GetIndivColInfo(ColNo, L.NumberIndividualColumnSolutions, g, iName, offset, c, k);
        PHVHeader ih;
        if (!ReadHeaderFromHarFile(FileName, iName, false, ih, Emes)) return fail(Emes);
        if (!ih) return fail("Did not find header " + Q(iName));
        // One column or several are treated alike here, since TakeColumn with k = 1 starts at the
        // first value.
        if (!ih->IsRealType || ih->OrigDims[7] != len || !TakeColumn(*ih, len, k, col))
            return fail("Unexpected amount of data at header " + Q(iName));
    } else {
        // Another Kind is not reported as an error: HD stays as it was and the three output
        // numbers stay 0.
        return true;
    }

    // counts and list are empty except for subtotals. HD may still be null and is then created by
    // this call, which also sets IndivShock for an individual column.
    if (!AddThisSolutionToHarData(col, len, subtotal, levels, indiv, counts, list, listLen, IndivVarNo, IndivCompNo,
                                  L, S, HD, IndivShock, Emes))
        return fail(Emes);
    return true;
}

}  // namespace vx
