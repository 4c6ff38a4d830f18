// Date, release and compiler checks of the auxiliary files.
#include "run/aux_checks.h"

#include <array>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "model/aux_table_rules.h"
#include "model/mgbas1.h"
#include "sys/creation.h"
#include "sys/inquire.h"
#include "sys/switches.h"

namespace hv {

namespace {

// The suite folder of the model compiler's run is not recorded for this
// program.
constexpr char kGenerationSuiteFolder[] = "(not recorded)";

// Compares what the auxiliary files record about their origin with this program and its libraries,
// and ends the run at the first mismatch. `mgchax` makes the whole check: `mgcaxd` for the dates,
// then the precision flags in the shared `mgbas1`, then `mgcgrn`, which takes `ismgprog` and
// `isdorpax` from that store to choose its wording. Headers are read through `read_text` and
// `read_ints`. Explanations are printed before `stop` is called, because it does not return; its
// class separates files that do not match from a flag value that should not occur.
[[noreturn]] void stop(std::string_view caller, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, cls);
  hvstop(errmes);
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// The buffer starts as `len` blanks and the result is fitted to `len` again, so callers can treat
// it as a fixed field. With `len` 1 there is one character, which is what lets `mgcaxd` take
// element 0.
std::string read_text(std::int32_t axtun, std::string_view header, std::int32_t len, std::string& errmes) {
  std::array<std::string, 1> text = {std::string(static_cast<std::size_t>(len), ' ')};
  std::string lname(70, ' ');
  getcvc(axtun, header, text, 1, 1, 1, len, lname, errmes);
  return tf_fit(text[0], static_cast<std::size_t>(len));
}

// `N` sets both the array and the counts given to `getimc`, so the two cannot disagree. The array
// starts as zeros.
template <std::size_t N>
std::array<std::int32_t, N> read_ints(std::int32_t axtun, std::string_view header, std::string& errmes) {
  std::array<std::int32_t, N> v{};
  std::string lname(70, ' ');
  getimc(axtun, header, v, static_cast<std::int32_t>(N), 1, static_cast<std::int32_t>(N), 1, lname, errmes);
  return v;
}

constexpr char kAdviceRelease[] =
    "\\\\n Please run MERQO and then Compile and Link (LMG) again,\\\\n  ensuring that you use the same release of "
    "HOLVARD for each of these steps.\\\\n";

}  // namespace

// For "mg" the checks form a chain: `datexs` equals `datext`, then `datepg` equals `datexs`, so
// all three dates agree at the end. For another caller only the two file dates are compared and
// `datepg` is not looked at. `datext` is filled before the first comparison.
void mgcaxd(std::string_view caller, std::string_view datexs, std::string& datext, std::int32_t axtun,
            std::string_view datepg, std::string& errmes) {
  static constexpr char kName[] = "MGCAXD";
  CallName cn(kName);
  const bool mg = caller == "mg";
  // 1.
  if (mg) hv_to_out('t', 0, "[This MG-program was created by MERQO ", trimmed(datepg), ".]");
  // 2.
  tf_assign(datext, read_text(axtun, "DTXT", 40, errmes));
  // 3. The dates are compared as whole 40-character fields.
  if (tf_fit(datexs, 40) != tf_fit(datext, 40)) {
    if (mg) {
      hv_to_out('t', 0, "\\\\n %% Auxiliary files were created at different times.\\\\n AXS file was created ",
                trimmed(datexs), " while\\\\n AXT was created ", trimmed(datext), ".");
    } else if (caller == "dx") {
      hv_to_out('t', 0, "\\\\n %% Auxiliary files were created at different times.\\\\n DXS file was created ",
                trimmed(datexs), " while\\\\n DXT was created ", trimmed(datext), ".");
    }
    // Stands outside both branches, so a caller with another name also stops here, only without
    // the explanation.
    stop(kName, errmes, "E-AX date problem", user_err_id);
  }
  // 4.
  if (!mg) return;
  // 5.
  if (tf_fit(datepg, 40) != tf_fit(datexs, 40)) {
    hv_to_out('t', 0,
              "\\\\n %% Program and Auxiliary files were created at different times.\\\\n Program was created ",
              trimmed(datepg), " while\\\\n AXS,AXT files were created ", trimmed(datexs), ".");
    stop(kName, errmes, "E-PG date problem", user_err_id);
  }
  // 6.
  std::string eha(5, ' ');
  // The echo setting is kept in `eha` while the flag is read and put back at the end. The stops in
  // between do not return, so they do not restore it.
  hveha(eha, errmes);
  hvseha("off", errmes);
  check_as_read(axtun, "90CD");
  const char gen = read_text(axtun, "90CD", 1, errmes)[0];
  // Only lower-case 'y' and 'n' are accepted. A blank or 'Y' is classed as a program error, while
  // a valid 'n' is a user error.
  if (gen != 'y' && gen != 'n') stop(kName, errmes, "E-Unexpected CH90CD", prog_err_id);
  if (gen == 'n') {
    hv_to_out('t', 0, "\\\\n %% This MG-program was generated for the libraries of HOLVARD Release 9,\\\\n"
                      "    but has been linked with the libraries of HOLVARD Release 10 or later.");
    stop(kName, errmes, "E-Program for Release 9 libraries linked with Release 10 libraries", user_err_id);
  }
  hvseha(eha, errmes);
}

// Tests the unit number, then the release, then the compiler, so compilers are compared only when
// the releases agree. If neither `ismgprog` nor `isdorpax` is set, a release or compiler mismatch
// still stops the run, but no explanation is printed.
void mgcgrn(std::int32_t axtun, std::string& errmes) {
  static constexpr char kName[] = "MGCGRN";
  CallName cn(kName);
  const Mgbas1& b = mgbas1();
  // 1.
  if (axtun > 98999) {
    hv_to_out('t', 0, "\\\\n %% This MG-program is too old for the libraries it has been linked with.");
    hv_to_out('t', 0, kAdviceRelease);
    stop(kName, errmes, "E-MGPROG and libraries from different HOLVARD releases", user_err_id);
  }
  // 2.
  std::string rel(80, ' ');
  relinf(rel, errmes);
  const std::int32_t library = hvrun().slot(14);
  // Two values are read, and the second is the release number that is compared.
  const std::int32_t merqo = read_ints<2>(axtun, "XXPR", errmes)[1];
  if (merqo != library) {
    if (b.ismgprog) {
      hv_to_out('t', 0,
                "\\\\n %% The MERQO which wrote this MG-program was from a different HOLVARD release\\\\n"
                "    than the libraries used to make its EXE.");
      hv_to_out('t', 0, "  [Merqo Release number=", std::to_string(merqo),
                ", MG-program Library Release number=", std::to_string(library), ".]");
      hv_to_out('t', 0, kAdviceRelease);
    } else if (b.isdorpax) {
      hv_to_out('t', 0,
                "\\\\n %% The MERQO which wrote the DORPAX auxiliary files was from a different HOLVARD release\\\\n"
                "    than the libraries of DORPAX.");
      hv_to_out('t', 0, "  [Merqo Release number=", std::to_string(merqo), ", DORPAX Library Release number=",
                std::to_string(library), ".]");
      hv_to_out('t', 0,
                "\\\\n Please run MERQO and then DORPAX again,\\\\n  ensuring that you use the same release of "
                "HOLVARD for each of these steps.\\\\n");
    }
    hvtun(axtun);
    stop(kName, errmes, "E-MERQO and libraries from different HOLVARD releases", user_err_id);
  }
  // 3.
  const std::string theirs = read_text(axtun, "XXCP", 6, errmes);
  std::string ours(6, ' ');
  hvccmp(ours, errmes);
  // `theirs` is already six characters long; fitting `ours` to the same length keeps trailing
  // blanks from counting as a difference.
  if (theirs != tf_fit(ours, 6)) {
    if (b.ismgprog) {
      hv_to_out('t', 0, "\\\\n %% The MERQO which wrote this MG-program was built with compiler ", trimmed(theirs),
                ",\\\\n    but the EXE of this MG-program was built with compiler ", trimmed(ours), ".");
      hv_to_out('t', 0,
                "\\\\n Please run MERQO and then Compile and Link (LMG) again,\\\\n  ensuring that you use the same "
                "compiler for each of these steps.\\\\n");
    } else if (b.isdorpax) {
      hv_to_out('t', 0, "\\\\n %% The MERQO which wrote the DORPAX auxiliary files was built with compiler ",
                trimmed(theirs), ",\\\\n    but DORPAX was built with compiler ", trimmed(ours), ".");
    }
    stop(kName, errmes, "E-MERQO and EXE built with different compilers", user_err_id);
  }
}

void mgchax(std::string_view datexs, std::string& datext, std::int32_t axtun, std::string_view datepg,
            std::string& errmes) {
  static constexpr char kName[] = "MGCHAX";
  CallName cn(kName);
  // With the switch on, the date and library checks are both left out and `datext` stays as the
  // caller passed it.
  if (!mgdebg().on(26)) mgcaxd("mg", datexs, datext, axtun, datepg, errmes);
  hv_to_out('t', 0, "[HOLVARD folder when MERQO generated this program: ", kGenerationSuiteFolder, ".]");
  Mgbas1& b = mgbas1();
  b.usedoublec = read_ints<1>(axtun, "COPR", errmes)[0] == 8;
  // Copied from the first flag, so one header value governs both.
  b.usedoubleu = b.usedoublec;
  mgcgrn(axtun, errmes);
}

}  // namespace hv
