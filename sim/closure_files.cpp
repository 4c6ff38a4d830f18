// Closures read from Environment and Solution files.
#include "sim/closure_files.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/alloc_guard.h"
#include "har/data_get.h"
#include "har/hvflwt.h"
#include "har/model_identity.h"
#include "har/sequential_headers.h"
#include "model/model_description.h"
#include "sim/component_lists.h"
#include "sim/list_complement.h"

namespace hv {
namespace {

// Reads the exogenous and endogenous lists of an earlier run into the caller's arrays. For an
// Environment file both lists are on the file and are read one after the other. For a Solution
// file the variables are filtered by their status letters, the exogenous list is carried over, and
// the endogenous list is worked out from it at the end. Contradictions between the headers stop
// the run through a shared helper.
[[noreturn]] void stop_as(std::string_view routine, const std::string& errmes, std::string_view text,
                          std::int32_t type = prog_err_id) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, type);
  std::abort();
}

void echo_model(std::string_view model, std::int32_t versn, std::string_view modid, std::string& errmes) {
  hv_to_out('t', 0, " INFORMATION FROM THE OLD FILE IS AS FOLLOWS:");
  tmodel(0, model, versn, modid, errmes);
}

}  // namespace

// `hvflwt` comes first because each later reader is handed the `wt` it fills in. `rdvars` must
// precede both `rptrd` calls, which take `nvar` and `ncomp` from it.
void rden4(std::int32_t unit, std::string& model, std::int32_t& versn, std::string& modid, std::int32_t mmnvar,
           std::string_view name1, std::int32_t& nvar, std::span<std::string> vnam, std::span<std::int32_t> ncomp,
           std::int32_t& maxncomp, std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp,
           std::int32_t mmlist, std::string_view name3, std::int32_t& texlst, std::span<std::int32_t> exlst,
           std::int32_t& tndlst, std::span<std::int32_t> endlst, bool echmod, std::string& errmes) {
  CallName cn("RDEN4");
  std::string wt(2, ' ');
  hvflwt("rd", unit, wt, errmes);
  rmodel(unit, true, wt, model, versn, modid, errmes);
  if (echmod) echo_model(model, versn, modid, errmes);
  rdvars(unit, true, wt, mmnvar, name1, maxncomp, nvar, vnam, ncomp, errmes);
  rptrd(unit, "OREX", true, wt, nvar, ncomp, excmp, texlst, mmlist, name3, exlst, errmes);
  rptrd(unit, "ORND", true, wt, nvar, ncomp, endcmp, tndlst, mmlist, name3, endlst, errmes);
}

// With `justnumcvcfile` true only the count is delivered and the other results stay untouched, so
// a caller can size its arrays and call again for the rest. The unnamed requested count plays no
// part in the result.
void rdensl(std::int32_t rdunit, bool justnumcvcfile, std::int32_t& numcvcfile, std::int32_t /*rqnumcvcfile*/,
            std::int32_t mmcomp, std::span<std::int32_t> cmplst, std::string& model, std::int32_t& versn,
            std::string& modid, std::span<std::string> cvcnamfile, std::span<std::int32_t> cvcncpfile,
            std::span<std::int32_t> excmp, std::span<std::int32_t> endcmp, std::int32_t mmlist,
            std::string_view name3, std::int32_t& texlst, std::span<std::int32_t> exlst, std::int32_t& tndlst,
            std::span<std::int32_t> endlst, bool echmod, std::string& errmes) {
  static constexpr char kName[] = "RDENSL";
  CallName cn(kName);
  std::string wt(2, ' ');
  hvflwt("rd", rdunit, wt, errmes);
  if (wt != "ha") stop_as(kName, errmes, "E-Can only read HA Solution file");

  // The variables the file's lists cover.
  bool found = false;
  std::int32_t nvarf = 0;
  rhmdv2(rdunit, "ha", "VARS", true, found, nvarf, errmes);
  // A negative count would turn into a huge size in the casts below, so it is cut to 0.
  nvarf = std::max(nvarf, 0);
  std::vector<std::string> vars;
  std::vector<std::int32_t> vncp;
  har::with_alloc_guard(kName, [&] {
    vars.assign(static_cast<std::size_t>(nvarf), std::string(15, ' '));
    vncp.assign(static_cast<std::size_t>(nvarf), 0);
  });
  std::int32_t mmaxle = 0;
  std::int32_t nread = 0;
  rdvars(rdunit, true, "ha", nvarf, "numbvcFile in RDENSL", mmaxle, nread, vars, vncp, errmes);

  // Names and statuses of all the model's variables.
  std::int32_t nv = 0;
  rhmdv2(rdunit, "ha", "VCNM", true, found, nv, errmes);
  std::int32_t ns = 0;
  rhmdv2(rdunit, "ha", "VCS0", true, found, ns, errmes);
  nv = std::max(nv, 0);
  ns = std::max(ns, 0);
  std::vector<std::string> vcnm;
  std::vector<std::string> vcs0;
  har::with_alloc_guard(kName, [&] {
    vcnm.assign(static_cast<std::size_t>(nv), std::string(15, ' '));
    vcs0.assign(static_cast<std::size_t>(ns), std::string(1, ' '));
  });
  std::string lname(70, ' ');
  std::int32_t nsread = 0;
  std::int32_t chl = 0;
  if (nv > 0) getcvn(rdunit, "VCNM", vcnm, nv, 1, nsread, chl, lname, errmes);
  if (ns > 0) getcvn(rdunit, "VCS0", vcs0, ns, 1, nsread, chl, lname, errmes);

  // The count comes from the statuses alone, which is why it is ready before any of the lists are
  // read.
  numcvcfile = static_cast<std::int32_t>(std::count_if(vcs0.begin(), vcs0.end(), [](const std::string& s) {
    return s[0] == 'c';
  }));
  if (justnumcvcfile) return;

  rmodel(rdunit, true, wt, model, versn, modid, errmes);
  if (echmod) echo_model(model, versn, modid, errmes);

  std::vector<std::int32_t> fcount;
  std::vector<std::int32_t> flist;
  har::with_alloc_guard(kName, [&] {
    // `fcount` keeps one entry even when the file covers no variables; `flist` gets the `mmlist`
    // entries that `rptrd` is told it may fill.
    fcount.assign(static_cast<std::size_t>(std::max(nvarf, 1)), 0);
    flist.assign(static_cast<std::size_t>(std::max(mmlist, 0)), 0);
  });
  std::int32_t ftot = 0;
  // A file without condensed or backsolved variables has no list to read.
  if (nvarf > 0) rptrd(rdunit, "OREX", true, "ha", nvarf, vncp, fcount, ftot, mmlist, name3, flist, errmes);

  // The caller's arrays hold one entry per condensed-system variable.
  incpar(numcvcfile, static_cast<std::int32_t>(std::min({excmp.size(), endcmp.size(), cvcncpfile.size()})),
         "NUMCVCFILE", errmes);
  // Names are cut or padded to the width of the strings supplied, so an empty first string means
  // that no names are wanted.
  const bool names = !cvcnamfile.empty() && !cvcnamfile[0].empty();
  if (names) incpar(numcvcfile, static_cast<std::int32_t>(cvcnamfile.size()), "NUMCVCFILE", errmes);

  // Each position is checked before it is used: a damaged file may hold
  // more "c" and "b" entries than "VARS" variables, or fewer names than
  // statuses.
  std::int32_t k = 0;
  std::int32_t p = 0;
  // `pos` runs over all the model's variables, `p` over those in "VARS" and `k` over the condensed
  // ones. Statuses c, o, b, c with file counts 2, 0, 1 take `p` to 1, 2, 3 and `k` to 1, 2, which
  // leaves `excmp` as 2, 1; the "o" entry moves neither counter.
  for (std::size_t pos = 0; pos < vcs0.size(); ++pos) {
    const char st = vcs0[pos][0];
    if (st != 'c' && st != 'b') continue;
    if (p >= nvarf) stop_as(kName, errmes, "E-KCONDPLUSBS,NUMBVCFILE problem");
    ++p;
    const auto pv = static_cast<std::size_t>(p - 1);
    if (st == 'b') {
      // A backsolved variable with entries in the list would shift those of the variables after
      // it. As it has none, the list can be copied whole further down.
      if (fcount[pv] != 0) stop_as(kName, errmes, "E-Expect EXCMPFile=0");
      continue;
    }
    // Names are indexed by `pos`, the place among all variables, while counts and sizes go by `p`.
    if (pos >= vcnm.size()) stop_as(kName, errmes, "E-KCOND,NUMCVCFILE problem");
    ++k;
    const auto kv = static_cast<std::size_t>(k - 1);
    // `k` cannot pass `numcvcfile`, which counted the same "c" entries, so the earlier room check
    // covers these writes.
    excmp[kv] = fcount[pv];
    if (names) tf_assign(cvcnamfile[kv], vcnm[pos]);
    cvcncpfile[kv] = vncp[pv];
  }
  texlst = ftot;
  // `exlst` must have room for `ftot` entries.
  if (ftot > 0) std::copy_n(flist.begin(), ftot, exlst.begin());

  if (k != numcvcfile) stop_as(kName, errmes, "E-KCOND,NUMCVCFILE problem");
  // Too many "c" and "b" entries were caught inside the loop; this catches too few, where "VARS"
  // holds variables without a matching status.
  if (p != nvarf) stop_as(kName, errmes, "E-KCONDPLUSBS,NUMBVCFILE problem");
  // `cmplst` has `mmcomp` entries of work room for one variable's components, so the sizes are
  // checked before `opptr` is given them.
  for (std::int32_t j = 0; j < numcvcfile; ++j) {
    if (cvcncpfile[static_cast<std::size_t>(j)] > mmcomp) stop_as(kName, errmes, "E-MMCOMP too small");
  }
  // The complement is taken variable by variable: with 4 components of which 2 and 3 are
  // exogenous, the endogenous entries are 1 and 4.
  opptr(numcvcfile, cvcncpfile, excmp, texlst, exlst, mmlist, mmcomp, endcmp, tndlst, endlst, cmplst, errmes);
}

}  // namespace hv
