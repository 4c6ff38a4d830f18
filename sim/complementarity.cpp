// Complementarity settings and passes: tolerances from the Command file,
// the lists of the next run from the state characters, and the settings of
// the approximate run.
#include "sim/complementarity.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "sim/choice_chars.h"

namespace hv {

namespace {

// Prepares the complementarity parts of a simulation: tolerances per complementarity, component
// lists for the next run, and the settings of the approximate run. Tolerances go into the shared
// `dxcomp()` arrays, statement by statement, with defaults filled in last. State characters are
// first counted per variable and then turned into lists using those counts. The approximate run
// keeps the user's original settings in a lasting state on its first call, and later calls depend
// on what was kept there.
constexpr float kDefaultTol = 2.0E-5f;

// The "expression_tolerance", "variable_tolerance" and "tolerance" flags of
// one target.
using Flags = std::array<char, 3>;

// Callers return straight after this, so a rejected statement is not processed further even if
// `error_stop` comes back.
void user_stop(const char* caller, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, user_err_id);
}

// Position within statement `num` at which `word` (just read, ending
// before `nextp`) starts.
std::int32_t word_start(std::int32_t nextp, const std::string& word) {
  // A word of 3 characters ending before position 20 starts at 17.
  return nextp - static_cast<std::int32_t>(tf_trim(word).size());
}

}  // namespace

void mgcpbt(bool iscmdf, Hvcm& cm, std::string& errmes) {
  static constexpr char kName[] = "MGCPBT";
  CallName cn(kName);
  Dxcomp& dc = dxcomp();
  const auto n = static_cast<std::size_t>(dc.numcp);
  // The arrays only grow; entries beyond `numcp` may remain from earlier and are not touched here.
  if (dc.cpeactol.size() < n) dc.cpeactol.resize(n);
  if (dc.cpbactol.size() < n) dc.cpbactol.resize(n);
  if (!iscmdf) {
    for (std::size_t j = 0; j < n; ++j) dc.cpeactol[j] = dc.cpbactol[j] = kDefaultTol;
    return;
  }
  // In each entry the first flag stands for the expression tolerance, the second for the variable
  // tolerance and the third for a plain "tolerance" statement, which sets all three.
  std::vector<Flags> flags(n + 1, Flags{'n', 'n', 'n'});  // entry 0: the general statements
  float gtol = kDefaultTol, gexp = kDefaultTol, gvar = kDefaultTol;
  bool gtolset = false, gexpset = false, gvarset = false;

  struct Kind {
    const char* phrase;
    char kind;
  };
  static constexpr Kind kinds[] = {{"complementarity tolerance =", 'T'},
                                   {"complementarity expression_tolerance =", 'E'},
                                   {"complementarity variable_tolerance =", 'V'}};
  std::string word(512, ' ');
  for (;;) {
    std::int32_t num = 0;
    char kind = ' ';
    // The first phrase that finds a statement decides the kind. When none of the three finds one,
    // `num` is still 0 and the reading ends.
    for (const Kind& k : kinds) {
      cmgnck(cm, k.phrase, num, errmes);
      if (num != 0) {
        kind = k.kind;
        break;
      }
    }
    if (num == 0) break;

    std::int32_t nextp = 0;
    cmgnwc(cm, word, num, 1, nextp, 3, errmes);
    bool isok = false;
    float value = 0.0f;
    hvchtr(tf_trim(word), isok, value, errmes);
    if (!isok) {
      cmsep(cm, "sm", num, cm.start(num) + word_start(nextp, word) - 1, errmes);
      hv_to_out('t', 0, " Expected real value for complementarity tolerance");
      user_stop(kName, errmes, "E-real value complementarity tolerance not valid");
      return;
    }
    const std::int32_t after_value = nextp;
    cmgnwc(cm, word, num, after_value, nextp, 0, errmes);
    // 0 means a general statement, where ";" follows the value directly; otherwise the target is
    // the complementarity's number counted from 1.
    std::size_t target = 0;
    const std::string name(tf_trim(word));
    if (name != ";") {
      for (std::size_t j = 0; j < n && target == 0; ++j) {
        const std::string& cp = dc.cpchar[j];
        // The name is taken from the fourth character of the `cpchar` entry, at most 20
        // characters. An entry of three characters or fewer counts as having no name, which also
        // keeps `substr` within range.
        const std::string_view cpname = cp.size() > 3 ? std::string_view(cp).substr(3, 20) : std::string_view();
        if (tf_equal_ic(tf_trim(cpname), name)) target = j + 1;
      }
      if (target == 0) {
        cmsep(cm, "sm", num, cm.start(num) + after_value - 1, errmes);
        hv_to_out('t', 0, " Complementarity name \"", name, "\" not in model");
        user_stop(kName, errmes, "E-Complementarity name not found");
        return;
      }
    }
    Flags& f = flags[target];
    // Expression and variable tolerances may both be given for one target, in either order, but a
    // plain tolerance excludes them and they exclude it. Flags are kept per target, so a general
    // statement never conflicts with a named one.
    const bool allowed = kind == 'E'   ? (f[0] == 'n' && f[2] == 'n')
                         : kind == 'V' ? (f[1] == 'n' && f[2] == 'n')
                                       : (f[0] == 'n' && f[1] == 'n' && f[2] == 'n');
    if (!allowed) {
      std::string text = kind == 'E' ? "expression_tolerance" : kind == 'V' ? "variable_tolerance" : "tolerance";
      if (target != 0) text += " for complementarity " + name;
      if (text.size() > 50) text.resize(50);
      cmsep(cm, "sm", num, cm.start(num), errmes);
      hv_to_out('t', 0, " Complementarity ", text, " has already been set.");
      user_stop(kName, errmes, "E-conflict in setting complementarity tolerance");
      return;
    }
    const bool setexp = kind != 'V', setvar = kind != 'E';
    if (setexp) f[0] = 'y';
    if (setvar) f[1] = 'y';
    if (kind == 'T') f[2] = 'y';
    if (target == 0) {
      // General values are only noted here. Writing them to the arrays now would make the result
      // depend on the order of the statements.
      if (kind == 'T') gtol = value, gtolset = true;
      if (setexp) gexp = value, gexpset = true;
      if (setvar) gvar = value, gvarset = true;
    } else {
      if (setexp) dc.cpeactol[target - 1] = value;
      if (setvar) dc.cpbactol[target - 1] = value;
    }
  }

  // A general expression tolerance of 1.0E-3 alone gives `expdef` 1.0E-3 and leaves `vardef` at
  // 2.0E-5.
  const float d = gtolset ? gtol : kDefaultTol;
  const float expdef = gexpset ? gexp : d;
  const float vardef = gvarset ? gvar : d;
  for (std::size_t j = 0; j < n; ++j) {
    const Flags& f = flags[j + 1];
    // The two tolerances are filled in separately: a complementarity with its own expression
    // tolerance still takes the general or default variable tolerance.
    if (f[0] == 'n' && f[2] == 'n') dc.cpeactol[j] = expdef;
    if (f[1] == 'n' && f[2] == 'n') dc.cpbactol[j] = vardef;
  }
}

namespace {

// Counts of `letter` per variable; any character outside `allowed` stops.
void count_letters(std::string_view chars, std::int32_t numcvc, std::span<const std::int32_t> cvcncp, char letter,
                   std::string_view allowed, std::span<std::int32_t> counts, std::span<std::int32_t> others,
                   const char* badtext, std::string& errmes) {
  // `p` is not reset between variables, since their characters follow one another. Sizes 2 and 3
  // with "xnnxx" give "x" counts 1, 2 and other counts 1, 1.
  std::size_t p = 0;
  for (std::int32_t i = 0; i < numcvc; ++i) {
    std::int32_t yes = 0, no = 0;
    for (std::int32_t c = 0; c < cvcncp[static_cast<std::size_t>(i)]; ++c, ++p) {
      // A string that is too short reads as blanks, which neither allowed set contains, so it
      // stops with the bad character message.
      const char ch = p < chars.size() ? chars[p] : ' ';
      if (allowed.find(ch) == std::string_view::npos) {
        tf_set_message(errmes, std::string(badtext) + ch);
        error_stop("MGCPEP", errmes, prog_err_id);
        return;
      }
      (ch == letter ? yes : no) += 1;
    }
    counts[static_cast<std::size_t>(i)] = yes;
    if (!others.empty()) others[static_cast<std::size_t>(i)] = no;
  }
}

}  // namespace

// One string yields two lists, "x" exogenous and "n" endogenous, so together they cover every
// component once. Counting must come before the `ssctl` calls, which are handed the counts.
void mgcpep(std::string_view cpxnap, std::string_view cpshap, std::int32_t numcvc,
            std::span<const std::int32_t> cvcncp, std::int32_t mmlist, CpList ex, CpList end, CpList sh,
            std::string& errmes) {
  CallName cn("MGCPEP");
  count_letters(cpxnap, numcvc, cvcncp, 'x', "xn", ex.cmp, end.cmp, "E-Unexpected CPXNAP character ", errmes);
  // The counts just made match the characters, so every length is whole;
  // a list never takes more entries than it has room for.
  const std::span<const char> xn(cpxnap.data(), cpxnap.size());
  auto room = [mmlist](const CpList& l) { return std::min<std::int32_t>(mmlist, static_cast<std::int32_t>(l.lst.size())); };
  const auto mmncol = static_cast<std::int32_t>(cpxnap.size());
  ssctl('x', mmncol, 1, xn, numcvc, cvcncp, numcvc, 0, ex.cmp, room(ex), "MMLIST", 0, ex.lst, ex.tlst, errmes);
  ssctl('n', mmncol, 1, xn, numcvc, cvcncp, numcvc, 0, end.cmp, room(end), "MMLIST", 0, end.lst, end.tlst, errmes);
  // Only the shocked components are listed, so the "n" characters are checked but their counts are
  // dropped through the empty span.
  count_letters(cpshap, numcvc, cvcncp, 'y', "yn", sh.cmp, {}, "E-Unexpected CPSHAP character ", errmes);
  ssctl('y', static_cast<std::int32_t>(cpshap.size()), 1, std::span<const char>(cpshap.data(), cpshap.size()),
        numcvc, cvcncp, numcvc, 0, sh.cmp, room(sh), "MMLIST", 0, sh.lst, sh.tlst, errmes);
}

// One instance lasts for the whole program, which lets the values saved on the first call be found
// on later ones.
Mgcppr& mgcppr_state() {
  static Mgcppr s;
  return s;
}
void reset_mgcppr() { mgcppr_state() = Mgcppr(); }

void mgcppr(std::string_view which, std::int32_t cpstar, bool cpskac, CpRunSettings& s, std::int32_t /*nsint*/,
            bool dolev, bool usoebc, std::int32_t ksinta, std::string& errmes) {
  static constexpr char kName[] = "MGCPPR";
  CallName cn(kName);
  if (tf_trim(which) != "approx") {
    tf_set_message(errmes, "E-Unexpected WHICH");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  Mgcppr& m = mgcppr_state();
  // Saving must happen on the first call and before the settings are overwritten below. On later
  // calls `s` already holds the Euler settings, so its step counts are no longer the user's.
  if (ksinta == 1) {
    if (usoebc) {
      hv_to_out('t', 0, "\\\\n %% Cannot use existing Equations and BCV file\\\\n   when model contains complementarities.");
      user_stop(kName, errmes, "E-Using old Eq/BCV not allowed with complementarities");
      return;
    }
    if (!dolev) {
      hv_to_out('t', 0,
                "\\\\n %% You must calculate levels results \\\\n   when model contains complementarities.\\\\n  "
                "Remove \"levels results = no ;\" statement from CMF file.");
      user_stop(kName, errmes, "E-Ignoring levels results not allowed with complementarities");
      return;
    }
    m.nstep = 0;
    // The steps of all solutions are added up: 2, 4 and 6 give 12. The second condition keeps the
    // loop inside the array if `nmstsl` is larger.
    for (std::int32_t k = 0; k < s.nmstsl && static_cast<std::size_t>(k) < s.mstsl.size(); ++k)
      m.nstep += s.mstsl[static_cast<std::size_t>(k)];
    m.nmstp0 = s.nmstps;
    m.extra0 = s.extrap;
    m.dowr0 = s.dowr;
    m.dods0 = s.dods;
  }
  s.method = tf_fit("euler", 6);
  s.nmstsl = 1;
  if (!cpskac) s.nmstps = 1;
  // `mstsl` must have at least one entry. A `cpstar` of 5 gives 5 steps, while 0 or less falls
  // back to the saved total, 12 in the case above.
  s.mstsl[0] = cpstar >= 1 ? cpstar : m.nstep;
  s.autacc = false;
  s.extrap = false;
  // With `cpskac` true the `nmstps`, `dowr` and `dods` settings stay as they are. Otherwise the
  // last two are switched off unless `wtalls` or `dsalls` asks to keep them.
  if (!cpskac) {
    if (!s.wtalls) s.dowr = false;
    if (!s.dsalls) s.dods = false;
  }
  hv_to_out('t', 0, "\\\\n ===> Beginning approximate complementarity run (", str_from_int(s.mstsl[0]),
            "-step Euler).");
}

}  // namespace hv
