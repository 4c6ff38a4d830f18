// The first half of the solution-method reader: set-up, method, step
// numbers and subintervals.
#include "cmf/solution_method.h"

#include <array>

#include "cmf/accuracy_options.h"
#include "cmf/data_files.h"
#include "cmf/lookup.h"
#include "cmf/run_settings.h"
#include "cmf/result_units.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/mgbas1.h"
#include "sys/filenames.h"
#include "sys/platform_params.h"
#include "sys/run_files.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

constexpr char kMgondf[] = "MGONDF";

// Not marked noreturn: error_stop may come back when input recovery is possible. Callers therefore
// leave their routine straight after it instead of going on with a refused value.
void stop(std::string& errmes, std::string_view text, std::int32_t cls = user_err_id) {
  tf_set_message(errmes, text);
  error_stop(kMgondf, errmes, cls);
}

void new_unit(std::int32_t& unit, std::string_view desc, std::string& errmes) {
  // The description is padded or cut to six characters, so "UWUN" gets two blanks.
  std::string d = tf_fit(desc, 6);
  hvuni2("new", unit, d, errmes);
}

// Reserves unit numbers without opening files. Apart from rdtun, which goes to the arguments, they
// are stored in the shared unit records, where the later stages of the run find them.
void take_units(MgondfArgs& a, std::string& errmes) {
  Mgun1& g = mgun1();
  WorkUnits& w = work_units();
  new_unit(g.eqsun, "EQSUN", errmes);
  // The -1 marks a unit that is not taken; stpun below is treated the same way.
  w.smdun = -1;
  new_unit(w.dspun, "DSPUN", errmes);
  w.stpun = -1;
  new_unit(g.bcvun, "BCVUN", errmes);
  new_unit(w.cwkun, "CWKUN", errmes);
  new_unit(w.swkun, "SWKUN", errmes);
  new_unit(w.pwkun, "PWKUN", errmes);
  new_unit(g.slnun, "SLNUN", errmes);
  new_unit(w.dwkun, "DWKUN", errmes);
  new_unit(w.iwkun, "IWKUN", errmes);
  new_unit(g.slxun, "SLXUN", errmes);
  new_unit(w.ewkun, "EWKUN", errmes);
  new_unit(w.uwun, "UWUN", errmes);
  new_unit(w.envun, "ENVUN", errmes);
  new_unit(w.shun, "SHUN", errmes);
  new_unit(w.uxun[0], "UXUN1", errmes);
  new_unit(w.uxun[1], "UXUN2", errmes);
  new_unit(w.uxun[2], "UXUN3", errmes);
  new_unit(w.uxun[3], "UXUN4", errmes);
  new_unit(a.rdtun, "RDTUN", errmes);
  new_unit(e2wk().e2kun, "E2KUN", errmes);
  new_unit(w.pnsun, "PNSUN", errmes);
  new_unit(w.ensun, "ENSUN", errmes);
  new_unit(w.sbtun, "SBTUN", errmes);
}

void take_suffixes(MgondfState& st, std::string& errmes) {
  const std::array<std::pair<const char*, MgondfState::Suffix*>, 12> coded = {{
      {"eq", &st.eq},
      {"smd", &st.smd},
      {"stp", &st.stp},
      {"sln", &st.sln},
      {"xac", &st.xac},
      {"cwk", &st.cwk},
      {"ewk", &st.ewk},
      {"uwk", &st.uwk},
      {"swk", &st.swk},
      {"pwk", &st.pwk},
      {"dwk", &st.dwk},
      {"iwk", &st.iwk},
  }};
  // The table holds pointers into st, so writing through s fills the caller's suffixes directly.
  // Here hvsuf supplies both text and length.
  for (const auto& [code, s] : coded) hvsuf(code, s->text, s->len, errmes);
  const std::array<std::pair<const char*, MgondfState::Suffix*>, 4> fixed = {{
      {".slc", &st.slc},
      {".slc", &st.bcv},  // SLC files took the place of BCV files
      {".rdt", &st.rdt},
      {".dis", &st.dis},
  }};
  for (const auto& [text, s] : fixed) {
    s->text = tf_fit(text, 20);
    // The field is padded to 20 characters, so the length is stored apart: a dot and three letters
    // make 4.
    s->len = 4;
  }
}

// Has to run before the statements are read, since it overwrites method, step count and accuracy
// settings without looking at them. It leaves nsint and the step numbers themselves alone.
void set_defaults(MgondfArgs& a) {
  Mgbas1& b = mgbas1();
  for (std::string* f : {&b.eqsfil, &b.dspfil, &b.slnfil, &b.bcvfil}) *f = std::string(512, ' ');
  mglg1().bcvop = false;
  // The names are blank at this point, yet their lengths are 1, not 0, so each stands for a single
  // blank.
  a.leqsf = a.ldspf = a.lslnf = a.lbcvf = 1;
  a.usoebc = false;
  a.nmstsl = 1;
  a.extrap = false;
  a.method = std::string(6, ' ');
  a.autacc = false;
  a.accfig = 4;
  a.accpc = 80.0f;
  a.acctst = 'd';
  a.minsil = 1.0e-6f;
  a.minsfl = 's';
  a.udrtst = 'b';
  a.inrtst = 'y';
  a.scaleq = false;
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// The method letter: from the command line or the "method =" statement.
char method_letter(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  // The command line outranks the Command file: the "method =" statement is not looked at when a
  // method was given there.
  if (a.cl.solutionmethodset) {
    hv_to_out('t', 0, "[Method is \"", trimmed(a.cl.solutionmethod), "\" (command line)]");
    // An empty value becomes a blank letter, which set_method treats as gragg.
    return a.cl.solutionmethod.empty() ? ' ' : a.cl.solutionmethod[0];
  }
  // The preset letter is the default, so an absent statement leads to gragg without found being
  // tested.
  std::string letter = "g";
  bool found = false;
  cmpsoc(cm, "method =", 3, "jemgpn", found, letter, errmes);
  return letter[0];
}

void set_method(MgondfArgs& a, char letter) {
  const char* m = "";
  switch (letter) {
    case 'g':
    case ' ':
      m = "gragg";
      break;
    case 'e':
      m = "euler";
      break;
    case 'm':
      m = "midpt";
      break;
    case 'p':
      m = "path";
      break;
    case 'n':
      // Newton's method is run as euler steps with corrections, so the stored name is euler and
      // nwmeth tells the two apart. Reports and checks must look at nwmeth to recognise it.
      m = "euler";
      run_settings().newtl.nwmeth = true;
      run_settings().newtl.nwtask = false;
      a.usenwt = true;
      break;
    case 'j':
      m = "j";
      break;
    // An unknown letter gives a blank method, which read_solution handles like 'j', as Johansen's
    // method.
    default:
      break;
  }
  a.method = tf_fit(m, 6);
}

// Compares just the length of m, because the stored name is padded to six characters: "path" has
// to match "path  ".
bool is_method(const MgondfArgs& a, std::string_view m) { return a.method.compare(0, m.size(), m) == 0; }

// Where the step numbers came from, for the reports on them.
struct StepsSource {
  std::int32_t stmt = 0;       // the steps statement, 0 when none
  bool from_statement = false; // the numbers are the statement's
};

// The statement shown with "?" at its end, when the numbers are its own.
void report_steps(Hvcm& cm, const StepsSource& src, std::string& errmes) {
  // Numbers from the command line or from the automatic default have no place in the statement to
  // point at, so nothing is shown for them.
  if (src.from_statement) cmsep(cm, "sm", src.stmt, cm.en(src.stmt), errmes);
}

void read_steps_statement(MgondfArgs& a, Hvcm& cm, StepsSource& src, std::string& errmes) {
  cmgnck(cm, "steps =", src.stmt, errmes);
  if (src.stmt == 0) {
    // Automatic accuracy needs three solutions and supplies 2, 4 and 6 itself. from_statement
    // stays false, as these numbers are not the user's.
    if (a.autacc) {
      a.nmstsl = 3;
      a.mstsl = {2, 4, 6};
      return;
    }
    hv_to_out('t', 0,
              "\\\\n %% Number of steps has not been specified.\\\\n (Put a statement of the form\\\\n  "
              "\"steps = ... ;\"\\\\n in your Command file.)");
    stop(errmes, "E-Number of steps not specified");
    return;
  }
  src.from_statement = true;
  a.nmstsl = 0;
  std::string word(512, ' ');
  // skip starts at 2 to pass over "steps" and "=", and grows by one each round. For "steps = 2 4 6
  // ;" the rounds give 2, 4, 6 and then ";", which ends the loop with nmstsl at 3.
  for (std::int32_t skip = 2;; ++skip) {
    std::int32_t nextp = 0;
    cmgnwc(cm, word, src.stmt, 1, nextp, skip, errmes);
    const std::string_view w = tf_trim(word);
    if (w == ";") break;
    // Turns the position in the statement into one in the whole text for the error mark: with
    // start 100 and nextp 10 the mark goes at 108.
    const std::int32_t last = cm.start(src.stmt) + nextp - 2;  // the word's last character
    ++a.nmstsl;
    // The count is raised first and tested before the number is stored, so one number too many
    // stops the run without being written to mstsl.
    if (a.nmstsl > a.dmstsl) {
      cmsep(cm, "sm", src.stmt, last, errmes);
      hv_to_out('t', 0, " %% At most ", str_from_int(a.dmstsl), " separate solutions are allowed.");
      stop(errmes, "E-Too many solutions requested");
      return;
    }
    bool isint = false;
    std::int32_t v = -1;
    hvctip(w, isint, v, errmes);
    a.mstsl[static_cast<std::size_t>(a.nmstsl - 1)] = v;
    if (!isint) {
      cmsep(cm, "sm", src.stmt, cm.start(src.stmt) + 1, errmes);
      hv_to_out('t', 0, " %% Number of steps must be integer and at least 1.");
      stop(errmes, "E-Integer steps >= 1 expected");
      return;
    }
    if (v < 1) {
      cmsep(cm, "sm", src.stmt, last, errmes);
      hv_to_out('t', 0, " %% Number of steps must be at least 1.");
      stop(errmes, "E-number of steps at least 1");
      return;
    }
  }
  // Reached with a count of 0 for "steps = ;", where the first word read is already the semicolon.
  if (a.nmstsl == 0) {
    cmsep(cm, "sm", src.stmt, cm.en(src.stmt), errmes);
    hv_to_out('t', 0, " %% No step numbers present.");
    stop(errmes, "E-No step numbers");
  }
}

// "-steps=": up to three step numbers. True when they were given.
bool command_line_steps(MgondfArgs& a, StepsSource& src, std::string& errmes) {
  // False means that the option is absent. A refused value returns true as well, which keeps the
  // caller from going on to the -msc= choice.
  if (!a.cl.stepsset) return false;
  // There is room for 20 values although 3 are allowed, so that a longer list is read, counted and
  // refused with a proper message.
  std::array<std::int32_t, 20> values{};
  std::int32_t n = 0;
  bool doneok = false;
  hvpli(a.cl.steps, 20, n, values, doneok, errmes);
  if (!doneok || n > 3) {
    stop(errmes, "E-Expect up to 3 integers after \"-steps=\" on command line");
    return true;
  }
  a.nmstsl = n;
  for (std::int32_t k = 0; k < n; ++k) a.mstsl[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
  // The statement's numbers have been replaced, so later errors must not be marked at the
  // statement.
  src.from_statement = false;
  hv_to_out('t', 0, " [Steps set as ", trimmed(a.cl.steps), " (from command line).]");
  return true;
}

// "-msc=": which of the calculations to keep.
void command_line_choice(MgondfArgs& a, std::string& errmes) {
  if (!a.cl.multistepcalcsset) return;
  const std::string v = trimmed(a.cl.multistepcalcs);
  if (v.empty()) {
    stop(errmes, "E-No values after -msc= on command line");
    return;
  }
  // A digit is a position among the step numbers, not a step number itself, so it may not exceed
  // the count: with two solutions, 3 is refused.
  auto digit_ok = [&](char c) { return c >= '1' && c <= '3' && c - '0' <= a.nmstsl; };
  bool ok = false;
  if (v.size() == 1) {
    ok = digit_ok(v[0]);
  } else if (v.size() == 2) {
    // Two digits must differ and rise, which preserves the increasing order of the chosen steps;
    // "21" and "22" are refused.
    ok = a.nmstsl > 1 && (v == "12" || v == "13" || v == "23") && digit_ok(v[0]) && digit_ok(v[1]);
  }
  if (!ok) {
    stop(errmes, "E-Unexpected value after \"msc=\" on command line: " + v);
    return;
  }
  const std::array<std::int32_t, 3> old = a.mstsl;
  a.nmstsl = static_cast<std::int32_t>(v.size());
  // With steps 2, 4 and 6, "-msc=23" takes positions 2 and 3 and leaves 4 and 6 with a count of 2;
  // "-msc=3" leaves the single number 6.
  for (std::size_t k = 0; k < v.size(); ++k) a.mstsl[k] = old[static_cast<std::size_t>(v[k] - '1')];
  if (a.nmstsl == 1) {
    hv_to_out('t', 0, " [Doing a single ", str_from_int(a.mstsl[0]), "-step solution (from command line).]");
  } else {
    hv_to_out('t', 0, " [Doing ", str_from_int(a.mstsl[0]), " and ", str_from_int(a.mstsl[1]),
              "-step solutions (from command line).]");
  }
}

bool even_odd_method(const MgondfArgs& a) { return is_method(a, "gragg") || is_method(a, "midpt"); }

void check_and_report_steps(MgondfArgs& a, Hvcm& cm, const StepsSource& src, bool path, std::string& errmes) {
  const auto& nl = run_settings().newtl;
  const auto& ni = run_settings().newti;
  // The count is judged after the command line has been applied, so cutting 2, 4, 6 down to two
  // solutions with -msc= stops the run under automatic accuracy. The path method is exempt.
  if (!path && a.autacc && a.nmstsl != 3) {
    report_steps(cm, src, errmes);
    hv_to_out('t', 0,
              " %% Three different step numbers are required if \\\\n  you specify step numbers and automatic "
              "accuracy.");
    stop(errmes, "E-Unexpected number of steps specified");
    return;
  }
  if (!path) {
    std::int32_t second = 0;
    // One steps statement has been taken already, so a number other than 0 here means there is
    // another.
    cmgnck(cm, "steps =", second, errmes);
    if (second != 0) {
      hv_to_out('t', 0, "\\\\n %% Only one \"steps = ... ;\" statement is allowed in a Command file.");
      stop(errmes, "E-Two 'STEPS =' statements");
      return;
    }
  }
  // More than one solution means that the results are extrapolated, and final_steps_check relies
  // on this flag.
  a.extrap = a.nmstsl != 1;
  // The stored name would say euler here, so Newton's method is announced from its own flag.
  if (nl.nwmeth) {
    hv_to_out('t', 0, "\\\\n (Method is newton.");
  } else {
    hv_to_out('t', 0, "\\\\n (Method is ", trimmed(a.method), ".)");
  }
  if (nl.nwmeth && a.nmstsl > 1) {
    report_steps(cm, src, errmes);
    hv_to_out('t', 0, " %% For Newton's method, only one number  after steps is allowed, not ", str_from_int(a.nmstsl),
              ".");
    stop(errmes, "E-Newton's method and nmstsl > 1");
    return;
  }
  // Compares neighbours and also refuses equal ones: 2, 4, 4 stops at the second pair.
  for (std::int32_t k = 0; k + 1 < a.nmstsl; ++k) {
    if (a.mstsl[static_cast<std::size_t>(k)] >= a.mstsl[static_cast<std::size_t>(k + 1)]) {
      report_steps(cm, src, errmes);
      hv_to_out('t', 0, " %% Numbers of steps must be in increasing order.");
      stop(errmes, "E-Step numbers not in increasing order");
      return;
    }
  }
  // Comparing each number with the first is enough to prove that they share parity: 2, 4, 6 differ
  // from it by 2 and 4 and pass, while 2 and 5 differ by 3 and stop. Euler runs are not
  // restricted.
  if (even_odd_method(a) && a.nmstsl > 1) {
    for (std::int32_t k = 1; k < a.nmstsl; ++k) {
      if ((a.mstsl[static_cast<std::size_t>(k)] - a.mstsl[0]) % 2 != 0) {
        report_steps(cm, src, errmes);
        hv_to_out('t', 0, " %% For this method, all step numbers must be even or all must be odd.");
        stop(errmes, "E-Step numbers inconsistent");
        return;
      }
    }
  }
  const auto n = [&](int k) { return str_from_int(a.mstsl[static_cast<std::size_t>(k)]); };
  if (a.nmstsl == 3) {
    hv_to_out('t', 0, " (Extrapolating from ", n(0), ", ", n(1), " and ", n(2), "-step solutions.)");
  } else if (a.nmstsl == 2) {
    hv_to_out('t', 0, " (Extrapolating from ", n(0), " and ", n(1), "-step solutions.)");
  } else {
    hv_to_out('t', 0, " (Doing a single ", n(0), "-step ", trimmed(a.method), " solution.)");
    if (nl.nwmeth) {
      hv_to_out('t', 0, " (Each euler step followed by ", str_from_int(ni.nwtcad), " newton corrections,");
      hv_to_out('t', 0, "  with ", str_from_int(ni.nwtext), " extra newton corrections after the last step.)");
    }
  }
}

void read_subintervals(MgondfArgs& a, Hvcm& cm, bool path, std::string& errmes) {
  bool have = false;
  std::int32_t value = 0;
  // A number on the command line replaces the statement, which is then not read, but it still has
  // to pass the tests below.
  if (a.cl.numsubintset) {
    have = true;
    value = a.cl.numsubint;
    hv_to_out('t', 0, "[Using ", str_from_int(value), " subintervals (command line)]");
  } else {
    std::string cval(80, ' ');
    float rval = -1.0f;
    cmpsc(cm, "subintervals =", "i", 3, have, cval, value, rval, errmes);
  }
  // With neither source, automatic accuracy starts from 2 subintervals; otherwise nsint keeps the
  // value it came with.
  if (!have) {
    if (a.autacc) {
      a.nsint = 2;
      hv_to_out('t', 0, "(Setting 2 subintervals initially, by default.)");
    }
    return;
  }
  if (value < 1) {
    hv_to_out('t', 0,
              "\\\\n %% Error in \"subintervals =\" statement in Command file:\\\\n  Number of subintervals must be at "
              "least 1.");
    stop(errmes, "E-Subinterval number problem");
    return;
  }
  a.nsint = value;
  // Several subintervals need an extrapolated result or the path method. A single calculation with
  // 1 subinterval matches neither branch and passes without a report.
  if (a.nmstsl > 1 || path) {
    hv_to_out('t', 0, "\\\\n (Number of subintervals is ", str_from_int(a.nsint), ".)");
  } else if (a.nsint > 1) {
    hv_to_out('t', 0, "\\\\n %% You have specified ", str_from_int(a.nsint),
              " subintervals but are only\\\\n    doing a single multi-step calculation.\\\\n  You must extrapolate "
              "from 2 or 3 multi-step \\\\n   calculations when you specify more than one subinterval.");
    stop(errmes, "E-Subinterval/steps problem");
  }
}

// The last check of the step numbers of an extrapolating run: those given
// on the command line have not been tested for being at least 1.
void final_steps_check(const MgondfArgs& a, const MgondfState& st, std::string& errmes) {
  if (!a.extrap) return;
  // Problems are collected, not stopped at one by one, so the user sees each message before the
  // run ends. Steps 0 and 2 from the command line pass the order and parity tests made earlier and
  // are caught here.
  bool bad = false;
  for (std::int32_t k = 0; k < a.nmstsl; ++k) {
    const std::int32_t m = a.mstsl[static_cast<std::size_t>(k)];
    if (m < 1) {
      hv_to_out('t', 0, " Each answer must be at least one.");
      bad = true;
    }
    if (even_odd_method(a) && (m - a.mstsl[0]) % 2 != 0) {
      hv_to_out('t', 0, " For this method, all must be even or all must be odd.");
      bad = true;
    }
  }
  for (std::int32_t k = 0; k + 1 < a.nmstsl; ++k) {
    if (a.mstsl[static_cast<std::size_t>(k)] >= a.mstsl[static_cast<std::size_t>(k + 1)]) {
      hv_to_out('t', 0, "\\\\n Numbers of steps must be in increasing order.");
      bad = true;
    }
  }
  if (!bad) return;
  // Reading the same statements and command-line values again cannot mend
  // the numbers, so recovery mode ends the run as well.
  stop(errmes, "E-Step numbers not valid", st.isrec ? user_err_id : inp_non_recov_err_id);
}

// The statements of a simulating run with a Command file.
void read_solution(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes) {
  // Accuracy is read first because autacc decides the default steps and subintervals and whether
  // the method is acceptable.
  mgondf_accuracy(a, cm, errmes);
  set_method(a, method_letter(a, cm, errmes));
  const bool path = is_method(a, "path");
  // Whatever is not one of the four stepping methods becomes Johansen's, a single euler step. The
  // early return skips steps and subintervals, so extrap stays false as set_defaults left it.
  if (!is_method(a, "gragg") && !is_method(a, "midpt") && !is_method(a, "euler") && !path) {
    a.nmstsl = 1;
    a.mstsl[0] = 1;
    a.method = tf_fit("euler", 6);
    if (st.iscmdf) hv_to_out('t', 0, "\\\\n (Using Johansen's method.)");
    if (a.autacc) {
      hv_to_out('t', 0, " %% Automatic accuracy cannot be used with Johansen's method");
      stop(errmes, "E-Johansen and auto accuracy inconsistent");
    }
    return;
  }
  StepsSource src;
  if (path) {
    // The path method has fixed numbers and no steps statement is read for it, though the
    // command-line options below still apply.
    a.mstsl[0] = 1;
    a.nmstsl = 1;
  } else {
    mgondf_newton(cm, errmes);
    read_steps_statement(a, cm, src, errmes);
  }
  // The two options exclude each other: when -steps= is given, -msc= is not looked at.
  if (!command_line_steps(a, src, errmes)) command_line_choice(a, errmes);
  check_and_report_steps(a, cm, src, path, errmes);
  // Follows the steps because it judges the subintervals by the final number of solutions.
  read_subintervals(a, cm, path, errmes);
  final_steps_check(a, st, errmes);
}

}  // namespace

// Prepares the run in a fixed order: the state flags, units and suffixes, then the defaults, and
// last the statements that override them. A program that does not simulate gets the defaults and
// skips the reading of the solution method.
void mgondf_method_steps(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes) {
  CallName cn(kMgondf);
  niouf().nioufl = 0;
  // isrec and iscmdf are filled here and steer what follows: whether a Command file is demanded,
  // whether its root is worked out, and which class of stop the last step check uses.
  hvrec(st.isrec, errmes);
  hvcmdf(st.iscmdf, errmes);
  hvbnf1("mmrli", a.mmi, errmes);
  hvbnf1("mmrlr", a.mmr, errmes);
  hvbnf1("mmrlch", a.mmc, errmes);
  hvbnf1("mmrdr", a.mmrdr, errmes);
  take_units(a, errmes);
  take_suffixes(st, errmes);
  // A program with equations, or a run that simulates, needs a Command file.
  if ((a.pgdoeq || a.pgdsim) && !st.iscmdf) {
    hv_to_out('t', 0, " %% You must use a Command file when there\\\\n     are Equations in the KDL file.");
    stop(errmes, "E-Must use Command file");
    return;
  }
  // The root exists only when there is a Command file; without one the three fields keep their
  // earlier values.
  if (st.iscmdf) mgcmrt(st.cmrtok, st.cmroot, st.lcmroot, errmes);
  set_defaults(a);
  if (a.pgdsim) read_solution(a, st, cm, errmes);
  // Must come last, since autacc is final only after the accuracy statements are read. A run
  // without simulation also ends with 'w', as set_defaults turned autacc off.
  if (!a.autacc) a.inrtst = 'w';
}

}  // namespace hv
