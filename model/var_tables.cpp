// Allocators of the variable, update and equation tables.
#include "model/var_tables.h"

#include <algorithm>

#include "core/callstack.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

namespace {
// Gives each array n zero or empty entries, dropping what it held. If memory runs out the error is
// reported under the routine's name, and false tells the caller to leave before it goes on to
// arrays that depend on this step.
bool obtain_extra(std::string_view routine, std::size_t n, std::string& errmes, auto&... arrays) {
  try {
    (arrays.assign(n, typename std::remove_reference_t<decltype(arrays)>::value_type{}), ...);
  } catch (const std::bad_alloc&) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
    return false;
  }
  return true;
}
// A negative count becomes 0. Cast directly, -1 would turn into an enormous size.
std::size_t room(std::int32_t n) { return static_cast<std::size_t>(std::max(n, 0)); }
}  // namespace

void mqmgalvc(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQMGALVC");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQMGALVC", action, desval, m.mmnvc, m.vc_held, errmes, m.vcnam, m.vctp, m.vcstnp, m.vcstat,
                 m.vclb, m.ncsmvc, m.vclev, m.vclevc, m.vcvpqtype, m.vchasios);
  // This must follow the re-creation, which settles m.mmnvc. A capacity of 3 gives vcnind 4
  // entries.
  if (!obtain_extra("MQMGALVC", room(m.mmnvc) + 1, errmes, m.vcnind)) return;
  // Padding comes last because it works on the newly made entries. The widths are those of the
  // text fields, so a name stored in vcnam should be fitted to 15 characters.
  pad_columns(15, m.vcnam);
  pad_columns(80, m.vclb);
  pad_columns(16, m.vclevc);
}

void allvc(std::int32_t n, std::string& errmes) {
  CallName cn("ALLVC");
  Mqmgcom1& m = mqmgcom1();
  mqmgalvc("p", n, errmes);
  // The capacity is already in m.mmnvc from the core routine. The second group reports its own
  // into this local, which is then dropped, and it has its own held flag.
  std::int32_t cap = 0;
  obtain_table("ALLVC ", m.mmnvc, cap, m.vcp_held, errmes, m.ncp, m.colbf, m.vcpgch, m.smnd, m.vcbseq);
  if (!obtain_extra("ALLVC ", room(m.mmnvc) + 1, errmes, m.vcwkst)) return;
  // Seven places per variable, so 3 variables need 21. Entries are found with at7 using m.mmnvc as
  // the leading size, so changing that capacity without remaking these arrays would misplace them.
  obtain_extra("ALLVC ", room(m.mmnvc) * 7, errmes, m.vcdim, m.vcmult);
}

void mqalvc(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALVC");
  Mqmgcom1& m = mqmgcom1();
  mqmgalvc(action, desval, errmes);
  std::int32_t cap = 0;
  // The core routine runs first because this group takes its size from the m.mmnvc it leaves
  // behind, not from desval directly.
  recreate_table("MQALVC", action, m.mmnvc, cap, m.vcc_held, errmes, m.vclsbn, m.vcbseq, m.vcbsor, m.vcsm);
}

void allud(std::int32_t n, std::string& errmes) {
  CallName cn("ALLUD");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLUD ", n, m.mmnud, m.ud_held, errmes, m.udlscn, m.udncvi, m.udcvip, m.udtp);
}

// Works on the four arrays of allud and two more under the same held flag, so both routines act on
// one table. Only udlscs is padded here, to 12 characters.
void mqalud(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALUD");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQALUD", action, desval, m.mmnud, m.ud_held, errmes, m.udlscn, m.udncvi, m.udcvip, m.udtp,
                 m.udastp, m.udlscs);
  pad_columns(12, m.udlscs);
}

// The array and held flag are those of mqacvu, but the capacity is recorded in dimudcvi here and
// in mmncvu there. Code that checks room must use the one belonging to the routine that made the
// array.
void alludcvi(std::int32_t n, std::string& errmes) {
  CallName cn("ALLUDCVI");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLUDCVI", n, m.dimudcvi, m.udcvi_held, errmes, m.udcvi);
}

// Growing keeps the entries already stored on "d", unlike the re-creating routines, so it can be
// called while the list is being filled.
void mqacvu(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQACVU");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQACVU", action, desval, minval, m.mmncvu, m.udcvi_held, errmes, m.udcvi);
}

// Shares its capacity and held flag with mqaleq, which makes a different selection of the equation
// arrays: neq, rowbf and eqpgch are obtained only here.
void alleq(std::int32_t n, std::string& errmes) {
  CallName cn("ALLEQ");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLEQ ", n, m.mmneq, m.eq_held, errmes, m.eqnind, m.eqstnp, m.neq, m.rowbf, m.eqpgch, m.eqstat,
               m.eqlb, m.eqnam, m.eqnsubmat);
  pad_columns(80, m.eqlb);
  pad_columns(20, m.eqnam);
}

void mqaleq(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALEQ");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQALEQ", action, desval, m.mmneq, m.eq_held, errmes, m.eqnam, m.eqnind, m.eqstnp, m.eqign,
                 m.eqstat, m.eqlb, m.eqsm, m.eqnsubmat, m.eqorig, m.eqendename_lno, m.eqendename_cno,
                 m.eqendformula_lno, m.eqendformula_cno, m.eqhomotopycsno);
  pad_columns(20, m.eqnam);
  pad_columns(80, m.eqlb);
  // The re-created table has a third text array, so it needs one padding more than alleq.
  pad_columns(6, m.eqorig);
}

void alleqs(std::int32_t n, std::string& errmes) {
  CallName cn("ALLEQS");
  Mqmgcom1& m = mqmgcom1();
  obtain_table("ALLEQS", n, m.deqstn, m.eqstn_held, errmes, m.eqstn);
}

// Same pairing as for udcvi: one array and one held flag with alleqs, but the capacity is kept in
// mmestn instead of deqstn.
void mqaest(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQAEST");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQAEST", action, desval, minval, m.mmestn, m.eqstn_held, errmes, m.eqstn);
}

}  // namespace hv
