// Creation records and release identification: writing and reading the
// creation record of every file kind, the time-and-date stamps, the release
// text and banner lines, and the compiler codes.
#include "sys/creation.h"

#include <array>
#include <utility>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/clock.h"
#include "sys/fileio.h"
#include "sys/switches.h"

namespace hv {

namespace {

constexpr std::size_t kEl = kCreationElementLength;
constexpr const char* kCreationLongName = "CREATION INFORMATION";
constexpr const char* kCompilerLongName = "Compiler which built the program which created this file.";  // 57

// Compiler codes and their six-character names.
constexpr std::array<std::pair<const char*, const char*>, 10> kCompilers = {{{"L9", "LF90"},
                                                                             {"L5", "LF95"},
                                                                             {"I3", "IF32"},
                                                                             {"I6", "IF64"},
                                                                             {"4I", "IF64IT"},
                                                                             {"UN", "Unix"},
                                                                             {"??", "??"},
                                                                             {"GU", "GFUnix"},
                                                                             {"G3", "GF32"},
                                                                             {"G6", "GF64"}}};

bool pending(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// File kinds of the creation record.
enum class Kind { header, formatted, unformatted, print, unknown };

Kind classify(std::string_view ftype) {
  // Each word is compared ignoring case at its own length.
  auto is = [&](std::string_view w) { return ftype.size() >= w.size() && eq_ic(ftype.substr(0, w.size()), w); };
  if (is("header")) return Kind::header;
  if (is("formatted")) return Kind::formatted;
  if (is("unformatted")) return Kind::unformatted;
  if (is("print")) return Kind::print;
  return Kind::unknown;
}

std::string trim(std::string_view s) { return std::string(tf_trim(s)); }

void put_strings(std::int32_t unit, std::string_view header, const std::vector<std::string>& strings, std::int32_t chl,
                 std::string_view lname, std::string& errmes) {
  CreationState& st = creation_state();
  if (!st.putcv) {
    tf_set_message(errmes, "E-No Header Array writer");
    error_stop("WRCREF", errmes, prog_err_id);
    return;
  }
  std::vector<std::string> fitted;
  fitted.reserve(strings.size());
  for (const std::string& s : strings) fitted.push_back(tf_fit(s, static_cast<std::size_t>(chl)));
  st.putcv(unit, header, fitted, chl, lname, errmes);
}

bool has_header(std::int32_t unit, std::string_view header) {
  const CreationState& st = creation_state();
  return st.file_has_header && st.file_has_header(unit, header);
}

bool get_strings(std::int32_t unit, std::string_view header, std::int32_t n, std::int32_t chl,
                 std::vector<std::string>& out, std::string& lname, std::string& errmes) {
  CreationState& st = creation_state();
  out.assign(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(chl), ' '));
  if (!st.getcvc) {
    tf_set_message(errmes, "E-No Header Array reader");
    error_stop("RCREPW", errmes, prog_err_id);
    return false;
  }
  st.getcvc(unit, header, out, n, chl, lname, errmes);
  for (std::string& s : out) s = tf_fit(s, static_cast<std::size_t>(chl));
  return !pending(errmes);
}

void write_line_or_stop(std::int32_t unit, std::string_view text, const char* routine, std::string& errmes) {
  const int ios = fio::write_record(unit, text);
  if (ios != fio::ios_ok) error_stop(routine, errmes, write_err_id, ios, unit);
}

}  // namespace

CreationState& creation_state() {
  static CreationState st;
  return st;
}

// ---- writing the creation record ---------------------------------------------

void wrcref(std::int32_t unit, std::string_view prognv, std::string_view ftype, std::string& errmes) {
  static constexpr char kName[] = "WRCREF";
  CallName cn(kName);
  const Kind kind = classify(ftype);
  if (kind == Kind::unknown) {
    tf_set_message(errmes, "E-UNEXPECTED FILE TYPE");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  const std::string e1 = tf_fit(prognv, kEl);
  std::string e2(kEl, ' ');
  relinf(e2, errmes);
  std::string e3(kEl, ' ');
  std::string tmdate(40, ' ');
  hvtdc(tmdate, errmes);
  tf_assign(e3, tmdate);
  if (pending(errmes)) {
    peret(kName);
    return;
  }
  switch (kind) {
    case Kind::header: {
      Hvbas1Variables& v = hvbas1();
      v.putcv_write_log_report = false;
      put_strings(unit, "XXCR", {e1, e2}, static_cast<std::int32_t>(kEl), tf_fit(kCreationLongName, 70), errmes);
      if (!pending(errmes)) {
        put_strings(unit, "XXCD", {e3}, static_cast<std::int32_t>(kEl), tf_fit(kCreationLongName, 70), errmes);
      }
      if (!pending(errmes)) {
        std::string cmp(6, ' ');
        hvccmp(cmp, errmes);
        put_strings(unit, "XXCP", {cmp}, 6, kCompilerLongName, errmes);
      }
      v.putcv_write_log_report = true;
      if (pending(errmes)) peret(kName);
      return;
    }
    case Kind::formatted:
      write_line_or_stop(unit, "CREI", kName, errmes);
      write_line_or_stop(unit, e1, kName, errmes);
      write_line_or_stop(unit, e2, kName, errmes);
      return;
    case Kind::unformatted:
      write_line_or_stop(unit, "CREI", kName, errmes);
      write_line_or_stop(unit, "    " + e1 + e2 + e3, kName, errmes);
      return;
    case Kind::print:
      hv_to_out('f', unit, "\\\\n ! This file was created ", trim(e3), " by the program\\\\n !  ", trim(e1), "\\\\n ",
                "! which accesses some of the routines in the HOLVARD software release\\\\n !  ", trim(e2), "\\\\n");
      return;
    case Kind::unknown:
      return;
  }
}

// ---- reading the creation record -----------------------------------------------

void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, std::string& errmes) {
  static constexpr char kName[] = "RCREPW";
  CallName cn(kName);
  const Kind kind = classify(ftype);
  if (kind == Kind::print) {
    tf_set_message(errmes, "E-Print file creation read error");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  if (kind == Kind::unknown) {
    tf_set_message(errmes, "E-UNEXPECTED FILE TYPE " + std::string(ftype));
    error_stop(kName, errmes, user_err_id);
    return;
  }
  fio::rewind(inun);

  std::string e1(kEl, ' '), e2(kEl, ' '), e3(kEl, ' ');
  bool is_header_file = false;
  bool have_compiler = false;
  std::string compiler(6, ' ');

  auto none = [&]() {
    fio::rewind(inun);
    if (write) hv_to_out('u', outun, "\\\\n !  (There is no CREATION information on this file.)");
  };
  auto error_report = [&](int ios) {
    hv_to_out('t', 0, "\\\\n **ERROR reading Creation Information from this file.");
    hv_to_out('t', 0, "    (FILE TYPE IS '" + trim(ftype) + "'.)");
    hv_to_out('t', 0, " (IOSTAT value is " + std::to_string(ios) + ".)");
    tf_set_message(errmes, "E--ERROR READING CREATION INFORMATION ");
    error_stop(kName, errmes, user_err_id);
  };
  // Reads the record of a Header Array file; false when it has none.
  auto read_header_file = [&]() -> bool {
    if (!write) return false;
    if (!has_header(inun, "XXCR")) return false;
    std::vector<std::string> s;
    std::string lname(70, ' ');
    if (!get_strings(inun, "XXCR", 2, static_cast<std::int32_t>(kEl), s, lname, errmes)) return true;
    e1 = s[0];
    e2 = s[1];
    if (has_header(inun, "XXCD")) {
      if (!get_strings(inun, "XXCD", 1, static_cast<std::int32_t>(kEl), s, lname, errmes)) return true;
      e3 = s[0];
    }
    if (has_header(inun, "XXCP")) {
      if (!get_strings(inun, "XXCP", 1, 6, s, lname, errmes)) return true;
      compiler = s[0];
      have_compiler = true;
    }
    is_header_file = true;
    return true;
  };

  switch (kind) {
    case Kind::header:
      if (!read_header_file()) {
        none();
        return;
      }
      break;
    case Kind::unformatted: {
      std::string rec;
      int ios = fio::read_record(inun, rec);
      const std::string first = tf_fit(rec, 4);
      if (ios != fio::ios_ok || (first != "CREI" && first != "XXCR")) {
        none();
        return;
      }
      if (first == "XXCR") {
        fio::rewind(inun);
        if (!read_header_file()) {
          none();
          return;
        }
        break;
      }
      ios = fio::read_record(inun, rec);
      if (ios != fio::ios_ok) {
        error_report(ios);
        return;
      }
      if (rec.size() < 4 + 3 * kEl) {
        // The earlier layout: 4 blanks and elements 1 and 2.
        if (rec.size() < 4 + 2 * kEl) {
          error_report(fio::ios_record_short);
          return;
        }
        e1 = rec.substr(4, kEl);
        e2 = rec.substr(4 + kEl, kEl);
      } else {
        e1 = rec.substr(4, kEl);
        e2 = rec.substr(4 + kEl, kEl);
        e3 = rec.substr(4 + 2 * kEl, kEl);
      }
      // The record's first four characters are blank; a record that holds
      // anything else there is returned as the coded error, without a stop,
      // so that the opener reports a problem with the creation information.
      if (rec.compare(0, 4, "    ") != 0) {
        tf_set_message(errmes, "E 3 210");
        peret(kName);
        return;
      }
      break;
    }
    case Kind::formatted: {
      std::string line;
      int ios = fio::read_record(inun, line);
      if (ios != fio::ios_ok || tf_fit(line, 4) != "CREI") {
        none();
        return;
      }
      ios = fio::read_record(inun, line);
      if (ios != fio::ios_ok) {
        error_report(ios);
        return;
      }
      e1 = tf_fit(line, kEl);
      ios = fio::read_record(inun, line);
      if (ios != fio::ios_ok) {
        error_report(ios);
        return;
      }
      e2 = tf_fit(line, kEl);
      break;
    }
    default:
      return;
  }
  if (pending(errmes)) {
    peret(kName);
    return;
  }
  if (!write) return;
  hv_to_out('u', outun, "\\\\n !  This file was created ", trim(e3), " by the program\\\\n !    ", trim(e1), "\\\\n ",
            "!  which accesses some of the routines in the HOLVARD software release\\\\n !    ", trim(e2));
  if (is_header_file && have_compiler) {
    hv_to_out('u', outun, " !  [The program which created this file was compiled with " + trim(compiler) + ".]\\\\n");
  } else {
    hv_to_out('u', outun, " ");
  }
}

// ---- time-and-date stamps ---------------------------------------------------------

void wrtmdt(std::int32_t outun, std::string_view filtyp, std::string_view tmdate, std::string_view header,
            std::string_view lname, std::string& errmes) {
  static constexpr char kName[] = "WRTMDT";
  CallName cn(kName);
  if (tmdate.size() != 40) {
    tf_set_message(errmes, "E-Unexpected TMDATE length");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  if (tf_equal(filtyp, "unformatted")) {
    Hvbas1Variables& v = hvbas1();
    if (header.size() >= 2 && eq_ic(header.substr(0, 2), "XX")) v.putcv_write_log_report = false;
    CreationState& st = creation_state();
    if (!st.putcv) {
      tf_set_message(errmes, "E-No Header Array writer");
      error_stop(kName, errmes, prog_err_id);
      return;
    }
    st.putcv(outun, header, {std::string(tmdate)}, 40, lname, errmes);
    v.putcv_write_log_report = true;
    if (pending(errmes)) peret(kName);
    return;
  }
  if (tf_equal(filtyp, "formatted")) {
    write_line_or_stop(outun, header, kName, errmes);
    write_line_or_stop(outun, tmdate, kName, errmes);
    return;
  }
  tf_set_message(errmes, "E-Unexpected FILTYP");
  error_stop(kName, errmes, prog_err_id);
}

void rdtmdt(std::int32_t rdunit, std::string_view filtyp, std::string_view header, bool& found, std::string& tmdate,
            std::string& lname, std::string& errmes) {
  static constexpr char kName[] = "RDTMDT";
  CallName cn(kName);
  if (tmdate.empty()) tmdate.assign(40, ' ');
  if (tmdate.size() != 40) {
    tf_set_message(errmes, "E-Unexpected TMDATE length");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  tf_assign(tmdate, "??");
  if (lname.empty()) lname.assign(70, ' ');
  tf_assign(lname, "?");
  found = false;
  if (tf_equal(filtyp, "unformatted")) {
    found = has_header(rdunit, header);
    if (!found) return;
    std::vector<std::string> s;
    if (!get_strings(rdunit, header, 1, 40, s, lname, errmes)) {
      peret(kName);
      return;
    }
    tf_assign(tmdate, s[0]);
    return;
  }
  if (tf_equal(filtyp, "formatted")) {
    fio::rewind(rdunit);
    if (header.size() >= 80) {
      tf_set_message(errmes, "E-TEMPLN too short");
      error_stop(kName, errmes, prog_err_id);
      return;
    }
    std::string line;
    for (;;) {
      const int ios = fio::read_record(rdunit, line);
      if (ios < 0) return;  // end of file: not found
      if (ios > 0) {
        error_stop(kName, errmes, read_err_id, ios, rdunit);
        return;
      }
      if (tf_equal(tf_fit(line, 80), header)) break;
    }
    found = true;
    const int ios = fio::read_record(rdunit, line);
    if (ios < 0) {
      error_stop(kName, errmes, end_in_read_err_id, std::nullopt, rdunit);
      return;
    }
    if (ios > 0) {
      error_stop(kName, errmes, read_err_id, ios, rdunit);
      return;
    }
    tf_assign(tmdate, line);
    return;
  }
  tf_set_message(errmes, "E-Unexpected FILTYP");
  error_stop(kName, errmes, prog_err_id);
}

// ---- release and compiler ------------------------------------------------------------

std::string release_text() {
  std::string digits = std::to_string(kReleaseNumber);
  const std::string number = digits.substr(0, 2) + "." + digits.substr(2, 1) + "." + digits.substr(3, 3);
  return "<HOLVARD Release " + number + "  " + std::string(tf_trim(kReleaseDate)) + ">";
}

void relinf(std::string& releas, std::string& errmes) {
  static constexpr char kName[] = "RELINF";
  CallName cn(kName);
  (void)errmes;
  hvrun().slot(14) = kReleaseNumber;
  if (releas.empty()) {
    releas = release_text();
  } else {
    tf_assign(releas, release_text());
  }
}

void echprv(std::string_view prognv, std::string& errmes) {
  static constexpr char kName[] = "ECHPRV";
  CallName cn(kName);
  std::string rel(80, ' ');
  relinf(rel, errmes);
  hv_to_out('t', 0, "\\\\n" + trim(prognv));
  hv_to_out('t', 0, "  This program accesses some of the routines in the HOLVARD software release");
  hv_to_out('t', 0, trim(rel) + "\\\\n");
}

void hvscmp(std::string& errmes) {
  static constexpr char kName[] = "HVSCMP";
  CallName cn(kName);
  for (const auto& [code, name] : kCompilers) {
    if (tf_equal(name, kCompilerName)) {
      hvrun().pos(27) = code[0];
      hvrun().pos(28) = code[1];
      return;
    }
  }
  tf_set_message(errmes, "E-Unknown compiler:" + std::string(kCompilerName));
  error_stop(kName, errmes, prog_err_id);
}

void hvccmp(std::string& cmpile, std::string& errmes) {
  static constexpr char kName[] = "HVCCMP";
  CallName cn(kName);
  if (cmpile.empty()) cmpile.assign(6, ' ');
  if (cmpile.size() < 6 && !pending(errmes)) {
    tf_set_message(errmes, "E-CMPILE not long enough");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  const std::string code{hvrun().pos(27), hvrun().pos(28)};
  for (const auto& [c, name] : kCompilers) {
    if (code == c) {
      tf_assign(cmpile, tf_fit(name, 6));
      return;
    }
  }
  tf_set_message(errmes, "E-Unknown compiler:" + code);
  error_stop(kName, errmes, prog_err_id);
}

void hvccver(std::string& compilerversionstring, std::string& errmes) {
  (void)errmes;
  if (compilerversionstring.empty()) {
    compilerversionstring = std::string(kCompilerVersion);
  } else {
    tf_assign(compilerversionstring, kCompilerVersion);
  }
}

}  // namespace hv
