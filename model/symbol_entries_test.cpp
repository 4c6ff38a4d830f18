// Tests of the symbol-table entries and growers: the defaults each entry
// maker gives (and nothing else changed), the growers keeping or dropping
// entries by action, the occurrence growers' early return, the
// re-allocators, and the failures.
#include "model/symbol_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/har_test_support.h"
#include "model/alloc_limit.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

// Checks that a fresh symbol-table entry gets its defaults and that resizing a table keeps, drops
// or refuses entries as the action asks. The tests fill columns of the shared tables directly,
// call entry makers or growers, and read the columns back. All of that state is global, so the
// fixture resets it before a test runs, and a family must be prepared with "p" before "d" or "dnc"
// can grow it. Entry numbers are 1-based: entry n is read at index n - 1.
class SymbolEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_table_lists();
    alloc_limit() = AllocLimit();
  }
  // A test may lower the allocation ceiling; restoring it here keeps the low value from reaching
  // tests outside this fixture.
  void TearDown() override { alloc_limit() = AllocLimit(); }
  // Blank message buffer handed to the routines as the caller's error text.
  std::string e_ = std::string(70, ' ');
};

std::string blanks(std::size_t n) { return std::string(n, ' '); }

TEST_F(SymbolEntries, SetAndUpdateEntries) {
  Mqmgcom1& m = mqmgcom1();
  m.mmnst = 3;
  // The neighbours of entry 2 hold values that differ from the defaults, so a write to the wrong
  // entry shows up in the whole-column comparisons below.
  m.stnam.assign(3, "XXXXXXXXXXXX");
  m.stszub.assign(3, 9);
  m.stelst.assign(3, 'k');
  mqnewst(2);
  EXPECT_EQ(m.stnam, (std::vector<std::string>{"XXXXXXXXXXXX", blanks(12), "XXXXXXXXXXXX"}));
  EXPECT_EQ(m.stszub, (std::vector<std::int32_t>{9, 0, 9}));
  EXPECT_EQ(m.stelst, (std::vector<char>{'k', 'u', 'k'}));
  for (const auto* col : {&m.stadd, &m.stszcn, &m.stelfn, &m.stiscn, &m.stiecn, &m.stisin, &m.stiein})
    EXPECT_EQ((*col)[1], 0);
  EXPECT_EQ(m.stnamedby[1], 'u');
  EXPECT_EQ(m.stszst[1], 'u');
  EXPECT_EQ(m.stelhd[1], blanks(4));
  EXPECT_EQ(m.sttp[1], ' ');
  EXPECT_EQ(m.stvodurar[1], 'n');
  EXPECT_EQ(m.stistm[1], blanks(6));

  m.mmnud = 2;
  m.udtp.assign(2, 'x');
  mqnewud(1);
  EXPECT_EQ(m.udtp, (std::vector<char>{'p', 'x'}));
  EXPECT_EQ(m.udastp[0], 'n');
  EXPECT_EQ(m.udlscs[0], blanks(12));
  EXPECT_EQ(m.udlscn[0] + m.udncvi[0] + m.udcvip[0], 0);

  // The capacity was set to 3, so 4 is the first number past the end.
  HAR_EXPECT_STOP(mqnewst(4), 4, "E-Entry number beyond the table");
}

TEST_F(SymbolEntries, VariableCoefficientAndEquationEntries) {
  Mqmgcom1& m = mqmgcom1();
  m.mmnvc = 2;
  // This column has one slot more than the capacity of 2. The extra slot must still hold 5 after
  // the last entry is made.
  m.vcnind.assign(3, 5);
  m.vcsm.assign(2, true);
  mqnewvc(2);
  EXPECT_EQ(m.vcnind, (std::vector<std::int32_t>{5, 0, 5}));
  EXPECT_EQ(m.vcnam[1], blanks(15));
  for (const auto* col : {&m.vclsbn, &m.vcstnp, &m.vcbseq, &m.vcbsor, &m.ncsmvc, &m.vclev}) EXPECT_EQ((*col)[1], 0);
  EXPECT_EQ(m.vctp[1], 'p');
  EXPECT_EQ(m.vcstat[1], 'c');
  EXPECT_EQ(m.vclb[1], blanks(80));
  EXPECT_EQ(m.vcsm, (std::vector<bool>{true, false}));
  EXPECT_EQ(m.vclevc[1], blanks(16));
  EXPECT_EQ(m.vcvpqtype[1], 'u');
  EXPECT_EQ(m.vchasios[1], 'n');

  m.mmncs = 1;
  m.cssm.assign(1, true);
  m.csow.assign(1, true);
  mqnewcs(1);
  EXPECT_EQ(m.csnam[0], blanks(12));
  for (const auto* col : {&m.cslsbn, &m.cslmdn, &m.csdif, &m.csnind, &m.csstnp, &m.csmpdm, &m.csmpcd, &m.csvrp,
                          &m.cschlen})
    EXPECT_EQ((*col)[0], 0);
  EXPECT_EQ(m.cslb[0], blanks(80));
  EXPECT_EQ(m.cstp[0], ' ');
  // Starting from an empty string makes each + append a character; adding the chars alone would
  // sum their codes as integers.
  EXPECT_EQ(std::string() + m.csiufm[0] + m.csvodurar[0] + m.csas[0], "nnn");
  EXPECT_EQ(m.csmptp[0], "? ");
  EXPECT_FALSE(m.cssm[0]);
  EXPECT_FALSE(m.csow[0]);
  EXPECT_EQ(m.csvpqtype[0], 'u');

  m.mmneq = 1;
  mqneweq(1);
  EXPECT_EQ(m.eqnam[0], blanks(20));
  EXPECT_EQ(m.eqnind[0] + m.eqstnp[0] + m.eqign[0] + m.eqhomotopycsno[0], 0);
  EXPECT_EQ(m.eqstat[0], 'c');
  EXPECT_EQ(m.eqlb[0], blanks(80));
  EXPECT_FALSE(m.eqsm[0]);
  EXPECT_EQ(m.eqorig[0], blanks(6));
  // These four default to -1, unlike the equation's other numbers, which become 0.
  EXPECT_EQ((std::vector<std::int32_t>{m.eqendename_lno[0], m.eqendename_cno[0], m.eqendformula_lno[0],
                                       m.eqendformula_cno[0]}),
            (std::vector<std::int32_t>(4, -1)));
}

TEST_F(SymbolEntries, FormulaReadAndGroupEntries) {
  Mqmgcom1& m = mqmgcom1();
  m.mmnfm = 1;
  mqnewfm(1);
  EXPECT_EQ(m.fmlscs[0], blanks(12));
  for (const auto* col : {&m.fmlscn, &m.fmncsi, &m.fmcsip, &m.fminitwrudvfileno, &m.fmsizelhsmapinfo,
                          &m.fmloopcontrolloopindex, &m.fmloopcontrolloopigno})
    EXPECT_EQ((*col)[0], 0);
  EXPECT_EQ(std::string() + m.fminit[0] + m.fminitwrudv[0] + m.fmhasras[0] + m.fmhasrandom[0], "nnnn");
  EXPECT_EQ(m.fminitwrudvheader[0], blanks(4));
  EXPECT_EQ(m.fminitwrudvlongname[0], blanks(70));
  EXPECT_EQ(m.fmastp[0], ' ');
  EXPECT_EQ(m.fmtp[0], 'u');
  EXPECT_EQ(m.fmlb[0], blanks(80));
  EXPECT_FALSE(m.fmsm[0]);
  EXPECT_EQ(m.fmloopcontrolchecktype[0], 'u');

  // All seven argument slots of READ 2 of 3 are cleared, those of the
  // others kept.
  m.mmnrd = 3;
  // 3 READs times 7 slots make 21 cells. The READ number varies fastest, so the slots of READ 2
  // lie apart at indices 1, 4, 7 and so on up to 19, and clearing seven adjacent cells would be
  // wrong.
  m.rdarg.assign(21, 8);
  mqnewrd(2);
  for (std::int32_t k = 1; k <= 7; ++k) {
    EXPECT_EQ(m.rdarg[at7(3, 2, k)], 0) << k;
    EXPECT_EQ(m.rdarg[at7(3, 1, k)], 8) << k;
    EXPECT_EQ(m.rdarg[at7(3, 3, k)], 8) << k;
  }
  EXPECT_EQ(m.rdcsn[1] + m.rdfln[1], 0);
  EXPECT_EQ(std::string() + m.rdinit[1] + m.rdud[1] + m.rdifheaderexists[1] + m.rdastp[1], "nnnn");
  EXPECT_EQ(m.rdtp[1], ' ');
  EXPECT_EQ(m.rdhd[1], blanks(4));
  EXPECT_EQ(m.rdlnm[1], blanks(70));
  EXPECT_FALSE(m.rdsm[1]);

  m.mmnig = 2;
  mqnewig(2);
  EXPECT_EQ(m.igtp[1], blanks(2));
  EXPECT_EQ(std::string() + m.igvodurar[1] + m.igsyer[1] + m.igsmer[1] + m.igiskw[1], "nnnn");
  // The numbers of a group start at -1 rather than 0.
  for (const auto* col : {&m.iglno, &m.igtbn, &m.igsc, &m.igec, &m.igcno, &m.ncsrig, &m.igendlno, &m.igendcno,
                          &m.igslineqn, &m.igelineqn})
    EXPECT_EQ((*col)[1], -1);
}

// Multiples of ten, so iota(3) is 10, 20, 30. None is 0, which sets kept entries apart from newly
// obtained ones.
std::vector<std::int32_t> iota(std::int32_t n) {
  std::vector<std::int32_t> v;
  for (std::int32_t k = 1; k <= n; ++k) v.push_back(k * 10);
  return v;
}

TEST_F(SymbolEntries, GrowersKeepOrDropEntries) {
  Mqmgcom1& m = mqmgcom1();
  // Argument sets of the coefficients from 5 to 11 entries, keeping 1 to 5;
  // the same capacity again re-allocates and keeps them.
  mqacst("p", 5, 6, e_);
  // The temporary vector lives until the end of the full expression, so its iterator stays valid
  // for the whole copy.
  std::copy_n(iota(5).begin(), 5, m.csstn.begin());
  mqacst("d", 5, 6, e_);
  EXPECT_EQ(m.csstn, iota(5));
  mqacst("d", 11, 6, e_);
  EXPECT_EQ(m.dcsstn, 11);
  // A fatal check, because the next line forms an iterator five entries in and would run past a
  // shorter list.
  ASSERT_EQ(m.csstn.size(), 11u);
  EXPECT_EQ(std::vector<std::int32_t>(m.csstn.begin(), m.csstn.begin() + 5), iota(5));

  // The occurrence lists: nothing happens (whatever the action) while the
  // capacity reaches the desired one.
  mqalvcoccinfo("p", 4, 5, e_);
  std::copy_n(iota(4).begin(), 4, m.vcoccinfo.begin());
  mqalvcoccinfo("d", 4, 5, e_);
  // An unknown letter passes here only because capacity 4 already covers 3 and the routine returns
  // before it looks at the action.
  mqalvcoccinfo("?", 3, 5, e_);
  EXPECT_EQ(m.dimvcoccinfo, 4);
  mqalvcoccinfo("d", 9, 5, e_);
  EXPECT_EQ(m.dimvcoccinfo, 9);
  // The family's second array must grow together with the first.
  EXPECT_EQ(m.vcoccsinfo.size(), 9u);
  EXPECT_EQ(std::vector<std::int32_t>(m.vcoccinfo.begin(), m.vcoccinfo.begin() + 4), iota(4));
  mqaleqoccinfo("p", 2, 3, e_);
  // The replacement has exactly as many entries as the capacity of 2. Growing with "d" copies that
  // many from each array, so a shorter list would be read past its end.
  m.eqoccinfo = {5, 6};
  mqaleqoccinfo("d", 3, 4, e_);
  EXPECT_EQ(m.dimeqoccinfo, 3);
  EXPECT_EQ(std::vector<std::int32_t>(m.eqoccinfo.begin(), m.eqoccinfo.begin() + 2), (std::vector<std::int32_t>{5, 6}));

  // "dnc" keeps nothing; on a list of capacity 0 it simply obtains.
  TableLists& t = table_lists();
  // Preparing at 0 still counts as holding the arrays, although they are empty. Without it the
  // "dnc" below would stop as a release of something not held.
  mqaomt("p", 0, 1, e_);
  EXPECT_TRUE(t.omtvrn.empty());
  mqaomt("dnc", 4, 1, e_);
  EXPECT_EQ(t.mmnomt, 4);
  EXPECT_EQ(t.omtvrn.size(), 4u);
  mqabst("p", 2, 3, e_);
  t.bstvrn = {5, 6};
  t.bsttp = {'a', 'b'};
  mqabst("d", 5, 3, e_);
  EXPECT_EQ(std::vector<std::int32_t>(t.bstvrn.begin(), t.bstvrn.begin() + 2), (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(t.bsttp[1], 'b');
  EXPECT_EQ(t.bsteqn.size(), 5u);
  mqabst("dnc", 6, 3, e_);
  // Six zeros show that 5 and 6 were not carried over from the previous size.
  EXPECT_EQ(t.bstvrn, std::vector<std::int32_t>(6, 0));

  mqanin("p", 2, 3, e_);
  t.innam[1] = tf_fit("idx", 12);
  mqanin("d", 5, 3, e_);
  EXPECT_EQ(t.mmnin, 5);
  EXPECT_EQ(t.innam[1], tf_fit("idx", 12));
  // A new text entry must come back blank-padded to its width, not as an empty string.
  EXPECT_EQ(t.innam[4], blanks(12));
  // Collecting sizes instead of column pointers lets columns of different element types share one
  // loop.
  for (const auto n : {t.inocsm.size(), t.inmap.size(), t.inlsbn.size(), t.indexinloop.size(), t.inblsbn.size(),
                       t.extin.size()})
    EXPECT_EQ(n, 5u);

  mqacsf("p", 1, 2, e_);
  m.fmcsi[0] = 3;
  mqacsf("d", 3, 2, e_);
  // The old entry stays in front and the two added ones are zero.
  EXPECT_EQ(m.fmcsi, (std::vector<std::int32_t>{3, 0, 0}));
  mqasmv("p", 1, 2, e_);
  mqasmv("d", 2, 2, e_);
  EXPECT_EQ(m.dcsmvc, 2);
  mqavrs("p", 1, 2, e_);
  m.csvrst[0] = 'x';
  mqavrs("d", 4, 2, e_);
  EXPECT_EQ(m.csvrst[0], 'x');
  EXPECT_EQ(m.dcsvrst, 4);
}

TEST_F(SymbolEntries, ReallocatorsKeepNothing) {
  Mqmgcom1& m = mqmgcom1();
  mqavst("p", 3, e_);
  m.vcstn = {1, 2, 3};
  mqavst("d", 6, e_);
  EXPECT_EQ(m.dvcstn, 6);
  // "d" here only releases the old array first; 1, 2 and 3 are lost even though the capacity
  // grows.
  EXPECT_EQ(m.vcstn, std::vector<std::int32_t>(6, 0));
  TableLists& t = table_lists();
  // A re-creating routine looks only for a leading "d", so "x" is not refused and simply obtains
  // the arrays.
  mqalzd("x", 2, e_);
  EXPECT_EQ(t.mmnzd, 2);
  EXPECT_EQ(t.zdtype[1], blanks(2));
  EXPECT_EQ(t.zdrc[1], blanks(20));
  EXPECT_EQ(t.zdcsn.size(), 2u);
  // "p" does not release first, so it meets arrays still held and ends as an allocation failure.
  HAR_EXPECT_STOP(mqavst("p", 4, e_), 1, "MQAVST");
}

TEST_F(SymbolEntries, GrowerFailures) {
  // Nothing is prepared at this point, yet the message is about the letter: the action is judged
  // before the held state.
  HAR_EXPECT_STOP(mqaomt("x", 4, 1, e_), 4, "E-Unexpected ACTION");
  HAR_EXPECT_STOP(mqaomt("d", 4, 1, e_), 4, "Trying to deallocate something not allocated");
  HAR_EXPECT_STOP(mqalzd("d", 4, e_), 4, "Trying to deallocate something not allocated");
  mqacst("p", 2, 3, e_);
  // Preparing twice stops even when the size is unchanged.
  HAR_EXPECT_STOP(mqacst("p", 2, 3, e_), 1, "MQACST");
  // The capacity is still below 4, so the early return does not apply and the letter is judged.
  HAR_EXPECT_STOP(mqalvcoccinfo("x", 4, 5, e_), 4, "E-Unexpected ACTION");
}

// Each occurrence family has its own held state: preparing one leaves the
// other unprepared, and a prepare that memory refuses stops without trying
// the minimum.
TEST_F(SymbolEntries, OccurrenceFamiliesAreHeldApart) {
  mqalvcoccinfo("p", 4, 5, e_);
  mqaleqoccinfo("p", 2, 3, e_);
  EXPECT_EQ(mqmgcom1().dimeqoccinfo, 2);
  // Preparing the equation family in between has not released the variable family, so a second "p"
  // on it is still refused.
  HAR_EXPECT_STOP(mqalvcoccinfo("p", 4, 5, e_), 1, "MQALVcOccInfo");
  // The reset also drops the held marks, which is why the same "p" succeeds again below.
  reset_mqmgcom1();
  mqalvcoccinfo("p", 4, 5, e_);
  HAR_EXPECT_STOP(mqaleqoccinfo("d", 6, 5, e_), 4, "Trying to deallocate something not allocated");
  reset_mqmgcom1();
  mqaleqoccinfo("p", 4, 5, e_);
  HAR_EXPECT_STOP(mqalvcoccinfo("d", 6, 5, e_), 4, "Trying to deallocate something not allocated");
  reset_mqmgcom1();
  // With a ceiling of 10 entries, a request for 50 is refused without using up real memory.
  alloc_limit().max_entries = 10;
  HAR_EXPECT_STOP(mqalvcoccinfo("p", 50, 5, e_), 1, "Unable to allocate sufficient memory");
  HAR_EXPECT_STOP(mqacst("p", 50, 5, e_), 1, "(ERROR RETURN FROM ROUTINE:MQACST)");
  // Under "d" the minimum is tried.
  mqaleqoccinfo("p", 2, 2, e_);
  // 50 is refused and the minimum of 5 is taken instead. That is still enough for the 2 entries to
  // be kept; a minimum below 2 would stop the run.
  mqaleqoccinfo("d", 50, 5, e_);
  EXPECT_EQ(mqmgcom1().dimeqoccinfo, 5);
  alloc_limit() = AllocLimit();
}

}  // namespace
}  // namespace hv
