// A fixture model's auxiliary files opened and its tables made at the
// set-up sizes (see model_tables_support.h).
#include "model_tables_support.h"

#include <algorithm>
#include <vector>

#include "cmf/hvcm.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_files.h"
#include "model/coef_tables.h"
#include "model/comp_tables.h"
#include "model/engine_counts.h"
#include "model/engine_stores.h"
#include "model/formula_tables.h"
#include "model/io_tables.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "model/var_tables.h"

namespace hv::modeltables {

// Opens both files under the one base name, since the "axs" and "axt" names start out equal, then
// reads the Set-up head. That read comes before the allocators, which take their sizes from the
// counts in mqmgcom1. The caller gets the Table file's unit back still open.
std::int32_t open_and_allocate(const std::string& base, bool occurrences, AxsHead& head, std::string& e) {
  std::string axsfil(512, ' '), axtfil(512, ' ');
  tf_assign(axsfil, base);
  tf_assign(axtfil, base);
  std::int32_t axsun = 0, axtun = 0;
  bool axsop = false, axtop = false;
  mgoaxf("mg", axsfil, axtfil, axsun, axtun, axsop, axtop, false, hvcm(), e);
  mgraxs(axsun, kAxsVersion, head, e);
  Mqmgcom1& m = mqmgcom1();
  // A count of zero still gives a table of one entry.
  const auto one = [](std::int32_t n) { return std::max(n, 1); };
  const std::int32_t x = 50;  // no extra statements
  allcmv(one(m.tcsmvc), e);
  allig(one(m.numig + 2 * x), e);
  allfm(one(m.numfm), e);
  allin(one(dxinc5().numin), e);
  allrig(one(m.tcsrig + 2 * x), e);
  // With trevo12's 7 sets this makes mmnst 57. The two calls after it take mmnst as their size, so
  // they must follow.
  allst("p", m.numst + x, e);
  mgantermssetexp(m.mmnst, e);
  mganumsetsingleton(m.mmnst, e);
  allss("p", m.numss + x, e);
  allcs(one(m.numcs), e);
  allcss(one(m.ncsstn), e);
  mgalwr(one(m.numwr), e);
  alltr(one(m.numtr), e);
  mgalrd(one(m.numrd), e);
  mgalds(one(m.numds), e);
  allfl(one(m.numfl + 3), e);
  // Variables and equations at their counts when the program does equations.
  const bool eq = head.pgdoeq;
  // A model without equations gets one entry in each of these tables, whatever its counts say.
  allvc(eq ? one(m.numvc) : 1, e);
  allvcs(eq ? one(m.nvcstn) : 1, e);
  alleq(eq ? one(m.numeq) : 1, e);
  alleqs(eq ? one(m.neqstn) : 1, e);
  alloccinfo(eq && occurrences ? m.topeqoccinfo : 1, eq && occurrences ? m.topvcoccinfo : 1, e);
  mgalcp("p", dxcomp().numcp, e);
  std::string lname(70, ' ');
  std::vector<std::int32_t> tpcr(1);
  // The size for alcsvr stands in the Table file, not in the Set-up head, so it is read here
  // first.
  getimc(axtun, "TPCR", tpcr, 1, 1, 1, 1, lname, e);
  alcsvr(one(tpcr[0]), e);
  return axtun;
}

}  // namespace hv::modeltables
