// The main program's calls of the condensed-system routines, with their
// arguments taken from the model's records.
#include "sim/condensed_calls.h"

#include "cmf/data_files.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/result_stores.h"
#include "run/setup_sequence.h"
#include "sim/condensed_sizes.h"

namespace hv {

// Supplies the arguments of the condensed-system routines from the model's shared records, so
// callers pass little more than a message buffer. Results go back into the same records: the sizes
// that `mgobsz` or `mgpreq` puts into `ncp` are what `mgcvc` and `mglevc` later copy and sum, so
// sizing has to come first. The totals live in a function-local static, created at the first call
// and kept until the program ends.
CondensedTotals& condensed_totals() {
  static CondensedTotals t;
  return t;
}

void mgobsz(std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  mgobsz(m.mmnvc, m.numvc, m.vcnind, m.dvcstn, m.vcstn, m.vcpgch, m.mmnst, m.ssz, m.ncp, errmes);
}

void mgpreq(std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  const Dxinc5& d5 = dxinc5();
  CondensedTotals& t = condensed_totals();
  mgpreq(m.numvc, m.vcnind, m.vcpgch, m.ncp, m.vcstat, m.dvcstn, m.vcstn, m.numeq, m.eqnind, m.eqpgch, m.neq,
         m.eqstat, m.deqstn, m.eqstn, m.mmnst, m.ssz, d5.mmncol, d5.mmnrow, m.colbf, t.totcol, m.rowbf, t.totrow,
         errmes);
}

void mgcvc(std::string_view which, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  Dxinc1& d1 = dxinc1();
  if (which == "b") {
    mgcvc(which, m.numvc, m.vcnam, m.ncp, m.vcstat, d1.numbvc, d1.bvcnam, d1.bvcncp, errmes);
  } else {
    // Takes whatever is not "b"; a value other than "c" is stopped by the routine's own action
    // check before either list is touched.
    mgcvc(which, m.numvc, m.vcnam, m.ncp, m.vcstat, d1.numcvc, d1.cvcnam, d1.cvcncp, errmes);
  }
}

void mglevc(std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  Dxinc1& d1 = dxinc1();
  mglevc(m.mmnvc, m.numvc, m.vcstat, m.ncp, m.vclev, d1.mmnbvc, d1.numbvc, d1.vclvc1, dxinc5().tlval, errmes);
}

void mgetsp(std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc5& d5 = dxinc5();
  Simres0& s = simres0();
  mgetsp(m.mmnvc, m.numvc, m.vcstat, m.vcwkst, d5.mbncol, d5.endsol.all(), s.dsmres, s.simres, errmes);
}

void mglssw(bool final_levels, std::string& lsactp, std::int32_t& lsacno, bool& flag, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // The routine reports through an integer, so the flag is converted both ways; the value passed
  // in does not affect the result.
  std::int32_t noxssw = flag ? 1 : 0;
  mglssw(m.mmnig, m.numig, m.igtp, m.igvodurar, setup_state().head.numigo, m.mmnwr, m.wrfln, mgrun1().dowr, m.mmnfl,
         m.fltyp, m.flfm, final_levels, lsactp, lsacno, noxssw, errmes);
  flag = noxssw != 0;
}

}  // namespace hv
