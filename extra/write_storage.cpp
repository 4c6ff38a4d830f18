// Storing the WRITE and DISPLAY statements of the Command file.
#include "extra/write_storage.h"

#include <cstdlib>
#include <span>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "extra/extra_check.h"
#include "extra/table_room.h"
#include "extra/write_display.h"
#include "model/mqmgcom1.h"
#include "model/semantic_error.h"

namespace hv {

namespace {

constexpr char kName[] = "MGPE3T";

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t type = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, type);
  std::abort();
}

// A variable that was substituted out of the model cannot be shown.
void check_not_substituted(std::int32_t vcno, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const char st = m.vcstat[at(vcno)];
  // Only 'b' and 'c' let the variable be shown; any other status stops the run as a user error.
  if (st == 'b' || st == 'c') return;
  hv_to_out('t', 0, "\\\\n %% Sorry, cannot write or display values of variable \"", tf_fit(m.vcnam[at(vcno)], 15),
            "\"\\\\n  since it has been substituted out of the model.\\\\n");
  stop(errmes, "E-Cannot write subbed out variable", user_err_id);
}

}  // namespace

void mgpe3t(std::string_view caller, std::string_view kind, std::int32_t exsun, bool& exsuse, Hvcm& cm,
            std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes) {
  CallName cn(kName);
  if (caller != "mg" && caller != "dx") stop(errmes, "E-unexpected caller");
  Mqmgcom1& m = mqmgcom1();
  const bool write = kind == "wr";
  if (write) {
    if (!extras) stop(errmes, "E-Expect EXTRAS true");
    room_for_writes(m.numwr + 1, errmes);
  } else if (kind == "ds") {
    if (!extras) stop(errmes, "E-Expect EXTRAS true");
  } else {
    stop(errmes, "E-Unexpected IGTYPE");
  }
  // Taken before parsing, which can add groups, sets and subsets. Group g0 is the statement's own
  // on entry, and the added ones follow it.
  const std::int32_t g0 = m.numig, st0 = m.numst, ss0 = m.numss;
  TokenArea tk;
  WriteDisplayOut o;
  mqsrwd(kind, o, tk, cm, cmdnum, cmchen, extras, errmes);
  if (o.eof) stop(errmes, "E-EOF encountered");
  // A rejected statement leaves before the exs_record calls below, with `exsuse` untouched.
  if (!mqpflags().semok) return;

  m.igtbn[at(g0)] = o.stmt;
  room_for_csrig(m.tcsrig + 1, errmes);
  incpar(m.tcsrig + 1, m.dcsrig, "DCSRIG", errmes);
  ++m.tcsrig;
  // The statement's group goes behind the groups its arguments added.
  for (std::int32_t g = g0; g < m.numig; ++g) {
    // With g0 = 2 and three added groups, 3 to 5 move down to 2 to 4 and the statement takes 5.
    // The loop must go upwards, since each step overwrites an entry that the step before has
    // already copied.
    m.igtp[at(g)] = m.igtp[at(g + 1)];
    m.igtbn[at(g)] = m.igtbn[at(g + 1)];
    m.ncsrig[at(g)] = m.ncsrig[at(g + 1)];
  }
  m.igtp[at(m.numig)] = std::string(kind);
  m.igtbn[at(m.numig)] = o.stmt;
  m.ncsrig[at(m.numig)] = 1;

  if (write) {
    // The parser has already counted the statement, so NUMWR is its own number and not that of the
    // last write before it.
    const std::int32_t w = m.numwr;
    const std::size_t k = at(w);
    m.wrfln[k] = o.xwrfln;
    tf_assign(m.wrhd[k], o.xwrhd);
    m.wrvltp[k] = o.xwrvltp;
    m.wrcsn[k] = o.xwrcsn;
    tf_assign(m.wrlb[k], o.xwrlb);
    tf_assign(m.wrln[k], o.xwrln);
    for (std::int32_t a = 1; a <= 7; ++a) {
      // Argument a of write w lies at (w-1) + (a-1)*MMNWR: with a capacity of 10, write 2 has its
      // arguments at 1, 11, 21 and so on. Growing the table has to keep this layout.
      const std::size_t p = k + at(a) * static_cast<std::size_t>(m.mmnwr);
      m.wrarg[p] = o.xrdarg[at(a)];
      m.wrseteltisin[p] = mqsrwd1().seteltisin[at(a)];
    }
    m.wrvar[k] = o.xwrvar;
    m.wrtp[k] = o.wrtype;
    m.wrmaptp[k] = o.xwrmaptp;
  } else {
    const std::size_t k = at(m.numds);
    m.dscsn[k] = o.xdscsn;
    tf_assign(m.dslb[k], o.xdslb);
    for (std::int32_t a = 1; a <= 7; ++a) {
      const std::size_t p = k + at(a) * static_cast<std::size_t>(m.mmnds);
      m.dsarg[p] = o.xrdarg[at(a)];
      m.dsseteltisin[p] = mqsrwd1().seteltisin[at(a)];
    }
  }

  // The statement's own qualifier wins over the default in force. The mark goes to the groups and
  // to the sets and subsets added here, not to sets that were there before.
  const char mark = o.xigpsim == 'y' ? 'y' : mqsdec().dfvodurar;
  for (std::int32_t g = g0; g <= m.numig; ++g) m.igvodurar[at(g)] = mark;
  std::int32_t nst = st0, nss = ss0, added_ss = 0;
  for (std::int32_t g = g0; g < m.numig; ++g) {
    m.ncsrig[at(g)] = 0;
    const std::string& tp = m.igtp[at(g)];
    if (tp == "st") {
      exs_record(exsun, "st", g, errmes);
      // New sets are numbered on from the old total in group order: with 8 sets before, the first
      // "st" group gets 9.
      m.igtbn[at(g)] = ++nst;
      m.stvodurar[at(nst)] = mark;
    } else if (tp == "ss") {
      exs_record(exsun, "ss", g, errmes);
      m.igtbn[at(g)] = ++nss;
      m.ssvodurar[at(nss)] = mark;
      ++added_ss;
    } else {
      stop(errmes, "E - Unexpected IGTP");
    }
  }
  m.csrig[at(m.tcsrig)] = write ? o.xwrcsn : o.xdscsn;
  nssbfi().nssbefig = m.numss;
  // Every new subset must have a group of its own, or the numbers just given would be wrong.
  if (m.numig > g0 && m.numss != ss0 + added_ss) stop(errmes, "E-expect NUMSS=KSS here");
  exs_record(exsun, kind, m.numig, errmes);
  m.igtbn[at(m.numig)] = write ? m.numwr : m.numds;
  m.igtp[at(m.numig)] = std::string(kind);

  if (write && m.wrvar[at(m.numwr)]) check_not_substituted(m.wrcsn[at(m.numwr)], errmes);
  if (write && m.wrtabletype[at(m.numwr)] != 'n') {
    std::int32_t before = 0;
    // The members of all table writes lie one write after another in cvwritetable, so the earlier
    // counts give this one's start: counts 0 and 3 put its first member at 4.
    inttot(m.mmnwr, m.numwr - 1, std::span<const std::int32_t>(m.numcvwritetable), before, errmes);
    for (std::int32_t k = 1; k <= m.numcvwritetable[at(m.numwr)]; ++k) {
      const std::int32_t e = m.cvwritetable[at(before + k)];
      // Negative members are variables; coefficients need no check.
      if (e < 0) check_not_substituted(-e, errmes);
    }
  }
  // A display marks a variable by its sign: -2 is variable 2.
  if (!write && m.dscsn[at(m.numds)] < 0) check_not_substituted(-m.dscsn[at(m.numds)], errmes);
  exsuse = true;
}

}  // namespace hv
