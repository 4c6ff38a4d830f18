// The model description of Equations files in both layouts: the counts and
// flags of `rdneq` against a table written by hand (with the edge cases
// that return), the element statuses, positions and names of `rdste2`,
// and the stops, each in a child process.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "eqfile_support.h"
#include "model/model_description.h"

namespace hv {
namespace {

using eqfile::Header;
using eqfile::ints;
using eqfile::strings;

// Four sets: COM (2 names), IND (3, no names), EMPTY (0 names), REG (1).
std::vector<Header> sets_part(bool stel) {
  // ELST gives one status per set: "k" for a set whose element names are on the file, "u" for one
  // without. EMPTY is "k" with size 0, so a set with known names and no elements is covered as
  // well as the unnamed IND. The sizes of the "k" sets, 2 + 0 + 1, make the 3 names held below.
  std::vector<Header> hs = {
      strings("STNM", 12, {"COM", "IND", "EMPTY", "REG"}),
      ints("SSZ ", {2, 3, 0, 1}),
      strings("STLB", 80, {"commodities", "industries", "nothing", "regions"}),
      strings("ELST", 1, {"k", "u", "k", "k"}),
  };
  // STEL strings the names of all "k" sets together in set order. The other form has a header per
  // "k" set, numbered by the set's place: there is no E002 because IND has no names, while E003 is
  // present but empty.
  if (stel) {
    hs.push_back(strings("STEL", 12, {"food", "manu", "north"}));
  } else {
    hs.push_back(strings("E001", 12, {"food", "manu"}));
    hs.push_back(strings("E003", 12, {}));
    hs.push_back(strings("E004", 12, {"north"}));
  }
  return hs;
}

// A whole Equations file: 3 variables, 4 sets, a subset, 7 equation rows.
std::vector<Header> equations_file(bool stel) {
  std::vector<Header> hs = {
      strings("VARS", 15, {"p", "x", "realgdp"}),
      ints("VNCP", {2, 5, 1}),
  };
  for (Header& h : sets_part(stel)) hs.push_back(h);
  // The lengths here feed the counts of the table: VCAR has 4 entries (nvarstn 4), EQAR 3 (neqstn
  // 3), NONZ 10 (eqnz 10) and CPTR 9 (numcol 9). CPTR has one entry for each of the 2 + 5 + 1
  // components and a last one, 11, that is one past the 10 entries of NONZ. Changing one header
  // alone breaks these ties.
  const std::vector<Header> rest = {
      ints("VCAR", {1, 2, 1, 2}),
      strings("VCLB", 80, {"prices", "quantities", "gdp"}),
      ints("SSLS", {4}),
      ints("SSMP", {2}),
      ints("NROW", {7}),
      ints("NONZ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
      ints("CPTR", {1, 3, 5, 7, 9, 10, 11, 11, 11}),
      strings("EQNM", 20, {"E_p", "E_x"}),
      ints("EQAR", {1, 2, 1}),
      strings("EQLB", 80, {"price", "quantity"}),
  };
  hs.insert(hs.end(), rest.begin(), rest.end());
  return hs;
}

// The helper is public because the lambdas of the stops test call it through a ModelDescription
// reference, which a protected member would not allow from the class that TEST_F derives.
class ModelDescription : public auxtest::AuxFilesTest {
 public:
  // Writes the headers and reopens them as an old file, returning the unit. The path depends on
  // the layout alone, so a second call with the same layout writes over the same file; the loops
  // below close each unit before they open the next.
  std::int32_t open(const std::vector<Header>& hs, const std::string& layout) {
    const std::string p = path("eq." + layout);
    eqfile::write(p, layout, hs);
    return eqfile::open_old(p, layout);
  }
};

// The counts as a line, so that a row of the table compares at once.
std::string shown(const EquationsCounts& c) {
  auto b = [](bool f) { return f ? "T" : "F"; };
  return "nvar " + std::to_string(c.nvar) + " nvarstn " + std::to_string(c.nvarstn) + " maxncp " +
         std::to_string(c.maxncp) + " numeq " + std::to_string(c.numeq) + " neqstn " + std::to_string(c.neqstn) +
         " nequat " + std::to_string(c.nequat) + " eqnz " + std::to_string(c.eqnz) + " numcol " +
         std::to_string(c.numcol) + " stav " + b(c.stav) + " numst " + std::to_string(c.numst) + " numstel " +
         std::to_string(c.numstel) + " stelav " + b(c.stelav) + " vcalav " + b(c.vcalav) + " eqalav " +
         b(c.eqalav) + " ssinav " + b(c.ssinav) + " numss " + std::to_string(c.numss) + " nssmp " +
         std::to_string(c.nssmp);
}

TEST_F(ModelDescription, CountsOfBothLayoutsMatchTheTable) {
  // One row: `alter` edits the headers in memory before they are written, and `want` is the whole
  // line from shown(), so a change to any count or flag shows up, not only the one the row is
  // about.
  struct Case {
    const char* what;
    std::string layout;
    bool knowreadtype;
    std::function<void(std::vector<Header>&)> alter;
    std::string want;
  };
  const auto none = [](std::vector<Header>&) {};
  // A missing header shows in different ways: numeq or neqstn is -1 without EQNM or EQAR, numss is
  // -1 without SSLS, and missing labels only clear a flag. Without EQNM, neqstn is 0 although EQAR
  // is still on the file.
  const std::vector<Case> cases = {
      {"whole file", "ha", false, none,
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav T ssinav T numss 1 nssmp 1"},
      {"whole file, style given", "ha", true, none,
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav T ssinav T numss 1 nssmp 1"},
      // Equation labels are looked for in a header index, which "4b" lacks.
      {"whole file", "4b", false, none,
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav F ssinav T numss 1 nssmp 1"},
      {"no EQNM", "4b", true, [](auto& h) { eqfile::drop(h, "EQNM"); },
       "nvar 3 nvarstn 4 maxncp 5 numeq -1 neqstn 0 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav F ssinav T numss 1 nssmp 1"},
      {"no EQAR", "4b", true, [](auto& h) { eqfile::drop(h, "EQAR"); },
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn -1 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav F ssinav T numss 1 nssmp 1"},
      {"no ELST", "ha", false, [](auto& h) { eqfile::drop(h, "ELST"); eqfile::drop(h, "STEL"); },
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 0 stelav F "
       "vcalav T eqalav T ssinav T numss 1 nssmp 1"},
      {"no ELST", "4b", false, [](auto& h) { eqfile::drop(h, "ELST"); },
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 0 stelav F "
       "vcalav T eqalav F ssinav T numss 1 nssmp 1"},
      {"subsets without SSMP", "ha", false, [](auto& h) { eqfile::drop(h, "SSMP"); },
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav T ssinav F numss 1 nssmp -1"},
      {"subsets without SSMP", "4b", false, [](auto& h) { eqfile::drop(h, "SSMP"); },
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav F ssinav F numss 1 nssmp -1"},
      // Without subsets the caller's nssmp (-5 here) stays.
      {"no subsets, no labels", "ha", false,
       [](auto& h) { eqfile::drop(h, "SSLS"); eqfile::drop(h, "VCLB"); eqfile::drop(h, "EQLB"); },
       "nvar 3 nvarstn 4 maxncp 5 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav F eqalav F ssinav F numss -1 nssmp -5"},
      {"no variables", "ha", false,
       [](auto& h) {
         // VNCP loses its row count together with its values so that the header agrees with
         // itself. VCAR and VCLB are left alone, which is why nvarstn stays 4 and vcalav stays T
         // with no variables.
         fixture::find_header(h, "VARS")->strings.clear();
         fixture::find_header(h, "VNCP")->ints.clear();
         fixture::find_header(h, "VNCP")->rows = 0;
       },
       "nvar 0 nvarstn 4 maxncp 0 numeq 2 neqstn 3 nequat 7 eqnz 10 numcol 9 stav T numst 4 numstel 3 stelav T "
       "vcalav T eqalav T ssinav T numss 1 nssmp 1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.layout + " " + k.what);
    // An "ha" file gets the single STEL header, a "4b" file one header per set. That is why the
    // "no ELST" row for "ha" drops STEL too, while the "4b" row leaves E001, E003 and E004 in
    // place.
    std::vector<Header> hs = equations_file(k.layout == "ha");
    k.alter(hs);
    const std::int32_t u = open(hs, k.layout);
    EquationsCounts c;
    // A value the reader would not give by itself: -1 in the result then means SSMP was looked for
    // and missing, -5 that nssmp was not touched.
    c.nssmp = -5;
    std::string e(70, ' ');
    // The layout is passed even when knowreadtype is false; the tests further down pass blanks
    // there instead.
    rdneq(u, k.knowreadtype, k.layout, c, e);
    EXPECT_EQ(shown(c), k.want);
    EXPECT_EQ(tf_trim(e), "");
    close_keep(u);
  }
}

// A "4b" file whose component counts and names differ in number: the coded
// error comes back through both readers with their trace lines.
TEST_F(ModelDescription, ComponentCountsOfAnotherNumberReturnTheCodedError) {
  std::vector<Header> hs = equations_file(false);
  // Two counts for the three names of VARS.
  fixture::find_header(hs, "VNCP")->ints = {2, 5};
  const std::int32_t u = open(hs, "4b");
  EquationsCounts c;
  std::string e(70, ' ');
  // The error is returned in `e` and does not end the process, so the call can run here with its
  // terminal output captured. The inner reader RDNEQSL and then its caller RDNEQ each leave a
  // trace line.
  const std::string out = filetest::terminal_of([&] { rdneq(u, false, "  ", c, e); });
  EXPECT_EQ(tf_trim(e), "E 2 110");
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: RDNEQSL)"), std::string::npos) << out;
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: RDNEQ)"), std::string::npos) << out;
  // The number of names was already stored when the counts failed to match, so a caller can find
  // part of the record filled after an error.
  EXPECT_EQ(c.nvar, 3);
  close_keep(u);
}

TEST_F(ModelDescription, SetNamesSizesAndLabels) {
  for (const std::string layout : {"ha", "4b"}) {
    SCOPED_TRACE(layout);
    const std::int32_t u = open(sets_part(true), layout);
    // Room for five sets where the file has four. The markers, "?" and -9, show what the call
    // leaves alone: the fifth size must still be -9 afterwards.
    std::vector<std::string> nam(5, std::string(12, '?')), lb(5, std::string(80, '?'));
    std::vector<std::int32_t> sz(5, -9);
    bool avail = false;
    std::int32_t numst = 0;
    std::string e(70, ' ');
    rdsts(u, false, "", 5, "MMNST", avail, numst, nam, sz, lb, e);
    EXPECT_TRUE(avail);
    EXPECT_EQ(numst, 4);
    EXPECT_EQ(nam[2], tf_fit("EMPTY", 12));
    EXPECT_EQ(sz, (std::vector<std::int32_t>{2, 3, 0, 1, -9}));
    EXPECT_EQ(lb[3], tf_fit("regions", 80));
    close_keep(u);
  }
  // "4b" without sizes: the names are read, the sets are not available.
  std::vector<Header> hs = sets_part(true);
  eqfile::drop(hs, "SSZ ");
  const std::int32_t u = open(hs, "4b");
  std::vector<std::string> nam(4, std::string(12, ' ')), lb(4, std::string(80, ' '));
  std::vector<std::int32_t> sz(4, 0);
  // Starts as true so that the false expected below can only come from the call.
  bool avail = true;
  std::int32_t numst = 0;
  std::string e(70, ' ');
  rdsts(u, true, "4b", 4, "MMNST", avail, numst, nam, sz, lb, e);
  EXPECT_FALSE(avail);
  EXPECT_EQ(numst, 4);
  close_keep(u);
}

// Element statuses, positions and names: one STEL header or one per set,
// positions read from ELAD or worked out (an unnamed set at 0, an empty
// set at the next set's position).
TEST_F(ModelDescription, ElementPositionsAndNames) {
  // Positions count from 1 into the joined table of names, so a set of size n at position p owns
  // entries p to p + n - 1.
  struct Case {
    std::string layout;
    bool stel;
    std::vector<std::int32_t> elad_on_file;  // empty: none
    std::vector<std::int32_t> elad;
    std::vector<std::string> names;  // the table from entry 1
  };
  // With sizes 2, 3, 0, 1 and no ELAD, COM takes entries 1 and 2, IND gets 0, EMPTY gets 3 but
  // uses nothing, and REG takes entry 3. With ELAD 3, 0, 2, 2, REG is entry 2 and COM entries 3
  // and 4, so entry 1 belongs to no set: it holds the filler "x" when STEL is read whole, and
  // stays blank when names are placed set by set.
  const std::vector<Case> cases = {
      {"ha", true, {}, {1, 0, 3, 3}, {"food", "manu", "north"}},
      {"4b", false, {}, {1, 0, 3, 3}, {"food", "manu", "north"}},
      {"4b", true, {}, {1, 0, 3, 3}, {"food", "manu", "north"}},
      {"ha", true, {3, 0, 2, 2}, {3, 0, 2, 2}, {"x", "north", "food", "manu"}},
      {"4b", false, {3, 0, 2, 2}, {3, 0, 2, 2}, {"", "north", "food", "manu"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.layout + (k.stel ? " STEL" : " per set") + (k.elad_on_file.empty() ? "" : " ELAD"));
    std::vector<Header> hs = sets_part(k.stel);
    if (!k.elad_on_file.empty()) {
      hs.push_back(ints("ELAD", k.elad_on_file));
      // STEL must already be in the order that ELAD describes. The per-set headers need no change,
      // since the reader puts their names at the positions given.
      if (k.stel) fixture::find_header(hs, "STEL")->strings = k.names;
    }
    const std::int32_t u = open(hs, k.layout);
    std::int32_t numst = 4;
    const std::vector<std::int32_t> ssz = {2, 3, 0, 1};
    // Filled with -7 so that the 0 of the unnamed set is seen to be written and not left over.
    std::vector<std::int32_t> elad(4, -7);
    std::vector<char> stelst(4, ' ');
    std::vector<std::string> stel(6, std::string(12, ' '));
    bool eladfound = false, avail = false;
    std::int32_t sizestel = -1;
    std::string e(70, ' ');
    rdste2(u, false, "", 4, "MMNST", numst, ssz, elad, eladfound, avail, stelst, 6, "MMEL", stel, sizestel, e);
    EXPECT_TRUE(avail);
    EXPECT_EQ(eladfound, !k.elad_on_file.empty());
    EXPECT_EQ(std::string(stelst.begin(), stelst.end()), "kukk");
    EXPECT_EQ(elad, k.elad);
    for (std::size_t i = 0; i < k.names.size(); ++i) EXPECT_EQ(stel[i], tf_fit(k.names[i], 12)) << i;
    // With STEL the size is the number of names in the header, 4 when the filler is there. Per set
    // it is the sum of the named sets' sizes, 2 + 0 + 1 = 3, even where ELAD places a name at
    // entry 4.
    EXPECT_EQ(sizestel, static_cast<std::int32_t>(k.stel ? k.names.size() : 3));
    close_keep(u);
  }
  // Per set, a missing header leaves the elements not available.
  std::vector<Header> hs = sets_part(false);
  eqfile::drop(hs, "E004");
  const std::int32_t u = open(hs, "4b");
  std::int32_t numst = 4;
  std::vector<std::int32_t> elad(4), ssz = {2, 3, 0, 1};
  std::vector<char> stelst(4);
  std::vector<std::string> stel(6, std::string(12, ' '));
  bool eladfound = false, avail = true;
  std::int32_t sizestel = 0;
  std::string e(70, ' ');
  rdste2(u, true, "4b", 4, "MMNST", numst, ssz, elad, eladfound, avail, stelst, 6, "MMEL", stel, sizestel, e);
  EXPECT_FALSE(avail);
  close_keep(u);
}

// The stops, each in a child: the exit status and the lines that explain it.
TEST_F(ModelDescription, StopsWithTheirLines) {
  struct Case {
    const char* tag;
    std::function<void(ModelDescription&)> run;
    int status;
    std::vector<std::string> lines;
  };
  // The factories return closures that run long after the factory has returned, so they capture
  // their arguments by value.
  auto rdneq_on = [](std::string layout, std::function<void(std::vector<Header>&)> alter) {
    return [layout, alter](ModelDescription& t) {
      std::vector<Header> hs = equations_file(layout == "ha");
      alter(hs);
      const std::int32_t u = t.open(hs, layout);
      EquationsCounts c;
      std::string e(70, ' ');
      rdneq(u, false, "  ", c, e);
    };
  };
  // The names are read into strings of 12 characters, and a width on either side of that stops in
  // a different way: 11 fails in the read itself, 20 exceeds the array extent.
  auto rdsts_with_width = [](std::int32_t width) {
    return [width](ModelDescription& t) {
      std::vector<Header> hs = sets_part(true);
      fixture::find_header(hs, "STNM")->width = width;
      const std::int32_t u = t.open(hs, "ha");
      std::vector<std::string> nam(4, std::string(12, ' ')), lb(4, std::string(80, ' '));
      std::vector<std::int32_t> sz(4);
      bool avail = false;
      std::int32_t numst = 0;
      std::string e(70, ' ');
      rdsts(u, true, "ha", 4, "MMNST", avail, numst, nam, sz, lb, e);
    };
  };
  // rdste2 on the sets part, altered, with a given name room.
  auto rdste2_on = [](std::string layout, std::function<void(std::vector<Header>&)> alter, std::int32_t mmel,
                      std::int32_t numst, std::vector<std::int32_t> ssz) {
    return [=](ModelDescription& t) {
      std::vector<Header> hs = sets_part(layout == "ha");
      alter(hs);
      const std::int32_t u = t.open(hs, layout);
      std::int32_t n = numst;
      // The set arrays take their length from `ssz`, not from the file, so the case of 1000 sets
      // can pass 1000 sizes while STNM and SSZ on the file still describe four.
      std::vector<std::int32_t> elad(ssz.size());
      std::vector<char> stelst(ssz.size());
      std::vector<std::string> stel(static_cast<std::size_t>(mmel), std::string(12, ' '));
      bool eladfound = false, avail = false;
      std::int32_t sizestel = 0;
      std::string e(70, ' ');
      rdste2(u, false, "  ", static_cast<std::int32_t>(ssz.size()), "MMNST", n, ssz, elad, eladfound, avail, stelst,
             mmel, "MMEL", stel, sizestel, e);
    };
  };
  const std::vector<std::int32_t> ssz4 = {2, 3, 0, 1};
  // 1000 sets: all without names but the last, which has one.
  std::vector<std::string> st1000(1000, "u");
  // The per-set header name has three digits, so set 999 is the last that fits. Sets with status
  // "u" need no header, which lets the reader get as far as set 1000 before it stops.
  st1000.back() = "k";
  std::vector<std::int32_t> ssz1000(1000, 0);
  ssz1000.back() = 1;
  // The numbers in the messages follow from the sizes. "expect" leaves 2 names where 2 + 0 + 1 are
  // needed. "room" puts COM at 3, needing entries 3 and 4 of a STEL with 3. The upper limit for
  // COM's position is room - size + 1: 3 - 2 + 1 = 2 with STEL, where the names found count, and 6
  // - 2 + 1 = 5 per set, where MMEL counts. Status 1 goes with a bad file, 4 with a bad argument
  // from the caller.
  const std::vector<Case> cases = {
      {"noeqnm", rdneq_on("ha", [](auto& h) { eqfile::drop(h, "EQNM"); }), 1,
       {"Header \"EQNM\" not found.", "E-Header not found"}},
      // A description that does not hold together is a damaged file: a
      // data error naming the file and the header.
      {"names11", rdsts_with_width(11), 1,
       {"E-NCRead/LLST problem", "Encountered error while reading file", "at header \"STNM\""}},
      {"names20", rdsts_with_width(20), 1, {"E-Header \"STNM\" needs 20 in dimension 1, array extent 12"}},
      {"set1000",
       rdste2_on("4b",
                 [&](auto& h) {
                   // Holds st1000 by reference inside the stored function, so the cases must run
                   // while this test's locals are alive.
                   fixture::find_header(h, "ELST")->strings = st1000;
                 },
                 4, 1000, ssz1000),
       1, {"Unable to write header Eddd for set 1000", "E - too many sets", "at header \"ELST\""}},
      {"expect", rdste2_on("ha", [](auto& h) { fixture::find_header(h, "STEL")->strings.pop_back(); }, 6, 4, ssz4), 1,
       {"NEltExpect=3, NEltFound=2", "E-NEltExpect too large", "at header \"STEL\""}},
      {"mmel", rdste2_on("ha", [](auto&) {}, 2, 4, ssz4), 4, {"MMEL=2, NEltFound=3", "E-MMEL not large enough"}},
      {"room", rdste2_on("ha", [](auto& h) { h.push_back(ints("ELAD", {3, 0, 2, 2})); }, 6, 4, ssz4), 1,
       {"Set number 1", "E-Not room for elements of set in STEL", "at header \"ELAD\""}},
      {"elad0", rdste2_on("ha", [](auto& h) { h.push_back(ints("ELAD", {0, 0, 2, 3})); }, 6, 4, ssz4), 1,
       {"Header 'ELAD' on the BCV file: entry 1 is 0, outside 1 to 2.", "E-Bad BCV file"}},
      {"elad0pers", rdste2_on("4b", [](auto& h) { h.push_back(ints("ELAD", {-1, 0, 2, 3})); }, 6, 4, ssz4), 1,
       {"Header 'ELAD' on the BCV file: entry 1 is -1, outside 1 to 5.", "E-Bad BCV file"}},
      {"style", [](ModelDescription& t) {
         const std::int32_t u = t.open(sets_part(true), "ha");
         EquationsCounts c;
         std::string e(70, ' ');
         rdneq(u, true, "xx", c, e);
       }, 4, {"E-Unexpected ThisReadType:xx"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    // If the reader returns instead of stopping, the child ends with status 0, which no case
    // expects, so a stop that no longer happens fails the test.
    HV_EXPECT_EXIT_CAPTURED(
        {
          k.run(*this);
          hv::end_process(0);
        },
        k.status, k.tag);
    // The output is found again by the tag, so each case needs a tag of its own.
    const std::string out = testing_child::read_captured(k.tag).out;
    for (const std::string& l : k.lines) EXPECT_NE(out.find(l), std::string::npos) << l << "\n" << out;
  }
}

}  // namespace
}  // namespace hv
