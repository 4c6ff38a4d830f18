// The line reader of answers and text units, its line-position memory and
// the prompt completion.
#include "sys/terminal.h"

#include <algorithm>

#include "cmf/hvisex.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Hands out one line of input per call: hvinc2 reads records in a loop, cuts and checks them,
// echoes the user's, strips comments and goes round again until a line with an answer turns up.
// For user input the current source is asked for before each read, since the end of an incomplete
// Stored-input file changes it in the middle of a call. hvstil numbers the lines and carries a
// Control-Z seen at a line's end over to later calls, in one state shared by the whole program.
constexpr char kHvinc2[] = "HVINC2";
constexpr std::int32_t kStdinUnit = 5;
// The text is two backslashes and an n, not a newline character; hv_to_out shows it as a line
// break.
constexpr std::string_view kBreak = "\\\\n";

std::string nl(std::string_view text) { return std::string(kBreak) + std::string(text); }

// Stops the run; a stop that returns (an error mode of the run lets errors
// pass) still ends the read.
void stop_user(std::string& errmes, std::string_view message) {
  tf_set_message(errmes, message);
  error_stop(kHvinc2, errmes, user_err_id);
}

const char* source_name(char sti) {
  return sti == 'n' ? "terminal data (or input file)" : "Stored-input file";
}

void control_z_note() {
  hv_to_out('t', 0,
            "[Having such a character before the end of the file will  confuse some compilers and "
            "editors.]\\\\n");
}

// Report A: a non-blank line after a line that ended with Control-Z.
void report_remembered_control_z(char sti, std::string& errmes) {
  std::string errch(1, ' ');
  std::int32_t errlno = 0, errcno = 0, curlno = 0;
  hvstil("?", std::string(1, sti), errch, errlno, errcno, curlno, errmes);
  hv_to_out('t', 0, nl(" %% Found a Control-Z character in the "), source_name(sti), nl("   at character position "),
            str_from_int(errcno), " in line ", str_from_int(errlno), ".",
            nl("   Please remove this character and try again."), kBreak);
  control_z_note();
  stop_user(errmes, "E-Control character in Stored-input file/terminal input");
}

// Reports B (a Control-Z that is not the last character) and C (another
// control character).
void report_control_character(char sti, char ch, std::int32_t errcno, std::int32_t errlno,
                              std::string_view cleaned, std::int32_t ctrlz, std::string& errmes) {
  const std::string body(tf_trim(cleaned));
  if (static_cast<unsigned char>(ch) == ctrlz) {
    hv_to_out('t', 0, nl(" %% Found a Control-Z character in the "), source_name(sti), nl("   at character position "),
              str_from_int(errcno), " in line ", str_from_int(errlno), " ", kBreak, body,
              nl("   Please remove this character and try again."), kBreak);
    control_z_note();
  } else {
    hv_to_out('t', 0, nl(" %% Found a Control Character in the "), source_name(sti), nl("   at character position "),
              str_from_int(errcno), " in line ", str_from_int(errlno), kBreak, body,
              nl("   Please remove this character and try again."), kBreak);
    hv_to_out('t', 0, "   [The offending character has ICHAR value ",
              str_from_int(static_cast<unsigned char>(ch)), ".]", kBreak);
  }
  stop_user(errmes, "E-Control character in Stored-input file/terminal input");
}

// The end of an incomplete Stored-input file: the rest of the answers come
// from the terminal and are appended to that file.
void switch_to_terminal(std::int32_t stiun, std::string& errmes) {
  // From here on the source is the terminal, and the unit just read becomes the inputs-storing
  // file, so the echo step of hvinc2 writes the typed answers to it.
  hvssti("n", stiun, errmes);
  hvssif(true, stiun, errmes);
  char logch = 'n';
  std::int32_t logun = 0;
  hvlog(logch, logun, errmes);
  // The log may have been the sole receiver of output; mode 'b' brings the prompts to the terminal
  // as well, where they now have to be answered.
  if (logch != 'n') hvslog(true, logun, 'b', errmes);
  bool endok = false;
  endseq(stiun, "formatted", endok, errmes);
  if (!endok) {
    // Answers appended at an unknown place could damage the file.
    stop_user(errmes, "E-ENDSEQ failed");
    return;
  }
  hviefn(0, stiun, "Finished reading incomplete Stored-input file", errmes);
  hv_to_out('t', 0, nl("  Please respond to the previous prompt and to all that follow."),
            nl("  Your answers will be added to this Stored-input file."));
  hvcpmt(errmes);
}

}  // namespace

// Made at first use and kept until the program ends, so line counts and a remembered Control-Z
// outlast a call of hvinc2 until action "b" clears them.
TerminalState& terminal_state() {
  static TerminalState state;
  return state;
}

void hvstil(std::string_view action, std::string_view issti, std::string& errch, std::int32_t& errlno,
            std::int32_t& errcno, std::int32_t& curlno, std::string& errmes) {
  static constexpr char kName[] = "HVSTIL";
  CallName cn(kName);
  TerminalState& st = terminal_state();
  const std::string_view act = tf_trim(action);
  if (act == "b") {
    st.sources.fill(LineSource{});
    return;
  }
  LineSource& src = st.sources[tf_equal(issti, "n") ? 0 : 1];
  if (act == "s") {
    src.svech = errch.empty() ? ' ' : errch[0];
    src.svelno = errlno;
    src.svecno = errcno;
  } else if (act == "i") {
    ++src.svecur;
    curlno = src.svecur;
  } else if (act == "?") {
    if (errch.empty()) errch.assign(1, ' ');
    errch.assign(errch.size(), ' ');
    errch[0] = src.svech;
    errlno = src.svelno;
    errcno = src.svecno;
    curlno = src.svecur;
  } else if (act == "L") {
    curlno = src.svecur;
  } else {
    tf_set_message(errmes, "E-Unexpected ACTION=" + std::string(action));
    error_stop(kName, errmes, prog_err_id);
  }
}

void hvcpmt(std::string& errmes) {
  static constexpr char kName[] = "HVCPMT";
  CallName cn(kName);
  std::string opsys(7, ' ');
  hvwopsys(opsys, errmes);
  if (tf_trim(opsys) == "windows") hv_to_out('t', 0, "\\\\n ");
}

void hvinc2(std::int32_t readun, std::string& chstr, bool& doneok, std::string& errmes) {
  CallName cn(kHvinc2);
  // 1.
  doneok = false;
  std::int32_t tabcode = 9, ctrlz = 26;
  hvbnf1("tab", tabcode, errmes);
  hvbnf1("ctrlz", ctrlz, errmes);
  const bool user = readun == 0;
  bool isrec = false;
  hvrec(isrec, errmes);
  int read_errors = 0;

  for (;;) {
    std::string line;
    std::int32_t curlno = 0;
    char sti = 'n';
    if (user) {
      // 2, 4, 5.
      hvcpmt(errmes);
      for (;;) {
        std::int32_t stiun = 0;
        hvsti(sti, stiun, errmes);
        std::string errch(1, ' ');
        std::int32_t lno = 0, cno = 0;
        // The line is counted before it is read, so curlno is already its number when a report
        // needs it; an attempt that fails or meets the end of the file counts too.
        hvstil("i", std::string(1, sti), errch, lno, cno, curlno, errmes);
        const std::int32_t unit = sti == 'n' ? kStdinUnit : stiun;
        const int ios = fio::read_record(unit, line);
        if (ios == 0) break;
        if (ios == fio::ios_line_too_long) {
          fio::UnitInquiry ui;
          fio::inquire_unit(unit, ui);
          stop_long_input_line(kHvinc2, "Stored-input file", ui.name, curlno, errmes);
        }
        // A positive status is an error; a negative one falls through to the end-of-file cases.
        if (ios > 0) {
          hv_to_out('t', 0, "\\\\n Error reading your input.");
          if (!isrec) {
            error_stop(kHvinc2, errmes, inp_non_recov_err_id);
            return;
          }
          // With the limit of 10, nine errors ask for the input again and the tenth stops the run.
          if (++read_errors >= kMaxReadRetries) {
            tf_set_message(errmes, "E--READ ERROR");
            error_stop(kHvinc2, errmes, read_err_id, ios, unit);
            return;
          }
          hv_to_out('t', 0, "\\\\n Please input it again.");
          hvcpmt(errmes);
          continue;
        }
        // End of file.
        if (sti == 'n') {
          hv_to_out('t', 0,
                    "\\\\n  **STOP since end of file reached during\\\\n    a read statement from default input "
                    "unit *.");
          stop_user(errmes, "E--END OF FILE DURING READ");
          return;
        }
        if (sti == 'u') {
          tf_set_message(errmes, "E--END OF FILE DURING READ");
          error_stop(kHvinc2, errmes, end_in_read_err_id, std::nullopt, stiun);
          return;
        }
        if (sti == 'a') {
          // The pending answer is not lost: the next turn asks for the source again, gets 'n' and
          // reads from the terminal within the same call.
          switch_to_terminal(stiun, errmes);
          continue;
        }
        tf_set_message(errmes, "E-Unexpected ISSTI");
        error_stop(kHvinc2, errmes, prog_err_id);
        return;
      }
      // A line of 700 characters goes on as 512, which is the length the too-long report then
      // gives.
      if (line.size() > static_cast<std::size_t>(kLineBufferLength)) line.resize(kLineBufferLength);
    } else {
      // 3.
      std::int32_t maxread = kLineBufferLength;
      hvbnf1("max read length", maxread, errmes);
      maxread = std::min(maxread, kLineBufferLength);
      const int ios = fio::read_record(readun, line);
      // End of file and read error are treated alike here; under recovery the caller learns of
      // them from doneok staying false.
      if (ios != 0) {
        hv_to_out('t', 0, "\\\\n Error reading from file.");
        if (!isrec) error_stop(kHvinc2, errmes, inp_non_recov_err_id);
        return;
      }
      if (line.size() > static_cast<std::size_t>(maxread)) line.resize(static_cast<std::size_t>(maxread));
    }

    // 6.
    std::int32_t length = std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(line)));
    // Trailing blanks go, but one character stays: an empty line becomes a single blank and so
    // ends as a blank answer.
    line = tf_fit(line, static_cast<std::size_t>(length));

    if (user) {
      // 7. Control characters.
      std::string errch(1, ' ');
      std::int32_t errlno = 0, errcno = 0, count = 0;
      const std::string issti(1, sti);
      hvstil("?", issti, errch, errlno, errcno, count, errmes);
      // Blank lines after a Control-Z pass; anything else, even another Control-Z, shows that the
      // earlier one was not at the end of the input.
      if (static_cast<unsigned char>(errch[0]) == ctrlz && tf_len_trim(line) != 0) {
        report_remembered_control_z(sti, errmes);
        return;
      }
      std::string cleaned(line.size(), ' ');
      bool anycc = false;
      std::int32_t fstpos = 0;
      // Tabs are replaced by a blank and do not count as control characters: in tab, "b", code 1,
      // "z" the first one found is at position 3.
      hvrmcc(line, std::string(1, static_cast<char>(tabcode)), " ", cleaned, anycc, fstpos, errmes);
      if (anycc) {
        const char ch = line[static_cast<std::size_t>(fstpos - 1)];
        // fstpos is the first control character, so equality with length means that nothing
        // follows it: "ans" plus Control-Z gives 4 and 4 and is remembered, while "a", Control-Z,
        // "b" gives 2 and 3 and is refused.
        if (static_cast<unsigned char>(ch) == ctrlz && fstpos == length) {
          std::string save(1, ch);
          hvstil("s", issti, save, curlno, fstpos, count, errmes);
        } else {
          report_control_character(sti, ch, fstpos, curlno, cleaned, ctrlz, errmes);
          return;
        }
      }
      line = cleaned;

      // 8. Echo, and the stored copy.
      const std::string echo(tf_trim(line));
      // The echo comes before the comment removal, so the terminal and the stored copy keep the
      // comments; a line refused above is not stored.
      hv_to_out('t', 0, echo);
      bool issif = false;
      std::int32_t sifun = 0;
      hvsif(issif, sifun, errmes);
      if (issif) hv_to_out('f', sifun, echo);
    }

    // 9. Comments.
    std::int32_t newlen = 0;
    // Changes line in place and gives the length that counts: "a!!b ! c" leaves "a!b", the doubled
    // mark standing for one.
    hvisex(line, newlen, errmes);
    if (newlen == 0) continue;

    // 10.
    tf_assign(chstr, std::string_view(line).substr(0, static_cast<std::size_t>(newlen)));

    // 11.
    if (user && newlen > kMaxAnswerLength) {
      // Comments do not count: 500 characters pass, 510 before a comment stop the run. chstr is
      // filled by now, but doneok is still false.
      hv_to_out('t', 0,
                "\\\\n %% Problem reading input from terminal (or STI file).\\\\n  Maximum number of characters "
                "accepted is ",
                str_from_int(kMaxAnswerLength), " but\\\\n   input line has at least ", str_from_int(newlen),
                " non-comment characters.\\\\n");
      stop_user(errmes, "E-Terminal input too long");
      return;
    }
    // 12.
    doneok = true;
    return;
  }
}

}  // namespace hv
