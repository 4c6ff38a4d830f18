// Parsing the general command-line keys.
#include "sys/cmdline.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/oscmd.h"
#include "sys/output_check.h"
#include "sys/platform.h"
#include "sys/run_files.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Turns the command line into settings in the shared hvbas1 variables: the Stored-input, Command
// and log names, the -in= and -out= files, and the remaining words. hvpcml fetches the line, has
// over-long names refused, then takes word after word, moving a 1-based start position past what
// it has used. A key such as -sti uses up the next word as its file name, while -in= and -out=
// carry the value in the same word. Keys act in the order typed, so a log name derived from
// another file needs that file's key first. After the last word the log is checked against the
// input files and the silent setting is passed on.
constexpr char kName[] = "HVPCML";
constexpr std::size_t kLineLength = 1024;
constexpr std::size_t kNameLength = 512;

// For mistakes in what was typed. The message is stored first because error_stop is handed errmes
// itself.
void stop_user(std::string& errmes, std::string_view message) {
  tf_set_message(errmes, message);
  error_stop(kName, errmes, user_err_id);
}

// The counterpart of stop_user for states that the parsing itself should have ruled out.
void stop_prog(std::string& errmes, std::string_view message) {
  tf_set_message(errmes, message);
  error_stop(kName, errmes, prog_err_id);
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// The characters first..last (1-based, inclusive) of the line.
std::string chars(const std::string& line, std::int32_t first, std::int32_t last) {
  // An empty range is normal: a quoted value with nothing between its quotes asks for a last
  // position one below the first. Otherwise 3 to 5 becomes three characters from index 2.
  if (last < first) return {};
  return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// The keys whose next word is a file name.
bool names_file(std::string_view word) {
  // Compared in lower case, so "-STI" counts too. -in= and -out= are absent because their value is
  // not a separate word.
  const std::string w = lower_ascii(word);
  return w == "-log" || w == "-lon" || w == "-los" || w == "-cmf" || w == "-sti";
}

// A file name is refused, never cut: longer than the field of the names
// (512), a part longer than the system allows, or a command line too long
// to hold it whole.
void refuse_long_names(std::string& errmes) {
  // Works on the separate arguments, because the assembled line has a fixed length and cannot show
  // how long a name really was.
  const std::vector<std::string>& args = program_arguments();
  std::size_t line = 1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Trace arguments take no room in the count and are not looked at as keys.
    if (args[i].starts_with("--trace")) continue;
    // One place more per argument, or three when it holds a blank, which leaves room for a pair of
    // quotes as well. "-sti" adds 5, and a name of seven characters with a blank in it adds 10.
    line += args[i].size() + (args[i].find(' ') != std::string::npos ? 3 : 1);
    // A key at the very end has no name to measure; hvpcml reports that case itself.
    if (i + 1 >= args.size() || !names_file(args[i])) continue;
    const std::string& name = args[i + 1];
    const std::string key = lower_ascii(args[i]);
    if (name.size() > kNameLength) {
      hv_to_out('t', 0, "\\\\n %% The file name after \"", key, "\" on the command line has ",
                str_from_int(static_cast<std::int32_t>(name.size())), " characters: at most ",
                str_from_int(static_cast<std::int32_t>(kNameLength)), " are allowed.");
      stop_user(errmes, "E-File name too long on command line");
      return;
    }
    // The whole name may fit in 512 characters and still have one part that the file system
    // refuses, so the longest part is measured separately.
    const std::size_t part = longest_name_part(name);
    if (part > name_part_limit(name)) {
      hv_to_out('t', 0, "\\\\n %% The file name after \"", key, "\" on the command line has a part of ",
                str_from_int(static_cast<std::int32_t>(part)), " characters: the system allows at most ",
                str_from_int(static_cast<std::int32_t>(name_part_limit(name))), ".");
      stop_user(errmes, "E-File name too long on command line");
      return;
    }
    // The name is always charged three extra places. With "-sti" first the count is 6, so a name
    // of 512 gives 521 and passes; it is long arguments ahead of it that push the sum over 1024.
    if (line + name.size() + 3 > kLineLength) {
      hv_to_out('t', 0, "\\\\n %% The command line is too long to hold the file name after \"", key,
                "\": at most ", str_from_int(static_cast<std::int32_t>(kLineLength)), " characters are allowed.");
      stop_user(errmes, "E-File name too long on command line");
      return;
    }
  }
}

// The key's three letters as the repeated-key message names them.
void repeated_key(std::string& errmes, std::string_view key) {
  hv_to_out('t', 0, "\\\\n %% \"-", std::string(key), "\" appears twice on the command line.");
  stop_user(errmes, "E-Repeated key on command line");
}

void both_sti_cmf(std::string& errmes) {
  hv_to_out('t', 0, "\\\\n %% Both \"-sti\" and \"-cmf\" appear on the command line.");
  stop_user(errmes, "E-sti and cmf both on command line");
}

void both_log_lon(std::string& errmes) {
  hv_to_out('t', 0, "\\\\n %% Both \"-log\" and \"-lon\" appear on the command line.");
  stop_user(errmes, "E-log and lon both on command line");
}

// The log name after the special forms: %sti / #sti<suffix> / %cmf /
// #cmf<suffix> take the named file's name with its suffix changed.
void expand_log_name(const std::string& typed, std::string& errmes) {
  Hvbas1Variables& v = hvbas1();
  // The first four characters select the form in any case; a shorter or different name is left as
  // typed.
  const std::string head = lower_ascii(std::string_view(typed).substr(0, std::min<std::size_t>(4, typed.size())));
  const bool sti_form = head == "%sti" || head == "#sti";
  const bool cmf_form = head == "%cmf" || head == "#cmf";
  if (!sti_form && !cmf_form) return;
  // The flag is set when the key is parsed, so "-log %sti" ahead of "-sti" is refused even if
  // "-sti" follows later.
  const bool named = sti_form ? v.sticml : v.cmfcml;
  const char* key = sti_form ? "-sti" : "-cmf";
  if (!named) {
    hv_to_out('t', 0, "\\\\n %% \"-log ", typed, "\" can only appear after \"", key, "\" part of the command line.");
    stop_user(errmes, sti_form ? "E-Need \"-sti\" first" : "E-Need \"-cmf\" first");
    return;
  }
  // The percent form always takes ".log". The hash form takes what follows the fourth character:
  // "#sti_a.log" gives "_a.log".
  const std::string suffix = head[0] == '%' ? std::string(".log") : typed.substr(4);
  // Wider than the 512 characters allowed, so an over-long result can be measured and refused
  // below instead of being cut to fit.
  std::string expanded(2 * kNameLength + suffix.size(), ' ');
  hvcfe(tf_trim(sti_form ? v.stifil : v.cmdfil), suffix, expanded, errmes);
  if (tf_len_trim(expanded) > kNameLength) {
    hv_to_out('t', 0, "\\\\n %% The log file name \"", typed, "\" stands for has ",
              str_from_int(static_cast<std::int32_t>(tf_len_trim(expanded))), " characters: at most ",
              str_from_int(static_cast<std::int32_t>(kNameLength)), " are allowed.");
    stop_user(errmes, "E-File name too long on command line");
    return;
  }
  v.logfil = tf_fit(tf_trim(expanded), kNameLength);
}

}  // namespace

void hvpcml(std::string_view prname, std::string& errmes) {
  CallName cn(kName);
  Hvbas1Variables& v = hvbas1();

  // 1.
  v.logcml = v.sticml = v.loncml = v.cmfcml = false;
  v.logfil.assign(kNameLength, ' ');
  v.stifil.assign(kNameLength, ' ');
  v.cmdfil.assign(kNameLength, ' ');

  // The program and the Auxiliary files beside it are read.
  note_program_files();

  // 2.
  std::string line(kLineLength, ' ');
  hvcml(line, errmes);
  // Padded to the full width of the shared field, which must be at least 1024 long or the
  // subtraction would wrap around.
  v.hvcommandline = line + std::string(lenhvcommandline - kLineLength, ' ');

  // 3.
  if (v.donohvparsecommandline) return;
  refuse_long_names(errmes);
  // Nothing was typed, so the run gets the same non-silent setting that a line without -los ends
  // with.
  if (tf_len_trim(line) == 0) {
    hvssil(false, errmes);
    return;
  }

  bool silent = false;
  std::int32_t startp = 1;
  for (;;) {
    // 4.
    bool found = false;
    std::int32_t ts = 0, te = 0;
    // ts and te come back as 1-based inclusive positions, which chars expects and which step 5
    // calculates with.
    hvgnw3(line, startp, false, "", true, found, ts, te, errmes);
    if (!found) break;
    std::string word = chars(line, ts, te);
    // Keys are recognised in the lowered copy; word keeps the case as typed for values and
    // messages.
    std::string lower = word;
    mqtrcs(lower, "LOWER", errmes);
    startp = te + 1;

    // 5. A quoted value after "=": the word runs to the closing quote.
    const std::size_t eq = lower.find("=\"");
    if (word[0] == '-' && eq != std::string::npos) {
      // The 1-based position of the opening quote. For -in="a b" at the start of the line, ts is 1
      // and eq is 3, so pos1 is 5. Used as a 0-based index the same number is the character after
      // that quote, where the search for the closing one begins.
      const std::int32_t pos1 = ts + static_cast<std::int32_t>(eq) + 1;
      const std::size_t close = line.find('"', static_cast<std::size_t>(pos1));
      if (close == std::string::npos) {
        hv_to_out('t', 0, "\\\\n %% Processing command line. Did not find matching\" after ", word, ".");
        stop_user(errmes, "E-Did not find matching\" after " + word);
        return;
      }
      const std::int32_t pos2 = static_cast<std::int32_t>(close) + 1;
      // True when the closing quote lies beyond the end of the word that was found.
      const bool past = pos2 > te;
      if (line[static_cast<std::size_t>(pos1 - 1)] != '"' || line[static_cast<std::size_t>(pos2 - 1)] != '"') {
        hv_to_out('t', 0, "Values at POS1,2 are '", std::string(1, line[static_cast<std::size_t>(pos1 - 1)]),
                  "' and '", std::string(1, line[static_cast<std::size_t>(pos2 - 1)]), "'");
        hv_to_out('t', 0, "WORD='", word, "'");
        hv_to_out('t', 0, "ORIGWORD='", word, "'");
        stop_prog(errmes, past ? "E-Expect quotes in these 2 places [2]" : "E-Expect quotes in these 2 places [1]");
        return;
      }
      // Puts the word together again without its quotes: positions 1 to 4 and 6 to 8 of the
      // example give -in=a b.
      word = chars(line, ts, pos1 - 1) + chars(line, pos1 + 1, pos2 - 1);
      lower = word;  // the case as typed
      if (past) {
        hv_to_out('t', 0, "LenThisWord for word '", word, "' is ",
                  str_from_int(static_cast<std::int32_t>(word.size())), " [2]");
      }
      te = pos2;
      // Continues behind the closing quote, so the rest of a value with blanks is not read as
      // further words.
      startp = te + 1;
    }

    // 6.
    enum class Key { none, sti, cmf, log, lon, in, out } key = Key::none;
    // A word with a dash that matches no key stays at none and is handled in step 10 like any
    // other word.
    if (word[0] == '-') {
      if (lower == "-log") {
        key = Key::log;
      } else if (lower == "-lon") {
        key = Key::lon;
      } else if (lower == "-los") {
        // -los is -lon plus silence. Renaming it makes a missing file name be reported under
        // "-lon".
        key = Key::lon;
        lower = "-lon";
        silent = true;
      } else if (lower.compare(0, 4, "-in=") == 0) {
        key = Key::in;
      } else if (lower.compare(0, 5, "-out=") == 0) {
        key = Key::out;
      } else if (lower == "-sti") {
        key = Key::sti;
      } else if (lower == "-cmf") {
        key = Key::cmf;
      }
    }

    if (key == Key::sti || key == Key::cmf || key == Key::log || key == Key::lon) {
      // 7.
      hvgnw3(line, startp, false, "", true, found, ts, te, errmes);
      if (!found) {
        hv_to_out('t', 0, "\\\\n %% Expected a file name to follow '", lower, "' on the command line.");
        stop_user(errmes, "E-File name missing on command line");
        return;
      }
      std::string name = chars(line, ts, te);
      hvomq(name, errmes);
      name = trimmed(name);
      startp = te + 1;

      // 8.
      if (key == Key::sti) {
        // Repetition is tested before the clash with the other key, and both branches test for the
        // clash, so the order of -sti and -cmf does not matter.
        if (v.sticml) {
          repeated_key(errmes, "sti");
        } else if (v.cmfcml) {
          both_sti_cmf(errmes);
        } else {
          v.sticml = true;
          hvsrec(false, errmes);
          v.stifil = tf_fit(name, kNameLength);
        }
      } else if (key == Key::cmf) {
        if (v.cmfcml) {
          repeated_key(errmes, "cmf");
        } else if (v.sticml) {
          both_sti_cmf(errmes);
        } else if (tf_equal(prname, "DORPAX") || tf_equal(prname, "WULKO") || tf_equal(prname, "MGPROG")) {
          v.cmfcml = true;
          hvsrec(false, errmes);
          v.cmdfil = tf_fit(name, kNameLength);
        } else {
          hv_to_out('t', 0, "\\\\n %% \"-cmf\" cannot appear on the command line with this program.");
          stop_user(errmes, "E-\"-cmf\" not allowed here on command line");
        }
      } else {
        // -log and -lon exclude each other because they share the one field logfil; just the flag
        // tells them apart afterwards.
        if (key == Key::log) {
          if (v.logcml) {
            repeated_key(errmes, "log");
          } else if (v.loncml) {
            both_log_lon(errmes);
          } else {
            v.logcml = true;
          }
        } else {
          if (v.logcml) {
            both_log_lon(errmes);
          } else if (v.loncml) {
            repeated_key(errmes, "lon");
          } else {
            v.loncml = true;
          }
        }
        v.logfil = tf_fit(name, kNameLength);
        // Runs for -lon and -los as well, so the special forms work after each of the log keys.
        expand_log_name(name, errmes);
      }
      continue;
    }

    if (key == Key::in || key == Key::out) {
      // 9. The value as typed (file names are case-sensitive here).
      const bool in = key == Key::in;
      // The offsets 4 and 5 are the lengths of "-in=" and "-out=".
      std::string value = word.substr(in ? 4 : 5);
      value = trimmed(value);
      hvomq(value, errmes);
      value = tf_fit(tf_trim(value), kNameLength);
      // A reference, so the increment below changes the shared counter itself.
      std::int32_t& count = in ? v.pgnuminfiles : v.pgnumoutfiles;
      const std::int32_t limit = in ? v.pgmaxallowedinfiles : v.pgmaxallowedoutfiles;
      const std::int32_t room = in ? dimpginfiles : dimpgoutfiles;
      ++count;
      // The first test is the program's own allowance, the second the size of the array, which
      // keeps the index count - 1 inside it. With an allowance of 0 the first such key already
      // stops, with the message that none is allowed.
      if (count > limit || count > room) {
        hv_to_out('t', 0, " %% Found ", word, " on the Command line");
        if (limit > 0) {
          stop_user(errmes, in ? "E-Too many -in=<filename> on the Command line"
                               : "E-Too many -out=<filename> on the Command line");
        } else {
          stop_user(errmes, in ? "E-No -in=<filename> allowed on the Command line here"
                               : "E-No -out=<filename> allowed on the Command line here");
        }
        return;
      }
      if (in) {
        v.pginfiles[static_cast<std::size_t>(count - 1)] = value;
      } else {
        v.pgoutfiles[static_cast<std::size_t>(count - 1)] = value;
      }
      continue;
    }

    // 10. Any other word, kept for the program.
    std::int32_t typed_length = static_cast<std::int32_t>(word.size());
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') typed_length -= 2;
    std::string extra = word;
    hvomq(extra, errmes);
    // The smaller of the program's allowance and the array size, so one comparison covers both.
    const std::int32_t limit = std::min<std::int32_t>(v.pgmaxotherwordscommandline, dimpgotherwordscommandline);
    ++v.pgnumotherwordscommandline;
    if (v.pgnumotherwordscommandline > limit) {
      if (limit <= 0) {
        hv_to_out('t', 0, " %% Found unexpected word ", trimmed(extra), " on the Command line.");
        stop_user(errmes, "E-No extra words allowed on the Command line");
      } else {
        hv_to_out('t', 0, " %% Found ", trimmed(extra), " on the Command line");
        stop_user(errmes, "E-Too many extra words on the Command line");
      }
      return;
    }
    const std::size_t k = static_cast<std::size_t>(v.pgnumotherwordscommandline - 1);
    v.pgotherwordscommandline[k] = tf_fit(tf_trim(extra), kNameLength);
    v.lenpgotherwordscmdline[k] = typed_length;
  }

  // Noted after the loop, when the whole line has been accepted.
  if (v.sticml) note_run_read(v.stifil);
  if (v.cmfcml) note_run_read(v.cmdfil);
  // Opening the log would replace the Stored-input or Command file. The
  // log is compared with the other files of the run when it is opened.
  if ((v.logcml || v.loncml) &&
      ((v.sticml && one_file(v.logfil, v.stifil)) || (v.cmfcml && one_file(v.logfil, v.cmdfil)))) {
    stop_user(errmes, "E-The LOG file cannot be the Stored-input or Command file");
    return;
  }

  // 11.
  if (silent) {
    // hvlog has to change this to 'b'; any other answer is treated as an error of the program, not
    // of the user.
    char logch = 'n';
    std::int32_t logun = 0;
    hvlog(logch, logun, errmes);
    if (logch != 'b') {
      stop_prog(errmes, "E-Unexpected TLOGCH");
      return;
    }
    hvslog(true, logun, 'l', errmes);
  }
  // Reached with or without -los, so the silent setting is passed on explicitly in both cases.
  hvssil(silent, errmes);
}

}  // namespace hv
