// Symbol-table entries with their defaults, and the growers of the
// module's lists and of the lists of `mqmgcom1` that the compiler extends.
#include "model/symbol_entries.h"

#include <cstdlib>
#include <memory>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

TableLists& table_lists() {
  static const std::unique_ptr<TableLists> t = std::make_unique<TableLists>();
  return *t;
}

void reset_table_lists() { table_lists() = TableLists(); }

namespace {

// ---- entry makers ----

// Entry n of a family of capacity `cap`: a number outside the tables stops
// the run.
void check_entry(const char* routine, std::int32_t n, std::int32_t cap) {
  if (n >= 1 && n <= cap) return;
  std::string msg(kErrmesLength, ' ');
  tf_set_message(msg, "E-Entry number beyond the table");
  error_stop(routine, msg, prog_err_id);
  std::abort();
}

// Sets entry n of a column; a column shorter than the family's capacity
// (a compiler-side field that no allocator holds) is first extended to it.
template <class T, class U>
void put(std::vector<T>& col, std::int32_t cap, std::int32_t n, U value) {
  if (col.size() < static_cast<std::size_t>(cap)) col.resize(static_cast<std::size_t>(cap), T{});
  col[static_cast<std::size_t>(n - 1)] = static_cast<T>(value);
}

// Sets entry n of a text column of width `width` to blanks.
void blank(std::vector<std::string>& col, std::int32_t cap, std::int32_t n, std::size_t width) {
  if (col.size() < static_cast<std::size_t>(cap)) col.resize(static_cast<std::size_t>(cap), std::string(width, ' '));
  col[static_cast<std::size_t>(n - 1)] = std::string(width, ' ');
}

template <class T, class U, class... V>
void put_all(std::int32_t cap, std::int32_t n, U value, std::vector<T>& first, V&... rest) {
  put(first, cap, n, value);
  (put(rest, cap, n, value), ...);
}

}  // namespace

void mqnewst(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmnst;
  check_entry("MQNEWST", n, c);
  blank(m.stnam, c, n, 12);
  put_all(c, n, 0, m.stszub, m.stadd, m.stszcn, m.stelfn, m.stiscn, m.stiecn, m.stisin, m.stiein);
  put_all(c, n, 'u', m.stnamedby, m.stszst, m.stelst);
  blank(m.stelhd, c, n, 4);
  put(m.sttp, c, n, ' ');
  put(m.stvodurar, c, n, 'n');
  blank(m.stistm, c, n, 6);
}

void mqnewud(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmnud;
  check_entry("MQNEWUD", n, c);
  put_all(c, n, 0, m.udlscn, m.udncvi, m.udcvip);
  put(m.udtp, c, n, 'p');
  put(m.udastp, c, n, 'n');
  blank(m.udlscs, c, n, 12);
}

void mqnewvc(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmnvc;
  check_entry("MQNEWVC", n, c);
  blank(m.vcnam, c, n, 15);
  put_all(c, n, 0, m.vcnind, m.vclsbn, m.vcstnp, m.vcbseq, m.vcbsor, m.ncsmvc, m.vclev);
  put(m.vctp, c, n, 'p');
  put(m.vcstat, c, n, 'c');
  blank(m.vclb, c, n, 80);
  put(m.vcsm, c, n, false);
  blank(m.vclevc, c, n, 16);
  put(m.vcvpqtype, c, n, 'u');
  put(m.vchasios, c, n, 'n');
}

void mqnewcs(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmncs;
  check_entry("MQNEWCS", n, c);
  blank(m.csnam, c, n, 12);
  put_all(c, n, 0, m.cslsbn, m.cslmdn, m.csdif, m.csnind, m.csstnp, m.csmpdm, m.csmpcd, m.csvrp, m.cschlen);
  blank(m.cslb, c, n, 80);
  put(m.cstp, c, n, ' ');
  put_all(c, n, 'n', m.csiufm, m.csvodurar, m.csas);
  blank(m.csmptp, c, n, 2);
  m.csmptp[static_cast<std::size_t>(n - 1)] = "? ";
  put_all(c, n, false, m.cssm, m.csow);
  put(m.csvpqtype, c, n, 'u');
}

void mqneweq(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmneq;
  check_entry("MQNEWEQ", n, c);
  blank(m.eqnam, c, n, 20);
  put_all(c, n, 0, m.eqnind, m.eqstnp, m.eqign, m.eqhomotopycsno);
  put(m.eqstat, c, n, 'c');
  blank(m.eqlb, c, n, 80);
  put(m.eqsm, c, n, false);
  blank(m.eqorig, c, n, 6);
  put_all(c, n, -1, m.eqendename_lno, m.eqendename_cno, m.eqendformula_lno, m.eqendformula_cno);
}

void mqnewfm(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmnfm;
  check_entry("MQNEWFM", n, c);
  blank(m.fmlscs, c, n, 12);
  put_all(c, n, 0, m.fmlscn, m.fmncsi, m.fmcsip, m.fminitwrudvfileno, m.fmsizelhsmapinfo, m.fmloopcontrolloopindex,
          m.fmloopcontrolloopigno);
  put_all(c, n, 'n', m.fminit, m.fminitwrudv, m.fmhasras, m.fmhasrandom);
  blank(m.fminitwrudvheader, c, n, 4);
  blank(m.fminitwrudvlongname, c, n, 70);
  put(m.fmastp, c, n, ' ');
  put(m.fmtp, c, n, 'u');
  blank(m.fmlb, c, n, 80);
  put(m.fmsm, c, n, false);
  put(m.fmloopcontrolchecktype, c, n, 'u');
}

void mqnewrd(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmnrd;
  check_entry("MQNEWRD", n, c);
  put_all(c, n, 0, m.rdcsn, m.rdfln);
  put_all(c, n, 'n', m.rdinit, m.rdud, m.rdifheaderexists, m.rdastp);
  put(m.rdtp, c, n, ' ');
  blank(m.rdhd, c, n, 4);
  blank(m.rdlnm, c, n, 70);
  put(m.rdsm, c, n, false);
  if (m.rdarg.size() < static_cast<std::size_t>(c) * 7) m.rdarg.resize(static_cast<std::size_t>(c) * 7, 0);
  for (std::int32_t k = 1; k <= 7; ++k) m.rdarg[at7(c, n, k)] = 0;
}

void mqnewig(std::int32_t n) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t c = m.mmnig;
  check_entry("MQNEWIG", n, c);
  blank(m.igtp, c, n, 2);
  put_all(c, n, 'n', m.igvodurar, m.igsyer, m.igsmer, m.igiskw);
  put_all(c, n, -1, m.iglno, m.igtbn, m.igsc, m.igec, m.igcno, m.ncsrig, m.igendlno, m.igendcno, m.igslineqn,
          m.igelineqn);
}

// ---- growers ----

namespace {
// The occurrence lists: nothing to do for an action other than "p" when
// the capacity already reaches the desired one.
bool occurrence_room_enough(std::string_view action, std::int32_t desval, std::int32_t cap) {
  return table_action(action) != TableAction::prepare && cap >= desval;
}
}  // namespace

void mqalvcoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALVCOCCINFO");
  Mqmgcom1& m = mqmgcom1();
  if (occurrence_room_enough(action, desval, m.dimvcoccinfo)) return;
  grow_table("MQALVcOccInfo", action, desval, minval, m.dimvcoccinfo, m.vcocc_held, errmes, m.vcoccinfo,
             m.vcoccsinfo);
}

void mqaleqoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALEQOCCINFO");
  Mqmgcom1& m = mqmgcom1();
  if (occurrence_room_enough(action, desval, m.dimeqoccinfo)) return;
  grow_table("MQALEqOccInfo", action, desval, minval, m.dimeqoccinfo, m.eqocc_held, errmes, m.eqoccinfo);
}

void mqaomt(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQAOMT");
  TableLists& t = table_lists();
  grow_table("MQAOMT", action, desval, minval, t.mmnomt, t.omt_held, errmes, t.omtvrn);
}

void mqabst(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQABST");
  TableLists& t = table_lists();
  grow_table("MQABST", action, desval, minval, t.mmnbst, t.bst_held, errmes, t.bstvrn, t.bsttp, t.bsteqn);
}

void mqacsf(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQACSF");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQACSF", action, desval, minval, m.mmncsf, m.fmcsi_held, errmes, m.fmcsi);
}

void mqasmv(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQASMV");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQASMV", action, desval, minval, m.dcsmvc, m.csmvc_held, errmes, m.csmvc);
}

void mqavrs(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQAVRS");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQAVRS", action, desval, minval, m.dcsvrst, m.csvrst_held, errmes, m.csvrst);
}

void mqacst(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQACST");
  Mqmgcom1& m = mqmgcom1();
  grow_table("MQACST", action, desval, minval, m.dcsstn, m.csstn_held, errmes, m.csstn);
}

void mqanin(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQANIN");
  TableLists& t = table_lists();
  grow_table("MQANIN", action, desval, minval, t.mmnin, t.in_held, errmes, t.innam, t.inocsm, t.inmap, t.inlsbn,
             t.indexinloop, t.inblsbn, t.extin);
  pad_columns(12, t.innam);
}

void mqavst(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQAVST");
  Mqmgcom1& m = mqmgcom1();
  recreate_table("MQAVST", action, desval, m.dvcstn, m.vcstn_held, errmes, m.vcstn);
}

void mqalzd(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQALZD");
  TableLists& t = table_lists();
  recreate_table("MQALZD", action, desval, t.mmnzd, t.zd_held, errmes, t.zdtype, t.zdcsn, t.zdrc);
  pad_columns(2, t.zdtype);
  pad_columns(20, t.zdrc);
}

}  // namespace hv
