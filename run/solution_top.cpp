// The simulation set-up and the top of the Solution file.
#include "run/solution_top.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <span>
#include <vector>

#include "cmf/cmchss.h"
#include "cmf/hvcm.h"
#include "cmf/hvreps.h"
#include "cmf/mgondf.h"
#include "cmf/options_menu.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/sequential_headers.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/range_warnings.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "run/model_header.h"
#include "run/result_records.h"
#include "run/setup_sequence.h"
#include "run/solution_sets.h"
#include "run/variable_args.h"
#include "run/variable_headers.h"
#include "run/verbal_description.h"
#include "sim/choice_chars.h"
#include "sim/chss.h"
#include "sim/closure_files.h"
#include "sim/component_lists.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/fresh_outputs.h"
#include "sys/open.h"
#include "sys/run_files.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

// Makes the choices that fix what a Solution file holds and writes the file's opening part.
// `mgssim` is the driver: it restores or replaces the shocks, spreads the closure counts over the
// condensed and backsolved variables, has the retained components chosen and the description made,
// and then writes variables, closure, shocks and, on request, the sets. It works on the shared
// model tables and leaves its choices in `solution_top()` and in the CND work file. The inputs in
// `solution_top().in` must be set before the call, and the top can be written once until
// `reset_solution_top` clears the record. A closure analysis takes the same path but ends the run
// on purpose.
constexpr char kMgssim[] = "MGSSIM";
constexpr std::int32_t kLineWidth = 80;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Marked as not returning, so the code after a failed test may rely on the condition that was
// tested.
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(kMgssim, errmes, text, cls);
}

// The 4-byte subset maps for the time of one call.
struct SubsetMapsI4 {
  std::string& errmes;
  // `fill_choice_tables` and `write_sets` read the 4-byte tables (`ssiosi4`, `ssmpsti4`,
  // `ssmpi4`), so the guard must stand before both of them in a call.
  explicit SubsetMapsI4(std::string& e) : errmes(e) { setupssi4(errmes); }
  // Runs at each return of `mgssim`, the early ones included; copying is barred so that one set-up
  // is matched by one release.
  ~SubsetMapsI4() { deallssi4(errmes); }
  SubsetMapsI4(const SubsetMapsI4&) = delete;
  SubsetMapsI4& operator=(const SubsetMapsI4&) = delete;
};

// The header echo off for the time of one block.
struct EchoOff {
  std::string& errmes;
  // The setting is a field of five characters, which is why "off" is padded with two blanks below.
  std::string saved = std::string(5, ' ');
  explicit EchoOff(std::string& e) : errmes(e) {
    hveha(saved, errmes);
    hvseha("off  ", errmes);
  }
  // Puts back the setting found on entry, which may itself have been off, rather than turning the
  // echo on.
  ~EchoOff() { hvseha(saved, errmes); }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
};

std::vector<std::string> letters(std::span<const char> c, std::int32_t n) {
  // `putcv` is given strings, so each letter becomes a string of length 1. The vector has at least
  // one entry, a blank, even when `n` is 0.
  std::vector<std::string> out(static_cast<std::size_t>(std::max(n, 1)), " ");
  for (std::int32_t i = 1; i <= n; ++i) out[at(i)] = std::string(1, c[at(i)]);
  return out;
}

// One plain record of the "4b" form: the fill and the item's values.
void write_plain(std::int32_t unit, std::initializer_list<std::string_view> parts, std::string& errmes) {
  const int ios = fio::write_record_parts(unit, parts);
  if (ios != 0) error_stop(kMgssim, errmes, write_err_id, ios, unit);
}

// Position p of each variable's first entry in a solution or shock vector
// whose entries follow the counts; 0 for a variable without entries.
std::vector<std::int32_t> start_positions(std::span<const std::int32_t> counts, std::int32_t n) {
  std::vector<std::int32_t> ptr(static_cast<std::size_t>(std::max(n, 1)), 0);
  std::int32_t p = 1;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t c = counts[at(j)];
    // Counts 2, 0 and 3 give positions 1, 0 and 3: the variable without entries gets 0 and does
    // not move the next one.
    ptr[at(j)] = c > 0 ? p : 0;
    p += std::max(c, 0);
  }
  return ptr;
}

// The variables and sets that the choices of components work on.
struct ChoiceTables {
  ChoiceModel model;
  std::string stelst, sttp;
};

// The choices run over the condensed and backsolved variables, not over all variables of the
// model, so the counts given to them must be numbered in that same way.
void fill_choice_tables(ChoiceTables& t) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc1& d = dxinc1();
  const Dxinc3& d3 = dxinc3();
  const Dxinc6& d6 = dxinc6();
  // The model keeps these letters in character arrays; the strings are built first because the
  // choice model is filled from them below.
  t.stelst.assign(m.stelst.begin(), m.stelst.end());
  t.sttp.assign(m.sttp.begin(), m.sttp.end());
  ChoiceModel& c = t.model;
  c.vectle = d.bvcncp;
  c.vars.numvc = d.numbvc;
  c.vars.vcnam = d.bvcnam;
  c.vars.cvclvn = d.bvclvn;
  c.vars.vcnind = d.bvcnin;
  c.vars.dvcstn = d.dbvcsn;
  c.vars.vcstn = d.bvcstn;
  c.sets.mmnst = m.mmnst;
  c.sets.numst = m.numst;
  c.sets.stnam = m.stnam;
  c.sets.ssz = m.ssz;
  c.sets.stelst = t.stelst;
  c.sets.sttp = t.sttp;
  c.sets.elad = m.stadd;
  c.sets.mmel = d3.mmel;
  c.sets.stel = d3.stel;
  c.sets.mmnss = m.mmnss;
  c.sets.numss = m.numss;
  c.sets.ssltsn = m.ssltsn;
  c.sets.ssbgsn = m.ssbgsn;
  c.sets.ssios = m.ssiosi4;
  c.sets.ssmpst = m.ssmpsti4;
  c.sets.dssmp = d6.dssmpi4;
  c.sets.nssmp = d6.nssmpi4;
  c.sets.ssmp = d6.ssmpi4;
  c.stvaav = true;
  c.ssinav = true;
  c.levok = true;
}

// The set and subset headers ("juststss" and the sets of "all").
void write_sets(std::int32_t unit, std::string_view wt, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  const Dxinc6& d6 = dxinc6();
  EchoOff echo(errmes);
  const std::span<const char> stvodurar = m.stvodurar;
  const auto dimv = static_cast<std::int32_t>(stvodurar.size());
  // Here and in the two calls below the flags are known but not to be ignored, so the VoduRar sets
  // and subsets are written with the rest and no number changes.
  wrsts(unit, wt, m.mmnst, m.numst, m.stnam, m.ssz, m.stlb, true, false, dimv, stvodurar, errmes);
  putiv(unit, "SIST", m.stist, m.mmnst, 1, m.numst, 1, "STIST - intertemporal set start positions", errmes);
  putcv(unit, "STIM", m.stistm, m.mmnst, 1, m.numst, 6, "STISTM - intertemporal set element stems", errmes);
  // As addresses are asked for and nothing is ignored, a known set of unknown size takes its upper
  // bound in "STEL"; the addresses of `stadd` are written as they stand.
  wrstel(unit, wt, m.mmnst, m.numst, m.ssz, m.stelst, d3.mmel, d3.stel, true, false, dimv, stvodurar, true, m.stadd,
         errmes);
  wrssmp(unit, wt, m.mmnss, m.numss, m.ssltsn, m.ssbgsn, m.ssiosi4, m.ssmpsti4, m.mmnst, m.numst, m.sttp, m.ssz,
         d6.dssmpi4, d6.nssmpi4, d6.ssmpi4, true, false, dimv, stvodurar, static_cast<std::int32_t>(m.ssvodurar.size()),
         m.ssvodurar, errmes);
}

// Work arrays of one call, per backsolved-or-condensed variable.
struct Work {
  std::vector<std::int32_t> bexcmp, bndcmp, bshcmp;
  std::vector<char> bset, sset;
  std::vector<std::int32_t> comps;
  std::int32_t mmcomp = 0;
};

// ---- policy-closure analysis ------------------------------------------------

// The name of the base file from its Command-file statement.
std::string base_file_name(std::string& errmes) {
  bool iscmf = false;
  hvcmdf(iscmf, errmes);
  bool found = false;
  std::string cval(512, ' ');
  std::int32_t ival = -1;
  float rval = -1.0f;
  // Without a Command file the search is left out, `found` stays false, and the run stops below as
  // it does for a missing statement.
  if (iscmf) cmpsc(hvcm(), "base analyse-closure file =", "c", 5, found, cval, ival, rval, errmes);
  if (!found) {
    hv_to_out('t', 0, " %% Expect statement of the form ", "\"", "base analyse-closure file = * ;", "\"",
              "   but did not find one on the Command file.");
    stop(errmes, "E-Base analyse-closure file not specified", user_err_id);
  }
  bool rootok = false;
  std::string root(512, ' ');
  std::int32_t lroot = 0;
  mgcmrt(rootok, root, lroot, errmes);
  hvreps("<cmf>", rootok, std::string_view(root).substr(0, static_cast<std::size_t>(std::max(lroot, 0))), cval,
         errmes);
  std::string name(tf_trim(cval));
  // Quotes are taken off when both ends have one, so "base" in quotes becomes plain base, while a
  // lone quote at one end stays part of the name.
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  std::string field = tf_fit(name, 512);
  hvomsf(field, ".sl4", errmes);
  return std::string(tf_trim(field));
}

// Compares the base file's closure with the present one, component by component, and puts a new
// shock list and new shock values in place of the present ones. The caller must run it before it
// copies the shock counts, or the file would get the old counts with the new values.
void policy_closure_analysis(std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  Dxinc1& d = dxinc1();
  Dxinc5& d5 = dxinc5();
  std::int32_t u = 0;
  std::string desc = "BASSLU";
  hvuni2("new", u, desc, errmes);
  std::string suffix(8, ' ');
  std::int32_t lsuf = 0;
  hvsuf("sln", suffix, lsuf, errmes);
  const std::string base = base_file_name(errmes);
  std::string fname(512, ' ');
  bool ok = false;
  opflps(u, "old", "header", base, std::string_view(suffix).substr(0, static_cast<std::size_t>(lsuf)), fname, ok,
         errmes);
  if (!ok) stop(errmes, "E-Cannot open Base analyse-closure file", user_err_id);

  const std::int32_t numcvc = d.numcvc, numbvc = d.numbvc, mmlist = d5.mmlist;
  // At least 1, so that the arrays sized by it are never empty.
  const std::int32_t mmcomp = std::max({d5.mbncol, numbvc, 1});
  // The base closure of the condensed variables.
  std::vector<std::int32_t> cmplst(static_cast<std::size_t>(mmcomp), 0);
  std::string model(8, ' '), modid(60, ' ');
  std::int32_t versn = 0, numcvcfile = 0;
  std::vector<std::string> cvcnamfile(static_cast<std::size_t>(std::max(numcvc, 1)), std::string(15, ' '));
  std::vector<std::int32_t> cvcncpfile(cvcnamfile.size(), 0), bexc(cvcnamfile.size(), 0), bend(cvcnamfile.size(), 0);
  std::vector<std::int32_t> bexlst(static_cast<std::size_t>(std::max(mmlist, 1)), 0), bendlst(bexlst.size(), 0);
  std::int32_t btex = 0, btnd = 0;
  rdensl(u, false, numcvcfile, numcvc, mmcomp, cmplst, model, versn, modid, cvcnamfile, cvcncpfile, bexc, bend,
         mmlist, "MMLIST", btex, bexlst, btnd, bendlst, false, errmes);
  // Its shocked list, one count per backsolved-or-condensed variable.
  std::vector<std::int32_t> bshb(static_cast<std::size_t>(std::max(numbvc, 1)), 0);
  std::vector<std::int32_t> bshlst(bexlst.size(), 0);
  std::int32_t btsh = 0;
  rptrd(u, "SHCK", true, "ha", numbvc, d.bvcncp, bshb, btsh, mmlist, "MMLIST", bshlst, errmes);
  std::vector<std::int32_t> bshc(static_cast<std::size_t>(std::max(numcvc, 1)), 0);
  std::int32_t kcvc = 0, kbvc = 0, nbase = 0;
  // The base counts cover condensed and backsolved variables, while the comparison needs the
  // condensed ones. With statuses c, b, o, c and base counts 2, 0, 3, the condensed counts become
  // 2 and 3, and `nbase` is 5.
  for (std::int32_t i = 1; i <= m.numvc; ++i) {
    const char st = m.vcstat[at(i)];
    if (st == 'b' || st == 'c') ++kbvc;
    if (st == 'c') {
      ++kcvc;
      // The bounds are tested before the copy so that wrong totals cannot write outside the
      // arrays; the tests after the loop then stop the run.
      if (kcvc <= numcvc && kbvc <= numbvc) {
        bshc[at(kcvc)] = bshb[at(kbvc)];
        nbase += bshb[at(kbvc)];
      }
    }
  }
  if (kcvc != numcvc) stop(errmes, "E-KCVC/NUMCVC problem", prog_err_id);
  if (kbvc != numbvc) stop(errmes, "E-KBVC/NUMBVC problem", prog_err_id);
  std::vector<float> bshock(static_cast<std::size_t>(std::max(nbase, 1)), 0.0f);
  std::string lname(70, ' ');
  // The message is blanked first, so that whatever it holds after the read comes from the read; a
  // text that begins with "E" is taken as a failure.
  tf_assign(errmes, "");
  getrmc(u, "SHOC", bshock, std::max(nbase, 1), 1, nbase, 1, lname, errmes);
  if (!tf_trim(errmes).empty() && tf_trim(errmes)[0] == 'E') stop(errmes, std::string(tf_trim(errmes)), user_err_id);
  clseq(u, "keep", errmes);
  hvunit("end", u, errmes);

  // One status letter per component of the condensed variables.
  const std::int32_t totcol = std::accumulate(d.cvcncp.begin(), d.cvcncp.begin() + numcvc, 0);
  std::vector<char> was(static_cast<std::size_t>(std::max(totcol, 1)), ' '), now(was.size(), ' ');
  // Exogenous components get "y" and the others "n", and the shocked ones are then marked "s". The
  // "s" has to come second, since a shocked component is also in the exogenous list.
  ssltc('y', 'n', bexc, bexlst, d.cvcncp, totcol, numcvc, mmlist, totcol, 1, was, errmes);
  ssltc2(1, 's', ' ', bshc, bshlst, d.cvcncp, totcol, numcvc, mmlist, totcol, 1, was, errmes);
  ssltc('y', 'n', d.excmp, d5.exlst.all(), d.cvcncp, totcol, numcvc, mmlist, totcol, 1, now, errmes);
  ssltc2(1, 's', ' ', d.shcomp, d5.shlst.all(), d.cvcncp, totcol, numcvc, mmlist, totcol, 1, now, errmes);

  // The new shocks, by the pair of letters.
  std::vector<float> newshock;
  std::vector<std::int32_t> newcount(static_cast<std::size_t>(std::max(numcvc, 1)), 0);
  std::vector<std::int32_t> newlist;
  // `col` runs over the components of all condensed variables; `ib` and `ir` are positions in the
  // base and the present shock values.
  std::int32_t col = 0, ib = 0, ir = 0;
  for (std::int32_t k = 1; k <= numcvc; ++k) {
    std::vector<std::int32_t> comps;
    for (std::int32_t c = 1; c <= d.cvcncp[at(k)]; ++c) {
      ++col;
      const char b = was[at(col)], r = now[at(col)];
      // Each "s" moves its position on, even if the value is not used, because the shock vectors
      // hold one value for each shocked component in this same order.
      if (b == 's') ++ib;
      if (r == 's') ++ir;
      float value = 0.0f;
      bool shocked = true;
      // Shocked in both closures gives the fixed value 333, whatever the two shocks are. The pairs
      // left to the last branch, such as "y" with "y" or "s" with "n", get no shock at all.
      if (b == 's' && r == 's') {
        value = 333.0f;
      } else if (b == 's' && r == 'y') {
        // A component shocked in the base and now exogenous without a shock takes the base's own
        // value: a base shock of 5 gives a new shock of 5.
        value = bshock[at(ib)];
      } else if (b == 'y' && r == 's') {
        // The opposite case keeps the present shock, read from the table that is to be overwritten
        // at the end.
        value = d5.shock(ir);
      } else if (b == 'n' && r == 's') {
        value = 222.0f;
      } else if (b == 'n' && r == 'y') {
        value = 111.0f;
      } else {
        shocked = false;
      }
      if (!shocked) continue;
      if (static_cast<std::int32_t>(newshock.size()) >= d5.mmshk)
        stop(errmes, "E-Too many new shocks for policy-closure analysis", user_err_id);
      newshock.push_back(value);
      comps.push_back(c);
    }
    const auto n = static_cast<std::int32_t>(comps.size());
    newcount[at(k)] = n;
    // The list is needed when some but not all components are shocked. Of 5 components, shocks on
    // 1 and 3 add "1, 3" to the list with count 2; shocks on all five give count 5 and no list
    // entries.
    if (n > 0 && n < d.cvcncp[at(k)]) {
      if (static_cast<std::int32_t>(newlist.size()) + n > mmlist)
        stop(errmes, "E-Too many new shocks for policy-closure analysis", user_err_id);
      newlist.insert(newlist.end(), comps.begin(), comps.end());
    }
  }
  // Written back after the loop, since the loop still reads `d5.shock` at `ir`. A component that
  // takes over a base shock adds a value without moving `ir`, so writing in place could overwrite
  // a present shock before it was read.
  for (std::int32_t k = 1; k <= numcvc; ++k) d.shcomp[at(k)] = newcount[at(k)];
  for (std::size_t i = 0; i < newlist.size(); ++i) d5.shlst(static_cast<std::int64_t>(i + 1)) = newlist[i];
  d5.tshlst = static_cast<std::int32_t>(newlist.size());
  for (std::size_t i = 0; i < newshock.size(); ++i) d5.shock(static_cast<std::int64_t>(i + 1)) = newshock[i];
  d5.tshock = static_cast<std::int32_t>(newshock.size());
}

// ---- the retained components ---------------------------------------------------

void choose_cumulative(const ChoiceTables& ct, bool iscmf, bool rec, Work& w, std::string& errmes) {
  const Dxinc1& d = dxinc1();
  const Dxinc5& d5 = dxinc5();
  SolutionTop& t = solution_top();
  const std::int32_t numbvc = d.numbvc;
  component_selection endo(numbvc, std::max(d5.mmlist, 1));
  std::copy(w.bndcmp.begin(), w.bndcmp.begin() + numbvc, endo.numcom.begin());
  for (std::int32_t i = 1; i <= d5.tndlst; ++i) endo.list[at(i)] = d5.endlst(i);
  endo.totlis = d5.tndlst;
  t.cnd = component_selection(numbvc, std::max(d5.mmlist, 1));
  if (iscmf) {
    hv_to_out('t', 0, "\\\\n CUMULATIVELY-RETAINED ENDOGENOUS\\\\n --------------------------------\\\\n");
    std::string sbtdes(77, ' ');
    cmchss("endogenous", "cumulatively-retained endogenous", 'a', ct.model, "MMCOMP", endo, endo, t.cnd, t.tcend,
           kLineWidth, w.bset, w.sset, "MMCOMP", w.comps, sbtdes, errmes);
    return;
  }
  // The question is put again until at least one component is chosen. If the run may not recover
  // from wrong input, the first empty answer ends it.
  for (;;) {
    ChoiceOrder order;
    chss("endogenous", "cumulatively-retained endogenous", "am1fsLw", ct.model, "MMCOMP", endo, t.cnd, t.tcend,
         kLineWidth, w.bset, w.sset, order, errmes);
    if (t.tcend > 0) return;
    hv_to_out('t', 0, "\\\\n At least one component must be cumulatively-retained endogenous.");
    if (!rec) {
      error_stop(kMgssim, errmes, inp_non_recov_err_id);
      // Reached if `error_stop` should return, so that the loop cannot go round again.
      std::abort();
    }
    hv_to_out('t', 0, " Please respond again.");
  }
}

void choose_xac(const ChoiceTables& ct, bool iscmf, Work& w, std::string& errmes) {
  const Dxinc1& d = dxinc1();
  const Dxinc5& d5 = dxinc5();
  SolutionTop& t = solution_top();
  const std::int32_t numbvc = d.numbvc;
  const std::int32_t mmlist = std::max(d5.mmlist, 1);
  component_selection all(numbvc, mmlist);
  // Each count is the variable's full number of components, which stands for the whole variable,
  // so this selection needs no list entries.
  std::copy(d.bvcncp.begin(), d.bvcncp.begin() + numbvc, all.numcom.begin());
  component_selection endo(numbvc, mmlist);
  std::copy(w.bndcmp.begin(), w.bndcmp.begin() + numbvc, endo.numcom.begin());
  for (std::int32_t i = 1; i <= d5.tndlst; ++i) endo.list[at(i)] = d5.endlst(i);
  endo.totlis = d5.tndlst;
  t.slx = component_selection(numbvc, mmlist);
  if (iscmf) {
    std::string sbtdes(77, ' ');
    cmchss("all", "XAC-retained", 'd', ct.model, "MMCOMP", all, endo, t.slx, t.tslx, kLineWidth, w.bset, w.sset,
           "MMCOMP", w.comps, sbtdes, errmes);
  } else if (t.in.svslx) {
    ChoiceOrder order;
    chss("all", "XAC-retained", "am1fsLw", ct.model, "MMCOMP", all, t.slx, t.tslx, kLineWidth, w.bset, w.sset, order,
         errmes);
  } else {
    // With neither a Command file nor the option to select, the endogenous selection itself is
    // copied.
    eqptr(numbvc, endo.numcom, mmlist, endo.totlis, endo.list, t.slx.numcom, t.slx.totlis, t.slx.list, errmes);
    // The copy gives the counts by variable but no total, so the total is added up here; the other
    // two branches get it from the choice routine.
    t.tslx = std::accumulate(t.slx.numcom.begin(), t.slx.numcom.end(), 0);
    hv_to_out('t', 0, "\\\\n  Total number (of components) chosen to\\\\n   be XAC-retained is ", str_from_int(t.tslx),
              ".\\\\n");
  }
}

// ---- the headers -------------------------------------------------------------

void write_variables(std::int32_t unit, std::string_view wt, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc1& d = dxinc1();
  const std::int32_t n = m.numvc;
  // These headers cover all `numvc` variables and take the same form for each write type; the
  // write type matters from `wmodel` on.
  putcv(unit, "VCNM", m.vcnam, m.mmnvc, 1, n, 15, "VCNAM(NUMVC) - names of all the variables", errmes);
  putiv(unit, "VCNI", m.vcnind, m.mmnvc, 1, n, 1, "VCNIND(NUMVC) - how many arguments each variable has", errmes);
  putiv(unit, "VCSP", m.vcstnp, m.mmnvc, 1, n, 1, "VCSTNP(NUMVC) - pointers into VCSTN array for each variable",
        errmes);
  putiv(unit, "VCSN", m.vcstn, m.dvcstn, 1, m.nvcstn, 1,
        "VCSTN(NVCSTN) - set numbers arguments range over var1,var2 etc", errmes);
  std::vector<char> stat(m.vcstat.begin(), m.vcstat.begin() + n);
  // The change is made in a copy: the file shows "s" for a status of "B", while the model table
  // keeps its own letter.
  std::replace(stat.begin(), stat.end(), 'B', 's');
  const std::vector<std::string> st = letters(stat, n);
  putcv(unit, "VCS0", st, static_cast<std::int32_t>(st.size()), 1, n, 1,
        "VCSTAT(NUMVC) - c=condensed b=backsolved o=omitted s=subbed out", errmes);
  const std::vector<std::string> tp = letters(m.vctp, n);
  putcv(unit, "VCT0", tp, static_cast<std::int32_t>(tp.size()), 1, n, 1, "VCTP(NUMVC) p=%-change, c=change", errmes);
  putcv(unit, "VCL0", m.vclb, m.mmnvc, 1, n, 80, "VCLB(NUMVC) - Labelling information for variables", errmes);
  const std::vector<std::string> vpq = letters(m.vcvpqtype, n);
  putcv(unit, "VPQ0", vpq, static_cast<std::int32_t>(vpq.size()), 1, n, 1,
        "VPQType(NUMVC). v=Value, p=Price, q=Quantity, n=None, u=Unspecified", errmes);

  const SolutionTop& t = solution_top();
  wmodel(unit, wt, t.in.model, t.in.vers, t.in.modid, errmes);
  const VerbalDescription& v = verbal_description();
  // The description has a layout for "4b" and one for "ha"; with another write type none is
  // written here.
  if (wt == "4b") {
    write_name_record(kMgssim, unit, "VDSC", errmes);
    write_string_chain(unit, v.desc, v.numdes, kVerbalLineLength, errmes, t.in.mmc);
  } else if (wt == "ha") {
    putcv(unit, "VDSC", v.desc, std::max(v.mmdesc, 1), 1, v.numdes, kVerbalLineLength,
          "Verbal description of this simulation", errmes);
  }
  // This second table covers just the condensed and backsolved variables; the counts and pointers
  // of the closure and the shocks are numbered by it.
  wrvars(unit, wt, "b", d.numbvc, d.numbvc, d.bvcnam, d.bvcncp, errmes);
}

}  // namespace

// Copies the values that the option reader and `MgondfArgs` supply. `scshm`, `cprdos` and `usu12`,
// which `mgssim` reads as well, keep their defaults in the record returned.
SolutionTopInputs solution_top_inputs(const MgondfArgs& ondf, const OptionSettings& opt) {
  SolutionTopInputs in;
  in.svslx = opt.svslx;
  in.mmr = ondf.mmr;
  in.mmc = ondf.mmc;
  in.method = ondf.method;
  in.nmstsl = ondf.nmstsl;
  in.mstsl = ondf.mstsl;
  in.nsint = ondf.nsint;
  in.model = ondf.model;
  in.vers = ondf.vers;
  in.modid = ondf.modid;
  return in;
}

// The record lives as long as the program and is made on first use, so the choices of one call are
// still there for later steps.
SolutionTop& solution_top() {
  static SolutionTop t;
  return t;
}

// The inputs are cleared along with the choices, so a caller has to fill `in` after the reset, not
// before it.
void reset_solution_top() { solution_top() = SolutionTop{}; }

// Short form for a call with no shocks to read back, no subtotal request through `ssl`, and
// `autacc` off.
void mgssim(std::string_view action, std::string& errmes) { mgssim(action, false, 'n', 0, false, errmes); }

void mgssim(std::string_view action, bool lhrhdn, char ssl, std::int32_t /*npassa*/, bool autacc,
            std::string& errmes) {
  CallName cn(kMgssim);
  SubsetMapsI4 maps(errmes);
  const std::string act(tf_trim(action));
  // "all" writes the top with the sets, "notstss" the top without them, and "juststss" the sets
  // alone.
  if (act != "all" && act != "notstss" && act != "juststss") stop(errmes, "E-Unexpected ACTION:" + act, prog_err_id);
  const std::string wt = tf_fit(hvbas1().programslfilewritetype, 2);
  const std::int32_t xunit = mgun1().slnun;
  // Returns before the test for a second top, so the sets can be added to a file whose top has
  // already been written with "notstss".
  if (act == "juststss") {
    write_sets(xunit, wt, errmes);
    return;
  }
  const RunSettings& rs = run_settings();
  SolutionTop& t = solution_top();
  if (rs.cpdoac) return;
  if (rs.cpdoap && t.in.cprdos) stop(errmes, "E-Expect CPRDOS false here", prog_err_id);

  bool rec = false, iscmf = false;
  hvrec(rec, errmes);
  hvcmdf(iscmf, errmes);
  const Mqmgcom1& m = mqmgcom1();
  Dxinc1& d = dxinc1();
  Dxinc5& d5 = dxinc5();
  const std::int32_t numbvc = d.numbvc;
  Work w;
  w.mmcomp = std::max({d5.mbncol, numbvc, 1});
  w.bexcmp.assign(static_cast<std::size_t>(std::max(numbvc, 1)), 0);
  w.bndcmp = w.bshcmp = w.bexcmp;
  w.bset.assign(static_cast<std::size_t>(std::max(d5.mbncol, 1)), ' ');
  w.sset = w.bset;
  w.comps.assign(static_cast<std::size_t>(w.mmcomp), 0);

  if (t.in.scshm) stop(errmes, "E-Expect SCSHM false", prog_err_id);
  // A second top is refused before its choices and its description are
  // asked for again.
  if (t.wrtpsl) stop(errmes, "E-Top of Solution file written twice", prog_err_id);
  // 5. Shocks back from the shock work file.
  if (lhrhdn) {
    // The shocks must be back in memory before the next step, since a policy-closure analysis
    // reads the present shocks and then replaces them.
    const std::int32_t swkun = work_units().swkun;
    hvrew(swkun, errmes);
    std::string tempch(4, ' ');
    posfil(swkun, "SHOC", tempch, errmes);
    std::int32_t total = 0;
    std::string tfilpb(4, ' ');
    r1r1bd(swkun, d5.mmshk, "MMSHK", array_view<float>(d5.shock.all()), 1, total, "    ", tfilpb, errmes);
  }
  // 6.
  if (rs.analysepolclosure) policy_closure_analysis(errmes);
  // 7. Counts per backsolved-or-condensed variable.
  mgbvc1(errmes);
  {
    // `j` numbers the condensed and backsolved variables together and `k` the condensed ones,
    // which is how the closure counts are stored. Statuses c, b, o, c give `j` 1, 2, 3 and `k` 1,
    // 2, so the last variable takes its counts from entry 2 and puts them in entry 3.
    std::int32_t k = 0, j = 0;
    for (std::int32_t i = 1; i <= m.numvc; ++i) {
      const char st = m.vcstat[at(i)];
      if (st == 'c') {
        ++k;
        ++j;
        w.bexcmp[at(j)] = d.excmp[at(k)];
        w.bndcmp[at(j)] = dxinc1().endcmp[at(k)];
        w.bshcmp[at(j)] = d.shcomp[at(k)];
      } else if (st == 'b') {
        ++j;
        // A backsolved variable is endogenous in full, with nothing exogenous or shocked. Counts
        // of zero or of the whole variable need no list entries, so the lists made for the
        // condensed variables serve the wider counts unchanged.
        w.bexcmp[at(j)] = 0;
        w.bndcmp[at(j)] = d.bvcncp[at(j)];
        w.bshcmp[at(j)] = 0;
      }
    }
  }
  ChoiceTables ct;
  fill_choice_tables(ct);
  // 8.
  choose_cumulative(ct, iscmf, rec, w, errmes);
  // 9. The verbal description.
  const SetupState& su = setup_state();
  // With a Command file the description uses the method and steps kept by the set-up, and
  // otherwise those in the inputs of this call.
  if (iscmf) {
    VerbalSettings vs{su.meth0, su.nmsts0, su.mstsl0, t.in.nsint, cplog4().autac0};
    wkvdcf(hvcm(), vs, errmes);
  } else {
    VerbalSettings vs{t.in.method, t.in.nmstsl, t.in.mstsl, t.in.nsint, autacc};
    vbdsc(vs, errmes);
  }
  // 10. XAC-retained components.
  const bool doslx = su.nmsts0 > 1 || mgdebg().on(1);
  if (doslx) choose_xac(ct, iscmf, w, errmes);
  // Set just before the first record goes out, so that a later call is refused even if the writing
  // fails part of the way.
  t.wrtpsl = true;
  // 12. The variables, the model and the description.
  write_variables(xunit, wt, errmes);
  // 13. The closure.
  wrptr(xunit, "OREX", wt, "Exogenous components (condensed+backsolved)", numbvc, numbvc, w.bexcmp, d5.texlst,
        d5.mmlist, d5.exlst.all(), errmes);
  // The backsolved variables have their full counts here, so the total of these counts is larger
  // than the condensed variables alone would give.
  wrptr(xunit, "ORND", wt, "Endogenous components (condensed+backsolved)", numbvc, numbvc, w.bndcmp, d5.tndlst,
        d5.mmlist, d5.endlst.all(), errmes);
  if (wt == "4b") {
    write_name_record(kMgssim, xunit, "UVAL", errmes);
    const float u = t.in.usu12;
    // The four bytes of the number go into the record as they are in memory, after the fill.
    write_plain(xunit, {kChainFill, std::string_view(reinterpret_cast<const char*>(&u), 4)}, errmes);
  } else {
    const float u[1] = {t.in.usu12};
    putrv(xunit, "UVAL", u, 1, 1, 1, 1, "Value of pivot U parameter", errmes);
  }
  wrptr(xunit, "SHCK", wt, "Shocked components (condensed+backsolved)", numbvc, numbvc, w.bshcmp, d5.tshlst,
        d5.mmlist, d5.shlst.all(), errmes);
  // 14. The shocks.
  if (wt == "4b") {
    // In this form the shock values follow the "SHCK" records directly, with no name record and no
    // "PSHK" table.
    write_real_chain(xunit, d5.shock.all(), d5.tshock, errmes, t.in.mmr);
  } else {
    // The positions index the packed shock values: counts 0, 2 and 1 give 0, 1 and 3.
    const std::vector<std::int32_t> shockpointer = start_positions(w.bshcmp, numbvc);
    putiv(xunit, "PSHK", shockpointer, static_cast<std::int32_t>(shockpointer.size()), 1, numbvc, 1,
          "Start pos of shocks for vars [header VARS] in shocks [header SHOC]", errmes);
    putrv(xunit, "SHOC", d5.shock.all(), std::max(d5.mmshk, 1), 1, d5.tshock, 1, "Shock values (nonzero ones only)",
          errmes);
  }
  // 15.
  const char cumans = ssl != 'n' ? 'b' : (su.nsubtoac == 0 ? 'y' : 'b');
  if (wt == "4b") {
    write_name_record(kMgssim, xunit, "CINA", errmes);
    const char c[2] = {cumans, 'n'};
    write_plain(xunit, {kChainFill, std::string_view(c, 2)}, errmes);
  } else {
    const std::vector<std::string> cina = {std::string(1, cumans), "n"};
    putcv(xunit, "CINA", cina, 2, 1, 2, 1,
          "Cumulative answer (b=cum+subtotals, y=cum only) and Indiv col answer", errmes);
  }
  // 16, 17.
  wrptr(xunit, "CMND", wt, "Cumulatively-retained endogenous components (condensed+backsolved)", numbvc, numbvc,
        t.cnd.numcom, t.cnd.totlis, t.cnd.mmlist(), t.cnd.list, errmes);
  // Counted from the chosen components, not from all endogenous ones, since results are stored for
  // the retained components.
  const std::vector<std::int32_t> cumrespointer = start_positions(t.cnd.numcom, numbvc);
  putiv(xunit, "PCUM", cumrespointer, static_cast<std::int32_t>(cumrespointer.size()), 1, numbvc, 1,
        "Start pos of results for vars [header VARS] in cum've or subtot sols", errmes);
  // 18.
  const bool analysis = rs.solnisclosurepluszeros || rs.analysepolclosure;
  if (analysis) {
    // An analysis stops before there are results, so zeros stand in for the cumulative solution,
    // one for each retained component.
    const std::vector<float> zeros(static_cast<std::size_t>(std::max(t.tcend, 1)), 0.0f);
    putrv(xunit, "CUMS", zeros, static_cast<std::int32_t>(zeros.size()), 1, t.tcend, 1,
          "Cumulative solution (cum-retained endogenous components only)", errmes);
  }
  // 19.
  if (act == "all") write_sets(xunit, wt, errmes);
  // 20.
  mgwcva("b", xunit, wt, m.numvc, m.vcstat, m.vcnind, m.dvcstn, m.vcstn, m.vclb, false, m.mmnst, m.numst, m.stvodurar,
         errmes);
  // 21.
  {
    Mqmgcom1& mm = mqmgcom1();
    // `k` must move on at each condensed variable, whatever its counts are, to stay in step with
    // the closure counts.
    std::int32_t k = 0;
    for (std::int32_t i = 1; i <= mm.numvc; ++i) {
      char s = 'n';
      if (mm.vcstat[at(i)] == 'c') {
        ++k;
        // A condensed variable with something endogenous or shocked gets "y". One that is wholly
        // exogenous without shocks gets "n", as does each variable with another status.
        if (dxinc1().endcmp[at(k)] > 0 || d.shcomp[at(k)] > 0) s = 'y';
      }
      mm.smnd[at(i)] = s;
    }
  }
  // 22. The end of a closure analysis.
  if (analysis) {
    // An analysis run ends in this block: the file is marked, closed and recorded as one to keep,
    // and the stop that follows is the planned outcome, as the message tells the user.
    const std::vector<std::string> y = {"y"};
    putcv(xunit, "ANCL", y, 1, 1, 1, 1, "This is an analyse-closure Solution file", errmes);
    clseq(xunit, "keep", errmes);
    // The unit has just been closed, so the record of open files must agree before the stop.
    mglg1().slnop = false;
    mglg1().kpsln = true;
    hv_to_out('t', 0, "\\\\n %% Have now completed the ", "\"", "simulation = ",
              rs.analysepolclosure ? "policy-closure-analyse" : "analyse-closure", " ;", "\"",
              " case.\\\\n  Are about to end with a fatal error.\\\\n ",
              " You should be able to load the SL4 and SLC files into Morvantis.\\\\n ",
              "Good luck with sorting out your closure problem! ");
    // The Solution and SLC files are what the analysis leaves: kept at the stop.
    keep_fresh_output(mgbas1().slnfil);
    if (mgslc1().slcop) keep_fresh_output_of_unit(mgslc1().slcun);
    stop(errmes, "E-Solution contains closure and zero endogenous values", user_err_id);
  }
  // 23. The CND work file.
  {
    // Puts the choices into a work file of their own, in the "ha" form whatever the write type of
    // the Solution file is. The unit is taken for this block and given back at its end.
    EngineWorkFiles& ew = engine_work_files();
    std::int32_t u = 0;
    std::string desc = "CNDWKU";
    hvuni2("new", u, desc, errmes);
    bool ok = false;
    opflpn(u, tf_trim(ew.cndwkfil), "new", "unformatted", ok, errmes);
    if (!ok) stop(errmes, "E-Unable to open CND Work file", user_err_id);
    wrptr(u, "CMND", "ha", " ", numbvc, numbvc, t.cnd.numcom, t.cnd.totlis, t.cnd.mmlist(), t.cnd.list, errmes);
    // Records whether "SLXR" follows "CMND" in the work file, as it is written just when the XAC
    // choice was made.
    t.slxoncndwk = doslx;
    if (doslx)
      wrptr(u, "SLXR", "ha", " ", numbvc, numbvc, t.slx.numcom, t.slx.totlis, t.slx.mmlist(), t.slx.list, errmes);
    // Set after the records are written, so the flag does not announce a file that could not be
    // opened.
    ew.iscndwkfil = true;
    clseq(u, "keep", errmes);
    hvunit("end", u, errmes);
  }
  // 24.
  t.tcndr = std::accumulate(w.bndcmp.begin(), w.bndcmp.begin() + numbvc, 0);
}

}  // namespace hv
