// Engine table stores obtained at set-up.
#include "model/engine_stores.h"

#include <algorithm>

#include "core/callstack.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

void allcmv(std::int32_t n, std::string& errmes) {
  CallName cn("ALLCMV");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLCMV", n, m.dcsmvc, m.csmvc_held, errmes, m.csmvc);
}

void allin(std::int32_t n, std::string& errmes) {
  CallName cn("ALLIN");
  Dxinc5& d = dxinc5();
  obtain_table("ALLIN ", n, d.mmnin, d.in_held, errmes, d.innam);
  pad_columns(12, d.innam);
}

void allcss(std::int32_t n, std::string& errmes) {
  CallName cn("ALLCSS");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLCSS", n, m.dcsstn, m.csstn_held, errmes, m.csstn);
}

void alcsvr(std::int32_t n, std::string& errmes) {
  CallName cn("ALCSVR");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALCSVR", n, m.dcsvrst, m.csvrst_held, errmes, m.csvrst);
}

void allvcs(std::int32_t n, std::string& errmes) {
  CallName cn("ALLVCS");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLVCS", n, m.dvcstn, m.vcstn_held, errmes, m.vcstn);
}

void alloccinfo(std::int32_t neqocc, std::int32_t nvcocc, std::string& errmes) {
  CallName cn("ALLOCCINFO");
  Mqmgcom1& m = mqmgcom1();
  m.dimeqoccinfo = std::max(neqocc, 1);
  std::int32_t cap = 0;
  bool held = m.occ_held;
  obtain_table("AllOccInfo", m.dimeqoccinfo, cap, held, errmes, m.eqoccinfo);
  held = false;
  m.dimvcoccinfo = std::max(nvcocc, 1);
  obtain_table("AllOccInfo", m.dimvcoccinfo, cap, held, errmes, m.vcoccinfo, m.vcoccsinfo);
  m.occ_held = true;
}

}  // namespace hv
