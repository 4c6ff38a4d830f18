// Scaling, automatic accuracy, range test of updated values and the Newton
// statements of a simulating run.
#include "cmf/accuracy_options.h"

#include "cmf/run_settings.h"
#include "cmf/values.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

// Settles the accuracy, range-test and Newton settings of a run, taking a value from a
// command-line setting where one exists, then from a statement read through cm, and otherwise
// keeping or setting a default. mgondf_accuracy works on the caller's MgondfArgs, while
// mgondf_newton writes straight into the shared run_settings(), whose method flag must already be
// decided. Both read statements through read_value, report choices with hv_to_out and refuse bad
// values through stop. Automatic accuracy has to be resolved first, because it decides which
// statements are read and which range-test default applies.
constexpr char kMgondf[] = "MGONDF";

// The class defaults to a user error; callers pass prog_err_id when the bad value was already in
// the arguments on entry rather than given by the user. No helper here relies on error_stop ending
// the run: each one does nothing further once it has called this.
void stop(std::string& errmes, std::string_view text, std::int32_t cls = user_err_id) {
  tf_set_message(errmes, text);
  error_stop(kMgondf, errmes, cls);
}

// One value statement: its text, integer or real value.
struct Value {
  // The other fields count only when this is true; callers test it before acting on a value.
  bool found = false;
  std::string cval = std::string(512, ' ');
  // The -1 here and in rval is just a starting value, not a marker to test for, since a statement
  // could supply -1 itself.
  std::int32_t ival = -1;
  float rval = -1.0f;
};

// kind selects the field the caller then uses: "i" for ival, "r" for rval, "c" for cval. wrdno is
// the position of the value word, counting the equals sign as a word: "accuracy figures =" is
// three words, so its value is word 4, and "range test updated values =" is five, so its value is
// word 6. Changing a keyword's word count means changing this number too.
Value read_value(Hvcm& cm, std::string_view keywd, std::string_view kind, std::int32_t wrdno, std::string& errmes) {
  Value v;
  cmpsc(cm, keywd, kind, wrdno, v.found, v.cval, v.ival, v.rval, errmes);
  return v;
}

// The value word in lower case, without trailing blanks.
std::string lower_word(std::string word, std::string& errmes) {
  mqtrcs(word, "LOWER", errmes);
  return std::string(tf_trim(word));
}

void accuracy_figures(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  bool have = false;
  std::int32_t value = 0;
  // A command-line value wins outright: the Command file statement is then not even looked up.
  if (a.cl.autaccfiguresset) {
    have = true;
    value = a.cl.autaccfigures;
    hv_to_out('t', 0, "[Automatic accuracy figures set to ", str_from_int(value), " (command line).]");
  } else {
    const Value v = read_value(cm, "accuracy figures =", "i", 4, errmes);
    have = v.found;
    value = v.ival;
  }
  if (!have) {
    hv_to_out('t', 0, "(Using default accuracy figures value of ", str_from_int(a.accfig), ".)");
    return;
  }
  a.accfig = value;
  std::int32_t machf = 0;
  // The upper limit comes from the platform parameters, not from a constant here. Both ends are
  // allowed: with a machf of 6, the values 1 to 6 pass and 7 is refused. Only a supplied value
  // gets this far; the default returned earlier.
  hvbnf1("machf", machf, errmes);
  if (a.accfig < 1 || a.accfig > machf) {
    hv_to_out('t', 0, "\\\\n %% Accuracy figures must be between 1 and ", str_from_int(machf));
    stop(errmes, "E-Unexpected Accuracy figures");
    return;
  }
  hv_to_out('t', 0, "(Accuracy figures set at ", str_from_int(a.accfig), ".)");
}

void accuracy_percent(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  bool have = false;
  float value = 0.0f;
  if (a.cl.autaccpercentset) {
    have = true;
    value = a.cl.autaccpercent;
    hv_to_out('t', 0, "[Automatic accuracy percent set to ", str_from_re(value), " (command line).]");
  } else {
    const Value v = read_value(cm, "accuracy percent =", "r", 4, errmes);
    have = v.found;
    value = v.rval;
  }
  if (!have) {
    // The default is whatever accpc held on entry, so a value out of range here is reported as a
    // program error, while the same fault in a supplied value below is a user error.
    if (a.accpc < 0.0f || a.accpc > 100.0f) {
      stop(errmes, "E-Unexpected accuracy percent", prog_err_id);
      return;
    }
    hv_to_out('t', 0, "(Using default accuracy percent value of ", str_from_re(a.accpc), ".)");
    return;
  }
  a.accpc = value;
  if (a.accpc < 0.0f || a.accpc > 100.0f) {
    hv_to_out('t', 0, "\\\\n %% Accuracy percent must be positive and not more than 100.");
    stop(errmes, "E-Unexpected Accuracy percent");
    return;
  }
  hv_to_out('t', 0, "(Accuracy percent set at ", str_from_re(a.accpc), ".)");
}

// acctst is written only for "solution" ('s') and "both" ('b'). With "data", or with no value
// given, it keeps what it held on entry.
void accuracy_criterion(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  bool have = false;
  std::string value(512, ' ');
  if (a.cl.autacccriterionset) {
    have = true;
    tf_assign(value, a.cl.autacccriterion);
    hv_to_out('t', 0, "[Automatic accuracy criterion set to ", std::string(tf_trim(value)), " (command line).]");
  } else {
    const Value v = read_value(cm, "accuracy criterion =", "c", 4, errmes);
    have = v.found;
    value = v.cval;
  }
  if (!have) {
    hv_to_out('t', 0, "(Using default accuracy criterion DATA.)");
    return;
  }
  const std::string w = lower_word(value, errmes);
  if (w == "data") {
    hv_to_out('t', 0, "(Accuracy criterion is DATA.)");
  } else if (w == "solution") {
    a.acctst = 's';
    hv_to_out('t', 0, "(Accuracy criterion is the SOLUTION.)");
  } else if (w == "both") {
    a.acctst = 'b';
    hv_to_out('t', 0, "(Accuracy criterion is both DATA and the SOLUTION.)");
  } else {
    hv_to_out('t', 0, " %% Unexpected accuracy criterion - expect data', 'solution' or 'both.");
    stop(errmes, "E-Unexpected accuracy criterion");
  }
}

// Reads two independent statements. A refused length returns before the second is read, so minsfl
// is then left unchanged.
void minimum_subinterval(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  const Value len = read_value(cm, "minimum subinterval length =", "r", 5, errmes);
  if (len.found) {
    a.minsil = len.rval;
    if (a.minsil < 0.0f) {
      hv_to_out('t', 0, "\\\\n %% Minimum subinterval length must be positive.");
      stop(errmes, "E-Unexpected Min subinterval length");
      return;
    }
    hv_to_out('t', 0, "(Minimum subinterval length set at ", str_from_re(a.minsil), ".)");
  } else {
    // No statement was found, so minsil still holds the caller's default, and a negative one is a
    // program error.
    if (a.minsil < 0.0f) {
      hv_to_out('t', 0, "\\\\n %% Min subinterval length must be positive.");
      stop(errmes, "E-Unexpected Min subinterval length", prog_err_id);
      return;
    }
    hv_to_out('t', 0, "(Using default minimum subinterval length of ", str_from_re(a.minsil), ".)");
  }

  const Value fails = read_value(cm, "minimum subinterval fails =", "c", 5, errmes);
  if (!fails.found) {
    hv_to_out('t', 0, "(Will STOP - the default - if minimum subinterval length fails.)");
    a.minsfl = 's';
    return;
  }
  const std::string w = lower_word(fails.cval, errmes);
  if (w == "stop") {
    hv_to_out('t', 0, "(Will STOP if minimum subinterval length fails.)");
    a.minsfl = 's';
  } else if (w == "continue") {
    hv_to_out('t', 0, "(Will CONTINUE if minimum subinterval length fails.)");
    a.minsfl = 'c';
  } else {
    hv_to_out('t', 0, " %% Unexpected \"minimum subinterval fails =\" value - expect 'stop' or 'continue.");
    stop(errmes, "E-Unexpected min subint fails value");
  }
}

void range_test_updated(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  // Must come before the statement is read, so that an explicit word can still replace it. Under
  // automatic accuracy the entry value of udrtst stands unless a statement changes it.
  if (!a.autacc) a.udrtst = 'w';
  const Value v = read_value(cm, "range test updated values =", "c", 6, errmes);
  if (!v.found) {
    hv_to_out('t', 0,
              a.autacc ? "(Will range test both updated and extrapolated values.)"
                       : "(Range test of updated or extrapolated values will produce warnings.)");
    return;
  }
  // Pairs each accepted word with its report line and the letter stored in udrtst. The match is on
  // the whole lower-case word: "Both" stores 'b', but "upd" matches nothing and falls through to
  // the stop. A new choice needs only a new row.
  static constexpr struct {
    const char* word;
    const char* line;
    char setting;
  } kWords[] = {
      {"updated", "(Will only range test updated values.)", 'u'},
      {"extrapolated", "(Will only range test extrapolated updated values.)", 'e'},
      {"both", "(Will range test both updated and extrapolated values.)", 'b'},
      {"no", "(Will range test neither updated nor extrapolated values.)", 'n'},
      {"warn", "(Range test of updated or extrapolated values willproduce warnings.)", 'w'},
  };
  const std::string w = lower_word(v.cval, errmes);
  for (const auto& k : kWords) {
    if (w == k.word) {
      hv_to_out('t', 0, k.line);
      a.udrtst = k.setting;
      return;
    }
  }
  stop(errmes, "E-Unexpected range test upd values");
}

// The refusal of a Newton statement under another method.
void wrong_method(std::string_view statement_line, std::string_view message, std::string& errmes) {
  hv_to_out('t', 0, std::string(statement_line));
  hv_to_out('t', 0, "     method must be newton.");
  stop(errmes, message);
}

}  // namespace

// Figures, percent, criterion and subinterval statements are read only when automatic accuracy is
// on. The range test is handled in either case, and runs last because its default depends on the
// final autacc.
void mgondf_accuracy(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  cmpyn(cm, "scale equations", a.scaleq, "The equations will be scaled before solving",
        "The equations will not be scaled before solving", errmes);

  if (a.cl.automaticaccuracyset) {
    hv_to_out('t', 0, "[Doing automatic accuracy (command line)]");
    a.autacc = true;
  } else {
    cmpyn(cm, "automatic accuracy", a.autacc, "Automatic accuracy testing will be done",
          "Automatic accuracy testing will not be done", errmes);
  }
  if (a.autacc) {
    accuracy_figures(a, cm, errmes);
    accuracy_percent(a, cm, errmes);
    accuracy_criterion(a, cm, errmes);
    minimum_subinterval(a, cm, errmes);
  }
  range_test_updated(a, cm, errmes);
}

void mgondf_newton(Hvcm& cm, std::string& errmes) {
  // These are references into the shared settings, so assignments below take effect for the whole
  // run.
  auto& l = run_settings().newtl;
  auto& nc = run_settings().newtc;
  auto& ni = run_settings().newti;
  // Read even when the method is not Newton, so that a misplaced statement is refused instead of
  // passing unnoticed. The two statements below follow the same pattern.
  const Value shock = read_value(cm, "newton shock =", "c", 4, errmes);
  if (shock.found) {
    if (!l.nwmeth) {
      wrong_method("\\\\n %% For Command file statement \"newton shock =...\"",
                   "E - wrong method for newton shock command", errmes);
      return;
    }
    // Only the first character decides, in either case: "yes" and "Y" both store 'c', "no" stores
    // 'u'. Without the statement nwtucd is left alone and nothing is printed.
    const char c = shock.cval[0];
    if (c == 'y' || c == 'Y') {
      nc.nwtucd = 'c';
      hv_to_out('t', 0, "   (Newton correction added to shocks for each euler step.)");
    } else if (c == 'n' || c == 'N') {
      nc.nwtucd = 'u';
      hv_to_out('t', 0, "   (Usual shocks for each euler step.)");
    } else {
      hv_to_out('t', 0, "\\\\n %% Expect yes or no after \"newton shock =\" ");
      stop(errmes, "E-Newton shock not = yes/no");
      return;
    }
  }

  const Value per = read_value(cm, "newton steps-per-euler =", "i", 4, errmes);
  if (per.found && !l.nwmeth) {
    wrong_method("\\\\n %% For Command file statement \"newton steps-per-euler =...\"",
                 "E - wrong method for newton step-per-euler command", errmes);
    return;
  }
  if (per.found) {
    ni.nwtcad = per.ival;
    hv_to_out('t', 0, "   (Newton steps-per-euler set at ", str_from_int(ni.nwtcad), ".)");
  } else if (l.nwmeth) {
    hv_to_out('t', 0, "   (Using default Newton steps-per-euler of ", str_from_int(ni.nwtcad), ".)");
  }

  const Value extra = read_value(cm, "newton extra-steps-at-end =", "i", 4, errmes);
  if (extra.found && !l.nwmeth) {
    wrong_method("\\\\n %% For CMF statement \"newton extra-steps-at-end =...\"",
                 "E - wrong method for \"newton extra-steps-at-end\" command", errmes);
    return;
  }
  if (extra.found) {
    ni.nwtext = extra.ival;
    hv_to_out('t', 0, "   (Newton extra-steps-at-end set at ", str_from_int(ni.nwtext), ".)");
  } else if (l.nwmeth) {
    hv_to_out('t', 0, "   (Using default Newton extra-steps-at-end of ", str_from_int(ni.nwtext), ".)");
  }

  // Either NWT flag conflicts with the Newton method itself. This is reached only if none of the
  // statements above was refused.
  if ((l.nwtopt || l.nwtyes) && l.nwmeth) {
    hv_to_out('t', 0, "\\\\n %% NWT = yes ; or NWT option can not be used with \"method = newton\" statement.");
    stop(errmes, "E-NWT not needed with method=newton");
  }
}

}  // namespace hv
