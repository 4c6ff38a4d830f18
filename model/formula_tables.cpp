// Allocators of the formula tables.
#include "model/formula_tables.h"

#include "core/callstack.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

void allfm(std::int32_t n, std::string& errmes) {
  CallName cn("ALLFM");
  Mqmgcom1& m = mqmgcom1();
  // All eight arrays are also in the list mqalfm grows, and both calls pass mmnfm as the size, but
  // each has its own held marker: fm_held here, fmc_held there.
  obtain_table("ALLFM ", n, m.mmnfm, m.fm_held, errmes, m.fmhasras, m.fmsizelhsmapinfo, m.fminit, m.fmlscn,
               m.fmtp, m.fmhasrandom, m.fmloopcontrolloopindex, m.fmloopcontrolchecktype);
}

void mqalfm(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALFM");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQALFM", action, desval, minval, m.mmnfm, m.fmc_held, errmes, m.fmlscs, m.fmlscn,
             m.fminitwrudvlongname, m.fmlb, m.fmncsi, m.fmcsip, m.fminitwrudvfileno, m.fminitwrudvheader, m.fmsm,
             m.fmsizelhsmapinfo, m.fmloopcontrolloopindex, m.fmloopcontrolloopigno, m.fmhasrandom, m.fminit,
             m.fmloopcontrolchecktype, m.fminitwrudv, m.fmastp, m.fmtp, m.fmhasras);
  // Padding follows grow_table so that it works on the rows as they stand after the size change.
  // Each width belongs to its text column and must stay in step with code that reads that column.
  pad_columns(12, m.fmlscs);
  pad_columns(70, m.fminitwrudvlongname);
  pad_columns(80, m.fmlb);
  pad_columns(4, m.fminitwrudvheader);
}

}  // namespace hv
