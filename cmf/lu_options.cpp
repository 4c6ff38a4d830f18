// LU factorisation options and start sizes from the Command file.
#include "cmf/lu_options.h"

#include <algorithm>
#include <vector>

#include "cmf/lookup.h"
#include "cmf/run_switches.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "sim/hvlu_analyse.h"
#include "sys/switches.h"

namespace hv {

namespace opcf {

namespace {

// Reads the statements that choose and tune the LU factorisation and stores the answers in the run
// settings, hvbas1(), the parameters of the analysis and the Call record. lu_family picks one of
// two readers, new_family or older_family, and may clear an option that singular_equations read
// before it. mgsnz turns the start sizes into three numbers, guided by the SU24 choice and the
// settings left by these steps. One-letter answers come through the helper below, where a blank
// means no answer and falls to the default case.
char letter(Call& c, std::string_view key, std::int32_t wrdno, std::string_view opts) {
  bool found = false;
  std::string v(20, ' ');
  cmpsoc(c.cm, key, wrdno, opts, found, v, c.errmes);
  return found ? v[0] : ' ';
}

// The share_memory statements: every one is taken, and the word after the
// keyword (after its "=" when there is one) is kept.
void share_memory(Call& c) {
  RunSettings& rs = run_settings();
  std::vector<std::string> words;
  for (;;) {
    std::int32_t num = 0;
    cmgnck(c.cm, "share_memory", num, c.errmes);
    if (num == 0) break;
    std::string w(20, ' ');
    std::int32_t nextp = 0;
    cmgnwc(c.cm, w, num, 1, nextp, 1, c.errmes);
    // For "share_memory = yes ;" the second word is "=", so the next word is read from nextp with
    // skip 0; for "share_memory yes ;" the second word is the answer already.
    if (tf_trim(w) == "=") {
      std::int32_t p = nextp;
      cmgnwc(c.cm, w, num, p, nextp, 0, c.errmes);
    }
    words.emplace_back(tf_trim(w));
  }
  // The flags are gathered over all the statements, so "yes" in one and "no_coeff" in another act
  // together, in either order.
  bool yes = false, no = false, nocoeff = false;
  for (const std::string& w : words) {
    if (eq_ic(w, "yes")) yes = true;
    if (eq_ic(w, "no")) no = true;
    if (eq_ic(w, "no_coeff")) nocoeff = true;
  }
  if (yes && no) {
    hv_to_out('t', 0, "%% Statements \"share_memory yes ;\" and \"share_memory no ;\" not both allowed.");
    stop(c, "E-Problem with share_memory statements", user_err_id);
  }
  // For caller "dx" this is required even when no share_memory statement was read.
  if (c.caller == "dx" && !c.a.offer_csshm) stop(c, "E-OFFER_CSSHM problem in DORPAX [Sharing memory.]", prog_err_id);
  if (yes) {
    // csshm is switched on only when sharing is offered and "no_coeff" is absent; if it is on
    // already it stays on, even with "no_coeff". nzshm follows from "yes" in all three cases. "no"
    // alone changes neither flag.
    if (c.a.offer_csshm && !nocoeff) {
      rs.mgmemwf.csshm = true;
      hv_to_out('t', 0, " [Sharing memory.]");
    } else if (rs.mgmemwf.csshm) {
      hv_to_out('t', 0, " [Sharing memory.]");
    } else {
      hv_to_out('t', 0, " [Sharing memory, but coefficients do not.]");
    }
    rs.mgmemwf.nzshm = true;
  }
}

void older_family(Call& c) {
  RunSettings& rs = run_settings();
  auto& bas = hvbas1();
  // Must come first: nzshm decides the defaults of the compress and increase_mmnz switches below.
  share_memory(c);
  {
    // The statement asks about SU12, the opposite of use48. The value is inverted on the way in
    // and again on the way out, so a `t` that cmpyn leaves alone gives use48 back unchanged.
    bool t = !c.o.use48;
    cmpyn(c.cm, "M28", t, "Using SU12 routines (rather than SU24)", "Using SU24 routines (rather than SU12)", c.errmes);
    c.o.use48 = !t;
  }
  cmpyn(c.cm, "Markowitz pivots in SU24", rs.markowitzpivots, "Will select Markowitz pivots in SU24",
        "Will not select Markowitz pivots in SU24", c.errmes);
  cmpyn(c.cm, "su24 use_original", rs.use48orig, "Will use original version of SU24 routines",
        "Will not use original version of SU24 routines", c.errmes);
  switch (letter(c, "su24 compress =", 4, "yfn")) {
    case 'y':
      bas.compresssu24a = "yes";
      hv_to_out('t', 0, "(Will do compressions in SU24A.)");
      break;
    case 'f':
      bas.compresssu24a = "few";
      hv_to_out('t', 0, "(Will do only a FEW compressions in SU24A.)");
      break;
    case 'n':
      bas.compresssu24a = "no ";
      hv_to_out('t', 0, "(Will NOT do compressions in SU24A.)");
      break;
    default:
      // Without an answer, shared memory selects "yes"; otherwise the value set earlier stands.
      if (rs.mgmemwf.nzshm) {
        bas.compresssu24a = "yes";
        hv_to_out('t', 0, "(Will do compressions in SU24A since are sharing memory.)");
      }
      break;
  }
  switch (letter(c, "su24 increase_mmnz =", 4, "smfv")) {
    case 's':
      // The rates are padded to 8 characters, the length of "veryfast".
      bas.increasemmnzratesu24 = "slow    ";
      hv_to_out('t', 0, "(Will increase MMNZ slowly in SU24.)");
      break;
    case 'm':
      bas.increasemmnzratesu24 = "medium  ";
      hv_to_out('t', 0, "(Will increase MMNZ at a medium rate in SU24.)");
      break;
    case 'f':
      bas.increasemmnzratesu24 = "fast    ";
      hv_to_out('t', 0, "(Will increase MMNZ fast in SU24.)");
      break;
    case 'v':
      bas.increasemmnzratesu24 = "veryfast";
      hv_to_out('t', 0, "(Will increase MMNZ very fast in SU24.)");
      break;
    default:
      if (rs.mgmemwf.nzshm) {
        bas.increasemmnzratesu24 = "medium  ";
        hv_to_out('t', 0, "(Will increase MMNZ at a medium rate in SU24 since are sharing memory.)");
      }
      break;
  }
}

void new_family(Call& c) {
  RunSettings& rs = run_settings();
  hvlu::MSu25flo& lu = hvlu::m_su25flo();  // read by the analysis
  bool found = false;
  std::string cval(80, ' ');
  std::int32_t ival = 0;
  float rval = 0.0f;
  // cval, ival and rval are shared by these reads, so a value is stored only when its own
  // statement was found. Otherwise the parameter keeps its setting and cannot pick up a number
  // left by an earlier read.
  cmpsc(c.cm, "HVLUSearchDepth =", "i", 3, found, cval, ival, rval, c.errmes);
  if (found) lu.lu_max_search = ival;
  cmpsc(c.cm, "HVLUEpsColFilter =", "r", 3, found, cval, ival, rval, c.errmes);
  if (found) lu.lu_eps_col = rval;
  cmpsc(c.cm, "HVLUMaxColDense =", "i", 3, found, cval, ival, rval, c.errmes);
  if (found) lu.lu_max_col_dense = ival;
  cmpsc(c.cm, "HVLUPivotReuseU =", "r", 3, found, cval, ival, rval, c.errmes);
  if (found) lu.lu_reuse_u = rval;
  cmpyn(c.cm, "HVLUOptimize", lu.hvluoptimize, "Performing no simulations but optimize the LU parameters", "",
        c.errmes);
  if (!lu.hvluoptimize) {
    hv_to_out('t', 0, "  ");
    hv_to_out('t', 0, " Using Holvard optimized version of LU decompositions ");
    hv_to_out('t', 0, " With this option active several old options are obsolete.");
    hv_to_out('t', 0, " These options concern: Markowitz pivots, and those starting with pivots, SU24 and SU12. ");
    hv_to_out('t', 0, "  ");
    hv_to_out('t', 0, " Search depth for LU is set to ", str_from_int(lu.lu_max_search));
    hv_to_out('t', 0, " Column Filter threshold is set to ", str_from_re(lu.lu_eps_col));
    hv_to_out('t', 0, " Pivot paramter for reuse is set to ", str_from_re(lu.lu_reuse_u));
    hv_to_out('t', 0, "  ");
  }
  // share_memory is not called on this path, so the flag is cleared here; mgsnz reads it for the
  // wording of its message.
  rs.mgmemwf.nzshm = false;
}

}  // namespace

// ---- step 6 --------------------------------------------------------------------

void singular_equations(Call& c) {
  // Has to run before lu_family, which turns stsgse off again when the new LU is used.
  cmpyn(c.cm, "structurally singular solve modified equations", run_settings().stsgse,
        "Will solve modified equations if structurally singular",
        "Will not solve modified equations if structurally singular", c.errmes);
}

// ---- step 8 --------------------------------------------------------------------

void lu_family(Call& c) {
  RunSettings& rs = run_settings();
  rs.usehvlu = true;
  cmpyn(c.cm, "HolvardLU", rs.usehvlu,
        "Using Holvards version of LU decomposition (improved version of the standard LU)",
        "Using Pre Release 12 version (standard LU + reuse of pivots)", c.errmes);
  // Can be tested only once the HolvardLU answer is in. The clash drops the option with a warning
  // instead of an error stop.
  if (rs.stsgse && rs.usehvlu) {
    rs.stsgse = false;
    hv_to_out('t', 0, "%%W-solving modified equations not implemented for new LU algorithm.");
    hv_to_out('t', 0, "    The option will be ignored.");
    hvwrn("in", 1, "input");
  }
  cmpyn(c.cm, "LU decompose transpose", c.a.ludecomposetranspose, "Will LU decompose transpose of LHS Matrix",
        "Will LU decompose the usual LHS Matrix (not its transpose)", c.errmes);
  if (rs.usehvlu) {
    new_family(c);
  } else {
    older_family(c);
  }
}

// ---- step 10 -------------------------------------------------------------------

void pivots(Call& c) {
  // The answer is word 5, as in "pivots modify SU24 = yes": the phrase has three words and "=" is
  // the fourth. "a" and "y" differ in whether new entries on the diagonal are allowed, and no
  // answer keeps the present value.
  switch (letter(c, "pivots modify SU24", 5, "nay")) {
    case 'n':
      c.a.modifypivotinfocmffile = "no   ";
      hv_to_out('t', 0, "\\\\n (Will not modify pivots for SU24.)");
      break;
    case 'a':
      c.a.modifypivotinfocmffile = "above";
      hv_to_out(
          't', 0,
          "\\\\n (Will modify pivots for SU24\\\\n   only if all new entries are above diagonal in permuted LHS.)");
      break;
    case 'y':
      c.a.modifypivotinfocmffile = "yes  ";
      hv_to_out(
          't', 0,
          "\\\\n (Will modify pivots for SU24\\\\n   if all new entries are above or in diagonal in permuted LHS.)");
      break;
    default:
      break;
  }
  switch (letter(c, "pivots keep adding SU24", 6, "ny")) {
    case 'n':
      c.a.keepaddingrupivcmffile = "no ";
      hv_to_out('t', 0, "\\\\n (Will NOT keep adding to pivot set for SU24.)");
      break;
    case 'y':
      c.a.keepaddingrupivcmffile = "yes";
      hv_to_out('t', 0, "\\\\n (Will keep adding to pivot set for SU24.)");
      break;
    default:
      break;
  }
}

}  // namespace opcf

// ---- start sizes ------------------------------------------------------------------

void mgsnz(std::string_view caller, bool use48, Hvcm& cm, std::string& errmes) {
  static constexpr char kMgsnz[] = "MGSNZ";
  CallName cn(kMgsnz);
  auto stop = [&](std::string_view text, std::int32_t cls) {
    tf_set_message(errmes, text);
    error_stop(kMgsnz, errmes, cls);
    hvstop(errmes);
  };
  if (caller != "mg" && caller != "dx" && caller != "wk")
    stop("E-Unexpected CALLER: " + std::string(caller), prog_err_id);
  RunSettings& rs = run_settings();
  auto& z = rs.mgstmnz;
  // Reset before the early return, so that a run without a Command file does not keep sizes from
  // an earlier call.
  z.stmnz = z.stmnz1 = z.stmnz2 = -1;
  bool iscmf = false;
  hvcmdf(iscmf, errmes);
  if (!iscmf) return;
  auto read = [&](std::string_view key, std::int32_t& v) {
    bool found = false;
    std::string cval(80, ' ');
    float rval = 0.0f;
    cmpsc(cm, key, "i", 5, found, cval, v, rval, errmes);
    // An absent size becomes -1, so the std::max calls below prefer a given size of 0 or more.
    if (!found) v = -1;
    return found;
  };
  std::int32_t a = -1, b = -1, c = -1;
  const bool mgdx = caller != "wk";
  // For "wk" this read is skipped, so a "start with MMNZ2" statement stays untaken and leads to
  // the stop at the end.
  const bool fc = mgdx && read("start with MMNZ2 =", c);
  const bool fb = read("start with MMNZ1 =", b);
  const bool fa = read("start with MMNZ =", a);
  if (fa || fb || fc) {
    z.stmnz = a;
    z.stmnz1 = fa ? std::max(b, a) : b;
    z.stmnz2 = c;
    const std::int32_t m = std::max(a, b);
    // With MMNZ 1000, MMNZ1 3000 and MMNZ2 2000, m is 3000. use48 gives 3000, 3000 and 2000, and
    // without MMNZ2 the third falls back to 1000. Without use48 the first stays 1000 and the other
    // two become the largest of the three, 3000.
    if (!rs.use48orig) {
      if (use48) {
        z.stmnz = z.stmnz1 = m;
        z.stmnz2 = fc ? c : a;
      } else {
        z.stmnz1 = z.stmnz2 = std::max(c, m);
      }
    } else {
      if (fc)
        hv_to_out('t', 0, "\\\\n(Ignoring \"start with mmnz2\" statement since are using original SU24 routines.)");
      // MMNZ2 plays no part here: the same numbers give 3000 for all three with use48, and 1000,
      // 3000, 3000 without it.
      z.stmnz2 = z.stmnz1 = m;
      z.stmnz = use48 ? m : a;
    }
    if (mgdx) {
      hv_to_out('t', 0, rs.mgmemwf.nzshm ? "\\\\n (Will start with MMNZ=" : "\\\\n (Starting with MMNZ=",
                std::to_string(z.stmnz), ", MMNZ1=", std::to_string(z.stmnz1), ", MMNZ2=", std::to_string(z.stmnz2),
                ".)");
    } else {
      hv_to_out('t', 0, "\\\\n (Starting with MMNZ=", std::to_string(z.stmnz), ", MMNZ1=", std::to_string(z.stmnz1),
                ".)");
    }
  }
  std::int32_t num = 0;
  // This search must follow the reads above: the short phrase also matches the valid statements
  // and would take one of them if it ran earlier.
  cmgnck(cm, "start with", num, errmes);
  if (num != 0) {
    // cmsep expects an index into cmch, hence start(num). It only prints, and the stop below ends
    // the run.
    cmsep(cm, "sm", num, cm.start(num) + 1, errmes);
    hv_to_out('t', 0, "\\\\n Unexpected statement.");
    stop("E-Unexpected \"start with\" statement", user_err_id);
  }
}

}  // namespace hv
