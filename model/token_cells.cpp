// Writing one token as cells, into memory or a direct-access record file.
#include "model/token_cells.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/expr_stacks.h"
#include "sys/token_records.h"

namespace hv {

namespace {

// Turns one token into 4-character cells and puts them into a memory array or a record file. All
// the writing goes through mqttk0, which checks the kind and the room, works out the number of
// cells and then stores them one by one. In memory mode mqttk calls it twice for a known store,
// first to count and then to write, so that room can be checked or a stack grown in between. These
// names identify the routine in error stops.
constexpr char kMqttk0[] = "MQTTK0";
constexpr char kMqttk1[] = "MQTTK1";
constexpr char kMqttk[] = "MQTTK";

// Kind codes and their letters.
constexpr std::string_view kIntKinds = "rvarvvlnstineljnosi*j*exdfmpnp";
// Letter n belongs to the two characters at 2n in the kinds string, so "st" at offset 8 gives
// letter 4, "S". Both strings must be extended together and in the same order.
constexpr std::string_view kIntLetters = "CAVFSIEJoijedmn";
constexpr std::string_view kCharKinds = "oprcfnhdlg$p";
constexpr std::string_view kCharLetters = "ORfHLp";

// The letter of a 2-character kind in one of the tables, or 0.
char kind_letter(std::string_view tktp, std::string_view kinds, std::string_view letters) {
  const std::string code = tf_fit(tktp, 2);
  for (std::size_t n = 0; n < letters.size(); ++n) {
    if (kinds.substr(2 * n, 2) == code) return letters[n];
  }
  // Zero means "not in this table", which mqttk0 uses to go on from the integer kinds to the text
  // kinds.
  return '\0';
}

// Works on a copy of errmes, so the caller's text stays as it was. Callers return straight after
// it and write no cell.
void stop(const char* routine, std::string_view text, std::string& errmes) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, prog_err_id);
}

// Puts one cell into element `pos` of the store.
void store_cell(std::int32_t unit, std::span<std::string> array, std::int32_t pos, const std::string& cell,
                std::string& errmes) {
  if (unit != 0) {
    mqptrc(unit, pos, cell, errmes);
    return;
  }
  // Positions count from 1. There is no bounds test here because mqttk0 has checked the last
  // position before the first cell is stored.
  std::string& e = array[static_cast<std::size_t>(pos - 1)];
  if (e.empty()) {
    e = cell;
  } else {
    tf_assign(e, cell);
  }
}

// The operator's letter: "O" when its text is at most 3 characters long
// (the first blank within positions 1-4), "X" otherwise.
char operator_letter(std::string_view text) {
  const std::size_t blank = text.find(' ');
  // Without a blank the whole length counts: "RSUM" gives X and "MAX" gives O. With one, "RSUM "
  // has its blank at index 4 and also gives X.
  if (blank == std::string_view::npos) return text.size() > 3 ? 'X' : 'O';
  return blank < 4 ? 'O' : 'X';
}

}  // namespace

void mqttk0(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
            std::int32_t stpos, std::string_view tktp, std::int32_t tkint, std::string_view tkchar,
            std::int32_t& nrec, bool prelim, std::string& errmes) {
  const bool memory = unit == 0;
  // A start at dim + 1 is let through so that a token can be counted for a full store, which mqttk
  // may then grow.
  if (memory && (stpos < 1 || stpos > dim + 1)) {
    stop(kMqttk0, "E-Impossible starting position", errmes);
    return;
  }
  // The cells' content: integer text, or the text in its work buffer
  // followed by three NUL characters.
  std::string number;
  std::int32_t lnum = 0;
  std::string buffer;
  std::size_t ntext = 0;
  char letter = kind_letter(tktp, kIntKinds, kIntLetters);
  const bool integer = letter != '\0';
  const std::string code = tf_fit(tktp, 2);
  if (integer) {
    // Twelve characters hold any 32-bit integer, the longest being -2147483648 with eleven.
    number.assign(12, ' ');
    hvaitc(tkint, number, lnum, errmes);
  } else {
    letter = kind_letter(tktp, kCharKinds, kCharLetters);
    if (letter == '\0') {
      stop(kMqttk0, "E-Unexpected TKTP", errmes);
      return;
    }
    // The position function ignores tkchar: its content is one blank, followed in the cell by two
    // NULs.
    if (code == "$p") {
      ntext = 1;
      buffer = " ";
    } else {
      if (tkchar.size() > static_cast<std::size_t>(kMaxTokenText)) {
        stop(kMqttk0, "E-TKCHA2 too short", errmes);
        return;
      }
      ntext = tkchar.size();
      buffer.assign(tkchar);
    }
    // The padding guarantees three characters for the first cell even when the text is empty, so
    // "12" becomes R, 1, 2, NUL.
    buffer.append(3, '\0');
  }
  nrec = 0;
  if (memory) {
    if (integer) {
      nrec = (lnum - 1) / 3 + 1;
    } else if (code == "op") {
      nrec = 1;
    } else {
      // Rounds up to whole cells, with one cell for an empty text: 253 characters give 252 / 3 + 1
      // = 85.
      nrec = ntext == 0 ? 1 : static_cast<std::int32_t>((ntext - 1) / 3 + 1);
    }
  }
  // Counting ends before the room check, so nrec may describe a token that does not fit yet.
  if (prelim) return;
  if (memory) {
    // The limit is the smaller of the declared size and the elements really present, and it is
    // tested before anything is written.
    const auto held = static_cast<std::int32_t>(std::min<std::size_t>(array.size(), static_cast<std::size_t>(dim)));
    incpar(stpos + nrec - 1, held, dname, errmes);
  }

  std::int32_t ncells = 0;
  auto put = [&](const std::string& cell) { store_cell(unit, array, stpos + ncells++, cell, errmes); };
  if (integer) {
    // Two cells carry at most six characters, two beside the star and four in the second cell. The
    // sign counts, so -99999 fits and -100000 does not.
    if (lnum > 6) {
      stop(kMqttk0, "E-TKINT too large", errmes);
      return;
    }
    const std::string text = number.substr(0, static_cast<std::size_t>(lnum));
    if (lnum <= 3) {
      put(tf_fit(std::string(1, letter) + text, 4));
    } else {
      put(std::string(1, letter) + text.substr(0, 2) + "*");
      put(tf_fit(text.substr(2), 4));
    }
  } else if (code == "op") {
    put(std::string(1, operator_letter(tkchar)) + tf_fit(tkchar, 3));
  } else {
    put(std::string(1, letter) + buffer.substr(0, 3));
    // The loop runs to ntext rather than to the buffer's end, so the NULs never reach a
    // continuation cell, which is padded with blanks instead.
    for (std::size_t k = 3; k < ntext; k += 3) {
      put(tf_fit("*" + buffer.substr(k, std::min<std::size_t>(3, ntext - k)), 4));
    }
  }
  nrec = ncells;
}

void mqttk1(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
            std::int32_t stpos, std::string_view tktp, std::int32_t tkint, std::string_view tkchar,
            std::int32_t& nrec, std::string& errmes) {
  CallName cn(kMqttk1);
  mqttk0(unit, dim, dname, array, stpos, tktp, tkint, tkchar, nrec, false, errmes);
}

void mqttk9(std::string& errmes) { hvncal("MQTTK9", errmes); }

void mqttk(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
           std::int32_t stpos, std::string_view tktp, std::int32_t tkint, std::string_view tkchar,
           std::int32_t& nrec, std::string& errmes) {
  if (unit != 0) {
    mqttk0(unit, dim, dname, array, stpos, tktp, tkint, tkchar, nrec, false, errmes);
    return;
  }
  const std::string_view name = tf_trim(dname);
  std::int32_t nrec0 = 0;
  if (name == "MMREC") {
    mqttk0(unit, dim, dname, array, stpos, tktp, tkint, tkchar, nrec0, true, errmes);
    if (stpos + nrec0 - 1 > dim) {
      hv_to_out('t', 0, " MQTTK. STPOS=", std::to_string(stpos), ", NREC0=", std::to_string(nrec0),
                ", DNAME=MMREC");
      hv_to_out('t', 0, " But DIM=", std::to_string(dim));
      stop(kMqttk, "E-Not enough room in REC [declared in MGPE3T?]", errmes);
      return;
    }
    mqttk0(unit, dim, dname, array, stpos, tktp, tkint, tkchar, nrec, false, errmes);
    return;
  }
  if (name == "MMVESK" || name == "MMOESK") {
    Mqstack& s = mqstack();
    const bool vesk = name == "MMVESK";
    // A reference, so the second mqttk0 call sees the capacity as it is after growth. The stack is
    // likewise passed anew in each call, because growing may move its elements.
    const std::int32_t& cap = vesk ? s.mmvesk : s.mmoesk;
    mqttk0(unit, cap, dname, vesk ? s.vesk : s.oesk, stpos, tktp, tkint, tkchar, nrec0, true, errmes);
    const std::int32_t need = stpos + nrec0 - 1;
    if (need > cap) {
      if (vesk) {
        mqavek("d", 2 * need, need, errmes);
      } else {
        mqaoek("d", 2 * need, need, errmes);
      }
    }
    mqttk0(unit, cap, dname, vesk ? s.vesk : s.oesk, stpos, tktp, tkint, tkchar, nrec, false, errmes);
    // The count and the write find their number of cells by separate code, and the stack was grown
    // by the count, so the two must agree.
    if (nrec != nrec0) stop(kMqttk, "E-NREC problem", errmes);
    return;
  }
  mqttk9(errmes);
}

}  // namespace hv
