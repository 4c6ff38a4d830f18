// Allocators of the statement-group tables.
#include "model/statement_groups.h"

#include "core/callstack.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

void allig(std::int32_t n, std::string& errmes) {
  CallName cn("ALLIG");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLIG ", n, m.mmnig, m.ig_held, errmes, m.ncsrig, m.igtp, m.doig, m.igvodurar, m.iglno, m.igcno,
               m.igtbn, m.igdone);
  for (std::size_t g = 0; g < m.igdone.size(); ++g) m.igdone[g] = false;
}

void allrig(std::int32_t n, std::string& errmes) {
  CallName cn("ALLRIG");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLRIG", n, m.dcsrig, m.csrig_held, errmes, m.csrig);
}

void mqalig(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALIG");
  Mqmgcom1& m = mqmgcom1();
  // The compiler-side arrays share their names with the program's; the
  // program and the compiler never prepare the family both in one run.
  bool held = m.igc_held;
  grow_table("MQALIG", action, desval, minval, m.mmnig, held, errmes, m.igtp, m.igec, m.igsc, m.ncsrig,
             m.igvodurar, m.iglno, m.igcno, m.igtbn, m.igsyer, m.igsmer, m.igiskw, m.igendlno, m.igendcno,
             m.igslineqn, m.igelineqn);
  m.igc_held = held;
}

void mqacrg(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQACRG");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQACRG", action, desval, minval, m.dcsrig, m.csrig_held, errmes, m.csrig);
}

}  // namespace hv
