// Dispatchers of the extra statements.
#include "extra/dispatch.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "extra/extra_check.h"
#include "extra/file_statement.h"
#include "extra/set_statement.h"
#include "extra/subset_statement.h"
#include "extra/table_room.h"
#include "extra/transfer_statement.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"

namespace hv {

namespace {

// Runs the parser of one extra statement and, if it found no error, completes the entries that the
// statement made in the shared model tables. New file, set and subset entries are reached through
// the current table counts right after the parse, so nothing may add entries in between. Errors
// travel through the shared hvok flag, tested after each parse, while a premature end of the text
// stops the run. Entries are filled in and EXS records written before the caller can rely on them
// through exsuse.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

void eof_stop(bool eof, const char* routine, std::string& errmes) {
  if (eof) stop(routine, errmes, "E-EOF error");
}

// The needed coefficient `csno` appended to the list of the newest group.
void need_coefficient(std::int32_t csno, std::int32_t& count, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  // Room is requested for the next position before the count moves, so the write below stays
  // inside the table.
  room_for_csrig(m.tcsrig + 1, errmes);
  ++m.tcsrig;
  m.csrig[at(m.tcsrig)] = csno;
  ++count;
}

// The values of a coefficient that defines the new set: all assigned
// passes, none is an error, some a warning.
void assigned_values(std::int32_t csno, std::string& errmes) {
  // Only 'n' clears hvok; 's' gives a warning and the set is still accepted. The messages name the
  // set at numst, so this must run after the parser has entered it.
  Mqmgcom1& m = mqmgcom1();
  const char as = m.csas[at(csno)];
  if (as == 'a') return;
  if (as != 'n' && as != 's') stop("MGPEST", errmes, "E-Unexpected CSAS");
  hv_to_out('b', infun(), "\\\\n Coefficient '", std::string(tf_trim(m.csnam[at(csno)])),
            "' used in \"extra\" statement to define set '", std::string(tf_trim(m.stnam[at(m.numst)])), "'.");
  if (as == 'n') {
    hv_to_out('b', infun(), "%% Semantic problem. No values have been assigned to this coefficient.");
    mqsdec().hvok = false;
    mqpflags().semok = false;
  } else {
    hv_to_out('b', infun(), "%%WARNING Only some values have been assigned to this coefficient.");
    hvwrn("in", 1);
    tf_set_message(errmes, "W-Only some values assigned to coefficient in \"extra\" set statement");
  }
}

}  // namespace

void mgpefl(Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes) {
  CallName cn("MGPEFL");
  bool eof = false;
  std::int32_t tbn = 0;
  std::string fllab(80, ' ');
  mqsfl(eof, tbn, fllab, cm, cmdnum, cmchen, extras, errmes);
  eof_stop(eof, "MGPEFL", errmes);
  if (!mqsdec().hvok) return;
  Mqmgcom1& m = mqmgcom1();
  m.flsm[at(m.numfl)] = true;
  m.fludst[at(m.numfl)] = 'n';
}

void mgpest(std::int32_t exsun, bool& exsuse, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
            std::string& errmes) {
  CallName cn("MGPEST");
  Mqmgcom1& m = mqmgcom1();
  // Both counts are saved before the parse, but they mean different things: numig already stands
  // on this statement's own group, while numss is the last subset before it. The parse may raise
  // both through implied subsets.
  const std::int32_t g0 = m.numig;
  const std::int32_t s0 = m.numss;
  bool eof = false;
  std::int32_t tbn = 0;
  SetStatementOut o;
  mqsst(eof, tbn, o, !mgdebg().on(211), cm, cmdnum, cmchen, extras, errmes);
  eof_stop(eof, "MGPEST", errmes);
  Mqsdec& d = mqsdec();
  if (!d.hvok) return;
  // A value of 0 or less means that no coefficient was given. All three are examined before hvok
  // is tested again, so one statement can report several.
  for (std::int32_t c : {o.szcn, o.iscn, o.iecn})
    if (c > 0) assigned_values(c, errmes);
  if (!d.hvok) return;
  const std::int32_t s = m.numst;
  m.stiscn[at(s)] = o.iscn;
  m.stiecn[at(s)] = o.iecn;
  m.stisin[at(s)] = o.isin;
  m.stiein[at(s)] = o.iein;
  tf_assign(m.stistm[at(s)], o.istm);
  tf_assign(m.stelhd[at(s)], o.elhd);
  m.stelfn[at(s)] = o.elfn;
  m.stszst[at(s)] = o.szst;
  m.stszcn[at(s)] = o.szcn;
  // Every group of the statement starts with no needed coefficients; only the set's own group gets
  // a count, further down.
  for (std::int32_t g = g0; g <= m.numig; ++g) m.ncsrig[at(g)] = 0;
  std::int32_t count = 0;
  // An 'n' set can need the coefficient giving its size, an 'i' set those giving its start and
  // end. An 'i' set with both ends given by coefficients ends with a count of 2.
  if (m.sttp[at(s)] == 'n') {
    if (o.szcn > 0) need_coefficient(o.szcn, count, errmes);
  } else if (m.sttp[at(s)] == 'i') {
    if (o.iscn > 0) need_coefficient(o.iscn, count, errmes);
    if (o.iecn > 0) need_coefficient(o.iecn, count, errmes);
  } else {
    stop("MGPEST", errmes, "E-Unexpected STTP");
  }
  m.ncsrig[at(g0)] = count;
  for (std::int32_t g = g0; g <= m.numig; ++g) m.igvodurar[at(g)] = d.dfvodurar;
  if (m.igtp[at(g0)] != "st") stop("MGPEST", errmes, "E-Expect Set");
  exs_record(exsun, "st", g0, errmes);
  m.igtbn[at(g0)] = s;
  m.igtp[at(g0)] = "st";
  exsuse = true;
  // Implied subsets pair with the groups after g0 in order: with g0 = 10, s0 = 4 and two of them,
  // groups 11 and 12 take subsets 5 and 6.
  for (std::int32_t g = g0 + 1, k = 1; g <= m.numig; ++g, ++k) {
    if (m.igtp[at(g)] != "ss") stop("MGPEST", errmes, "E-Expect ss");
    exs_record(exsun, "ss", g, errmes);
    const std::int32_t ss = s0 + k;
    m.igtbn[at(g)] = ss;
    m.igtp[at(g)] = "ss";
    m.sstp[at(ss)] = o.stp;
    tf_assign(m.ssenhd[at(ss)], o.enhd);
    m.ssenfn[at(ss)] = o.enfn;
  }
}

void mgpess(std::int32_t exsun, bool& exsuse, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
            std::string& errmes) {
  CallName cn("MGPESS");
  Mqmgcom1& m = mqmgcom1();
  bool eof = false;
  std::int32_t tbn = 0;
  SubsetStatementOut o;
  mqsss(eof, tbn, o, cm, cmdnum, cmchen, extras, errmes);
  eof_stop(eof, "MGPESS", errmes);
  if (!mqsdec().hvok) return;
  const std::int32_t s = m.numss;
  m.ssenfn[at(s)] = o.enfn;
  tf_assign(m.ssenhd[at(s)], o.enhd);
  m.sstp[at(s)] = o.sstp;
  exs_record(exsun, "ss", m.numig, errmes);
  exsuse = true;
  m.igtbn[at(m.numig)] = s;
  m.igtp[at(m.numig)] = "ss";
}

void mgpetr(std::int32_t exsun, bool& exsuse, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
            std::string& errmes) {
  CallName cn("MGPETR");
  Mqmgcom1& m = mqmgcom1();
  bool eof = false;
  std::int32_t t = 0;
  mqstr(eof, t, cm, cmdnum, cmchen, extras, errmes);
  eof_stop(eof, "MGPETR", errmes);
  if (!mqsdec().hvok) return;
  const std::int32_t src = m.trfln1[at(t)];
  // A target equal to minus the source number means the updated version of that same file: source
  // 3 with target -3 sums to 0.
  if (src + m.trfln2[at(t)] == 0 && m.fludst[at(src)] != 'y') {
    hv_to_out('b', infun(), "%% Semantic problem. Nothing on file '", std::string(tf_trim(m.fllnam[at(src)])),
              "' is being\\\\n   updated, so updated version of this file is  .\\\\n ",
              " Hence transferring to updated version is not allowed.");
    // Returning here leaves exsuse as the caller had it and writes no EXS record for the refused
    // transfer.
    mqsdec().hvok = false;
    mqpflags().semok = false;
    return;
  }
  exs_record(exsun, "tr", m.numig, errmes);
  exsuse = true;
  m.igtbn[at(m.numig)] = m.numtr;
  m.igtp[at(m.numig)] = "tr";
}

}  // namespace hv
