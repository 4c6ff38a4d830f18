// Parsing a bracketed argument list of set names and element names.
#include "har/clas.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/marked_line.h"

namespace hv {

namespace clas_state {
// One state for the whole program, created on first use. Because it is shared, a list given in
// pieces must be finished before another one is started.
State& state() {
  static State s;
  return s;
}
}  // namespace clas_state

namespace {

// Longest element name accepted, quotes not counted, and the least width to which each `arge`
// entry is blanked.
constexpr std::size_t kElementWidth = 12;

// The line, a marker under column `col` (1-based) and the message, cut at
// 80 characters.
void report(std::string_view line, std::int32_t col, std::string_view message, std::string& errmes) {
  report_marked("CLAS", line, col, 512, message.substr(0, 80), errmes);
}

std::string too_many(std::int32_t mmarg) {
  return "Too many arguments. At most " + std::to_string(mmarg) + " are allowed.";
}

}  // namespace

// Works through the line word by word, with the state deciding what may come next. A syntax fault
// returns at once. A fault of meaning only clears argok, so later ones on the same line are
// reported too.
void clas(std::string_view action, std::string_view line, std::int32_t /*mmnst*/, std::int32_t numst,
          std::span<const std::string> stnam, bool argeok, std::int32_t mmarg, std::int32_t& narg,
          std::span<std::int32_t> arg, std::span<std::string> arge, bool& syntok, bool& argok, bool& fndend,
          std::int32_t& endpos, bool cfchk, std::string& errmes) {
  CallName cn("CLAS");
  std::int32_t& state = clas_state::state().state;
  if (action != "c" && action != "s" && action != "w") {
    tf_set_message(errmes, "E-Unexpected ACTION");
    error_stop("CLAS", errmes, prog_err_id);
    return;
  }
  // A continued list skips this reset: narg, the flags and the entries stored so far come from the
  // caller, who must pass the same variables for each piece.
  if (action != "c") {
    state = 1;
    narg = 0;
    syntok = true;
    argok = true;
    fndend = false;
    for (std::size_t k = 0; k < static_cast<std::size_t>(std::max(mmarg, 0)) && k < arge.size(); ++k) {
      arge[k].assign(std::max<std::size_t>(arge[k].size(), kElementWidth), ' ');
    }
  }
  // True once the ":" after an element has been read. The next set name then completes that
  // argument and is not counted as a new one.
  bool prevelt = false;
  const std::string_view spch = cfchk ? "(),:" : "(),";
  std::int32_t startp = 1;
  // A syntax fault: report and end the call.
  auto syntax = [&](std::int32_t col, std::string_view message) {
    report(line, col, message, errmes);
    syntok = false;
  };
  for (;;) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    hvgnw2(line, startp, true, spch, found, ts, te, errmes);
    if (!found) break;
    // Columns count from 1, so the next search starts just behind the word found.
    startp = te + 1;
    const std::string_view w = line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
    switch (state) {
      case 1:
        if (w == "(") {
          state = 2;
          continue;
        }
        syntax(ts, "Expecting '('.");
        return;
      case 3:
        if (w == ",") {
          state = 2;
          continue;
        }
        if (w == ")") {
          fndend = true;
          // The column of the closing bracket; what follows it on the line is left to the caller.
          endpos = ts;
          return;
        }
        syntax(ts, "Expected ',' or ')'.");
        return;
      case 4:
        if (w == ":") {
          prevelt = true;
          state = 2;
          continue;
        }
        syntax(ts, "Expected ':' and setname.");
        return;
      default:
        break;
    }
    // State 2: a set or an element.
    if (w.front() == '"') {
      // Three characters are the least: two quotes and one letter between them, so "" is refused.
      if (w.size() < 3 || w.back() != '"') {
        argok = false;
        syntax(ts, "Element name must begin and end with \" and contain no spaces.");
        return;
      }
      if (!prevelt) ++narg;
      const std::string_view name = w.substr(1, w.size() - 2);
      if (!argeok) {
        argok = false;
        report(line, ts, "Element names not allowed here", errmes);
      } else if (name.size() > kElementWidth) {
        argok = false;
        report(line, ts, "Element names are restricted to 12 characters.", errmes);
      } else if (narg > mmarg) {
        argok = false;
        report(line, ts, too_many(mmarg), errmes);
      } else {
        // 0 marks an element without a set. With cfchk the set name after the ":" later replaces
        // it.
        arg[static_cast<std::size_t>(narg - 1)] = 0;
        tf_assign(arge[static_cast<std::size_t>(narg - 1)], name);
      }
      state = cfchk ? 4 : 3;
      continue;
    }
    bool isletter = false;
    hvislt(w.front(), isletter, errmes);
    if (!isletter) {
      syntax(ts, "Expecting a set name");
      return;
    }
    // Set before the name is looked up, so an unknown set still lets the parse go on to the "," or
    // ")".
    state = 3;
    if (!prevelt) ++narg;
    bool known = false;
    std::int32_t pos = 0;
    gicfd(w, numst, stnam, 1, numst, known, pos, errmes);
    if (!known) {
      argok = false;
      report(line, ts, "Unknown set name '" + std::string(w) + "'.", errmes);
    } else if (narg > mmarg) {
      argok = false;
      report(line, ts, too_many(mmarg), errmes);
    } else {
      const auto k = static_cast<std::size_t>(narg - 1);
      // For "e3":REG with REG as set 2, the entry goes from 0 to -2 and `arge` keeps e3. A plain
      // REG gives 2 and a blank `arge` entry.
      arg[k] = prevelt ? -pos : pos;
      if (!prevelt) tf_assign(arge[k], "");
    }
    prevelt = false;
  }
  // The line ran out before the ")". For "s" and "c" that is normal and the state waits for the
  // next piece; a whole list is at fault.
  if (action != "w") return;
  syntok = false;
  // Puts the marker just behind the last non-blank character: column 6 for "(COM,", and column 1
  // for a blank line.
  const std::int32_t col = std::max<std::int32_t>(static_cast<std::int32_t>(tf_len_trim(line)) + 1, 1);
  if (state == 2) {
    report(line, col,
           argeok ? "Expecting set/element followed by ')' to end arguments"
                  : "Expecting set followed by ')' to end arguments",
           errmes);
  } else if (state == 3) {
    report(line, col, "Expecting ')' to end arguments", errmes);
  } else if (state == 1) {
    report(line, col, "Expecting '('.", errmes);
  } else {
    report(line, col, "Expected ':' and setname.", errmes);
  }
}

}  // namespace hv
