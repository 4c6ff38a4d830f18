// The model description tables loaded from a model's auxiliary files in the
// main program's order (the allocators at the set-up sizes, `mgrxt1`, the
// mapping headers, `mgrxt2`), checked against the model description the
// files were written from; and the reader's stops on files that do not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/hvcm.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_table_rules.h"
#include "model/aux_files.h"
#include "model/aux_table_read.h"
#include "model/axs_head.h"
#include "model/coef_tables.h"
#include "model/comp_tables.h"
#include "model/engine_stores.h"
#include "model/formula_tables.h"
#include "model/io_tables.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "model/var_tables.h"
#include "model_tables_support.h"
#include "core/state.h"
#include "sys/close.h"
#include "sys/open.h"

namespace hv {
namespace {

using fixture::Model;

// The tables hold names as text of fixed width filled with blanks, so an expected name must be
// brought to the same width before it can compare equal. An empty name becomes all blanks.
std::string pad(const std::string& s, std::size_t n) { return tf_fit(s, n); }

// Each test builds or alters a fixture model, calls load once, and then looks at the global tables
// (mqmgcom1, mgbas1, dxinc1, dxinc5, dxcomp) that the load filled. The members keep what load
// hands back beside those tables.
class ModelTablesLoad : public auxtest::AuxFilesTest {
 protected:
  // The tables are global and outlive a test, so they are reset here. Otherwise values from an
  // earlier model could satisfy or spoil the checks of the next one.
  void SetUp() override {
    AuxFilesTest::SetUp();
    reset_hvcm();
    reset_set_neighbours();
    reset_mgbas1();
    hvbas1().programfullpathnameknown = false;
    hvbas1().cmdfil = tf_fit("sim.cmf", 512);
  }

  // Writes the model, opens its pair and reads it as the main program does.
  void load(const Model& mod, const std::vector<fixture::Header>* headers = nullptr) {
    // With `headers` given, the Table file is written a second time from that list while the
    // Set-up file stays as the model made it. Tests use this to make a Table file that disagrees
    // with its own description or with the Set-up file.
    fixture::write_model(dir_.string(), mod);
    if (headers != nullptr) fixture::write_axt(path(mod.name + ".axt"), *headers);
    axtun_ = modeltables::open_and_allocate(path(mod.name), true, head_, e_);
    Mqmgcom1& m = mqmgcom1();
    const auto one = [](std::int32_t n) { return std::max(n, 1); };
    const bool eq = head_.pgdoeq;
    std::string lname(70, ' ');
    // The update headers the main program reads itself.
    std::vector<std::int32_t> pgcn(13);
    getimc(axtun_, "PGCN", pgcn, 13, 1, 13, 1, lname, e_);
    // Entry 11 of PGCN, index 10 here, is the number of updates. It is needed before allud can
    // size the update tables that the reads below fill.
    m.numud = pgcn[10];
    allud(one(m.numud), e_);
    std::int32_t udtotal = 0;
    if (m.numud >= 1) {
      // getcvc reads into strings, while udtp holds single letters, so the header goes through a
      // temporary list and the first character of each entry is kept.
      std::vector<std::string> tp(static_cast<std::size_t>(m.mmnud), " ");
      getcvc(axtun_, "UDTP", tp, m.mmnud, 1, m.numud, 1, lname, e_);
      for (std::int32_t k = 0; k < m.numud; ++k) m.udtp[static_cast<std::size_t>(k)] = tp[static_cast<std::size_t>(k)][0];
      getimc(axtun_, "UDLC", m.udlscn, m.mmnud, 1, m.numud, 1, lname, e_);
      getimc(axtun_, "UDNC", m.udncvi, m.mmnud, 1, m.numud, 1, lname, e_);
      // The length of the UDCV list is the sum of the counts per update. With three updates of one
      // entry each, as in the second model, udtotal is 3.
      for (std::int32_t k = 0; k < m.numud; ++k) udtotal += m.udncvi[static_cast<std::size_t>(k)];
      getimc(axtun_, "UDCP", m.udcvip, m.mmnud, 1, m.numud, 1, lname, e_);
    }
    // This must wait until the sum is known. Without updates the sum is 0 and the list still gets
    // one entry, but UDCV is not read.
    alludcvi(one(udtotal), e_);
    if (m.numud > 0) getimc(axtun_, "UDCV", m.udcvi, m.dimudcvi, 1, udtotal, 1, lname, e_);
    datext_.assign(40, ' ');
    // The order from here on follows the main program: mgrxt1, then the mapping headers, then
    // mgrxt2.
    mgrxt1(axtun_, "mg", datext_, eq, numucs_, e_);
    // The mapping headers the main program reads itself.
    std::vector<std::int32_t> nomf(1);
    getimc(axtun_, "NOMF", nomf, 1, 1, 1, 1, lname, e_);
    m.nummf = nomf[0];
    // The mapping tables are made even when the count is 0. Only the reads that follow depend on
    // there being a mapping.
    mgallmf("p", m.nummf, e_);
    if (m.nummf > 0) {
      getimc(axtun_, "MFDM", m.mfdomain, m.mmnmf, 1, m.nummf, 1, lname, e_);
      getimc(axtun_, "MFCD", m.mfcodomain, m.mmnmf, 1, m.nummf, 1, lname, e_);
      std::vector<std::string> md(static_cast<std::size_t>(m.mmnmf), " ");
      getcvc(axtun_, "MFMD", md, m.mmnmf, 1, m.nummf, 1, lname, e_);
      for (std::int32_t k = 0; k < m.nummf; ++k) m.mfneededformgordx[static_cast<std::size_t>(k)] = md[static_cast<std::size_t>(k)][0];
    }
    // One entry is enough because these tests load no mapping values. It still holds -1 after the
    // load.
    mgallmfval("p", 1, e_);
    // The second part of the Table file is read only when the head says the program has equations
    // or sets pgdost.
    if (eq || head_.pgdost) mgrxt2(axtun_, "mg", eq, head_.pgdsim, e_);
    check_aux_tables(axtun_);
  }

  std::string e_ = std::string(70, ' ');
  std::int32_t axtun_ = 0;
  AxsHead head_;
  std::string datext_;
  // A value that a load would not produce. If it is still there afterwards, the count was never
  // read, which the test without coefficients relies on.
  std::int32_t numucs_ = -7;
};

// Compares the tables entry by entry with the model the files were written from. Numbers in the
// tables count from 1 and the vectors from 0, so coefficient 6 is at index 5.
TEST_F(ModelTablesLoad, Trevo12FillsEveryTableOfItsDescription) {
  Model mod = fixture::trevo12();
  // Both owner letters: one coefficient kept out of memory.
  mod.coefficients[5].owner = 'y';  // IRIO4D
  load(mod);
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(datext_, pad("at 12:13:51 on 28-SEP-2018", 40));
  // Statement groups and their coefficient lists.
  ASSERT_EQ(m.numig, 21);
  // The table keeps the coefficient lists of the groups end to end in one array. The same list is
  // built here in group order, and its 13 entries are compared with the start of the table.
  std::vector<std::int32_t> csrig;
  for (std::size_t g = 0; g < mod.groups.size(); ++g) {
    EXPECT_EQ(m.igtp[g], mod.groups[g].kind) << g;
    EXPECT_EQ(m.iglno[g], mod.groups[g].line) << g;
    EXPECT_EQ(m.igtbn[g], mod.groups[g].number) << g;
    EXPECT_EQ(m.ncsrig[g], static_cast<std::int32_t>(mod.groups[g].coefs.size())) << g;
    EXPECT_EQ(m.igvodurar[g], 'n');
    csrig.insert(csrig.end(), mod.groups[g].coefs.begin(), mod.groups[g].coefs.end());
  }
  EXPECT_EQ(std::vector<std::int32_t>(m.csrig.begin(), m.csrig.begin() + 13), csrig);
  // Formulas: the left-hand-side mapping list sized from its counts.
  EXPECT_EQ(m.fmlscn[0], 6);
  EXPECT_EQ(m.fmsizelhsmapinfo[0], 0);
  EXPECT_EQ(m.fmsizelhsmapinfo[1], 30);
  // The total is the sum over both formulas, 0 + 30, and the list is made at exactly that length.
  EXPECT_EQ(m.topfmlhsmapinfo, 30);
  EXPECT_EQ(m.dimfmlhsmapinfo, 30);
  EXPECT_EQ(m.fmlhsmapinfo, mod.formulas[1].lhsmap);
  EXPECT_EQ(m.numloopig, 0);
  EXPECT_EQ(dxinc5().innam[4], pad("i", 12));
  // Coefficients with their argument-set starts.
  ASSERT_EQ(m.numcs, 6);
  // Each start is 1 plus the argument counts of the coefficients before it. The first four have
  // one argument each, giving 1 to 5. The fifth has two, so the sixth starts at 7. The starts
  // count from 1, hence the -1 where they are used as an index.
  const std::vector<std::int32_t> stnp = {1, 2, 3, 4, 5, 7};
  for (std::size_t c = 0; c < 6; ++c) {
    const fixture::Coefficient& d = mod.coefficients[c];
    EXPECT_EQ(m.csnam[c], pad(d.name, 12));
    EXPECT_EQ(m.cslb[c], pad(d.label, 80));
    EXPECT_EQ(m.csnind[c], static_cast<std::int32_t>(d.args.size()));
    EXPECT_EQ(m.csstnp[c], stnp[c]);
    for (std::size_t k = 0; k < d.args.size(); ++k) EXPECT_EQ(m.csstn[stnp[c] - 1 + k], d.args[k]);
    EXPECT_EQ(m.cstp[c], d.tp);
    EXPECT_EQ(m.csow[c], d.owner == 'y');
    EXPECT_EQ(m.csmpdm[c], d.mpdm);
    EXPECT_EQ(m.csmpcd[c], d.mpcd);
    EXPECT_EQ(m.csmptp[c], d.mptp);
    EXPECT_EQ(m.csvodurar[c], 'n');
    // Sizes are not part of what is loaded: cssize here and ssz for the sets below stay at -1.
    EXPECT_EQ(m.cssize[c], -1);
  }
  EXPECT_EQ(numucs_, 0);
  // Sets; the room beyond them is marked "?".
  ASSERT_EQ(m.numst, 7);
  // The 7 sets of the model plus room for 50 more.
  EXPECT_EQ(m.mmnst, 57);
  for (std::size_t s = 0; s < 7; ++s) {
    EXPECT_EQ(m.stnam[s], pad(mod.sets[s].name, 12));
    EXPECT_EQ(m.stszub[s], mod.sets[s].szub);
    EXPECT_EQ(m.stelst[s], mod.sets[s].elst);
    EXPECT_EQ(m.stiscn[s], mod.sets[s].iscn);
    EXPECT_EQ(m.stisin[s], mod.sets[s].isin);
    EXPECT_EQ(m.stvodurar[s], 'n');
    EXPECT_EQ(m.ssz[s], -1);
    EXPECT_EQ(m.stnamedby[s], 'u');
  }
  EXPECT_EQ(m.stadd[0], 1);
  EXPECT_EQ(m.stadd[1], 3);
  for (std::int32_t s = 7; s < m.mmnst; ++s) EXPECT_EQ(m.stvodurar[static_cast<std::size_t>(s)], '?');
  // No set expressions; the stacks at their normal sizes.
  const Mgbas1& b = mgbas1();
  for (std::size_t s = 0; s < 7; ++s) EXPECT_EQ(b.ntermssetexp[s], 0);
  // No set has an expression, so both arrays stay at the least size, one entry.
  EXPECT_EQ(b.dimsetexparray, 1);
  EXPECT_EQ(b.dimsetsingletonarray, 1);
  EXPECT_EQ(b.dimsetexpstack, 100);
  EXPECT_EQ(b.dimsetexpeltstack, 20000);
  // Subsets, and the room beyond them.
  EXPECT_EQ(m.ssltsn[0], 1);
  EXPECT_EQ(m.ssbgsn[0], 4);
  EXPECT_EQ(m.ssltsn[1], 3);
  EXPECT_EQ(m.sstp[1], 'e');
  EXPECT_EQ(m.ssvodurar[2], '?');
  EXPECT_EQ(m.ssenhd[2], "    ");
  EXPECT_EQ(m.ssmpst[0], -9653);
  EXPECT_EQ(m.ssmpst.size(), static_cast<std::size_t>(m.mmnss) + 1);
  // Files.
  EXPECT_EQ(m.fllnam[0], pad("INFILE", 20));
  EXPECT_EQ(m.flanam[1], pad("", 40));
  EXPECT_EQ(m.fltyp[1], "new");
  EXPECT_EQ(m.flstat[0], 'u');
  EXPECT_TRUE(m.flsm[0]);
  EXPECT_EQ(m.flfm[0], 'h');
  EXPECT_EQ(m.fludst[2], 'n');
  EXPECT_EQ(m.fltempcopy[0], 'n');
  // The READ takes its coefficient from its group.
  EXPECT_EQ(m.rdcsn[0], 5);
  EXPECT_EQ(m.rdfln[0], 1);
  EXPECT_EQ(m.rdhd[0], "FLOW");
  EXPECT_EQ(m.rdinit[0], 'y');
  EXPECT_EQ(m.rdlnm[0], pad("Flows", 70));
  EXPECT_EQ(m.rddrls[0], 0);
  // The WRITE.
  EXPECT_EQ(m.wrcsn[0], 6);
  EXPECT_EQ(m.wrhd[0], "IR4D");
  EXPECT_EQ(m.wrfln[0], 2);
  EXPECT_FALSE(m.wrvar[0]);
  EXPECT_EQ(m.wrtp[0], 'c');
  EXPECT_EQ(m.totcvwritetable, 0);
  // Mappings.
  ASSERT_EQ(m.nummf, 4);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(m.mfdomain[k], mod.mappings[k].domain);
    EXPECT_EQ(m.mfcodomain[k], mod.mappings[k].codomain);
    EXPECT_EQ(m.mfneededformgordx[k], kMappingForModelProgram);
    EXPECT_EQ(m.mfskippos[k], -1);
  }
  bool found = false;
  std::int32_t mf = 0;
  // The mapping from set 7 to set 5 is the fourth in the list. The third argument takes part in
  // the match: the same two sets are found under "m" and not under "d".
  findmfnumber(7, 5, "m", found, mf, e_);
  EXPECT_TRUE(found);
  EXPECT_EQ(mf, 4);
  findmfnumber(7, 5, "d", found, mf, e_);
  EXPECT_FALSE(found);
  EXPECT_EQ(m.mfvaluesarray, std::vector<std::int32_t>{-1});
  // Variables and equations are one entry each, unread.
  EXPECT_EQ(m.mmnvc, 1);
  // The array has one entry more than mmnvc.
  EXPECT_EQ(m.vcnind.size(), 2u);
}

// One loop description must give two records, one for its beginning and one for its end, in that
// order.
TEST_F(ModelTablesLoad, LoopValueAndSplitUnitOfEveryLoopRecord) {
  Model mod = fixture::trevo12();
  // Inserting at index 18 makes this group 19 and moves the later groups down by one. The original
  // 21 groups are then 22, so the group appended next is number 23. The loop entry names 19 and 23
  // for that reason, with index 5 and set 3.
  mod.groups.insert(mod.groups.begin() + 18, fixture::Group{"lp", 0, 19, 1, {}, 'n'});
  mod.groups.push_back(fixture::Group{"lp", 0, 25, 1, {}, 'n'});
  mod.loops = {{"L1", 19, 23, 5, 3, 1}};
  load(mod);
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numloopig, 2);
  EXPECT_EQ(m.loopigarray[0].igno, 19);
  EXPECT_EQ(m.loopigarray[0].beginendtype, 'b');
  EXPECT_EQ(m.loopigarray[1].beginendtype, 'e');
  EXPECT_EQ(m.loopigarray[0].loopname, pad("L1", 32));
  EXPECT_EQ(m.loopigarray[0].setnumber, 3);
  EXPECT_EQ(m.loopigarray[0].indexnumber, 5);
  for (int k = 0; k < 2; ++k) {
    // Both records are checked, the end record as well as the beginning, since the two fields must
    // be set in each of them.
    EXPECT_EQ(m.loopigarray[static_cast<std::size_t>(k)].loopvalue, -1);
    EXPECT_NE(m.loopigarray[static_cast<std::size_t>(k)].switch_axsun, 0);
  }
}

TEST_F(ModelTablesLoad, SecondModelFillsVariablesEquationsExpressionsAndComplementarities) {
  const Model mod = fixture::second_model();
  load(mod);
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.numvc, 3);
  EXPECT_EQ(m.vcnam[1], pad("yv", 15));
  EXPECT_EQ(m.vcstat[0], 'c');
  EXPECT_EQ(m.vcnind[0], 2);
  EXPECT_EQ(m.vcstnp[0], 1);
  EXPECT_EQ(m.vcstnp[1], 3);
  EXPECT_EQ(m.vcstnp[2], 4);
  // The argument sets of the variables lie end to end. Variable 1 has two, sets 1 and 5, so
  // variable 2 starts at 3 with set 3, and variable 3 starts at 4.
  EXPECT_EQ(std::vector<std::int32_t>(m.vcstn.begin(), m.vcstn.begin() + 3), (std::vector<std::int32_t>{1, 5, 3}));
  EXPECT_EQ(dxinc1().cvcvpqtype[0], 'p');
  EXPECT_EQ(dxinc1().cvcvpqtype[1], 'q');
  ASSERT_EQ(m.numeq, 3);
  EXPECT_EQ(m.eqstnp[2], 4);
  // Of the three equations two are counted here, the first and the third, so ceqnam is packed and
  // its positions differ from the equation numbers.
  EXPECT_EQ(m.numceq, 2);
  EXPECT_EQ(m.ceqnam[0], pad("E_first", 20));
  EXPECT_EQ(m.ceqnam[1], pad("E_third", 20));
  EXPECT_EQ(m.ceqrinfo, std::vector<float>(4, -1.0f));
  EXPECT_EQ(dxcomp().cpint[10], 11);
  ASSERT_EQ(m.numud, 3);
  EXPECT_EQ(m.udtp[1], 'p');
  EXPECT_EQ(m.udlscn[1], 5);
  // This is the sum load worked out from UDNC, 1 + 1 + 1. The third update therefore starts at
  // entry 3 of udcvi.
  EXPECT_EQ(m.dimudcvi, 3);
  EXPECT_EQ(m.udcvi, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(m.udcvip[2], 3);
  ASSERT_EQ(m.numloopig, 2);
  EXPECT_EQ(m.loopigarray[0].setnumber, 1);
  EXPECT_EQ(m.loopigarray[1].loopvalue, -1);
  EXPECT_EQ(dxcomp().cpchar[0], pad("comp one", 63));
  const Mgbas1& b = mgbas1();
  // Indexes 5 and 6 are sets 6 and 7. Their five terms each make up the ten entries of setexparray
  // below.
  EXPECT_EQ(b.ntermssetexp[5], 5);
  EXPECT_EQ(b.ntermssetexp[6], 5);
  EXPECT_EQ(std::vector<std::int32_t>(b.setexparray.begin(), b.setexparray.end()),
            (std::vector<std::int32_t>{-1, 2, -4, 3, -2, 1, -3, -21, -3, -22}));
  EXPECT_EQ(b.numsetsingleton[6], 2);
  EXPECT_EQ(b.setsingletonarray[1], pad("x2", 12));
}

// Each case changes one header of an otherwise valid Table file, and the load must end the program
// with the given status and text.
TEST_F(ModelTablesLoad, StopsOnLettersAndCountsThatDoNotFit) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*change)(Model&, std::vector<fixture::Header>&);
    const char* text;
    int status;
  };
  // The messages count entries from 1, so strings[2] is reported as entry 3. The letters are
  // matched by case: 'Y' is refused where 'y' is allowed. Renaming a header makes it absent for
  // the reader.
  const Case cases[] = {
      {"csow", [](Model&, std::vector<fixture::Header>& h) { fixture::find_header(h, "CSOW")->strings[2] = "Y"; },
       "header \"CSOW\" entry 3 is 'Y', not one of y n", 1},
      {"wrvr", [](Model&, std::vector<fixture::Header>& h) { fixture::find_header(h, "WRVR")->strings[0] = "x"; },
       "header \"WRVR\" entry 1 is 'x', not one of y n", 1},
      {"nocsnm",
       [](Model&, std::vector<fixture::Header>& h) { fixture::find_header(h, "CSNM")->name = "XXNM"; },
       "E-HEADER NOT FOUND", 1},
  };
  for (const Case& c : cases) {
    Model mod = fixture::trevo12();
    // The header list is built from the unchanged model, so the change made next is the only
    // difference between the two.
    std::vector<fixture::Header> h = fixture::axt_headers(mod);
    c.change(mod, h);
    HV_EXPECT_EXIT_CAPTURED(load(mod, &h), c.status, c.name);
    EXPECT_NE(testing_child::read_captured(c.name).out.find(c.text), std::string::npos) << c.name;
  }
}

TEST_F(ModelTablesLoad, CondensedVariablesMustMatchTheHeadCount) {
  Model mod = fixture::second_model();
  // The count changes in the model's head while its variables stay as they were, so the two no
  // longer agree. This stop has status 4, where the header faults in the test before give 1.
  mod.head.numcvc = 1;
  HV_EXPECT_EXIT_CAPTURED(load(mod), 4, "kcvc");
  EXPECT_NE(testing_child::read_captured("kcvc").out.find("E-KCVC/NUMCVC problem"), std::string::npos);
}

// Only writes of type 'y' or 't' put entries in the common table. The 'n' write has four, which
// are left out, so the total is 5 + 6 = 11.
TEST_F(ModelTablesLoad, TableWritesAndReadCoefficientsFromTheGroups) {
  Model mod = fixture::trevo12();
  fixture::Write w = mod.writes[0];
  mod.writes = {w, w, w};
  mod.writes[0].tabletype = 'n';
  mod.writes[0].cvtable = {1, 2, 3, 4};
  mod.writes[1].tabletype = 'y';
  mod.writes[1].cvtable = {5, 6, 1, 2, 3};
  mod.writes[2].tabletype = 't';
  mod.writes[2].cvtable = {6, 5, 4, 3, 2, 4};
  load(mod);
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.totcvwritetable, 11);
  // Index 0 is the first entry of the second write, index 5 the first of the third, and index 10
  // the last of the third. Had the 'n' write been copied too, index 0 would hold 1.
  EXPECT_EQ(m.cvwritetable[0], 5);
  EXPECT_EQ(m.cvwritetable[5], 6);
  EXPECT_EQ(m.cvwritetable[10], 4);
}

// A READ has no coefficient number of its own to load: it takes the first one in the list of its
// group.
TEST_F(ModelTablesLoad, ReadCoefficientsComeFromTheirGroupsLists) {
  Model mod = fixture::trevo12();
  fixture::Read rd = mod.reads[0];
  // The second reads coefficient 4, over its one set.
  fixture::Read rd4 = rd;
  rd4.args = {7, 0, 0, 0, 0, 0, 0};
  mod.reads = {rd, rd4};
  // End to end the lists give 5, 1, 6, 2, 3, 4. The first READ's group starts at index 0 and the
  // second's at index 5, after the two entries of the first READ and the three of the formula. The
  // group without coefficients adds nothing.
  mod.groups = {{"st", 1, 5, 1, {}, 'n'}, {"rd", 1, 6, 1, {5, 1}, 'n'}, {"fm", 1, 7, 1, {6, 2, 3}, 'n'},
                {"rd", 2, 8, 1, {4}, 'n'}};
  load(mod);
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(m.rdcsn[0], m.csrig[0]);
  EXPECT_EQ(m.rdcsn[1], m.csrig[5]);
  EXPECT_EQ(m.rdcsn[0], 5);
  EXPECT_EQ(m.rdcsn[1], 4);
}

// The coefficient headers are made impossible to find, so a load that still asked for one that
// must be present would stop instead of reaching the checks.
TEST_F(ModelTablesLoad, WithoutCoefficientsNoCoefficientHeaderIsRead) {
  Model mod = fixture::trevo12();
  mod.coefficients.clear();
  // Nothing names a coefficient any more: the formulas are of the kind
  // without one (-1) and map nothing on a left-hand side.
  for (fixture::Group& g : mod.groups) g.coefs.clear();
  for (fixture::Group& g : mod.groups)
    if (g.kind == "fm") g.coefs = {-1};
  for (fixture::Formula& f : mod.formulas) {
    f.lscn = 0;
    f.lhsmap.clear();
  }
  mod.reads.clear();
  mod.writes.clear();
  // The groups stay in place, so their count is unchanged. They only get another kind, because no
  // READ or WRITE is left for them to refer to.
  for (fixture::Group& g : mod.groups)
    if (g.kind == "rd" || g.kind == "wr") g.kind = "zd";
  // The headers are built only now, after the changes above, so that they describe the model
  // without coefficients.
  std::vector<fixture::Header> h = fixture::axt_headers(mod);
  const std::vector<std::string> block = {"CSNM", "CNIN", "CSTN", "CSOW", "CSSM", "CSTP", "CSAS",
                                          "CSVT", "CSCL", "CSNU", "CSMD", "CSMC", "CSIU", "CSDI",
                                          "CSLB", "CSRP", "CSRT", "NUCS", "CSPI", "CSMT"};
  for (fixture::Header& x : h)
    if (std::find(block.begin(), block.end(), x.name) != block.end()) x.name = "ZZ" + x.name.substr(2);
  load(mod, &h);
  EXPECT_EQ(mqmgcom1().numcs, 0);
  // Still the starting value of the member, which shows that NUCS was not read.
  EXPECT_EQ(numucs_, -7);
}

// These four headers may be missing, unlike CSNM, whose absence stops the load. The second model
// does have expressions, so the zeros below come from the absent headers and not from the model.
TEST_F(ModelTablesLoad, WithoutSetExpressionHeadersNoSetHasAnExpression) {
  Model mod = fixture::second_model();
  std::vector<fixture::Header> h = fixture::axt_headers(mod);
  for (fixture::Header& x : h)
    if (x.name == "NTSE" || x.name == "SXPA" || x.name == "NSSG" || x.name == "SSGA") x.name = "ZZ" + x.name.substr(2);
  load(mod, &h);
  const Mgbas1& b = mgbas1();
  for (std::int32_t s = 0; s < mqmgcom1().numst; ++s) EXPECT_EQ(b.ntermssetexp[static_cast<std::size_t>(s)], 0);
  EXPECT_EQ(b.dimsetexparray, 1);
  EXPECT_EQ(b.dimsetsingletonarray, 1);
}

TEST_F(ModelTablesLoad, StoredExpressionsWrittenReadBackEqual) {
  load(fixture::second_model());
  // A copy, not a reference: reset_mgbas1 below clears the global tables, and the comparison at
  // the end needs the values from before.
  const Mgbas1 before = mgbas1();
  const std::int32_t numst = mqmgcom1().numst;
  const std::int32_t out = filetest::new_unit("SETEXP");
  bool ok = false;
  opflpn(out, path("setexp.har"), "new", "header", ok, e_);
  ASSERT_TRUE(ok);
  mgwrsetexpinfo(numst, out, e_);
  // The file is closed and kept before it is opened again for reading on another unit.
  clseq(out, "keep", e_);
  reset_mgbas1();
  // After the reset the count tables have to be made again before the read. Their size comes from
  // the saved copy, since the global one is gone.
  mgantermnsing(before.dimntermssetexp, e_);
  const std::int32_t in = filetest::new_unit("SETEXI");
  opflpn(in, path("setexp.har"), "old", "header", ok, e_);
  ASSERT_TRUE(ok);
  mgrdsetexpinfo(numst, in, e_);
  const Mgbas1& b = mgbas1();
  EXPECT_EQ(b.ntermssetexp, before.ntermssetexp);
  EXPECT_EQ(b.numsetsingleton, before.numsetsingleton);
  EXPECT_EQ(b.setexparray, before.setexparray);
  EXPECT_EQ(b.setsingletonarray, before.setsingletonarray);
}

// Both counts are one more than the fixed tables hold, 601 for 600 and 10001 for 10000, so they
// test the limit itself.
TEST_F(ModelTablesLoad, CountsBeyondTheFixedTablesStopBeforeAnyCopy) {
  {
    Model mod = fixture::trevo12();
    std::vector<fixture::Header> h = fixture::axt_headers(mod);
    fixture::find_header(h, "NMLP")->ints = {601};
    // The file holds the 601 marks: only the program's table is too small.
    fixture::Header* lpig = fixture::find_header(h, "LPIG");
    ASSERT_NE(lpig, nullptr);
    // The header gets as many entries as NMLP claims. The stop can then come only from the
    // program's limit, not from a header that is too short.
    lpig->rows = 601;
    lpig->ints.assign(601, 1);
    HV_EXPECT_EXIT_CAPTURED(load(mod, &h), 4, "nmlp");
    EXPECT_NE(testing_child::read_captured("nmlp").out.find("E-Header \"NMLP\": more than 600 loop marks"),
              std::string::npos);
  }
  {
    Model mod = fixture::trevo12();
    mod.writes[0].tabletype = 'y';
    std::vector<fixture::Header> h = fixture::axt_headers(mod);
    // Only the count is raised here; WRCV itself keeps the length the model gave it. The stop must
    // therefore come from the count, before the entries are read.
    fixture::find_header(h, "WRTN")->ints = {10001};
    HV_EXPECT_EXIT_CAPTURED(load(mod, &h), 4, "wrcv");
    EXPECT_NE(testing_child::read_captured("wrcv").out.find("E-Header \"WRCV\": more than 10000 entries"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace hv
