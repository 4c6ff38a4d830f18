// The basic options menu: the loop, one option on or off, the display, the
// status step, the list of codes and the debug numbers.
#include "sys/basic_options.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/basic_help.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/echo_switches.h"
#include "sys/end_policies.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/inquire.h"
#include "sys/log_file.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/prompts.h"
#include "sys/array_input.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/templog.h"
#include "sys/units.h"

namespace hv {
namespace {

constexpr char kHvpbop[] = "HVPBOP";
constexpr std::string_view kBreak = "\\\\n";
constexpr std::size_t kFileNameLength = 512;

constexpr std::array<std::string_view, 16> kCodes = {"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg",
                                                     "dro", "dre", "sh2", "rh2", "sh3", "rh3", "whs", "esh"};

std::string nl(std::string_view text) { return std::string(kBreak) + std::string(text); }

bool batch_or_stored(const BasicOptionsMenu& m) { return m.tbat || m.tsti != 'n'; }

// Stops the run unless input recovery is on (then the caller goes on).
void stop_in_non_recovery(std::string& errmes) { error_stop(kHvpbop, errmes, inp_non_recov_err_id); }

void release_unit(std::int32_t unit, std::string& errmes) {
  std::int32_t u = unit;
  hvunit("end", u, errmes);
}

// The question of the log mode: b (the default) or l.
char ask_log_mode(std::string& errmes) {
  hv_to_out('t', 0,
            " Do you want output to go both to the terminal and the log file   [B]  or just to the log file  [L]?  "
            "([B] is the default)");
  std::string c(1, ' ');
  ansck(c, "bl ", errmes);
  return c[0] == 'l' ? 'l' : 'b';
}

// Stops the run (a user error) before a file the options menu writes is
// made under a name the run may not write: a file it reads, another of its
// outputs, or (for the log) a log another run holds.
void refuse_option_file(std::string_view name, bool is_log, std::string& errmes) {
  // The user's name wins over the temporary log's.
  move_temporary_log_from(name);
  const std::string refusal = is_log ? log_refusal(name) : output_refusal(name, {.kind = OutputKind::early});
  if (refusal.empty()) return;
  tf_set_message(errmes, refusal);
  error_stop(kHvpbop, errmes, user_err_id);
}

void refuse_log(std::string_view name, std::string& errmes) { refuse_option_file(name, true, errmes); }

// Asks for the name of a file the options menu writes and opens it, the
// name checked before the file is made; the file is then an output of the
// run.
void open_option_file(std::int32_t unit, bool is_log, std::string& fname, bool& openok, std::string& errmes) {
  struct Reset {
    ~Reset() { open_state().check_name = nullptr; }
  } reset;
  open_state().check_name = [&](std::string_view name) {
    refuse_option_file(name, is_log, errmes);
    // A log of a name nothing has is written in place, where a run that
    // names it too finds its lock.
    if (is_log) {
      const bool free = fio::path_kind(std::string(tf_trim(name))) == fio::PathKind::missing && !fio::is_link(tf_trim(name));
      open_state().beside_scope = free ? 0 : 2;
    }
  };
  {
    // Made beside their names and kept at every end, so that a later
    // refusal of a file of that name (the data files are named after the
    // options) leaves the user's file as it was.
    const WriteBeside beside(true);
    opfile(unit, "nwk", "formatted", fname, openok, errmes);
  }
  open_state().check_name = nullptr;
  if (!openok) return;
  note_run_write(fname);
}

void open_stored_input(bool add, BasicOptionsMenu& m, std::string& errmes) {
  Hvbas1Variables& v = hvbas1();
  BasicOptionsUnits& units = basic_options_units();
  // 1.
  if (m.tsti != 'n') {
    hv_to_out('t', 0, " Input is already being taken from a Stored-input file.");
    stop_in_non_recovery(errmes);
  }
  // 2.
  char mode = 'b';
  if (!add && m.tlog) {
    if (v.sticml) {
      mode = v.loncml ? 'l' : 'b';
    } else {
      mode = ask_log_mode(errmes);
    }
  }
  // 3, 4, 5.
  std::int32_t unit = 0;
  hvunit("new", unit, errmes);
  if (!v.sticml || add) hv_to_out('t', 0, nl(" STORED-INPUT FILE TO USE"));
  hvseci(false, errmes);
  bool openok = false;
  if (!add && v.sticml) {
    hv_to_out('t', 0, nl(" (Opening Stored-input file '"), std::string(tf_trim(v.stifil)), "')");
    open_input_lines(unit, tf_trim(v.stifil), openok, errmes);
  } else {
    std::string fname(kFileNameLength, ' ');
    if (add) {
      std::int32_t u = unit;
      hvunit("w512", u, errmes);
      opfile(unit, "wro", "formatted", fname, openok, errmes);
    } else {
      open_state().line_limit = kInputLineLimit;
      opfile(unit, "old", "formatted", fname, openok, errmes);
      open_state().line_limit = 0;
    }
  }
  hvseci(true, errmes);
  // 6.
  if (!openok) {
    tf_assign(m.mes, "(Not taking inputs from a Stored-input file)");
    if (batch_or_stored(m)) stop_in_non_recovery(errmes);
    release_unit(unit, errmes);
    return;
  }
  // 7.
  {
    fio::UnitInquiry ui;
    if (fio::inquire_unit(unit, ui) == 0 && ui.opened) note_run_read(ui.name);
  }
  if (!add) {
    m.tsti = 'u';
    if (m.tlog) hvslog(true, units.logun, mode, errmes);
  } else {
    m.tsti = 'a';
    bool issif = false;
    std::int32_t sifun = 0;
    hvsif(issif, sifun, errmes);
    if (issif) {
      clseq(sifun, "delete", errmes);
      release_unit(sifun, errmes);
      hvssif(false, sifun, errmes);
      m.tsif = false;
    }
  }
  // 8.
  units.stiun = unit;
  hvssti(std::string(1, m.tsti), unit, errmes);
  m.tbat = true;
  hvsrec(false, errmes);
  tf_assign(m.mes, add ? "Adding to incomplete Stored-input file" : "Taking inputs from a Stored-input file");
}

void open_inputs_storing(BasicOptionsMenu& m, std::string& errmes) {
  std::int32_t unit = 0;
  hvunit("new", unit, errmes);
  std::int32_t u = unit;
  hvunit("w512", u, errmes);
  hv_to_out('t', 0, nl(" FILE TO STORE INPUTS ON"));
  std::string fname(kFileNameLength, ' ');
  bool openok = false;
  open_option_file(unit, false, fname, openok, errmes);
  if (!openok) {
    tf_assign(m.mes, "(Not storing inputs on a file)");
    if (batch_or_stored(m)) stop_in_non_recovery(errmes);
    release_unit(unit, errmes);
    return;
  }
  m.tsif = true;
  basic_options_units().sifun = unit;
  hvssif(true, unit, errmes);
  m.tbat = true;
  hvsrec(false, errmes);
  hv_to_out('f', unit, "bat  !  This runs the program in \"batch\" mode");
  tf_assign(m.mes, "Storing inputs on a file");
}

void open_log(BasicOptionsMenu& m, std::string_view prognv, std::string& errmes) {
  Hvbas1Variables& v = hvbas1();
  // 1.
  if (m.tlog) {
    hv_to_out('t', 0, " There is already a log file in use.");
    if (!batch_or_stored(m)) return;
    stop_in_non_recovery(errmes);
  }
  // 2.
  char mode = 'b';
  bool issif = false;
  std::int32_t sifun = 0;
  hvsif(issif, sifun, errmes);
  if (batch_or_stored(m) || issif) {
    if (v.logcml) {
      mode = 'b';
    } else if (v.loncml) {
      mode = 'l';
    } else {
      bool isrec = false;
      hvrec(isrec, errmes);
      hvsrec(false, errmes);
      mode = ask_log_mode(errmes);
      hvsrec(isrec, errmes);
    }
  } else {
    mode = v.loncml ? 'l' : 'b';
  }
  // 3. A log named on the command line of a run with a Command file is
  // opened once the Command file's names are known; until then the
  // temporary log is written in the mode asked for.
  if ((v.logcml || v.loncml) && v.cmfcml && m.tlogop) {
    defer_command_line_log(mode);
    tf_assign(m.mes, mode == 'b' ? "Sending output to a log file (and the terminal)" : "Sending output just to a log file");
    m.tlog = true;
    m.tlogop = false;
    return;
  }
  std::string fname(kFileNameLength, ' ');
  if (v.logcml || v.loncml) {
    fname = tf_fit(tf_trim(v.logfil), kFileNameLength);
  } else {
    hv_to_out('t', 0, nl(" FILE TO WRITE OUTPUT TO"));
  }
  std::int32_t unit = 0;
  bool openok = false;
  if (m.tlogop && take_over_temporary_log(fname, mode)) {
    tf_assign(m.mes, mode == 'b' ? "Sending output to a log file (and the terminal)" : "Sending output just to a log file");
    m.tlog = true;
    m.tlogop = false;
    return;
  }
  hvunit("new", unit, errmes);
  LogOpening how{kHvpbop, mode, m.tlogop, prognv, {}};
  if (v.logcml || v.loncml) {
    refuse_log(fname, errmes);
    hv_to_out('t', 0, nl(" (Opening log file '"), std::string(tf_trim(v.logfil)), "')");
    fname = std::string(tf_trim(v.logfil));
  } else {
    how.opening = [&](std::int32_t u, std::string& name, bool& ok) { open_option_file(u, true, name, ok, errmes); };
  }
  openok = open_run_log(unit, fname, how, errmes);
  if (!openok) stop_if_log_held(kHvpbop, fname, errmes);
  // 4.
  if (!openok) {
    tf_assign(m.mes, "(Not sending output to a log file)");
    if (batch_or_stored(m)) stop_in_non_recovery(errmes);
    release_unit(unit, errmes);
    return;
  }
  // 5, 6. The temporary log's lines or the heading are in the log.
  tf_assign(m.mes, mode == 'b' ? "Sending output to a log file (and the terminal)" : "Sending output just to a log file");
  m.tlog = true;
  basic_options_units().logun = unit;
  m.tlogop = false;
}

void open_report(BasicOptionsMenu& m, std::string& errmes) {
  std::int32_t unit = 0;
  hvunit("new", unit, errmes);
  std::int32_t u = unit;
  hvunit("w612", u, errmes);
  hv_to_out('t', 0, nl(" FILE TO WRITE REPORTS TO"));
  std::string fname(kFileNameLength, ' ');
  bool openok = false;
  open_option_file(unit, false, fname, openok, errmes);
  if (!openok) {
    tf_assign(m.mes, "(Not writing a report file)");
    release_unit(unit, errmes);
    return;
  }
  tf_assign(m.mes, "Writing a report file");
  m.trpt = true;
  hv_to_out('f', unit, "[Result]");
  hvsrpt(true, unit, errmes);
  std::string release(70, ' ');
  relinf(release, errmes);
  const std::int32_t large = hvrun().slot(14);
  if (large > 0) hv_to_out('f', unit, "HVVer Large = ", str_from_int(large));
  const std::int32_t prver = hvpvi();
  if (prver > 0) hv_to_out('f', unit, "PRVer Integer = ", str_from_int(prver));
  std::string compiler(6, ' ');
  hvccmp(compiler, errmes);
  hv_to_out('f', unit, "Compiler = ", compiler);
}

void choose_file_to_delete(bool if_ok, BasicOptionsMenu& m, std::string& errmes) {
  bool dfro = false;
  std::int32_t dfroun = 0;
  std::string name(kFileNameLength, ' ');
  hvdfro(if_ok ? "?o" : "?e", dfro, dfroun, name, errmes);
  if (dfro) {
    tf_assign(m.mes, if_ok ? "DRO already chosen" : "DRE already chosen");
    return;
  }
  std::int32_t unit = 0;
  hvunit("new", unit, errmes);
  hv_to_out('t', 0, nl(if_ok ? " FILE TO DELETE IF RUN OK" : " FILE TO DELETE IF RUN HAS ERRORS"));
  std::string fname(kFileNameLength, ' ');
  bool openok = false;
  opfile(unit, "wro", "formatted", fname, openok, errmes);
  if (!openok) {
    tf_assign(m.mes, "(Could not open file to delete)");
    release_unit(unit, errmes);
    return;
  }
  tf_assign(m.mes, if_ok ? "Deleting specified file if run ok" : "Deleting specified file if run with errors");
  bool on = true;
  hvdfro(if_ok ? "so" : "se", on, unit, fname, errmes);
}

void report_version_setting(bool v2, BasicOptionsMenu& m) {
  const char c = v2 ? hvbas1().writehav2char : hvbas1().writehav3char;
  const std::string which = v2 ? "V2" : "V3";
  if (c == 'n') {
    tf_assign(m.mes, "Never writing " + which + " header arrays");
  } else if (c == 'a') {
    tf_assign(m.mes, "Always writing " + which + " header arrays");
  } else {
    tf_assign(m.mes, "Only writing " + which + " header arrays if needed");
  }
}

void set_version_setting(bool v2, BasicOptionsMenu& m, std::string& errmes) {
  const std::string which = v2 ? "V2" : "V3";
  hv_to_out('t', 0, nl(" Enter N if never write " + which + " arrays, "), nl(" enter A if always write " + which + " arrays, or "),
            nl(" enter Y (the default) if write " + which + " arrays if needed."));
  std::string c(1, ' ');
  ansck(c, "nay ", errmes);
  const char letter = c[0] == ' ' ? 'y' : c[0];
  (v2 ? hvbas1().writehav2char : hvbas1().writehav3char) = letter;
  tf_assign(m.mes, std::string(v2 ? "Set WriteHAV2Char=" : "Set WriteHAV3Char=") + letter);
}

void invalid_option(BasicOptionsMenu& m, std::string& errmes) {
  tf_assign(m.mes, "Invalid option");
  if (batch_or_stored(m)) {
    hv_to_out('t', 0, nl(" Invalid option"));
    stop_in_non_recovery(errmes);
  }
}

}  // namespace

BasicOptionsUnits& basic_options_units() {
  static BasicOptionsUnits units;
  return units;
}

void hvbop(std::string_view curopt, bool& isbop) {
  static constexpr char kName[] = "HVBOP";
  CallName cn(kName);
  const std::string code = lower_ascii(tf_trim(curopt));
  isbop = std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

void hvpbop(std::string_view onoff, std::string_view curopt, BasicOptionsMenu& m, std::string_view prognv,
            std::string& errmes) {
  CallName cn(kHvpbop);
  const bool on = tf_trim(onoff) == "+";
  if (!on && tf_trim(onoff) != "-") {
    tf_set_message(errmes, "E-Unexpcted ONOFF");
    error_stop(kHvpbop, errmes, prog_err_id);
    return;
  }
  Hvbas1Variables& v = hvbas1();
  BasicOptionsUnits& units = basic_options_units();
  tf_assign(m.mes, "");
  const std::string code = lower_ascii(tf_trim(curopt));

  if (code == "bat") {
    m.tbat = on;
    tf_assign(m.mes, on ? "Running in batch" : "Not running in batch");
  } else if (code == "bpr") {
    m.tbpr = on;
    tf_assign(m.mes, on ? "Brief prompts" : "Full prompts");
  } else if (code == "sti" || code == "asi") {
    const bool add = code == "asi";
    if (on) {
      open_stored_input(add, m, errmes);
    } else if (m.tsti == 'n') {
      tf_assign(m.mes, add ? "Not adding to an incomplete Stored-input file" : "Not taking inputs from a Stored-input file");
    } else {
      hv_to_out('t', 0, nl(add ? " Cannot turn off adding to Stored-input file." : " Cannot turn off Stored-input file input."));
      stop_in_non_recovery(errmes);
    }
  } else if (code == "sif") {
    if (on) {
      open_inputs_storing(m, errmes);
    } else {
      // Only a file opened here is closed: the unit may otherwise belong to
      // another file.
      if (m.tsif) {
        clseq(units.sifun, "delete", errmes);
        hvssif(false, units.sifun, errmes);
        release_unit(units.sifun, errmes);
      }
      m.tsif = false;
      tf_assign(m.mes, "Not storing inputs on a file");
    }
  } else if (code == "log") {
    if (on) {
      open_log(m, prognv, errmes);
    } else if (v.logcml || v.loncml) {
      tf_assign(m.mes, "Cannot turn off since -LOG or -LON was on command line");
    } else {
      // Only a log file opened here is closed; the temporary log stays.
      if (m.tlog) {
        clseq(units.logun, "delete", errmes);
        hvslog(false, units.logun, 'b', errmes);
        release_unit(units.logun, errmes);
      }
      m.tlog = false;
      tf_assign(m.mes, "Not sending output to a log file");
    }
  } else if (code == "rpt") {
    bool isrpt = false;
    std::int32_t rptun = 0;
    hvrpt(isrpt, rptun, errmes);
    if (on) {
      if (isrpt) {
        tf_assign(m.mes, "Is already a report file open");
      } else {
        open_report(m, errmes);
      }
    } else {
      if (isrpt) {
        clseq(rptun, "delete", errmes);
        hvsrpt(false, rptun, errmes);
      }
      m.trpt = false;
      tf_assign(m.mes, "Not writing a Report file");
    }
  } else if (code == "klg") {
    m.kptlog = on;
    tf_assign(m.mes, on ? "Keeping temporary log file" : "Not keeping temporary log file");
  } else if (code == "whs") {
    v.writesparseha = on;
    tf_assign(m.mes, on ? "Writing Header Arrays in sparse format" : "Not writing Header Arrays in sparse format");
  } else if (code == "esh") {
    v.echosparseheaderreadswrites = on;
    tf_assign(m.mes, on ? "Echoing sparse header reads and writes" : "Not echoing sparse header reads and writes");
  } else if ((code == "rh2" || code == "rh3") && on) {
    report_version_setting(code == "rh2", m);
  } else if ((code == "sh2" || code == "sh3") && on) {
    set_version_setting(code == "sh2", m, errmes);
  } else if ((code == "dro" || code == "dre") && on) {
    choose_file_to_delete(code == "dro", m, errmes);
  } else {
    invalid_option(m, errmes);
  }
}

void hvdbop(std::string_view prname, std::string_view part, const BasicOptionsMenu& m, std::string& errmes) {
  static constexpr char kName[] = "HVDBOP";
  CallName cn(kName);
  const std::string_view p = tf_trim(part);
  if (p == "top") {
    auto mark = [](bool in_effect) { return std::string(in_effect ? "-->" : "   "); };
    hv_to_out('t', 0, kBreak, kBreak);
    hv_to_out('t', 0, " " + std::string(60, '+'));
    hv_to_out('t', 0, std::string(tf_trim(prname)), kBreak, kBreak, std::string(20, ' '), "OPTIONS");
    hv_to_out('t', 0, "              ( --> indicates those in effect )");
    hv_to_out('t', 0, kBreak, "  ", mark(m.tbat), " BAT Run in batch          ", mark(m.tsti == 'u'),
              " STI Take inputs from a Stored-input file");
    hv_to_out('t', 0, "  ", mark(m.tbpr), " BPR Brief prompts         ", mark(m.tsif), " SIF Store inputs on a file");
    hv_to_out('t', 0, "  ", mark(m.tlog), " LOG Output to log file    ", mark(m.tsti == 'a'),
              " ASI Add to incomplete Stored-input file");
  } else if (p == "bot") {
    hv_to_out('t', 0, nl(" Select an option   :  <opt>      Deselect an option      : -<opt>"));
    hv_to_out('t', 0, " Help for an option : ?<opt>      Help on all options     : ??");
    hv_to_out('t', 0, " Redisplay options  : /           Finish option selection : Carriage return", kBreak);
  } else {
    tf_set_message(errmes, "E-Unexpected PART");
    error_stop(kName, errmes, prog_err_id);
  }
}

void hvsbop(bool tbat, bool tbpr, std::string& errmes) {
  static constexpr char kName[] = "HVSBOP";
  CallName cn(kName);
  hvsbop2(tbat, tbpr, true, errmes);
}

void hvsbop2(bool tbat, bool tbpr, bool initialisedebg, std::string& errmes) {
  static constexpr char kName[] = "HVSBOP2";
  CallName cn(kName);
  if (tbat) hvsrec(false, errmes);
  if (tbpr) hvsfpr(false, errmes);
  if (initialisedebg) mgdebg().debg.fill(0);
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, errmes);
  if (isrpt) {
    std::string release(70, ' ');
    relinf(release, errmes);
    hv_to_out('f', rptun, tf_fit("Release = " + release.substr(17, 53), 100));
  }
  char sti = 'n';
  std::int32_t stiun = 0;
  hvsti(sti, stiun, errmes);
  if (sti == 'u' || sti == 'a') hvfnrp(sti == 'u' ? "STI file" : "ASI file", stiun, errmes);
}

void hvcbop(std::string_view prognv, bool docommandline, bool jstcml, std::string& errmes) {
  const Hvbas1Variables& v = hvbas1();
  BasicOptionsMenu m;
  const bool keys = v.sticml || v.cmfcml || v.logcml || v.loncml;

  auto apply = [&](std::string_view onoff, std::string_view code) {
    hvpbop(onoff, code, m, prognv, errmes);
    hv_to_out('t', 0, std::string(tf_trim(m.mes)), kBreak);
  };
  auto show_menu = [&] {
    hvdbop("HOLVARD", "top", m, errmes);
    hvdbop("HOLVARD", "bot", m, errmes);
  };

  bool menu = true;
  if (docommandline && keys) {
    // 1, 2. The command line's keys, as if typed.
    hv_to_out('t', 0, nl(" (Processing command line options.)"), kBreak);
    m.tbat = v.sticml || v.cmfcml;
    if (v.logcml || v.loncml) apply("+", "log");
    if (v.sticml) apply("+", "sti");
    menu = !jstcml;
  }
  if (menu) {
    // 3-6.
    show_menu();
    for (;;) {
      hv_to_out('t', 0, "Your selection >");
      std::string line(70, ' ');
      hvincs(line, errmes);
      mqtrcs(line, "LOWER", errmes);
      if (tf_len_trim(line) == 0) break;
      if (line[0] == '/') {
        show_menu();
        continue;
      }
      if (line[0] == '?') {
        std::string request = line.substr(1);
        std::string option(3, ' ');
        hvhop(request, 3, option, errmes);
        continue;
      }
      if (line[0] == '-') {
        apply("-", line.substr(1, 3));
      } else {
        apply("+", line.substr(0, 3));
      }
    }
  }
  // 7.
  hvsbop(m.tbat, m.tbpr, errmes);
  if (!(jstcml && !(v.logcml || v.loncml))) hvtlg(m.tlogop, m.kptlog, errmes);
}

void hvdbsl(std::int32_t mmdeb, std::span<std::int32_t> debug, std::string& errmes) {
  static constexpr char kName[] = "HVDBSL";
  CallName cn(kName);
  constexpr std::int32_t kListSize = 500;
  hv_to_out('t', 0, nl(" Setting DEBUG options"));
  std::fill(debug.begin(), debug.end(), 0);
  if (mmdeb > kListSize) {
    tf_set_message(errmes, "E-Must increase DDNO");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  hv_to_out('t', 0, nl(" Enter the total number of DEBUG options:"));
  std::int32_t count = 0;
  hvbet(0, std::min(mmdeb, kListSize), count, errmes);
  hv_to_out('t', 0, nl(" Enter the list of DEBUG numbers:"));
  std::vector<std::int32_t> numbers(kListSize, 0);
  hvinia(kListSize, numbers, 1, count, 1, errmes);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t n = numbers[static_cast<std::size_t>(k)];
    if (n >= 1 && n <= mmdeb && static_cast<std::size_t>(n) <= debug.size()) {
      debug[static_cast<std::size_t>(n - 1)] = 1;
    } else {
      hv_to_out('t', 0, " DEBUG option number ", str_from_int(n), " is invalid and has been ignored.");
      bool isrec = false;
      hvrec(isrec, errmes);
      if (!isrec) error_stop(kName, errmes, inp_non_recov_err_id);
    }
  }
}

}  // namespace hv
