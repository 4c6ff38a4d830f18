// File inquiry reports: hvflatun, hvtun, hviefn and hvfnrp.
#include "sys/inquire.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/switch_getters.h"
#include "sys/units.h"

namespace hv {

namespace {

// Answers what file is on a unit and puts the answer, or a notice that there is none, on the
// terminal, a text file or the report file. The unit's state and name come from the file layer on
// each call; nothing is stored here between calls. The caller's message field steers the reports:
// an 'E' in its first column is an earlier error, which is left as it is and quiets or changes
// what is written. The routines therefore sample that field before any call that may set it.
constexpr char kHvflatun[] = "HVFLATUN";
constexpr char kHvtun[] = "HVTUN";
constexpr char kHviefn[] = "HVIEFN";
constexpr char kHvfnrp[] = "HVFNRP";

// A value that does not fit six columns comes out as six stars, so the message is still written.
std::string i6(std::int32_t v) { return fmt::format_int(v, "I6").value_or("******"); }

bool pending(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// Inquiry by unit: the status, and the name (blank when no file).
std::int32_t inquire_name_of(std::int32_t unit, std::string& name) {
  fio::UnitInquiry ui;
  const int ios = fio::inquire_unit(unit, ui);
  // A unit with no file gives status 0 and an empty name, so a caller that needs a file must test
  // the name as well as the status.
  name = ios == 0 && ui.opened ? ui.name : std::string();
  return ios;
}

// A line for a file whose lines have a fixed length (a Display file): one
// longer than that goes on as many further lines as it needs, each
// beginning "! ", so that a name of any length fits.
void put_fitted(char mode, std::int32_t unit, const std::string& text) {
  fio::UnitInquiry q;
  // Zero means no limit. Requiring more than 2 keeps width - 2 above zero, without which the loop
  // below would never advance.
  const std::size_t width =
      fio::inquire_unit(unit, q) == 0 && q.opened && q.form == fio::Form::formatted && q.recl > 2
          ? static_cast<std::size_t>(q.recl)
          : 0;
  if (width == 0 || text.size() <= width) {
    hv_to_out(mode, unit, text);
    return;
  }
  hv_to_out(mode, unit, text.substr(0, width));
  // With width 80, a text of 200 characters becomes lines of 80, 80 and 44: the first 80, then "!
  // " with 78, then "! " with the last 42.
  for (std::size_t at = width; at < text.size(); at += width - 2) hv_to_out(mode, unit, "! " + text.substr(at, width - 2));
}

}  // namespace

void hvflatun(std::int32_t thisunit, bool erroriffail, std::string_view typeerroriffail, bool& isfileattached,
              std::string& errmes) {
  CallName cn(kHvflatun);
  isfileattached = false;
  const bool err_pending = pending(errmes);
  const bool stopping = hvistp();
  fio::UnitInquiry ui;
  // Both tests must hold: an inquiry that succeeds is not enough when the unit's access is still
  // undefined.
  if (fio::inquire_unit(thisunit, ui) == 0 && fio::access_word(thisunit) != "UNDEFINED") {
    isfileattached = true;
    return;
  }
  if (!erroriffail) return;
  const std::string num = std::to_string(thisunit);
  if (err_pending || stopping) {
    hv_to_out('t', 0, "[HVFLATUN. %% There is no file connected to unit ", num, "]");
  } else {
    hv_to_out('t', 0, "[ %% There is no file connected to unit ", num, "]");
  }
  hvtun(thisunit);
  // With an error pending or a stop under way, the notice is all: the earlier message stays and no
  // second stop begins.
  if (err_pending || stopping) return;
  tf_set_message(errmes, "E-No file connected to unit");
  error_stop("HVFLATUN", "E-No file connected to unit", tf_trim(typeerroriffail) == "fatal" ? user_err_id : prog_err_id);
}

void hvtun(std::int32_t lunit) {
  CallName cn(kHvtun);
  // The registry knows only its own units; any other unit has no
  // description (asking would stop the run, and this report never fails).
  if (registry_slot(lunit) >= 0) {
    std::string desc(6, ' ');
    // hvuni2 reports into a field of its own, so a failure there only drops the description line.
    std::string own(70, ' ');
    std::int32_t u = lunit;
    hvuni2("desc", u, desc, own);
    const bool blank = std::all_of(desc.begin(), desc.end(), [](char c) { return c == ' ' || c == '\0'; });
    if (!pending(own) && !blank) hv_to_out('t', 0, "  [Unit is ", desc, "]");
  }
  std::string name;
  if (inquire_name_of(lunit, name) == 0 && fio::access_word(lunit) != "UNDEFINED") {
    // The field grows with the name, so one longer than 512 characters is shown whole.
    hv_to_out('t', 0, "  File is:  ", tf_fit(name, std::max<std::size_t>(512, name.size())));
    hv_to_out('t', 0, " ");
  }
}

void hviefn(std::int32_t outun, std::int32_t filun, std::string_view mes, std::string& errmes) {
  CallName cn(kHviefn);
  const bool err_pending = pending(errmes);
  std::string name;
  const std::int32_t ios = inquire_name_of(filun, name);
  // A blank name is a failure too, and is then reported with status 0.
  if (ios != 0 || tf_len_trim(name) == 0) {
    if (err_pending) return;
    hv_to_out('t', 0, " ");
    hv_to_out('t', 0, "   ** INQUIRE ERROR on unit number ", i6(filun), ".");
    hv_to_out('t', 0, "      (IOSTAT value is ", i6(ios), ".)");
    hvtios(ios);
    tf_set_message(errmes, "E-INQUIRE ERROR");
    peretm("HVIEFN", errmes);
    return;
  }
  const std::string nm(tf_trim(name));
  const std::size_t L = nm.size();
  const std::size_t M = mes.size();
  // The lines are cut at 522 characters, but never inside a name longer
  // than a name's field (one the run formed from a long folder).
  auto cut = [L](std::string s) {
    if (s.size() > 522 && L <= 512) s.resize(522);
    return s;
  };
  if (outun == 0) {
    // The brackets, quotes, blank and full stop add 6 characters, so 71 gives a line of 77. The
    // comment form below adds 8 and has the limit 69, again 77.
    if (M + L <= 71) {
      hv_to_out('u', outun, cut("(" + std::string(mes) + " '" + nm + "'.)"));
    } else {
      hv_to_out('u', outun, cut("(" + std::string(mes)));
      const std::string line = cut(" '" + nm + "'.)");
      if (err_pending) {
        hv_to_out('u', outun, line);
      } else {
        hv_to_out('t', 0, cut(" " + std::string(tf_trim(line))));
      }
    }
  } else {
    if (M + L <= 69) {
      put_fitted('u', outun, "! (" + std::string(mes) + " '" + nm + "'.)");
    } else {
      hv_to_out('u', outun, cut("! (" + std::string(mes)));
      const std::string line = "! '" + nm + "'.)";
      if (err_pending) {
        put_fitted('u', outun, line);
      } else {
        // The extra blank makes a split name line begin " ! " here, while with an error pending it
        // begins "! ". Code that reads these lines back must accept both.
        put_fitted('f', outun, " " + std::string(tf_trim(line)));
      }
    }
  }
}

void hvfnrp(std::string_view fldesc, std::int32_t flunit, std::string& errmes) {
  CallName cn(kHvfnrp);
  const bool err_pending = pending(errmes);
  const bool stopping = hvistp();
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, errmes);
  // Only an error that hvrpt itself has just raised ends the call here; one pending from before
  // does not keep the name off the report.
  if (!err_pending && pending(errmes)) {
    if (!stopping) {
      peret("HVFNRP");
      return;
    }
  }
  if (!isrpt) return;
  std::string name;
  const std::int32_t ios = inquire_name_of(flunit, name);
  if (ios == 0) {
    const std::size_t L = tf_len_trim(name);
    std::string line = std::string(fldesc) + " = " + tf_fit(name, std::max<std::size_t>(512, L));
    // Cuts padding but never the name: a description of 200 and a name of 500 make 715 characters,
    // cut to 703 rather than 612.
    if (line.size() > 612) line.resize(std::max<std::size_t>(612, fldesc.size() + 3 + L));
    hv_to_out('f', rptun, line);
    return;
  }
  if (pending(errmes)) return;
  hv_to_out('t', 0, " ");
  hv_to_out('t', 0, "   ** INQUIRE ERROR on unit number ", i6(flunit), ".");
  hv_to_out('t', 0, "      (IOSTAT value is ", i6(ios), ".)");
  tf_set_message(errmes, "E-INQUIRE ERROR");
  peretm("HVFNRP", errmes);
}

}  // namespace hv
