// Error returns, coded checks and the failure reports of the error stop.
#include "core/errors.h"

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/creation.h"
#include "sys/inquire.h"
#include "sys/switch_getters.h"

namespace hv {
namespace {

// Turns failed checks and failed operations into terminal messages and an error text in `errmes`.
// The value checks return quietly when their condition holds; otherwise they write the offending
// values and go to `error_stop`. The reports on allocation, reading and writing describe the
// failure, add the status text through `hvtios` where a status is given, and mostly return with
// `errmes` set, leaving the next step to the caller. Only allocating something twice or freeing
// something not allocated goes on to `error_stop` from a report.
constexpr std::size_t kTrailBuffer = 79;

// The fixed text takes 31 characters, so within the 79 of `kTrailBuffer` a routine name can have
// up to 48.
std::string trail_line(std::string_view subnam) {
  return "  (ERROR RETURN FROM ROUTINE: " + std::string(subnam) + ")";
}

std::string num(std::int32_t v) { return std::to_string(v); }

// errmes up to its last non-blank character, at least its first character.
std::string_view up_to_last_nonblank(std::string_view errmes) {
  // "E-x  " gives "E-x", and an all-blank text gives one blank. The inner minimum keeps the length
  // at 0 for an empty text.
  const std::size_t n = tf_len_trim(errmes);
  return errmes.substr(0, std::max<std::size_t>(n, std::min<std::size_t>(1, errmes.size())));
}

void stop_with_decoded(std::string_view routine, std::string_view errval, std::string& errmes, std::int32_t errid) {
  // `dcdev` must run first, because `error_stop` is handed the `errmes` it works on.
  dcdev(errval, errmes);
  error_stop(routine, errmes, errid);
}

// The compiler identifier of this build, blank-padded to 6.
std::string compiler_id() {
  // Both buffers get their full blank-filled length before the call. The callers then compare the
  // identifier with `tf_equal`.
  std::string id(6, ' ');
  std::string msg(llerrmes, ' ');
  hvccmp(id, msg);
  return id;
}

void status_lines(std::int32_t astat) {
  hv_to_out('t', 0, " (IOSTAT value is ", num(astat), ".)");
  hvtios(astat);
}

}  // namespace

void peret(std::string_view subnam) {
  const std::string line = trail_line(subnam);
  if (line.size() > kTrailBuffer) {
    hv_to_out('t', 0, " **ERROR during internal write in PERET.");
    return;
  }
  hv_to_out('t', 0, line);
}

// Each line is checked just before it is written, so a message that is too long still leaves the
// routine line on the terminal. The brackets and indent take 4 characters, which leaves 75 for the
// message.
void peretm(std::string_view subnam, std::string_view errmes) {
  hv_to_out('t', 0, " ");
  const std::string line1 = trail_line(subnam);
  if (line1.size() > kTrailBuffer) {
    hv_to_out('t', 0, " **ERROR during internal write in PERETM.");
    return;
  }
  hv_to_out('t', 0, line1);
  const std::string line2 = "  (" + std::string(up_to_last_nonblank(errmes)) + ")";
  if (line2.size() > kTrailBuffer) {
    hv_to_out('t', 0, " **ERROR during internal write in PERETM.");
    return;
  }
  hv_to_out('t', 0, line2);
}

void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, std::string& errmes, std::int32_t errid) {
  // `errval` is examined before the integers, so a text not starting with "E" leads to
  // `error_stop` even when the two are equal.
  if (!starts_with(errval, "E")) {
    tf_set_message(errmes, "E-invalid third argument in TSTEQI");
    error_stop("TSTEQI", errmes, user_err_id);
    return;
  }
  if (n1 == n2) return;
  hv_to_out('t', 0, "\\\\n %% Two unequal integers should have been equal.\\\\n  Their values are ", num(n1), " and ",
            num(n2), ".\\\\n");
  stop_with_decoded("TSTEQI", errval, errmes, errid);
}

// Unlike `tsteqi`, a bad `errval` here gives a warning and marks `errmes` with "E", then returns
// without comparing the integers.
void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, std::string& errmes, std::int32_t errid) {
  if (!starts_with(errval, "E")) {
    hv_to_out('t', 0, " %%WARNING in subroutine 'TSTLEI'\\\\n  ERRVAL is \\\\b'//'", std::string(tf_trim(errval)), "'.");
    hvwrn("in", 1);
    // An empty string has no first character to overwrite, so it is filled with blanks first.
    if (errmes.empty()) errmes.assign(kErrmesLength, ' ');
    errmes[0] = 'E';
    return;
  }
  if (n1 <= n2) return;
  hv_to_out('t', 0, "\\\\n %% One integer with value ", num(n1), "\\\\b  should not have been greater than ", num(n2),
            ".\\\\n");
  stop_with_decoded("TSTLEI", errval, errmes, errid);
}

void tsteqc(std::string_view ch1, std::string_view ch2, std::string_view errval, std::string& errmes,
            std::int32_t errid) {
  // Different lengths only cause a warning; the comparison further down still decides the result.
  if (ch1.size() != ch2.size()) {
    hv_to_out('t', 0, " %%WARNING in subroutine 'TSTEQC'\\\\n  Unequal lengths ", num(static_cast<std::int32_t>(ch1.size())),
              " and ", num(static_cast<std::int32_t>(ch2.size())), ".");
    hvwrn("in", 1);
    // A text already starting with "E" is kept, so the warning does not replace an earlier error.
    if (!starts_with(errmes, "E")) tf_set_message(errmes, "W-Warning in TSTEQC");
  }
  if (!starts_with(errval, "E")) {
    hv_to_out('t', 0, " %%WARNING in subroutine 'TSTEQC'\\\\n  ERRVAL is \\\\b'//'", std::string(tf_trim(errval)), "'.");
    hvwrn("in", 1);
    if (errmes.empty()) errmes.assign(kErrmesLength, ' ');
    errmes[0] = 'E';
    return;
  }
  if (tf_equal(ch1, ch2)) return;
  hv_to_out('t', 0, "\\\\n %% Unequal character variables should have been equal.\\\\n  Their values are \\\\b'",
            std::string(tf_trim(ch1)), "' and \\\\b'", std::string(tf_trim(ch2)), "'.\\\\n");
  stop_with_decoded("TSTEQC", errval, errmes, errid);
}

// `testva` is the smallest value accepted: with 10, a `parval` of 10 passes and 8 is reported. The
// caller's `errmes` is left alone, and the message goes to `error_stop` in a local string.
void incpar(std::int32_t testva, std::int32_t parval, std::string_view parnam, std::string& /*errmes*/,
            std::int32_t errid) {
  if (parval >= testva) return;
  hv_to_out('t', 0, "\\\\n (Parameter problem with '", std::string(tf_trim(parnam)), "'.)\\\\n (Current value is ",
            num(parval), " but should be at least ", num(testva), ".)\\\\n");
  std::string mes(llerrmes, ' ');
  tf_set_message(mes, "E-Parameter value problem");
  error_stop("INCPAR", mes, errid);
}

void hvaerr(std::int32_t astat, std::string& errmes) {
  static constexpr char kName[] = "HVAERR";
  CallName cn(kName);
  const std::string id = compiler_id();
  // The status number meaning "already allocated" depends on the compiler identifier, for example
  // 151 for IF64. With no match this stays false and the status is reported as a lack of memory,
  // which returns to the caller.
  bool already = false;
  if (tf_equal(id, "IF32") || tf_equal(id, "IF64")) already = astat == 151;
  else if (tf_equal(id, "LF95")) already = astat == 1001;
  else if (tf_equal(id, "LF90")) already = astat == 165;
  hv_to_out('t', 0, already ? "\\\\n %% Trying to allocate something already allocated."
                            : "\\\\n %% Unable to allocate sufficient memory.");
  status_lines(astat);
  if (already) {
    tf_set_message(errmes, "E-Trying to allocate something already allocated");
    error_stop("HVAERR", errmes, prog_err_id);
    return;
  }
  tf_set_message(errmes, "E-Insufficient memory");
}

void hvderr(std::int32_t astat, std::string& errmes) {
  static constexpr char kName[] = "HVDERR";
  CallName cn(kName);
  const std::string id = compiler_id();
  // Works as in `hvaerr`, with the numbers for freeing: 153 for IF64 but 1 for GF64. Any other
  // status is reported as a general deallocation error and returns.
  bool not_allocated = false;
  if (tf_equal(id, "IF32") || tf_equal(id, "IF64")) not_allocated = astat == 153;
  else if (tf_equal(id, "LF95")) not_allocated = astat == 1003;
  else if (tf_equal(id, "LF90")) not_allocated = astat == 166;
  else if (tf_equal(id, "GF32") || tf_equal(id, "GF64")) not_allocated = astat == 1;
  hv_to_out('t', 0, not_allocated ? "\\\\n %% Trying to deallocate something not allocated."
                                  : "\\\\n %% Error deallocating memory.");
  status_lines(astat);
  if (not_allocated) {
    tf_set_message(errmes, "E-Trying to deallocate something not allocated");
    error_stop("HVDERR", errmes, prog_err_id);
    return;
  }
  tf_set_message(errmes, "E-Deallocation error");
}

// Despite the word STOP in the message, this function returns; the caller learns of the failure
// from `errmes`.
void hvrerr(std::int32_t unit, std::int32_t ios, std::string& errmes) {
  static constexpr char kName[] = "HVRERR";
  CallName cn(kName);
  hv_to_out('t', 0, "\\\\n  **STOP since error during read from unit number ", num(unit), ".\\\\n     (IOSTAT value is ",
            num(ios), ".)");
  hvtun(unit);
  hvtios(ios);
  tf_set_message(errmes, "E-Read error");
}

void hvwerr(std::int32_t unit, std::int32_t ios, std::string& errmes) {
  static constexpr char kName[] = "HVWERR";
  CallName cn(kName);
  // `errmes` is passed here first and set at the end, so the write error text is what the caller
  // sees, whatever this call puts there.
  hvswer(true, errmes);
  hv_to_out('t', 0, "\\\\n  ** ERROR during write to unit number ", num(unit), ".\\\\n     (IOSTAT value is ", num(ios),
            ".) \\\\n Is the disk full?\\\\n");
  hvtun(unit);
  hvtios(ios);
  tf_set_message(errmes, "E-WRITE ERROR");
}

void hveofe(std::int32_t unit, std::string& errmes) {
  static constexpr char kName[] = "HVEOFE";
  CallName cn(kName);
  hv_to_out('t', 0, "\\\\n  **STOP since end of file reached during\\\\n    a read statement from unit number ", num(unit),
            ".");
  hvtun(unit);
  tf_set_message(errmes, "E--END OF FILE DURING READ");
}

// An internal write goes to memory, so there is no unit to describe and only the status is
// explained.
void hviwer(std::int32_t ios, std::string& errmes) {
  static constexpr char kName[] = "HVIWER";
  CallName cn(kName);
  hv_to_out('t', 0, "\\\\n  ** ERROR during internal write.\\\\n     (IOSTAT value is ", num(ios), ".)");
  hvtios(ios);
  tf_set_message(errmes, "E-Internal write error");
}

void hvtios(std::int32_t iostat) {
  std::string text;
  const std::string& saved = hvbas1().iomsgstring;
  // A saved message takes precedence over the number, so the table below serves only when the
  // saved text is empty or blank.
  if (tf_len_trim(saved) > 0) {
    text = std::string(tf_trim(saved));
  } else {
    switch (iostat) {
      case -1: text = "end-of-file condition occurred"; break;
      case -2: text = "end-of-record condition occurred (?nonadvancing read?)"; break;
      case 5001: text = "Tried formatted or unf read from opposite file type"; break;
      case 5008: text = "Tried to read past end-of-file record"; break;
      case 5016: text = "Attempted to read more data than exists in a record"; break;
      // An unlisted status, 0 included, returns before the heading is written, so the heading
      // never appears without a text.
      default: return;
    }
  }
  hv_to_out('t', 0, " ");
  hv_to_out('t', 0, "%% The error message from the file layer is:");
  hv_to_out('t', 0, text);
  hv_to_out('t', 0, " ");
}

void hvrpwe(std::string& /*errmes*/) {
  static constexpr char kName[] = "HVRPWE";
  CallName cn(kName);
  hv_to_out('t', 0, " ");
  hv_to_out('t', 0, " ** There has been a write error. Is the disk full?? **");
  hv_to_out('t', 0, " ");
}

}  // namespace hv
