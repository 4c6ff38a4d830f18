// Program-level tests of component lists on files: lists written in the
// Header Array form read back by the compare utility's own reader and by
// the list reader; lists in the older sequential form checked byte by byte
// against records built here from the layout; the list reader's warning
// for entries out of order and its stops, each in a child process; and the
// closure of a Solution-like file written here, with its refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compare/harparse.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/har_test_support.h"
#include "har/hvflwt.h"
#include "sim/closure_files.h"
#include "sim/component_lists.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;
using hartest::i4;
using hartest::pad;
using hartest::rec;

// A list over variables of the given sizes.
struct List {
  // How many components of each variable are on the list, in variable order. A count equal to the
  // variable's size means the whole variable.
  IV numcom;
  // The component numbers, variable after variable, strictly increasing within one variable. Whole
  // variables have no entries here, so the length can be less than the sum of numcom.
  IV list;
  std::int32_t totlis() const { return static_cast<std::int32_t>(list.size()); }
};

// Wraps the list writer wrptr and the list reader rptrd. Both report through e_, a 70-character
// message that keeps its last text until a test blanks it.
class ComponentLists : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    std::string e(70, ' ');
    hvseha("off", e);
  }
  std::int32_t open_binary(const std::string& name, const char* status) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    opflpn(u, path(name), status, "unformatted", ok, e_);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  void write(std::int32_t u, const char* h, const char* wt, const List& l, const std::string& desc = "a list") {
    // An empty list still hands over a buffer of one element: the total passed is then 0 and the
    // room 1. The total comes from the list itself, not from the padded buffer.
    IV room = l.list;
    room.resize(std::max<std::size_t>(room.size(), 1), 0);
    wrptr(u, h, wt, desc, static_cast<std::int32_t>(l.numcom.size()), static_cast<std::int32_t>(l.numcom.size()),
          l.numcom, l.totlis(), static_cast<std::int32_t>(room.size()), room, e_);
  }
  // A Header Array file holding the lists, closed.
  void write_ha(const std::string& name, const std::vector<std::pair<const char*, List>>& lists) {
    const std::int32_t u = open_header_file(name, "new");
    std::string wt = "ha";
    // The file's form is recorded ahead of the lists; in a Header Array file this is the XXWT
    // header that comes first among the names.
    hvflwt("wr", u, wt, e_);
    for (const auto& [h, l] : lists) write(u, h, "ha", l);
    close_keep(u);
  }
  // Reads list `h` over variables of sizes `vectle`.
  List read(std::int32_t u, const char* h, const IV& vectle, std::int32_t mmlist = 20, bool know = false) {
    List l;
    // The outputs start at -9, which is no valid count or component, so an element the reader
    // failed to fill shows up in the comparisons.
    l.numcom.assign(vectle.size(), -9);
    l.list.assign(static_cast<std::size_t>(mmlist), -9);
    std::int32_t totlis = -1;
    // With know false the form is passed as blanks and the reader has to find it from the file,
    // which lets this helper read the sequential files too. With know true the form is given as
    // "ha".
    rptrd(u, h, know, know ? "ha" : "  ", static_cast<std::int32_t>(vectle.size()), vectle, l.numcom, totlis, mmlist,
          "MMLIST", l.list, e_);
    // Cuts the buffer from its mmlist elements to the entries read. If the reader returned without
    // setting totlis, the -1 would become a huge size and resize would throw.
    l.list.resize(static_cast<std::size_t>(totlis));
    return l;
  }
  std::string e_ = std::string(70, ' ');
};

const IV kSizes = {5, 2, 3, 4};
// Over kSizes this lists components 1 and 4 of the first variable, nothing of the second, all 3 of
// the third and component 3 of the fourth. The third is whole and adds no entries, so 2 + 0 + 3 +
// 1 components need 3 entries.
const List kExog = {{2, 0, 3, 1}, {1, 4, 3}};

TEST_F(ComponentLists, HeaderArrayFormReadByTheCompareReader) {
  // Longer than a 70-character long name: with the 9 characters of "LIST for " in front, 61 of the
  // 80 letters are kept.
  const std::string longdesc(80, 'd');
  {
    const std::int32_t u = open_header_file("lists.har", "new");
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
    write(u, "OREX", "ha", kExog, "Exogenous components");
    write(u, "AB", "ha", List{{0, 2, 0, 0}, {}}, longdesc);
    close_keep(u);
  }
  const vxparse::File f = vxparse::ParseFile(path("lists.har"));
  ASSERT_TRUE(f.ok) << f.error;
  // Each list becomes two headers, the counts under its own name and the entries under that name
  // with "L" as the fourth character. The second list has no entries but still gets both.
  EXPECT_EQ(f.Names(), (std::vector<std::string>{"XXWT", "OREX", "OREL", "AB  ", "AB L"}));
  const vxparse::Header* orex = f.Find("OREX");
  ASSERT_NE(orex, nullptr);
  EXPECT_EQ(orex->type, "2I");
  EXPECT_EQ(orex->longName, pad("Exogenous components", 70));
  EXPECT_EQ(orex->ints, (std::vector<std::vector<std::int32_t>>{{2}, {0}, {3}, {1}}));
  const vxparse::Header* orel = f.Find("OREL");
  ASSERT_NE(orel, nullptr);
  EXPECT_EQ(orel->longName, pad("LIST for Exogenous components", 70));
  EXPECT_EQ(orel->ints, (std::vector<std::vector<std::int32_t>>{{1}, {4}, {3}}));
  // A two-letter name is padded before its "L"; the long name is cut to 70.
  const vxparse::Header* abl = f.Find("AB L");
  ASSERT_NE(abl, nullptr);
  EXPECT_EQ(abl->longName, ("LIST for " + longdesc).substr(0, 70));
  // The compare reader may show an array without elements as no rows or as an empty first row;
  // both are accepted.
  EXPECT_TRUE(abl->ints.empty() || abl->ints[0].empty());

  const std::int32_t u = open_header_file("lists.har", "old");
  const List back = read(u, "OREX", kSizes);
  EXPECT_EQ(back.numcom, kExog.numcom);
  EXPECT_EQ(back.list, kExog.list);
  // Reads with the form given, where the call before had it found. The count 2 equals the second
  // variable's size, so the list is whole there and correctly comes back without entries.
  const List empty = read(u, "AB", kSizes, 20, true);
  EXPECT_EQ(empty.numcom, (IV{0, 2, 0, 0}));
  EXPECT_TRUE(empty.list.empty());
  close_keep(u);

  // A fourth letter "L" would give both headers one name.
  const std::int32_t w = open_header_file("refused.har", "new");
  HAR_EXPECT_STOP(write(w, "ABCL", "ha", kExog), 4, "E-Headers must not agree");
  HAR_EXPECT_STOP(write(w, "ABCD", "xx", kExog), 4, "E-Unexpected WriteType:xx");
  close_keep(w);
}

// One integer record chain built from the layout: fill, records left,
// total, count in the record, values; 7996 values a record.
std::string chain(const IV& v) {
  const std::size_t per = 7996;
  // Rounds up, with one record even for no values. For 8000 values, (8000 + 7995) / 7996 is 2: the
  // first record takes 7996 and the second the remaining 4.
  const std::size_t nrec = v.empty() ? 1 : (v.size() + per - 1) / per;
  std::string out;
  for (std::size_t r = 0; r < nrec; ++r) {
    const std::size_t from = r * per;
    const std::size_t n = std::min(per, v.size() - from);
    // The records-left word counts the current record as well, so a chain of two carries 2 and
    // then 1, while the total is repeated in both.
    std::string p = "    " + i4(static_cast<std::int64_t>(nrec - r)) + i4(static_cast<std::int64_t>(v.size())) +
                    i4(static_cast<std::int64_t>(n));
    for (std::size_t k = 0; k < n; ++k) p += i4(v[from + k]);
    out += rec(p);
  }
  return out;
}

TEST_F(ComponentLists, RecordFormBytesAndReadBack) {
  IV sizes = {9000, 3, 4};
  List longl;
  longl.numcom = {8000, 3, 0};
  // The entries run from 1 to 4000 and then from 5001 to 9000: still increasing, within the size
  // 9000, and enough to need a second record.
  for (std::int32_t k = 1; k <= 8000; ++k) longl.list.push_back(k + (k > 4000 ? 1000 : 0));
  const List whole = {{0, 3, 4}, {}};
  const List some = {{0, 2, 1}, {1, 3, 4}};
  {
    const std::int32_t u = open_binary("lists.bin", "new");
    write(u, "SHCK", "4b", whole);
    // A name ending in "L" is accepted in this form, because the entries follow the counts under
    // one name record and no second name is derived.
    write(u, "ABCL", "4b", some);
    write(u, "CMND", "4b", longl);
    close_keep(u);
  }
  const std::string expect = rec("SHCK") + chain(whole.numcom) + chain({}) + rec("ABCL") + chain(some.numcom) +
                             chain(some.list) + rec("CMND") + chain(longl.numcom) + chain(longl.list);
  const std::string got = filetest::slurp(path("lists.bin"));
  // The sizes are compared first and the contents as a plain truth value, so a mismatch does not
  // print tens of thousands of binary bytes.
  EXPECT_EQ(got.size(), expect.size());
  EXPECT_TRUE(got == expect);
  // The empty chain: one record with counts 1, 0, 0.
  EXPECT_EQ(chain({}), rec("    " + i4(1) + i4(0) + i4(0)));

  // Read back out of order: the search goes on from the start.
  const std::int32_t u = open_binary("lists.bin", "old");
  // The room of 8000 is exactly the length of the list, the least that is enough. This list is the
  // last in the file, so the two reads after it must go back to the start.
  const List c = read(u, "CMND", sizes, 8000);
  EXPECT_EQ(c.numcom, longl.numcom);
  EXPECT_EQ(c.list, longl.list);
  const List a = read(u, "ABCL", sizes);
  EXPECT_EQ(a.numcom, some.numcom);
  EXPECT_EQ(a.list, some.list);
  const List s = read(u, "SHCK", sizes);
  EXPECT_EQ(s.numcom, whole.numcom);
  EXPECT_TRUE(s.list.empty());
  HAR_EXPECT_STOP(read(u, "ORND", sizes), 1, "E-Header \"ORND\" not found");
  IV numcom(3);
  IV list(4);
  std::int32_t totlis = 0;
  // Called directly because read can name only the "ha" form. The file holds counts for three
  // variables and the caller asks for two.
  HAR_EXPECT_STOP(rptrd(u, "ABCL", true, "4b", 2, IV{5, 5}, numcom, totlis, 4, "MMLIST", list, e_), 1,
                  "E-NVAR1 is not NVAR");
  // A list longer than the room the caller has: the capacity report after
  // the line naming the file, as a data error.
  HAR_EXPECT_STOP(read(u, "CMND", sizes, 100), 1, "lists.bin\"\n \n  (Parameter problem with 'MMLIST'.)");
  close_keep(u);
}

TEST_F(ComponentLists, EntriesOutOfOrderWarn) {
  // The first list falls from 3 to 2 and the second repeats 2, so the test covers both ways of not
  // being strictly increasing.
  write_ha("order.har", {{"OREX", List{{2, 0}, {3, 2}}}, {"SHCK", List{{2, 0}, {2, 2}}}});
  const std::int32_t u = open_header_file("order.har", "old");
  hvwrn("st", 0);
  std::string e;
  const std::string out = filetest::terminal_of([&] {
    const List l = read(u, "OREX", IV{5, 1});
    // The warning does not stop the read: the entries come back in the order of the file,
    // unsorted.
    EXPECT_EQ(l.list, (IV{3, 2}));
    e = e_;
  });
  EXPECT_EQ(testing_child::split_lines(out),
            (std::vector<std::string>{" ", "  %%WARNING IN RPTRD", "  Components in list for variable number  1",
                                      "  are not in strictly increasing order.", "  When J= 1", "  N3= 3 and N4= 2",
                                      "  "}));
  EXPECT_EQ(e, pad("W-Components not in increasing order", 70));
  // Blanked so that the message checked below must come from the second read and not be left over
  // from the first.
  e_.assign(70, ' ');
  const std::string out2 = filetest::terminal_of([&] { read(u, "SHCK", IV{5, 1}); });
  EXPECT_NE(out2.find("  N3= 2 and N4= 2"), std::string::npos);
  EXPECT_EQ(e_, pad("W-Components not in increasing order", 70));
  EXPECT_EQ(stop_state().warning_count ? 1 : 0, 1);
  close_keep(u);
}

TEST_F(ComponentLists, DamagedListsStop) {
  struct Case {
    const char* name;
    List list;
    IV sizes;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"NEGC", {{-1, 0}, {}}, {3, 3}, "(E-NUMCOM(I) < 0)"},
      {"BIGC", {{4, 0}, {}}, {3, 3}, "(E-VECTLE(I) < NUMCOM(I))"},
      {"ZERO", {{2, 0}, {0, 2}}, {3, 3}, "(E-N3 < 1)"},
      {"HIGH", {{2, 0}, {1, 4}}, {3, 3}, "(E-N1 < N3)"},
      // Entries past the list's length: the integer check and its coded stop.
      {"PAST", {{1, 2}, {1, 2}}, {3, 3}, "(E--TYPE: 4  POSITION: 230)"},
      // A whole variable's entries are not consumed.
      {"SPAR", {{3, 1}, {1, 2, 3, 1}}, {3, 3}, "(E-TOTLIS /= NLISTU)"},
  };
  {
    const std::int32_t u = open_header_file("bad.har", "new");
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
    // The writer is not given the variables' sizes, so it stores these lists without a refusal and
    // the faults come out on reading. In PAST the counts ask for 1 + 2 entries and the list has 2.
    // In SPAR the first variable is whole and uses none, the second uses one, and three of the
    // four are left over.
    for (const Case& c : cases) write(u, c.name, "ha", c.list);
    close_keep(u);
  }
  const std::int32_t u = open_header_file("bad.har", "old");
  // A damaged list is the file's fault: the stop names the file and the
  // list, and the run ends as a user error.
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(read(u, c.name, c.sizes), 1, c.text);
    HAR_EXPECT_STOP(read(u, c.name, c.sizes), 1,
                    std::string("bad.har: component list \"") + c.name + "\"");
  }
  // The third entry asked for is position 3 in a list of length 2, the two numbers in the message.
  HAR_EXPECT_STOP(read(u, "PAST", IV{3, 3}), 1,
                  " %% One integer with value 3  should not have been greater than 2.\n");
  // Asking for no variables is the caller's fault, so the stop code is 4 where the damaged lists
  // above gave 1.
  HAR_EXPECT_STOP(read(u, "NEGC", IV{}), 4, "E-NVAR is less than 1");
  List l{{0}, IV(4)};
  std::int32_t totlis = 0;
  HAR_EXPECT_STOP(rptrd(u, "NEGC", true, "xx", 1, IV{1}, l.numcom, totlis, 4, "MMLIST", l.list, e_), 4,
                  "E-Unexpected ReadType:xx");
  close_keep(u);

  const std::int32_t w = open_header_file("w.har", "new");
  // Three calls that break one limit each: 3 entries in a room of 2, then no variables, then 3
  // variables in a room of 2.
  HAR_EXPECT_STOP(wrptr(w, "OREX", "ha", "d", 2, 2, IV{1, 1}, 3, 2, IV{1, 1, 1}, e_), 4,
                  "E-MMLIST is less than TOTLIS");
  HAR_EXPECT_STOP(wrptr(w, "OREX", "ha", "d", 0, 2, IV{1, 1}, 0, 2, IV{1}, e_), 4, "E-NVAR is less than 1");
  HAR_EXPECT_STOP(wrptr(w, "OREX", "ha", "d", 3, 2, IV{1, 1, 1}, 0, 2, IV{1}, e_), 4, "E-MMCOMP is less than NVAR");
  close_keep(w);
}

// A Solution-like file: model identification, the variables of the lists
// with their sizes, the names and statuses of all variables and "OREX".
struct SolFile {
  std::vector<std::string> vars;  // the "c" and "b" variables
  // The sizes of the variables in vars, in the same order.
  IV vncp;
  std::vector<std::string> vcnm;  // every variable
  // One status letter for each name in vcnm: "c" for the condensed system, "b" for a backsolved
  // variable, another letter for one that is not in vars.
  std::vector<std::string> vcs0;
  // Its counts run over vars, backsolved variables included, and not over vcnm.
  List orex;
};

class Closures : public ComponentLists {
 protected:
  // Writes the headers that rdensl is tested on. An empty vars, vncp or orex.numcom leaves its
  // header out, and nothing is checked for agreement, so a test can build a contradictory file.
  void write_sol(const std::string& name, const SolFile& s) {
    const std::int32_t u = open_header_file(name, "new");
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
    // The version is stored as text, and the reader returns it as the number 3.
    const std::vector<std::string> modl = {pad("MYMODEL", 60), pad("3", 60), pad("id-17", 60)};
    putcv(u, "MODL", modl, 3, 1, 3, 60, "model", e_);
    auto strings = [](const std::vector<std::string>& v, std::size_t n) {
      std::vector<std::string> out;
      for (const std::string& t : v) out.push_back(pad(t, n));
      return out;
    };
    const auto vars = strings(s.vars, 15);
    const auto vcnm = strings(s.vcnm, 15);
    const auto vcs0 = strings(s.vcs0, 1);
    const auto n = [](const auto& v) { return static_cast<std::int32_t>(v.size()); };
    if (!vars.empty()) putcv(u, "VARS", vars, n(vars), 1, n(vars), 15, "variables", e_);
    if (!s.vncp.empty()) putiv(u, "VNCP", s.vncp, n(s.vncp), 1, n(s.vncp), 1, "sizes", e_);
    putcv(u, "VCNM", vcnm, n(vcnm), 1, n(vcnm), 15, "names", e_);
    putcv(u, "VCS0", vcs0, n(vcs0), 1, n(vcs0), 1, "statuses", e_);
    if (!s.orex.numcom.empty()) write(u, "OREX", "ha", s.orex);
    close_keep(u);
  }
  struct Result {
    std::int32_t num = -1;
    std::string model = std::string(12, ' ');
    std::int32_t versn = -1;
    std::string modid = std::string(20, ' ');
    std::vector<std::string> names = std::vector<std::string>(4, std::string(12, ' '));
    // Room for 4 variables and 10 entries, filled with -1 so that the tests can tell which
    // elements rdensl left alone.
    IV sizes = IV(4, -1), excmp = IV(4, -1), endcmp = IV(4, -1), exlst = IV(10, -1), endlst = IV(10, -1);
    std::int32_t texlst = -1, tndlst = -1;
  };
  // Opens the file, reads its closure in one call and closes it again. With justnum the caller
  // gets the number of variables and the other results keep their starting values.
  Result read_closure(const std::string& name, bool justnum = false) {
    const std::int32_t u = open_header_file(name, "old");
    Result r;
    IV work(10);
    rdensl(u, justnum, r.num, 0, 10, work, r.model, r.versn, r.modid, r.names, r.sizes, r.excmp, r.endcmp, 10,
           "MMLIST", r.texlst, r.exlst, r.tndlst, r.endlst, false, e_);
    close_keep(u);
    return r;
  }
};

// Variables A (c, 4), B (b, 2), C (not on VARS), D (c, 3).
SolFile sol_file() {
  SolFile s;
  s.vars = {"A", "B", "D"};
  s.vncp = {4, 2, 3};
  s.vcnm = {"A", "B", "C", "D"};
  s.vcs0 = {"c", "b", "x", "c"};
  // Over A, B and D: components 2 and 4 of A, none of the backsolved B, and all 3 of D, which
  // therefore adds no entries.
  s.orex = {{2, 0, 3}, {2, 4}};
  return s;
}

TEST_F(Closures, SolutionClosureOfTheCondensedSystem) {
  write_sol("base.sl4", sol_file());
  const Result r = read_closure("base.sl4");
  EXPECT_EQ(r.num, 2);
  EXPECT_EQ(tf_trim(r.model), "MYMODEL");
  EXPECT_EQ(r.versn, 3);
  EXPECT_EQ(tf_trim(r.modid), "id-17");
  EXPECT_EQ(r.names[0], pad("A", 12));
  EXPECT_EQ(r.names[1], pad("D", 12));
  // B is dropped from the results, and D moves up to second place with its size and count. The
  // elements past the two variables stay -1.
  EXPECT_EQ(r.sizes, (IV{4, 3, -1, -1}));
  EXPECT_EQ(r.excmp, (IV{2, 3, -1, -1}));
  EXPECT_EQ(r.texlst, 2);
  EXPECT_EQ(IV(r.exlst.begin(), r.exlst.begin() + 2), (IV{2, 4}));
  // The endogenous side is not in the file; it is the complement of the exogenous list. A has 4 -
  // 2 = 2 components left, numbers 1 and 3, and D has 3 - 3 = 0.
  EXPECT_EQ(r.endcmp, (IV{2, 0, -1, -1}));
  EXPECT_EQ(r.tndlst, 2);
  EXPECT_EQ(IV(r.endlst.begin(), r.endlst.begin() + 2), (IV{1, 3}));

  const Result just = read_closure("base.sl4", true);
  EXPECT_EQ(just.num, 2);
  EXPECT_EQ(just.texlst, -1);

  // No condensed-system variable: nothing to keep.
  SolFile none = sol_file();
  // Leaves B, a backsolved variable, as the one entry of "VARS", so the file is consistent but has
  // nothing for the closure.
  none.vcs0 = {"x", "b", "x", "x"};
  none.vars = {"B"};
  none.vncp = {2};
  none.orex = {{0}, {}};
  write_sol("none.sl4", none);
  const Result n = read_closure("none.sl4");
  EXPECT_EQ(n.num, 0);
  // The totals are set to 0 here and not left at -1, unlike in the read that asks for the number
  // alone.
  EXPECT_EQ(n.texlst, 0);
  EXPECT_EQ(n.tndlst, 0);
}

TEST_F(Closures, EnvironmentFileClosure) {
  // Model, variables and both lists.
  {
    const std::int32_t u = open_header_file("env2.en4", "new");
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
    const std::vector<std::string> modl = {pad("ENVMOD", 60), pad("12", 60), pad("env-id", 60)};
    putcv(u, "MODL", modl, 3, 1, 3, 60, "model", e_);
    const std::vector<std::string> vars = {pad("A", 15), pad("B", 15)};
    putcv(u, "VARS", vars, 2, 1, 2, 15, "variables", e_);
    putiv(u, "VNCP", IV{4, 2}, 2, 1, 2, 1, "sizes", e_);
    write(u, "OREX", "ha", List{{1, 2}, {3}});
    // Here the endogenous list is stored too, and it complements the other: A has component 3
    // exogenous and 1, 2 and 4 endogenous, while B is wholly exogenous.
    write(u, "ORND", "ha", List{{3, 0}, {1, 2, 4}});
    close_keep(u);
  }
  const std::int32_t u = open_header_file("env2.en4", "old");
  std::string model(12, ' ');
  std::string modid(20, ' ');
  std::int32_t versn = 0;
  std::int32_t nvar = 0;
  std::int32_t maxn = 0;
  // The room is for 3 variables and the file has 2, so the checks below look at the first two
  // elements.
  std::vector<std::string> vnam(3, std::string(15, ' '));
  IV ncomp(3), excmp(3), endcmp(3), exlst(5), endlst(5);
  std::int32_t texlst = 0;
  std::int32_t tndlst = 0;
  const std::string out = filetest::terminal_of([&] {
    rden4(u, model, versn, modid, 3, "MMNVAR", nvar, vnam, ncomp, maxn, excmp, endcmp, 5, "MMLIST", texlst, exlst,
          tndlst, endlst, true, e_);
  });
  EXPECT_NE(out.find(" INFORMATION FROM THE OLD FILE IS AS FOLLOWS:"), std::string::npos);
  EXPECT_NE(out.find("ENVMOD"), std::string::npos);
  EXPECT_EQ(tf_trim(model), "ENVMOD");
  EXPECT_EQ(versn, 12);
  EXPECT_EQ(nvar, 2);
  // The largest of the sizes 4 and 2.
  EXPECT_EQ(maxn, 4);
  EXPECT_EQ(IV(ncomp.begin(), ncomp.begin() + 2), (IV{4, 2}));
  EXPECT_EQ(IV(excmp.begin(), excmp.begin() + 2), (IV{1, 2}));
  EXPECT_EQ(texlst, 1);
  EXPECT_EQ(exlst[0], 3);
  EXPECT_EQ(IV(endcmp.begin(), endcmp.begin() + 2), (IV{3, 0}));
  EXPECT_EQ(tndlst, 3);
  EXPECT_EQ(IV(endlst.begin(), endlst.begin() + 3), (IV{1, 2, 4}));
  close_keep(u);
}

TEST_F(Closures, RefusedSolutionFiles) {
  SolFile exob = sol_file();
  // Gives the backsolved B one exogenous component, which a backsolved variable may not have. D is
  // whole, so the three entries still match the counts.
  exob.orex = {{2, 1, 3}, {2, 4, 1}};
  write_sol("exob.sl4", exob);
  HAR_EXPECT_STOP(read_closure("exob.sl4"), 4, "E-Expect EXCMPFile=0");

  // More condensed and backsolved statuses than "VARS" variables.
  SolFile extra = sol_file();
  // Three "c" and one "b" make 4, against 3 variables on "VARS".
  extra.vcs0 = {"c", "b", "c", "c"};
  write_sol("extra.sl4", extra);
  HAR_EXPECT_STOP(read_closure("extra.sl4"), 4, "E-KCONDPLUSBS,NUMBVCFILE problem");

  // Statuses beyond the names.
  SolFile shortnames = sol_file();
  // The statuses still count 3 variables, as "VARS" does, but the fourth status, the "c" of D, has
  // no name to go with it.
  shortnames.vcnm = {"A", "B", "C"};
  write_sol("names.sl4", shortnames);
  HAR_EXPECT_STOP(read_closure("names.sl4"), 4, "E-KCOND,NUMCVCFILE problem");

  // Fewer statuses than "VARS" variables.
  SolFile fewer = sol_file();
  // One "c" and one "b" make 2, one short of the 3 variables on "VARS".
  fewer.vcs0 = {"c", "b", "x", "x"};
  write_sol("fewer.sl4", fewer);
  HAR_EXPECT_STOP(read_closure("fewer.sl4"), 4, "E-KCONDPLUSBS,NUMBVCFILE problem");

  // A Solution file of the older sequential form.
  {
    const std::int32_t u = open_binary("old.sl4", "new");
    std::string wt = "4b";
    // Nothing but the form is written, so the refusal has to come from the form itself, before any
    // header is looked for.
    hvflwt("wr", u, wt, e_);
    close_keep(u);
  }
  const std::int32_t u = open_binary("old.sl4", "old");
  Result r;
  IV work(10);
  // Called directly, because read_closure would open the file as a Header Array file and this one
  // needs the unit from open_binary.
  HAR_EXPECT_STOP(rdensl(u, false, r.num, 0, 10, work, r.model, r.versn, r.modid, r.names, r.sizes, r.excmp, r.endcmp,
                         10, "MMLIST", r.texlst, r.exlst, r.tndlst, r.endlst, false, e_),
                  4, "E-Can only read HA Solution file");
  close_keep(u);
}

}  // namespace
}  // namespace hv
