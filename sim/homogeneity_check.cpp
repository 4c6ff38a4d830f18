// The automated homogeneity check (`mgthsim`): expected results of the
// condensed and backsolved variables, the summary of the largest errors,
// the values file and the stored-input file, and the Solution file closed
// around the companion jobs and reopened at its end.
#include "sim/homogeneity_check.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/data_put.h"
#include "har/header_transfer.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "sim/homogeneity_jobs.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv {

namespace {

// Compares a finished simulation with the answer that homogeneity predicts, then hands the
// expected values to companion programs for a full comparison. The group layout fixes where each
// condensed or backsolved variable sits in three parallel arrays, and mgthsim uses those offsets
// to fill the expected values and track the largest errors. The values and stored-input files must
// exist, and the Solution file must be closed and in place, before the jobs start. Afterwards the
// Solution file is reopened and positioned at its end, so the caller can go on writing to it.
constexpr char kName[] = "MGTHSIM";
// Marker that prefills the expected values and stays wherever no expected result is worked out; it
// is written to the values file like any other number.
constexpr float kNotCompared = 999999.0f;

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i - 1); }

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(kName, errmes, text, cls);
}

std::string quoted(std::string_view name) { return "\"" + std::string(tf_trim(name)) + "\""; }

// Where one variable of the condensed+backsolved group sits: its kept
// components (1-based within the variable) and its starts in ENDSOL,
// PRELEV and the expected-values array (0-based).
struct GroupVariable {
  std::int32_t number = 0;
  std::vector<std::int32_t> kept;
  std::size_t sol = 0, lev = 0, exp = 0;
};

// Walks the model's variables and lays out the group. The endogenous
// components of a condensed variable come from the closure's lists: all
// of them when its count equals its components, else the listed ones.
std::vector<GroupVariable> group_layout(std::size_t& nkept) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc5& d5 = dxinc5();
  const std::vector<std::int32_t>& endcmp = dxinc1().endcmp;
  std::vector<GroupVariable> out;
  std::size_t sol = 0, lev = 0;
  std::int32_t kc = 0, listpos = 0;
  nkept = 0;
  for (std::int32_t i = 1; i <= m.numvc; ++i) {
    const char st = m.vcstat[at(i)];
    if (st != 'c' && st != 'b') continue;
    const std::int32_t ncp = m.ncp[at(i)];
    GroupVariable g;
    g.number = i;
    g.sol = sol;
    g.lev = lev;
    g.exp = nkept;
    if (st == 'c') {
      // The closure's counts cover condensed variables only, so kc advances here and not for
      // backsolved ones.
      const std::int32_t nend = endcmp[at(++kc)];
      // A fully endogenous variable takes nothing from the list, so listpos must stay put. With
      // counts 2 and 1 for two variables of two components each, the first keeps 1 and 2, and the
      // second takes the first list entry.
      if (nend >= ncp) {
        for (std::int32_t c = 1; c <= ncp; ++c) g.kept.push_back(c);
      } else {
        for (std::int32_t l = 1; l <= nend; ++l) g.kept.push_back(d5.endlst(listpos + l));
        listpos += nend;
      }
    } else {
      for (std::int32_t c = 1; c <= ncp; ++c) g.kept.push_back(c);
    }
    // The three offsets advance differently: ENDSOL has room for all components, PRELEV only for
    // variables with levels, and the expected values only for kept components. After two variables
    // with levels, two components each and 2 and 1 kept, the next starts at sol 4, lev 4 and exp
    // 3.
    sol += static_cast<std::size_t>(ncp);
    if (m.vclev[at(i)] >= 1) lev += static_cast<std::size_t>(ncp);
    nkept += g.kept.size();
    out.push_back(std::move(g));
  }
  return out;
}

// The largest error of one kind of variable (ties keep the first).
struct MaxError {
  float error = 0.0f;
  std::string name;
  bool seen = false;
  void offer(float e, std::string_view vname) {
    // The seen flag lets the first variable supply a name even when its error is 0.
    if (seen && e <= error) return;
    seen = true;
    error = e;
    name = std::string(tf_trim(vname));
  }
};

// Writes the values as a single column, in the order of the group layout. The unit number is given
// back only after the file is closed.
void write_values_file(const HomogeneityNames& names, const std::vector<float>& expected, std::string& errmes) {
  std::int32_t valun = 0;
  std::string desc = "valun ";
  hvuni2("new", valun, desc, errmes);
  bool ok = false;
  opflpn(valun, names.values, "new", "header", ok, errmes);
  if (!ok) stop(errmes, "E-Could not open Values file", prog_err_id);
  const auto n = static_cast<std::int32_t>(expected.size());
  putrm(valun, "CUMS", expected, n, 1, n, 1, "Expected solution values", errmes);
  clnwhf(valun, "keep", errmes);
  hvuni2("end", valun, desc, errmes);
}

void write_sti_file(const HomogeneityNames& names, std::string_view slnfil, std::string& errmes) {
  std::int32_t stiun = 0;
  std::string desc = "stiun ";
  hvuni2("new", stiun, desc, errmes);
  bool ok = false;
  opflpn(stiun, names.sti, "new", "formatted", ok, errmes);
  if (!ok) stop(errmes, "E-Could not open DUNAVE2 STI file", prog_err_id);
  for (const std::string& line : homogeneity_sti_lines(names, slnfil)) {
    const int ios = fio::write_record(stiun, line);
    if (ios != 0) {
      error_stop(kName, errmes, write_err_id, ios, stiun);
      return;
    }
  }
  clseq(stiun, "keep", errmes);
  hvuni2("end", stiun, desc, errmes);
}

}  // namespace

// Any kind other than 'r' gives the nominal names. The name is padded to at least 512 characters
// before its suffix is removed, and base keeps at least one character even for a blank name. For
// example, "run.sl4" with 'r' gives "run-rhomo.val", while klr is built on base and becomes
// "run-sl4-sol.klr".
HomogeneityNames homogeneity_names(std::string_view slnfil, char kind, std::string& errmes) {
  HomogeneityNames n;
  n.suffix = hvsuf_text("sln", errmes);
  std::string s = tf_fit(slnfil, std::max<std::size_t>(slnfil.size(), 512));
  hvomsf(s, n.suffix, errmes);
  n.base = s.substr(0, std::max<std::size_t>(tf_len_trim(s), 1));
  n.homo = n.base + (kind == 'r' ? "-rhomo" : "-nhomo");
  n.values = n.homo + ".val";
  n.sti = n.homo + "-dunave2.sti";
  n.expected = n.homo + "-expected" + n.suffix;
  n.klr = n.base + "-sl4-sol.klr";
  return n;
}

// The expected Solution file is named here without its suffix, unlike names.expected.
std::vector<std::string> homogeneity_sti_lines(const HomogeneityNames& names, std::string_view slnfil) {
  return {"bat",
          "log",
          "b",
          names.homo + "-dunave2.log",
          " ",
          "1",
          "2R",
          tf_fit(slnfil, 512),
          names.homo + "-expected",
          "a",
          names.values,
          "n",
          "Expected homogenity results on this file",
          "**end"};
}

void mgthsim(std::int32_t slnun, bool& slnop, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc5& d5 = dxinc5();
  const Mgbas1& b1 = mgbas1();
  const bool real = b1.autohomosimtodo == 'r';

  // Meaningful results: percentage-change variables, and change variables
  // with levels values, of a specified type.
  std::int32_t meaningful = 0;
  for (std::int32_t i = 1; i <= m.numvc; ++i) {
    const char st = m.vcstat[at(i)];
    if ((st != 'c' && st != 'b') || m.vcvpqtype[at(i)] == 'u') continue;
    const char tp = m.vctp[at(i)];
    if (tp == 'p' || (tp == 'c' && m.vclev[at(i)] >= 1)) ++meaningful;
  }
  // This stop comes before any file is opened, so a run without meaningful results leaves no check
  // files behind.
  if (meaningful == 0) {
    hv_to_out('t', 0,
              "\\\\n %% No variable has meaningful results on Solution\\\\n  file containing expected homogeneity "
              "results,\\\\n   so no point in continuing.");
    stop(errmes, "E-No meaningful \"expected\" results", user_err_id);
  }

  std::size_t nkept = 0;
  const std::vector<GroupVariable> group = group_layout(nkept);
  std::vector<float> expected;
  try {
    expected.assign(nkept, kNotCompared);
  } catch (const std::bad_alloc&) {
    error_stop(kName, "E-Allocation of the expected values failed", alloc_err_id, 1);
    return;
  }

  MaxError pct, chg;
  std::vector<std::int32_t> unspecified;
  for (const GroupVariable& g : group) {
    const std::int32_t i = g.number;
    const char vpq = m.vcvpqtype[at(i)];
    // Tested before the check for kept components, so an unspecified variable is listed even if it
    // has none.
    if (vpq == 'u') {
      unspecified.push_back(i);
      continue;
    }
    if (g.kept.empty()) continue;
    // Values move in both tests, quantities only in the real one and prices only in the nominal
    // one.
    const bool affected = vpq == 'v' || (real ? vpq == 'q' : vpq == 'p');
    const char tp = m.vctp[at(i)];
    const bool levels = m.vclev[at(i)] >= 1;
    const std::string_view vname = m.vcnam[at(i)];
    // Without a levels value, 1 per cent cannot be turned into a change. The marker stays in place
    // and no error is offered in either case, but the warning appears only if the variable should
    // have moved.
    if (tp == 'c' && !levels) {
      if (affected)
        hv_to_out('t', 0, " %%WARNING. Cannot work out expected homogeneity result for change variable  ",
                  quoted(vname), " since its pre-sim levels value is not known.");
      continue;
    }
    if (tp != 'p' && tp != 'c') continue;
    for (std::size_t k = 0; k < g.kept.size(); ++k) {
      // k counts kept components and indexes the expected values, while c is the place within the
      // whole variable and indexes ENDSOL and PRELEV. If only component 2 is kept, k is 0 and c is
      // 1.
      const auto c = static_cast<std::size_t>(g.kept[k] - 1);
      float e = 0.0f;
      if (tp == 'p') {
        e = affected ? 1.0f : 0.0f;
      } else {
        // A change variable should move by 1 per cent of its pre-simulation level, so a level of
        // 200 gives 2.
        e = affected ? d5.prelev(static_cast<std::int64_t>(g.lev + c + 1)) / 100.0f : 0.0f;
      }
      expected[g.exp + k] = e;
      const float err = std::fabs(d5.endsol(static_cast<std::int64_t>(g.sol + c + 1)) - e);
      (tp == 'p' ? pct : chg).offer(err, vname);
    }
  }

  hv_to_out('t', 0, "\\\\n<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<");
  hv_to_out('t', 0, " Checking automated homogeneity sim results\\\\n ------------------------------------------\\\\n");
  hv_to_out('t', 0, real ? " Automated sim is Real Homogeneity test\\\\n" : " Automated sim is Nominal Homogeneity test\\\\n");
  hv_to_out('t', 0, "Summary (ignoring variables whose VPQType is Unspecified):");
  // If no variable of a kind was compared, its line shows error 0 and an empty name.
  hv_to_out('t', 0, "Max error for percent-change variables is ", str_from_re(pct.error), " (variable ",
            quoted(pct.name), ").\\\\nMax error for change variables is ", str_from_re(chg.error), " (variable ",
            quoted(chg.name), ").");
  hv_to_out('t', 0, "End of summary. More details follow in KELMOR output.\\\\n");

  if (!unspecified.empty()) {
    hv_to_out('t', 0, "\\\\n %%WARNING. Some variables have Value/Price/Quant \\\\n   type not specified. List follows.");
    hv_to_out('t', 0, "  These variables have been given value ", str_from_re(kNotCompared),
              " on the Solution\\\\n   file containing the expected homogeneity results.");
    // Counts one warning for the whole list, however many variables it names.
    hvwrn("in", 1);
    for (std::int32_t i : unspecified)
      hv_to_out('t', 0, " %%WARNING. VPQType of variable ", quoted(m.vcnam[at(i)]), " has not been specified.");
    hv_to_out('t', 0,
              "\\\\n Note that the KELMOR output file below only contains\\\\n  information about variables other "
              "than those listed above.\\\\n");
  }

  const std::string slnfil = b1.slnfil;
  const HomogeneityNames names = homogeneity_names(slnfil, b1.autohomosimtodo, errmes);
  write_values_file(names, expected, errmes);
  write_sti_file(names, slnfil, errmes);
  clseq(slnun, "keep", errmes);
  // The companion jobs read the Solution file by its name.
  if (!place_fresh_output(slnfil)) stop_as("MGTHSIM", errmes, "E-Output file not put in place", user_err_id);
  // Keeps the caller's flag in step with the unit while the jobs run; it turns true again only
  // after a successful reopening.
  slnop = false;

  homogeneity_jobs(names, errmes);

  bool ok = false;
  opflpn(slnun, tf_trim(slnfil), "wro", "header", ok, errmes);
  if (!ok) stop(errmes, "E-Could not reopen (WRO) Solution file", prog_err_id);
  slnop = true;
  // Moving to the end makes later headers follow the existing ones.
  endseq(slnun, "header", ok, errmes);
  if (!ok) stop(errmes, "E-Could not go to end of Solution file", prog_err_id);
  hv_to_out('t', 0, " End of checking automated homogeneity sim results.");
  hv_to_out('t', 0, ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>\\\\n\\\\n");
  expected = {};
  // Set last, since errmes is passed through the file and job calls above.
  if (!unspecified.empty()) tf_set_message(errmes, "W-Some variables have Value/Price/Quant type not specified");
}

}  // namespace hv
