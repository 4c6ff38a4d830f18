// The to-do flags of statement groups and coefficients for one pass.
#include "model/pass_todo.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cmf/result_units.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_file_checks.h"
#include "model/mqmgcom1.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Turns a 1-based table number into an array index. The number must be at least 1, as 0 would wrap
// to a huge index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("MGRFTD", errmes, prog_err_id);
  std::abort();
}

// Working state of one `mgrftd` call. Need travels backwards through it: a group to be done marks
// the coefficients it uses, and a marked coefficient switches on the earlier group that reads or
// computes it. It holds references to the caller's input and message, so it must not outlive them.
struct Todo {
  Todo(const PassTodoInput& i, std::string& e) : in(i), errmes(e) {}
  const PassTodoInput& in;
  std::string& errmes;
  Mqmgcom1& m = mqmgcom1();
  bool first = false;
  // The `igvodurar` value whose displays and writes this pass handles: 'y' in VoduRar passes 2 and
  // 3, otherwise 'n'.
  char served = 'n';
  // Once set it stays set for all later sweeps of the call, and brings in the other formulas with
  // random functions.
  bool random = false;
  std::vector<std::int32_t> list_start;  // offset in CSRIG before group g

  // False for entries below 1, so special codes such as -1 or -100 can be passed without a test.
  bool marked(std::int32_t c) const { return c >= 1 && m.cscalc[at(c)] == 'y'; }
  void mark(std::int32_t c) {
    if (c >= 1) m.cscalc[at(c)] = 'y';
  }
  bool done(std::int32_t g) const { return m.doig[at(g)] == 'y'; }
  void set_done(std::int32_t g) { m.doig[at(g)] = 'y'; }
  std::int32_t n_of(std::int32_t g) const { return m.ncsrig[at(g)]; }
  // Both numbers are 1-based: with list lengths 2, 3 and 1 the offsets are 0, 2 and 5, so entry 1
  // of group 2 is the third element of CSRIG.
  std::int32_t entry(std::int32_t g, std::int32_t i) const { return m.csrig[at(list_start[at(g)] + i)]; }
  bool mapping(std::int32_t c) const { return c >= 1 && m.csmpdm[at(c)] >= 1 && m.csmpcd[at(c)] >= 1; }
  bool firstorpre() const { return first || in.prelim; }
  bool vr23() const { return in.vodurarpass2 || in.vodurarpass3; }

  // Whether a DISPLAY or WRITE of group g is done, given its run switches.
  bool shown(std::int32_t g, bool on, bool on_orig, bool every_pass) const {
    // Groups up to `numigo` need both switches; later groups depend on the first alone.
    const bool d = g <= in.numigo ? on && on_orig : on;
    if (in.vodurarpass3) return d;
    return d && (first || every_pass || (in.cpdoac && !in.cpfstpasdoneaccrun));
  }

  // The lists of the tables lie end to end in `cvwritetable`, and type 'n' tables take no room
  // there. With types 'n' and 'c' and counts 3 and 2, the list of table 3 starts after 2 entries.
  void table_marks(std::int32_t w) {
    std::int32_t o = 0;
    for (std::int32_t k = 1; k < w; ++k)
      if (m.wrtabletype[at(k)] != 'n') o += m.numcvwritetable[at(k)];
    for (std::int32_t k = 1; k <= m.numcvwritetable[at(w)]; ++k) {
      const std::int32_t c = m.cvwritetable[at(o + k)];
      if (c >= 1) mark(c);
    }
  }

  // Applies the rule for the kind of group `g`. Loop groups ("lp") match no branch, as `sweep`
  // sets their flags itself.
  void group_rule(std::int32_t g, bool w_flag) {
    const std::string& k = m.igtp[at(g)];
    const char p = m.igvodurar[at(g)];
    const std::int32_t n = n_of(g);
    const std::int32_t l1 = n >= 1 ? entry(g, 1) : 0;
    if (k == "ds") {
      if (p != served) return;
      if (n != 1) stop(errmes, "E-Expect NCSRIG=1 for display");
      // Leaves the flag as it stands, unlike the branch below, which clears it when the switches
      // rule the display out.
      if (in.prelim || in.vodurarpass1 || in.vodurarpass2) return;
      if (shown(g, in.dods, in.dodso, in.dsalls)) {
        mark(l1);
        set_done(g);
      } else {
        m.doig[at(g)] = 'n';
      }
    } else if (k == "wr") {
      if (p != served || in.prelim || in.vodurarpass1 || in.vodurarpass2) return;
      if (!shown(g, in.dowr, in.dowro, in.wtalls)) {
        m.doig[at(g)] = 'n';
        return;
      }
      const std::int32_t w = m.igtbn[at(g)];
      const char vl = m.wrvltp[at(w)];
      if (vl == 'T') {
        if (m.wrtabletype[at(w)] == 'n') stop(errmes, "E-Expect WRVLTP to be c or v");
        table_marks(w);
      } else if (vl == 'c') {
        if (m.wrtabletype[at(w)] == 'n')
          mark(l1);
        else
          table_marks(w);
      }
      // Reached for other WRVLTP values too: such a write is done without marking a coefficient.
      set_done(g);
    } else if (k == "zd") {
      // Only the coefficient is marked; the flag of the group itself is not touched.
      if (n == 1) mark(l1);
      if (n >= 2) stop(errmes, "E-NCSIV/zd problem");
    } else if (k == "st") {
      if (n >= 1 && ((in.prelim && p == 'n') || (in.vodurarpass2 && p == 'y')))
        for (std::int32_t i = 1; i <= n; ++i) mark(entry(g, i));
    } else if (k == "rd") {
      read_rule(g, p, n, l1);
    } else if (k == "fm") {
      formula_rule(g, p, n, l1, w_flag);
    }
  }

  // An ordinary coefficient is read when everything is wanted or a later group needs it; the
  // remaining cases depend on the pass. A mapping is read by pass alone, without looking at its
  // mark.
  void read_rule(std::int32_t g, char p, std::int32_t n, std::int32_t c) {
    bool d = false;
    if (!mapping(c)) {
      if (in.doalli || marked(c))
        d = true;
      else if (in.vodurarpass1)
        d = p == 'n';
      else if (in.vodurarpass3)
        d = p == 'y';
      else
        d = in.prelim && n == 2 && entry(g, 2) == -1;
    } else {
      d = (firstorpre() && p == 'n') || (p == 'y' && vr23());
    }
    if (d) set_done(g);
    // Tests the stored flag and not `d`, because `equal_reads` may have switched the group on
    // after an earlier sweep. Its coefficient must then be marked as well.
    if (done(g)) mark(c);
  }

  // The first list entry selects the rule: a positive number is the coefficient computed, and the
  // negative codes are formulas with another kind of result. Entries from the second on are the
  // coefficients the formula uses.
  void formula_rule(std::int32_t g, char p, std::int32_t n, std::int32_t l1, bool w_flag) {
    const std::int32_t f = m.igtbn[at(g)];
    const bool rnd = m.fmhasrandom[at(f)] == 'y';
    bool d = false;
    if (l1 == -1) {
      if ((in.prelim && (in.dopre || first)) || (!in.prelim && first && !in.dopre))
        d = p == 'n' || (p == 'y' && in.vodurarpass2);
      else
        d = (in.vodurarpass2 && p == 'y') || (p == 'n' && firstorpre());
      if (d && rnd) random = true;
    } else if (l1 == -100) {
      d = in.doas && !in.prelim && !in.vodurarpass2;
    } else if (l1 == -101 || l1 == -102) {
      // `w_flag` is true only when a done group was already met in the same loop range, so outside
      // a loop these groups are not switched on here.
      d = w_flag;
    } else if (l1 >= 1 && !mapping(l1)) {
      d = in.doalli || marked(l1);
      if (!in.doalli && marked(l1) && rnd) random = true;
    } else if (l1 >= 1) {
      d = (p == 'n' && firstorpre()) || (p == 'y' && vr23());
    } else {
      stop(errmes, "E-Unexpected CSNO here: " + std::to_string(l1));
    }
    if (random && rnd && ((p == 'n' && firstorpre()) || (p == 'y' && in.vodurarpass2))) d = true;
    const char ras = m.fmhasras[at(f)];
    if (ras == 'y' || ras == 'Y') {
      if (n != 7 && n != 8) {
        hv_to_out('t', 0, "  [NCSIV=", std::to_string(n), "]");
        stop(errmes, "E-Unexpected NCSIV for RAS formula");
      }
      // Three consecutive entries are tested. With 8 entries, 'y' looks at 6 to 8 and 'Y' at 5 to
      // 7; one marked coefficient among them is enough to do the formula.
      const std::int32_t last = ras == 'y' ? n : n - 1;
      for (std::int32_t i = last - 2; i <= last; ++i)
        if (marked(entry(g, i))) d = true;
    }
    if (d || (in.vodurarpass3 && l1 >= 1 && p == 'y') || (in.vodurarpass1 && p == 'n' && l1 >= 1 && l1 <= in.numucs)) {
      set_done(g);
      for (std::int32_t i = 2; i <= n; ++i) {
        const std::int32_t c = entry(g, i);
        if (c >= 1)
          mark(c);
        else if (!vr23())
          // Only the VoduRar passes 2 and 3 take other entries: the list
          // of the Table file is damaged.
          aux_corrupt(mgun1().axtun, "header \"CSRI\": statement group " + std::to_string(g) + " lists " +
                                         std::to_string(c) + ", not a coefficient, outside the VoduRar passes");
      }
    }
    // Also covers a flag set in an earlier sweep. A negative code in `l1` is ignored by `mark`.
    if (done(g)) mark(l1);
  }

  // Runs from the last group to the first, so that the users of a coefficient have marked it
  // before the group that makes it is judged. Inside a loop a need can also run from the start of
  // the body to its end, which one backward pass misses; the range is therefore repeated once per
  // group in it. A loop over groups 4 to 7 is swept four times.
  void sweep() {
    std::int32_t g = m.numig;
    while (g >= 1) {
      std::int32_t lo = g, reps = 1;
      if (m.igtp[at(g)] == "lp") {
        const Tploopig& rec = m.loopigarray[at(m.igtbn[at(g)])];
        // Going backwards, a loop is met at its end record, which names the matching begin. Inner
        // loops are handled within the range of the outer one.
        if (rec.beginendtype == 'e') {
          lo = rec.matchingigno;
          reps = std::max(rec.igno - rec.matchingigno + 1, 1);
          g = rec.igno;
        }
      }
      // Kept across the repetitions. If only group 5 of loop 4 to 7 is done, the first repetition
      // sets the begin at 4, and the second sets the end at 7.
      bool w = false;
      for (std::int32_t r = 0; r < reps; ++r) {
        for (std::int32_t h = g; h >= lo; --h) {
          group_rule(h, w);
          if (m.igtp[at(h)] != "lp") {
            if (done(h)) w = true;
          } else if (done(h) || w) {
            set_done(h);
            w = true;
          }
        }
      }
      g = lo - 1;
    }
  }

  // Switches on two-entry reads that share their second entry with a read being done. The
  // preliminary pass looks at all groups, other passes only at those before it.
  void equal_reads() {
    for (std::int32_t g = m.numig; g >= 1; --g) {
      if (m.igtp[at(g)] != "rd" || !done(g) || n_of(g) != 2) continue;
      const std::int32_t top = in.prelim ? m.numig : g - 1;
      for (std::int32_t g2 = 1; g2 <= top; ++g2)
        if (m.igtp[at(g2)] == "rd" && n_of(g2) == 2 && entry(g2, 2) == entry(g, 2)) set_done(g2);
    }
  }

  // Returns true only if a flag went from off to on. Clearing a flag does not count, so it cannot
  // ask for another sweep.
  bool late_additions() {
    bool changed = false;
    for (std::int32_t g = 1; g <= m.numig; ++g) {
      const char p = m.igvodurar[at(g)];
      const bool was = done(g);
      const bool skip_pass = (in.prelim && p == 'y') || (in.vodurarpass2 && p == 'n');
      const std::int32_t n = n_of(g);
      if (m.igtp[at(g)] == "fm" && n >= 1 && entry(g, 1) == -100) {
        if (skip_pass || in.doasch == 'n') {
          m.doig[at(g)] = 'n';
          continue;
        }
        bool all = true;
        for (std::int32_t i = 2; i <= n; ++i) {
          const std::int32_t c = entry(g, i);
          // In the preliminary pass an unmarked entry, or one below 1, keeps the group off. In
          // VoduRar pass 2 only unmarked coefficients with `csvodurar` 'y' do. A list with nothing
          // after its first entry passes.
          if (in.prelim ? !marked(c) : (c >= 1 && m.csvodurar[at(c)] == 'y' && !marked(c))) all = false;
        }
        if (all) set_done(g);
      } else if (m.igtp[at(g)] == "wr") {
        if (skip_pass || !in.dowr) {
          m.doig[at(g)] = 'n';
          continue;
        }
        const std::int32_t l1 = n >= 1 ? entry(g, 1) : 0;
        // A write whose first entry is not a coefficient keeps the flag it had.
        if (l1 >= 1) m.doig[at(g)] = marked(l1) ? 'y' : 'n';
      } else {
        continue;
      }
      if (done(g) && !was) changed = true;
    }
    return changed;
  }
};

}  // namespace

// Clears both flag arrays, sets the first marks from the switches, then sweeps until the flags
// settle. The marks must be complete before the first sweep, since that is what the groups are
// judged by.
void mgrftd(const PassTodoInput& in, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (in.prelim && in.doalli) stop(errmes, "E-PRELIM/DOALLI problem");
  // Header reads stay silent while the flags are worked out.
  std::string echo(5, ' ');
  // The current setting is kept in `echo` and put back after the sweeps.
  hveha(echo, errmes);
  hvseha("off", errmes);
  Todo t(in, errmes);
  t.first = in.kstep == 1 && in.kmstsl == 1 && in.ksint == 1;
  t.served = in.vodurarpass2 || in.vodurarpass3 ? 'y' : 'n';
  std::fill(m.doig.begin(), m.doig.begin() + m.numig, 'n');
  std::fill(m.cscalc.begin(), m.cscalc.begin() + m.numcs, 'n');
  t.list_start.assign(static_cast<std::size_t>(std::max(m.numig, 1)), 0);
  for (std::int32_t g = 2; g <= m.numig; ++g) t.list_start[at(g)] = t.list_start[at(g - 1)] + m.ncsrig[at(g - 1)];

  // 2. Coefficients of the initial range tests.
  if (t.first && in.inrtst != 'n' && m.numcs > 0) {
    std::vector<std::string> v(static_cast<std::size_t>(m.numcs), std::string(1, ' '));
    std::string lname(70, ' ');
    getcvc(in.axtun, "CSRC", v, m.numcs, 1, m.numcs, 1, lname, errmes);
    // Assigns instead of adding, so it has to come before the marks below or it would wipe them
    // out.
    for (std::int32_t c = 1; c <= m.numcs; ++c) m.cscalc[at(c)] = v[at(c)][0];
  }

  // 3. First marks.
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    // The length test comes first because the second character is read next.
    if (!t.mapping(c) || m.csmptp[at(c)].size() < 2 || m.csmptp[at(c)][1] != 'p') continue;
    const char vr = m.csvodurar[at(c)];
    if ((vr == 'n' && t.firstorpre()) || (vr == 'y' && t.vr23())) t.mark(c);
  }
  if (in.alluc1 || in.alluc2) {
    const std::int32_t top = in.slcasc ? m.numcs : in.numucs;
    for (std::int32_t c = 1; c <= top; ++c) {
      if (m.csow[at(c)]) continue;
      // `alluc1` wins when both switches are on and limits the marks to coefficients with
      // `csvodurar` 'n'.
      if (in.alluc1 ? m.csvodurar[at(c)] == 'n' : true) t.mark(c);
    }
  }
  if ((in.dolev || in.homotypetocheck != ' ') && t.first)
    for (std::int32_t v = 1; v <= m.numvc; ++v)
      if (m.vclev[at(v)] >= 1) t.mark(m.vclev[at(v)]);
  const bool normal = !in.prelim && !in.vodurarpass1 && !in.vodurarpass2 && !in.vodurarpass3;
  if (in.pgdsim && normal)
    for (std::int32_t c = 1; c <= m.numcs; ++c)
      if (m.csnud[at(c)] == 'y') t.mark(c);
  if (in.doeq && normal) {
    std::int32_t o = 0;
    for (std::int32_t v = 1; v <= m.numvc; ++v) {
      if (m.smnd[at(v)] == 'y')
        for (std::int32_t k = 1; k <= m.ncsmvc[at(v)]; ++k) t.mark(m.csmvc[at(o + k)]);
      // Advanced for skipped variables too, as the lists are packed. With counts 2 and 3, the list
      // of variable 3 starts after 5 entries even if the first two are passed over.
      o += m.ncsmvc[at(v)];
    }
  }

  // 4 to 7. Sweeps until the late additions change nothing.
  for (;;) {
    t.sweep();
    if (t.firstorpre()) t.equal_reads();
    if (!in.prelim && !in.vodurarpass2) break;
    // A group switched on late can switch on its enclosing loop, and with it the -101 and -102
    // formulas there, so the sweep is run again.
    if (!t.late_additions()) break;
  }

  hvseha(tf_trim(echo), errmes);
  if (mgdebg().on(176)) {
    hv_to_out('t', 0, "DOIG values at end of MGRFTD:");
    for (std::int32_t g = 1; g <= m.numig; ++g) hv_to_out('t', 0, std::string(1, m.doig[at(g)]));
  }
}

}  // namespace hv
