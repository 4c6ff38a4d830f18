// Test support: writes small Solution files (Header Array files holding a
// model's sets, variables, closure, shocks and solution columns) from a
// plain description of the model and its results, byte by byte from the
// record layouts (independent of the compare utility's reader and writer).
// Headers can be dropped or replaced afterwards to make broken files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../../compare/testbytes.h"

namespace solfix {

using vxtest::ByteVec;
using vxtest::Bytes;
using vxtest::HarBytes;

// ---- single headers (4-byte record form) ---------------------------------------

inline ByteVec C1(const std::string& name, const std::vector<std::string>& s, int len,
                  const std::string& longName = "strings") {
    HarBytes h;
    h.name(name).desc("1C", "FULL", longName, {2, int64_t(s.size()), len}).strings1C(s, len);
    return h.out;
}

// "2I" matrix; values column by column (row index fastest).
inline ByteVec I2(const std::string& name, int rows, int cols, const std::vector<int64_t>& colMajor,
                  const std::string& longName = "integers") {
    HarBytes h;
    h.name(name).desc("2I", "FULL", longName, {2, rows, cols});
    h.intBlock(1, rows, cols, 1, rows, 1, cols, colMajor);
    return h.out;
}

inline ByteVec IntVec(const std::string& name, const std::vector<int64_t>& v) {
    return I2(name, int(v.size()), 1, v);
}

// A real vector as a "2R" header of one column (no rows when empty).
inline ByteVec RealVec(const std::string& name, const std::vector<double>& v, const std::string& longName = "reals") {
    HarBytes h;
    const int n = int(v.size());
    h.name(name).desc("2R", "FULL", longName, {2, n, 1});
    h.realMatBlock(1, n, 1, 1, n, 1, 1, v);
    return h.out;
}

// An "RE" header with unnamed sets; dims in file order, values with file
// dimension 1 fastest.
inline ByteVec RealRE(const std::string& name, const std::vector<int64_t>& dims, const std::vector<double>& v,
                      const std::string& coeff = "coef", const std::string& longName = "real array") {
    HarBytes h;
    std::vector<int64_t> d7(7, 1);
    for (size_t k = 0; k < dims.size(); ++k) d7[k] = dims[k];
    Bytes desc;
    desc.blanks4().str("RE", 2).str("FULL", 4).str(longName, 70).i32(7);
    for (int64_t x : d7) desc.i32(x);
    h.name(name).rec(desc);
    std::vector<std::string> setNames;
    std::string status;
    std::vector<int64_t> elNo;
    for (int64_t x : dims) {
        setNames.push_back("Unk" + std::to_string(x));
        status += 'u';
        elNo.push_back(0);
    }
    h.setRecord(0, true, int(dims.size()), coeff, true, setNames, status, elNo, {});
    Bytes first;
    first.blanks4().i32(3).i32(7);
    for (int64_t x : d7) first.i32(x);
    h.rec(first);
    std::vector<int64_t> lohi;
    for (int64_t x : d7) {
        lohi.push_back(1);
        lohi.push_back(x);
    }
    h.realBlock(2, lohi, v);
    return h.out;
}

// ---- a whole file as a list of headers ---------------------------------------------

struct Head {
    std::string name;
    ByteVec bytes;
};

struct HarFile {
    std::vector<Head> heads;

    bool has(const std::string& name) const {
        return std::any_of(heads.begin(), heads.end(), [&](const Head& h) { return h.name == name; });
    }
    // Replaces the header of that name, or appends it.
    HarFile& put(const std::string& name, ByteVec b) {
        for (Head& h : heads)
            if (h.name == name) {
                h.bytes = std::move(b);
                return *this;
            }
        heads.push_back({name, std::move(b)});
        return *this;
    }
    HarFile& drop(const std::string& name) {
        heads.erase(std::remove_if(heads.begin(), heads.end(), [&](const Head& h) { return h.name == name; }),
                    heads.end());
        return *this;
    }
    ByteVec bytes() const {
        ByteVec out;
        for (const Head& h : heads) out.insert(out.end(), h.bytes.begin(), h.bytes.end());
        return out;
    }
    void save(const std::string& path) const { HarBytes().raw(bytes()).save(path); }
};

// ---- the model and its results ----------------------------------------------------

struct FxSet {
    std::string name;
    int size = 0;
    std::vector<std::string> elems;  // empty: the file does not list them
    std::string label;
};

struct FxVar {
    std::string name, label;
    std::vector<int> sets;  // 1-based set numbers
    char status = 'c';      // 'c' and 'b': a solution variable
    char type = 'p';
    // One letter per component: 'x' exogenous, 's' shocked, 'N' endogenous
    // retained in the cumulative solution, 'n' endogenous not retained.
    std::string comps;
    // Per component: the shock ('s') or the cumulative result ('N').
    std::vector<double> vals;
    // Levels before and after (none: no levels for this variable).
    std::vector<double> pre, post;
    // Individual columns, per component: 'x' exogenous retained, 'N'
    // endogenous retained, anything else not retained (empty: none).
    std::string indiv;
};

struct FxSubtotal {
    std::string desc;
    std::vector<std::pair<int, int>> shocks;  // (index into vars, component)
    std::vector<double> column;               // one value per retained component
};

struct FxIndiv {
    int var = 0;  // index into vars
    int comp = 1;
    std::vector<double> column;  // one value per component retained for individual columns
};

struct FxSolution {
    std::vector<FxSet> sets;
    std::vector<std::pair<int, int>> subsets;  // (subset number, number of the set containing it)
    std::vector<FxVar> vars;
    std::vector<std::string> vdsc{"Fixture simulation"};
    std::string creator = "simprog";
    std::string date = "01/02/2024 10:00:00";
    bool cumulative = true;
    bool wulko = false;
    std::vector<FxSubtotal> subtotals;
    int subtotalsPerHeader = 1;
    std::vector<FxIndiv> indivs;
    int indivPerHeader = 1;

    static bool Sol(const FxVar& v) { return v.status == 'c' || v.status == 'b'; }

    // Solution-variable number (1-based) of vars[i].
    int SolNo(int i) const {
        int l = 0;
        for (int k = 0; k <= i; ++k)
            if (Sol(vars[size_t(k)])) ++l;
        return l;
    }

    // Count-and-list pair of the components whose letter is in `letters`.
    void Pair(const std::string& letters, std::vector<int64_t>& counts, std::vector<int64_t>& list,
              bool useIndiv = false) const {
        counts.clear();
        list.clear();
        for (const FxVar& v : vars) {
            if (!Sol(v)) continue;
            const std::string& c = useIndiv ? v.indiv : v.comps;
            std::vector<int64_t> here;
            for (size_t k = 0; k < c.size(); ++k)
                if (letters.find(c[k]) != std::string::npos) here.push_back(int64_t(k + 1));
            counts.push_back(int64_t(here.size()));
            if (!here.empty() && here.size() < v.comps.size()) list.insert(list.end(), here.begin(), here.end());
        }
    }

    HarFile Build() const {
        HarFile f;
        f.put("XXWT", C1("XXWT", {"ha"}, 2, "file type"));
        f.put("XXCR", C1("XXCR", {creator, "fixture library 2024"}, 70, "Creating Program"));
        f.put("XXCD", C1("XXCD", {"at " + date}, 70, "Creation Date and Time"));
        if (wulko) f.put("XXPG", C1("XXPG", {"WULKO"}, 8, "program"));

        // Sets.
        std::vector<std::string> names, labels, elst, stel, sttp;
        std::vector<int64_t> sizes, elad;
        for (const FxSet& s : sets) {
            names.push_back(s.name);
            labels.push_back(s.label.empty() ? "label of " + s.name : s.label);
            sizes.push_back(s.size);
            elst.push_back(s.elems.empty() ? "u" : "k");
            elad.push_back(int64_t(stel.size()) + 1);
            stel.insert(stel.end(), s.elems.begin(), s.elems.end());
            sttp.push_back("n");
        }
        f.put("STNM", C1("STNM", names, 12));
        f.put("STLB", C1("STLB", labels, 80));
        f.put("SSZ ", IntVec("SSZ ", sizes));
        f.put("ELST", C1("ELST", elst, 1));
        f.put("ELAD", IntVec("ELAD", elad));
        f.put("STEL", C1("STEL", stel, 12));
        std::vector<int64_t> ssls, ssbs;
        for (auto [a, b] : subsets) {
            ssls.push_back(a);
            ssbs.push_back(b);
        }
        f.put("SSLS", IntVec("SSLS", ssls));
        f.put("SSBS", IntVec("SSBS", ssbs));
        f.put("STTP", C1("STTP", sttp, 1));

        // Variables.
        std::vector<std::string> vnames, vstat, vtype, vlab;
        std::vector<int64_t> nset, setno, vncp;
        int lablen = 1;
        for (const FxVar& v : vars) {
            vnames.push_back(v.name);
            vstat.push_back(std::string(1, v.status));
            vtype.push_back(std::string(1, v.type));
            vlab.push_back(v.label);
            lablen = std::max(lablen, int(v.label.size()));
            nset.push_back(int64_t(v.sets.size()));
            setno.insert(setno.end(), v.sets.begin(), v.sets.end());
            if (Sol(v)) vncp.push_back(int64_t(v.comps.size()));
        }
        f.put(wulko ? "VARS" : "VCNM", C1(wulko ? "VARS" : "VCNM", vnames, 15));
        f.put(wulko ? "VCNA" : "VCNI", IntVec(wulko ? "VCNA" : "VCNI", nset));
        f.put(wulko ? "VCAR" : "VCSN", IntVec(wulko ? "VCAR" : "VCSN", setno));
        if (!wulko) f.put("VCS0", C1("VCS0", vstat, 1));
        f.put(wulko ? "VCTP" : "VCT0", C1(wulko ? "VCTP" : "VCT0", vtype, 1));
        f.put(wulko ? "VCLB" : "VCL0", C1(wulko ? "VCLB" : "VCL0", vlab, lablen));
        f.put("VNCP", IntVec("VNCP", vncp));

        // Closure, shocks and the cumulative solution.
        std::vector<int64_t> counts, list;
        Pair("xs", counts, list);
        f.put("OREX", IntVec("OREX", counts));
        f.put("OREL", IntVec("OREL", list));
        Pair("s", counts, list);
        f.put("SHCK", IntVec("SHCK", counts));
        f.put("SHCL", IntVec("SHCL", list));
        std::vector<double> shoc, cums;
        for (const FxVar& v : vars)
            for (size_t k = 0; k < v.comps.size(); ++k) {
                if (v.comps[k] == 's') shoc.push_back(v.vals[k]);
                if (v.comps[k] == 'N') cums.push_back(v.vals[k]);
            }
        f.put("SHOC", RealVec("SHOC", shoc));
        f.put("CINA", C1("CINA", {cumulative ? "y" : "n", indivs.empty() ? "n" : "y"}, 1));
        Pair("N", counts, list);
        f.put("CMND", IntVec("CMND", counts));
        f.put("CMNL", IntVec("CMNL", list));
        f.put("CUMS", RealVec("CUMS", cums));

        // Levels.
        bool levels = std::any_of(vars.begin(), vars.end(), [](const FxVar& v) { return !v.pre.empty(); });
        if (levels) {
            std::vector<std::string> lvok;
            std::vector<double> levb, leva;
            for (const FxVar& v : vars) {
                if (!Sol(v)) continue;
                lvok.push_back(v.pre.empty() ? "n" : "y");
                levb.insert(levb.end(), v.pre.begin(), v.pre.end());
                leva.insert(leva.end(), v.post.begin(), v.post.end());
            }
            f.put("LVOK", C1("LVOK", lvok, 1));
            f.put("LEVB", RealVec("LEVB", levb));
            f.put("LEVA", RealVec("LEVA", leva));
        }

        // Subtotals.
        if (!subtotals.empty()) {
            const int ns = int(subtotals.size()), g = subtotalsPerHeader;
            f.put("STLS", IntVec("STLS", {ns, int64_t(cums.size())}));
            std::vector<std::string> stds;
            for (const FxSubtotal& s : subtotals) stds.push_back(s.desc);
            f.put("STDS", C1("STDS", stds, 77));
            f.put("NS1A", IntVec("NS1A", {g}));
            std::vector<int64_t> stnl;
            std::vector<std::vector<int64_t>> scounts, slists;
            for (const FxSubtotal& s : subtotals) {
                std::vector<int64_t> c, l;
                for (size_t i = 0; i < vars.size(); ++i) {
                    const FxVar& v = vars[i];
                    if (!Sol(v)) continue;
                    std::vector<int64_t> here;
                    for (auto [vi, comp] : s.shocks)
                        if (size_t(vi) == i) here.push_back(comp);
                    std::sort(here.begin(), here.end());
                    c.push_back(int64_t(here.size()));
                    if (!here.empty() && here.size() < v.comps.size()) l.insert(l.end(), here.begin(), here.end());
                }
                stnl.push_back(int64_t(l.size()));
                scounts.push_back(c);
                slists.push_back(l);
            }
            if (ns > 1) f.put("STNL", IntVec("STNL", stnl));
            for (int first = 0; first < ns; first += g) {
                const int c = std::min(g, ns - first);
                std::string digits = std::to_string(first / g + 1);
                digits = std::string(3 - digits.size(), '0') + digits;
                std::vector<double> svals;
                std::vector<int64_t> cvals, lvals;
                for (int k = first; k < first + c; ++k) {
                    svals.insert(svals.end(), subtotals[size_t(k)].column.begin(), subtotals[size_t(k)].column.end());
                    cvals.insert(cvals.end(), scounts[size_t(k)].begin(), scounts[size_t(k)].end());
                    lvals.insert(lvals.end(), slists[size_t(k)].begin(), slists[size_t(k)].end());
                }
                if (c == 1)
                    f.put(digits + "S", RealVec(digits + "S", svals));
                else
                    f.put(digits + "S", RealRE(digits + "S", {int64_t(cums.size()), c}, svals, "subtot"));
                f.put(digits + "C", I2(digits + "C", int(vncp.size()), c, cvals));
                f.put(digits + "L", IntVec(digits + "L", lvals));
            }
        }

        // Individual columns.
        if (!indivs.empty()) {
            Pair("x", counts, list, true);
            f.put("INEX", IntVec("INEX", counts));
            f.put("INEL", IntVec("INEL", list));
            Pair("N", counts, list, true);
            f.put("INND", IntVec("INND", counts));
            f.put("INNL", IntVec("INNL", list));
            int64_t ret = 0;
            for (int64_t x : counts) ret += x;
            const int n = int(indivs.size()), g = indivPerHeader;
            f.put("INC1", IntVec("INC1", {n, g, ret}));
            std::vector<int64_t> inc2(size_t(2 * n));
            for (int k = 0; k < n; ++k) {
                inc2[size_t(k)] = SolNo(indivs[size_t(k)].var);
                inc2[size_t(n + k)] = indivs[size_t(k)].comp;
            }
            f.put("INC2", I2("INC2", n, 2, inc2));
            for (int first = 0; first < n; first += g) {
                const int c = std::min(g, n - first);
                std::string digits = std::to_string(first / g + 1);
                digits = std::string(3 - digits.size(), '0') + digits;
                std::vector<double> vals;
                for (int k = first; k < first + c; ++k)
                    vals.insert(vals.end(), indivs[size_t(k)].column.begin(), indivs[size_t(k)].column.end());
                f.put(digits + "I", RealRE(digits + "I", {ret, c}, vals, "indiv"));
            }
        }

        f.put("VDSC", C1("VDSC", vdsc, 79, "Verbal description"));
        return f;
    }
};

// A small model: sets REG (2, listed), COM (3, listed), IND (2, not
// listed), with COM's first two elements also a set SUB (a subset of COM);
// variables over no, one and two sets, with exogenous, shocked, retained
// and not retained components, a non-solution variable, and a solution
// variable with nothing exogenous or retained (qi, which gets no header, so
// tax keeps header "0005").
inline FxSolution SmallModel() {
    FxSolution s;
    s.sets = {{"REG", 2, {"north", "south"}, "regions"},
              {"COM", 3, {"food", "mfg", "svc"}, "commodities"},
              {"IND", 2, {}, ""},
              {"SUB", 2, {"food", "mfg"}, "sub-commodities"}};
    s.subsets = {{4, 2}};
    FxVar gdp{"gdp", "real GDP", {}, 'c', 'p', "N", {1.5}, {}, {}, ""};
    FxVar p{"p", "prices", {2}, 'c', 'p', "NsN", {0.25, 2.0, -0.5}, {}, {}, ""};
    FxVar x{"x", "", {2, 1}, 'c', 'q', "NxsNNn", {0.5, 0, 5.5, 0.75, -1.25, 0}, {}, {}, ""};
    FxVar coef{"coefv", "not a solution variable", {1}, 'd', 'p', "", {}, {}, {}, ""};
    FxVar tax{"tax", "tax rate", {1}, 'b', 'p', "xx", {0, 0}, {}, {}, ""};
    FxVar qi{"qi", "industry output", {3}, 'c', 'p', "nn", {0, 0}, {}, {}, ""};
    s.vars = {gdp, p, x, coef, qi, tax};
    return s;
}

}  // namespace solfix
