// The output channel: mode and log-mode routing, escape expansion with
// optional breaks and comment continuation lines, and the line writer.
#include "core/output.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/plain_stop.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/switches.h"
#include "sys/unit_io.h"

namespace hv {

namespace {

constexpr std::int64_t kBreakDistance = 110;

bool begins_comment(std::string_view text) { return starts_with(text, "!") || starts_with(text, " !"); }

// Rest of the text after an escape: not blank and not a comment start.
bool wants_prefix(std::string_view rest) {
  const std::string_view r = tf_trim(rest);
  return !r.empty() && !begins_comment(r);
}

}  // namespace

// A line that a file of the run (the log included) would not take stops the
// run, naming the file and the system's reason. The log is taken out of the
// channel first, so that the stop's own lines reach the terminal alone; a
// second failure while this stop is under way ends the process at once. The
// terminal streams keep the plain report of the I/O layer.
void output_write_failed(std::int32_t unit, const std::string& name, const std::string& reason) {
  static bool busy = false;
  char logch = 'n';
  std::int32_t logun = 0;
  std::string own(20, ' ');
  hvlog(logch, logun, own);
  if (logch != 'n' && logun == unit) hvslog(false, logun, 'b', own);
  if (busy) {
    std::fflush(stdout);
    std::fprintf(stderr, " %%%% Unable to write to file '%s': %s.\n", name.c_str(), reason.c_str());
    settle_fresh_outputs(false);
    std::exit(kExitError);
  }
  busy = true;
  hv_to_out('t', 0, "");
  hv_to_out('t', 0, " %% Unable to write to file '", name, "': ", reason, ".");
  std::string msg(70, ' ');
  tf_set_message(msg, "E-Unable to write to an output file");
  error_stop("HV_TO_OUT", msg, user_err_id);
}

namespace {

void put_line(std::int32_t unit, std::string_view text) {
  if (unit == unit_io::kTerminalUnit || unit == unit_io::kErrorUnit || !fio::is_open(unit)) {
    unit_io::write_record(unit, text);
    return;
  }
  std::string msg;
  const int st = fio::write_record(unit, text, &msg);
  if (st == 0) return;
  const auto& units = fio::state().units;
  const auto it = units.find(unit);
  const int err = it == units.end() ? 0 : it->second.write_errno;
  output_write_failed(unit, it == units.end() ? "unit " + std::to_string(unit) : it->second.name,
                      err != 0 ? std::string(std::strerror(err)) : fio::error_text(st));
}

// A line of the log goes to its file at once, so that what an interruption
// leaves of the log holds every line shown.
void put_log_line(std::int32_t logun, std::string_view text) {
  put_line(logun, text);
  if (logun != unit_io::kTerminalUnit && logun != unit_io::kErrorUnit && fio::is_open(logun)) fio::flush(logun);
}

}  // namespace

void check_output_writes() {
  fio::FileLayerState& st = fio::state();
  fio::flush_outputs();
  if (st.failed_name.empty()) return;
  std::int32_t unit = -1;
  for (const auto& [u, c] : st.units) {
    if (c.name == st.failed_name) unit = u;
  }
  output_write_failed(unit, st.failed_name, st.failed_reason);
}

str join_pieces(std::span<const str> pieces) {
  if (pieces.empty()) return str("");
  if (pieces.size() == 1) return pieces[0];
  str joined = concat_str_str(pieces[0], pieces[1]);
  for (std::size_t i = 2; i < pieces.size(); ++i) joined = concat_str_str(joined, pieces[i]);
  return joined;
}

std::string expand_escapes(std::string_view message) {
  // Most messages hold no escape at all.
  if (message.find('\\') == std::string_view::npos) return std::string(tf_trim(message));
  // The working text grows as needed: nothing an inserted prefix pushes to
  // the right is lost.
  std::string w(message);
  const std::string prefix = begins_comment(message) ? " !" : "";  // the trimmed continuation prefix
  if (tf_len_trim(w) < 3) return std::string(tf_trim(w));
  std::int64_t q = 0;
  std::size_t p = 1;  // position counted from 1
  std::size_t end = tf_len_trim(w);  // taken afresh after every change
  while (p + 2 <= end) {
    const std::size_t i = p - 1;  // index of position p
    if (w[i] != '\\' || w[i + 1] != '\\') {
      ++p;
      continue;
    }
    const char c = w[i + 2];
    const std::string_view rest = std::string_view(w).substr(i + 3);
    switch (c) {
      case 'n':
        if (!prefix.empty() && wants_prefix(rest)) w.insert(i + 3, prefix);
        break;
      case 'b':
        if (static_cast<std::int64_t>(p) - q <= kBreakDistance) {
          w.erase(i, 3);
          end = tf_len_trim(w);
          // Nothing was produced at p: the next escape may start there.
          continue;
        }
        q = static_cast<std::int64_t>(p);
        if (wants_prefix(rest)) {
          w[i + 2] = 'n';
          if (!prefix.empty()) w.insert(i + 3, prefix);
        } else if (tf_trim(rest).empty()) {
          // A break before nothing but blanks ends the message instead.
          w.erase(i, 3);
          end = tf_len_trim(w);
          continue;
        } else {
          // The rest begins a comment of its own: break without a prefix.
          w[i + 2] = 'n';
        }
        break;
      case 't':
        w.replace(i, 3, 1, '\t');
        break;
      case 'f':
        w.replace(i, 3, 1, '\f');
        break;
      case '%':
        w.replace(i, 3, 1, '%');
        break;
      case '\\':
        w.replace(i, 3, 1, '\\');
        break;
      default:
        ++p;
        continue;
    }
    end = tf_len_trim(w);
    ++p;
  }
  return std::string(tf_trim(w));
}

void rec_write(char mode, char logch, std::int32_t logun, std::int32_t unit_nr, std::string_view text) {
  static constexpr std::string_view kBreak = "\\\\n";
  // A single line without NUL characters goes out as it stands.
  if ((mode == 't' || mode == 'b' || mode == 'f') && text.find(kBreak) == std::string_view::npos &&
      text.find('\0') == std::string_view::npos) {
    if (mode != 'f') {
      thread_local std::string line;
      line.assign(1, ' ');
      line += text;
      if (logch == 'n' || logch == 'b') put_line(unit_io::kTerminalUnit, line);
      if (logch == 'l' || logch == 'b') put_log_line(logun, line);
    }
    if (mode != 't') put_line(unit_nr, text);
    return;
  }
  std::string rest(text);
  for (;;) {
    const std::size_t k = rest.find(kBreak);
    std::string seg = rest.substr(0, k);
    if (seg.find('\0') != std::string::npos) {
      for (char& ch : seg)
        if (ch == '\0') ch = static_cast<char>(164);
      std::string combined = "Found control character NULL in the following line. Replaced them with ";
      combined += static_cast<char>(164);
      combined += kBreak;
      combined += seg;
      if (k != std::string::npos) combined += rest.substr(k);
      rest = std::move(combined);
      continue;
    }
    auto write_tl = [&] {
      if (logch == 'n' || logch == 'b') put_line(unit_io::kTerminalUnit, " " + seg);
      if (logch == 'l' || logch == 'b') put_log_line(logun, " " + seg);
    };
    switch (mode) {
      case 't':
        write_tl();
        break;
      case 'b':
        write_tl();
        put_line(unit_nr, seg);
        break;
      case 'f':
        put_line(unit_nr, seg);
        break;
      default:
        plain_stop("ERROR: unknown output mode in hv_output");
    }
    if (k == std::string::npos) return;
    if (k + kBreak.size() == rest.size()) {
      // A break at the very end: one more line holding a single blank.
      rest = " ";
      continue;
    }
    rest = rest.substr(k + kBreak.size());
  }
}

void hv_to_out_1(char mode, std::int32_t unit_nr, const str& s1) {
  switch (mode) {
    case 'b':
      if (unit_nr == 0) plain_stop("unit 0 and output type b causes fatal error");
      break;
    case 'f':
      if (unit_nr == 0) plain_stop("unit 0 and output type f causes fatal error");
      break;
    case 'u':
      mode = unit_nr != 0 ? 'f' : 't';
      break;
    case 't':
      break;
    default:
      plain_stop("ERROR: unknown output mode in hv_output");
  }
  char logch = 'n';
  std::int32_t logun = 0;
  thread_local std::string errmes;
  errmes.assign(20, ' ');
  hvlog(logch, logun, errmes);
  const std::string_view text = s1.view();
  if (text.find('\\') == std::string_view::npos) {
    rec_write(mode, logch, logun, unit_nr, tf_trim(text));  // nothing to expand
    return;
  }
  rec_write(mode, logch, logun, unit_nr, expand_escapes(text));
}

void hv_to_debug1(const str& s1) { hv_to_out_1('t', 0, concat_str_str(str(">>>DEBUG: "), s1)); }

}  // namespace hv
