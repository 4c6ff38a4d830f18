// History lines of the result files of a simulating run.
#include "cmf/history.h"

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/hvflwt.h"
#include "sys/clock.h"
#include "sys/switches.h"

namespace hv {

namespace {
// Builds the history of a result file as lines of equal width and writes them in one of two forms.
// history_lines makes the text from the file kind, the solution steps and method, and the run's
// Command file name; mgwhs supplies the time and passes the lines on. A text file gets them as " !
// " comments, while other kinds get them through wrhist in a block of fixed size. An unknown kind
// or method ends the run before anything is written.
constexpr char kMgwhs[] = "MGWHS";
constexpr std::size_t kLine = 60;

// Pads short text with blanks and cuts longer text at 60 characters.
std::string fit(std::string s) {
  s.resize(kLine, ' ');
  return s;
}

[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kMgwhs, errmes, prog_err_id);
  std::abort();  // this class never returns
}

// At least the first character of a trimmed text.
std::string trimmed(std::string_view s) {
  std::string_view t = tf_trim(s);
  // A text of blanks only becomes a single blank, while an empty one stays empty.
  if (t.empty() && !s.empty()) t = s.substr(0, 1);
  return std::string(t);
}
}  // namespace

std::vector<std::string> history_lines(std::string_view ftype, std::string_view prognv, std::string_view tdc,
                                       std::int32_t nmstsl, const std::array<std::int32_t, 3>& mstsl,
                                       std::string_view method, std::string& errmes) {
  const std::string kind(tf_trim(ftype));
  std::string kindtext;
  if (kind == "header" || kind == "text") kindtext = "updated data";
  else if (kind == "eq4") kindtext = "Equations";
  else if (kind == "slc") kindtext = "SLC";
  else if (kind == "sl4") kindtext = "Solution";
  else stop(errmes, "E-Unexpected FTYPE: " + kind);
  std::vector<std::string> h;
  h.push_back(fit("This " + kindtext + " file was created "));
  h.push_back(fit(" " + std::string(tf_trim(tdc)) + " by the program"));
  h.push_back(fit("  " + trimmed(prognv) + "."));
  // Equations and SLC files skip this block, so their method word is not checked either.
  if (kind == "header" || kind == "text" || kind == "sl4") {
    // One solution of 1 step counts as Johansen's method whatever the method word says, so an
    // unknown word does not stop the run here.
    if (nmstsl == 1 && mstsl[0] == 1) {
      h.push_back(fit("Simulation used Johansen's method."));
    } else {
      std::string l = "A ";
      // Three solutions of 2, 4 and 6 steps give "A 2,4,6-step simulation using ". The bound of 3
      // keeps the index inside mstsl when nmstsl is larger.
      for (std::int32_t i = 0; i < nmstsl && i < 3; ++i) {
        if (i > 0) l += ",";
        l += std::to_string(mstsl[static_cast<std::size_t>(i)]);
      }
      l += "-step simulation using ";
      // Only the first five characters decide, so a padded "gragg " still matches.
      const std::string m(method.substr(0, std::min<std::size_t>(5, method.size())));
      if (m == "euler") l += "Euler's method.";
      else if (m == "midpt") l += "the midpoint method.";
      else if (m == "gragg") l += "Gragg's method.";
      else stop(errmes, "E-Unexpected METHOD");
      h.push_back(fit(l));
    }
  }
  bool iscmf = false;
  hvcmdf(iscmf, errmes);
  if (iscmf) {
    const std::string name = trimmed(hvbas1().cmdfil);
    // The words and quotes around the name take 19 characters, so a name of 41 fills the 60
    // exactly and one of 42 needs lines of its own.
    if (name.size() < 42) {
      // The size that the list is about to reach is held against mmhist before the line is added,
      // because mgwhs copies the lines into exactly that many slots.
      incpar(static_cast<std::int32_t>(h.size()) + 1, mmhist, "MMHIST in MGWHS", errmes);
      h.push_back(fit("Command file was \"" + name + "\""));
    } else {
      incpar(static_cast<std::int32_t>(h.size()) + 1, mmhist, "MMHIST in MGWHS", errmes);
      h.push_back(fit("Command file was:"));
      // A name of 130 characters is split into pieces of 60, 60 and 10.
      for (std::size_t p = 0; p < name.size(); p += kLine) {
        incpar(static_cast<std::int32_t>(h.size()) + 1, mmhist, "MMHIST in MGWHS", errmes);
        h.push_back(fit(name.substr(p, kLine)));
      }
    }
  }
  return h;
}

void mgwhs(std::int32_t lunit, std::string_view ftype, std::string_view prognv, std::int32_t /*dmstsl*/,
           std::int32_t nmstsl, const std::array<std::int32_t, 3>& mstsl, std::string_view method,
           std::string& errmes) {
  CallName cn(kMgwhs);
  std::string tdc(40, ' ');
  hvtdc(tdc, errmes);
  const std::vector<std::string> h = history_lines(ftype, prognv, tdc, nmstsl, mstsl, method, errmes);
  if (tf_trim(ftype) != "text") {
    // wrhist is handed all 20 lines, the unused ones blank, with the number in use given
    // separately.
    std::vector<std::string> all(static_cast<std::size_t>(mmhist), std::string(kLine, ' '));
    for (std::size_t i = 0; i < h.size(); ++i) all[i] = h[i];
    wrhist(lunit, mmhist, all, static_cast<std::int32_t>(h.size()), errmes);
    return;
  }
  hv_to_out('f', lunit, " ");
  // Trimming removes the padding at the end but keeps leading blanks, so the indent of the date
  // and program lines shows in the file.
  for (const std::string& l : h) hv_to_out('f', lunit, " ! ", std::string(tf_trim(l)));
  hv_to_out('f', lunit, " ");
}

}  // namespace hv
