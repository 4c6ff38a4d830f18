// The accuracy summaries of a simulation: clearing, writing and copying.
#include "run/accuracy_summaries.h"

#include <algorithm>
#include <span>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/header_transfer.h"
#include "har/sequential_headers.h"
#include "model/result_stores.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Clears, writes or copies two sets of text lines, one for variables and one for updated data. The
// lines, their counts and their type letters live in the shared `hvaccsum` store. "i" and "w" work
// on that store, while "rw" goes from file to file, one header at a time. The echo setting is
// saved before the branch and put back after it, so a new action belongs between those calls.
constexpr char kName[] = "HVWIACS";

// One summary as a header, its strings cut to the longest line in use.
void write_summary(std::int32_t unit, std::string_view header, std::span<const std::string> lines,
                   std::int32_t used, char type, std::string_view lname1, std::string_view lnameo,
                   std::string_view typeerr, std::string& errmes) {
  // Returns before the type is looked at, so the blank type left by "i" is no error while the
  // count is 0.
  if (used <= 0) return;
  std::string_view lname;
  if (type == '1') {
    lname = lname1;
  } else if (type == 'o') {
    lname = lnameo;
  } else {
    stop_as(kName, errmes, std::string(typeerr) + type, prog_err_id);
  }
  // Starts at 1 so that lines of blanks only still give strings of length 1. Trimmed lengths 12,
  // 30 and 7 give 30.
  std::size_t len = 1;
  for (std::int32_t k = 0; k < used; ++k) len = std::max(len, tf_len_trim(lines[static_cast<std::size_t>(k)]));
  putcv(unit, header, lines, static_cast<std::int32_t>(lines.size()), 1, used, static_cast<std::int32_t>(len),
        tf_fit(lname, 70), errmes);
}

void copy_summary(std::string_view header, std::int32_t readun, std::int32_t writeun, std::string& errmes) {
  std::string tempch(4, ' ');
  bool found = false;
  // A summary that the input file lacks is skipped.
  psfils(readun, header, tempch, found, errmes);
  if (found) hvtrhd(header, readun, writeun, errmes);
}

}  // namespace

void hvwiacs(std::string_view action, std::int32_t writeun, std::int32_t readun, std::string& errmes) {
  CallName cn(kName);
  std::string eha(5, ' ');
  hveha(eha, errmes);
  hvseha("off", errmes);
  Hvaccsum& a = hvaccsum();
  const std::string_view act = tf_trim(action);
  if (act == "i") {
    // The old strings stay in the store; a count of 0 is enough, as `write_summary` reads no line
    // beyond it.
    a.numvarsumstrings = 0;
    a.numdatasumstrings = 0;
    a.varaccsumtype = ' ';
    a.dataaccsumtype = ' ';
  } else if (act == "w") {
    write_summary(writeun, "ACSV", a.varaccsumstrings, a.numvarsumstrings, a.varaccsumtype,
                  "Variable Accuracy Summary", "Overall Variable Accuracy Summary", "E-Unexpected VarAccSumType:",
                  errmes);
    write_summary(writeun, "ACSD", a.dataaccsumstrings, a.numdatasumstrings, a.dataaccsumtype,
                  "Updated Data Accuracy Summary", "Overall Updated Data Accuracy Summary",
                  "E-Unexpected DataAccSumType:", errmes);
  } else if (act == "rw") {
    copy_summary("ACSV", readun, writeun, errmes);
    copy_summary("ACSD", readun, writeun, errmes);
  } else {
    stop_as(kName, errmes, "E-Unexpected ACTION:" + std::string(action), prog_err_id);
  }
  hvseha(tf_trim(eha), errmes);
}

}  // namespace hv
