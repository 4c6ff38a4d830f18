// Parser of the TRANSFER statement and the clash check of headers on files.
#include "extra/transfer_statement.h"

#include <span>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/statement_reader.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"

namespace hv {

namespace {

constexpr std::string_view kUnread = " % r";
constexpr std::string_view kUnwritten = " % w";

// Table entries are numbered from 1. Number 0 means no entry and must not be passed, as the
// subtraction would wrap to a huge index.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

std::string quoted(std::string_view s) { return "\"" + std::string(tf_trim(s)) + "\""; }
std::string file_name(std::int32_t f) { return std::string(tf_trim(mqmgcom1().fllnam[at(f)])); }

// Looks a logical file up (case ignored): its number, or 0.
std::int32_t logical_file(std::string_view name, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  bool found = false;
  std::int32_t pos = 0;
  // The search is limited to files 1 to NUMFL, because the columns may have spare entries up to
  // MMNFL.
  gicfd(name, m.mmnfl, std::span<const std::string>(m.fllnam), 1, m.numfl, found, pos, errmes);
  return found ? pos : 0;
}

// The source or destination word: its number, with the semantic errors of
// a file that is unknown, not Header Array or not of the `origin` needed.
std::int32_t transfer_file(StatementReader& r, std::string_view origin, std::string_view word) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t f = logical_file(r.text(), r.errmes());
  if (f == 0) {
    r.semantic(" Unknown logical file.");
    // Leaves before the checks below, which would index the file tables with 0.
    return 0;
  }
  // This check and the next are independent: a file that fails both gets both messages. Its number
  // is returned even so, which lets the parser go on through the rest of the statement.
  if (m.flfm[at(f)] != 'h') {
    r.semantic(" Transfer statements only apply to Header Array files.\\\\n  Logical file " + quoted(m.fllnam[at(f)]) +
               " is not a Header Array file.");
  }
  if (tf_trim(m.fltyp[at(f)]) != origin) r.semantic(std::string(" ") + std::string(word) + " file required here.");
  return f;
}

// A state that only expects a word: a lexical error ends the statement
// without a report, the end of the text with a report and no text.
bool word_state(StatementReader& r, std::string_view word, bool& eof) {
  if (r.type() == 'e') return false;
  if (r.type() == 'f') {
    eof = true;
    r.syntax("");
    return false;
  }
  return r.expect_word(word);
}

void state_error(const char* routine, std::string& errmes) {
  tf_set_message(errmes, "E-Unexpected state");
  error_stop(routine, errmes, prog_err_id);
}

}  // namespace

void mqstr(bool& eof, std::int32_t& tbn, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
           std::string& errmes) {
  CallName cn("MQSTR");
  Mqmgcom1& m = mqmgcom1();
  eof = false;
  tbn = 0;
  // The entry after the last counted one serves as the work area. A refused statement leaves its
  // values there, so all four columns are reset before parsing.
  const std::int32_t t = m.numtr + 1;
  tf_assign(m.trhd[at(t)], "");
  m.trfln1[at(t)] = 0;
  m.trfln2[at(t)] = 0;
  m.trifheaderexists[at(t)] = 'n';

  StatementReader r(cm, cmdnum, cmchen, extras, errmes);
  bool qualified = false;
  // Each pass reads one token and the state says what it must be. A header sent from one file to
  // another goes through 1, 2, 3, 4, 5, 6, 7, 20. With UPDATED FILE as the target, 11 takes the
  // place of 7. The qualifier adds 8 and 9 in front and then returns to 1.
  int state = 1;
  for (;;) {
    r.next();
    switch (state) {
      case 1:
        // Only one qualifier is taken: a second "(" falls through to the error for a missing
        // header.
        if (r.is_op("(") && !qualified) {
          state = 8;
          break;
        }
        if (qualified && r.type() != 'q') r.semantic(" Expecting header after qualifier (IFHEADEREXISTS).");
        if (r.type() == 'q') {
          // A blank header names nothing to copy.
          if (tf_trim(r.text()).empty()) r.semantic(" Expecting header.");
          // A header that is too long is reported, but its first 4 characters are kept and parsing
          // goes on, so later errors in the statement are found too.
          if (r.text().size() > 4) r.semantic(" Headers are limited to 4 characters.");
          tf_assign(m.trhd[at(t)], r.text().substr(0, 4));
          state = 2;
        } else if (r.is_word("UNREAD") || r.is_word("UNWRITTEN")) {
          tf_assign(m.trhd[at(t)], r.is_word("UNREAD") ? kUnread : kUnwritten);
          state = 2;
        } else {
          return r.unexpected(qualified ? " Expecting header."
                                        : " Expecting header or \"UNREAD\" or \"UNWRITTEN\" or \"(IFHEADEREXISTS)\".",
                              eof);
        }
        break;
      case 2:
        if (!word_state(r, "FROM", eof)) return;
        state = 3;
        break;
      case 3:
        if (!word_state(r, "FILE", eof)) return;
        state = 4;
        break;
      case 4:
        if (r.type() != 'n') return r.unexpected(" Expecting logical name of file original data is on.", eof);
        m.trfln1[at(t)] = transfer_file(r, "old", "Old");
        state = 5;
        break;
      case 5:
        if (!word_state(r, "TO", eof)) return;
        state = 6;
        break;
      case 6:
        if (r.is_word("FILE")) {
          state = 7;
        } else if (r.is_word("UPDATED")) {
          // A negative destination marks the updated version of the source: source file 3 gives
          // -3. State 20 and mqswtr tell the two kinds of transfer apart by this sign.
          m.trfln2[at(t)] = -m.trfln1[at(t)];
          if (m.trhd[at(t)] == kUnwritten) {
            r.semantic(
                " \"Transfer Unwritten from File xx to Updated File\" is not allowed.\\\\n  Use \"Transfer Unread "
                "(etc)\" instead.");
          }
          state = 11;
        } else {
          // A lexical error ends the statement without a further report, as in word_state. That
          // helper cannot be used here because two different words are allowed.
          if (r.type() == 'e') return;
          if (r.type() == 'f') eof = true;
          return r.syntax("");
        }
        break;
      case 7:
        if (r.type() != 'n') return r.unexpected(" Expecting logical name of file data is to be transferred to.", eof);
        m.trfln2[at(t)] = transfer_file(r, "new", "New");
        state = 20;
        break;
      case 8:
        if (r.type() == 'e' || r.type() == 'f') return r.unexpected(" Expecting qualifier \"IFHEADEREXISTS\".", eof);
        if (!r.expect_word("IFHEADEREXISTS")) return;
        m.trifheaderexists[at(t)] = 'y';
        state = 9;
        break;
      case 9:
        if (!r.is_op(")")) return r.unexpected(" Expecting ')'.", eof);
        qualified = true;
        state = 1;
        break;
      case 11:
        if (!word_state(r, "FILE", eof)) return;
        state = 20;
        break;
      case 20: {
        if (!r.is_op(";")) return r.unexpected(" Expecting ';'.", eof);
        // The clash check runs only on a statement without errors so far, since mqswtr stops the
        // program on a file number below 1 or a blank header.
        if (mqsdec().hvok) {
          const bool updated = m.trfln2[at(t)] < 0;
          bool notok = false;
          // The sign is removed for the updated version: destination -3 is passed as file 3 with
          // 'u'. NUMTR must not be raised before this call, because mqswtr reads the source from
          // entry NUMTR+1.
          mqswtr(updated ? m.trfln1[at(t)] : m.trfln2[at(t)], m.trhd[at(t)], updated ? 'u' : 'w', r.sttok(), cm,
                 cmdnum, extras, notok, errmes);
          // HVOK is looked at again after the clash check, and it alone decides whether the entry
          // is counted; `notok` is not used here.
          if (mqsdec().hvok) {
            ++m.numtr;
            tbn = m.numtr;
          }
        }
        return;
      }
      default:
        return state_error("MQSTR", errmes);
    }
  }
}

void mqswtr(std::int32_t wrflno, std::string_view wrhead, char wrfltp, std::int32_t sttok, Hvcm& cm,
            std::int32_t cmdnum, bool extras, bool& notok, std::string& errmes) {
  CallName cn("MQSWTR");
  const Mqmgcom1& m = mqmgcom1();
  notok = false;
  const std::string head = tf_fit(wrhead, 4);
  // The callers must rule these values out beforehand: they are treated as a program error, not as
  // an error in the statement.
  if (wrflno < 1 || tf_trim(head).empty()) {
    tf_set_message(errmes, "E-Unexpected WRFLNO/WRHEAD");
    error_stop("MQSWTR", errmes, prog_err_id);
    return;
  }
  if (wrfltp != 'w' && wrfltp != 'u') {
    tf_set_message(errmes, "E-Unexpected WRFLTP");
    error_stop("MQSWTR", errmes, prog_err_id);
    return;
  }
  const auto clash = [&](const std::string& text) {
    mqsme2(mqsdec().rdlno, sttok, cm, cmdnum, extras, errmes);
    hv_to_out('b', infun(), text);
    notok = true;
  };
  // Both headers are brought to 4 characters and compared without regard to case, so "ab" and "AB
  // " are the same header.
  const auto same = [](std::string_view a, std::string_view b) { return eq_ic(tf_fit(a, 4), tf_fit(b, 4)); };
  const bool all = head == kUnread || head == kUnwritten;
  const std::string fname = file_name(wrflno);
  if (wrfltp == 'w' && all) {
    // The source is not a parameter, so the caller must have filled entry NUMTR+1 before the call.
    // The loop stops at NUMTR and so never compares the new transfer with itself.
    const std::int32_t src = m.trfln1[at(m.numtr + 1)];
    for (std::int32_t i = 1; i <= m.numtr; ++i) {
      const std::string& h = m.trhd[at(i)];
      // Only earlier whole-file transfers between the same two files count. A transfer of a single
      // header, or one from another source, is passed over.
      if ((h != kUnread && h != kUnwritten) || m.trfln1[at(i)] != src || m.trfln2[at(i)] != wrflno) continue;
      if (h == head) {
        clash(" A previous TRANSFER statement already does this.");
      } else if (head == kUnread) {
        clash(" This transfers all unread from file " + quoted(file_name(src)) + " to file " + quoted(fname) +
              ".\\\\n A previous TRANSFER statement transfers all unwritten\\\\n  between the same files. \\\\n "
              "Together these will produce duplicate headers on the new file.");
      } else {
        clash(" This transfers all unwritten from file " + quoted(file_name(src)) + " to file " + quoted(fname) +
              ".\\\\n A previous TRANSFER statement transfers all unread\\\\n  between the same files. \\\\n "
              "Together these will produce duplicate headers on the new file.");
      }
      return;
    }
    return;
  }
  if (wrfltp == 'w') {
    // This loop and the next each stop at their first match, so at most one WRITE clash and one
    // TRANSFER clash are reported for a header.
    for (std::int32_t i = 1; i <= m.numwr; ++i) {
      if (m.wrfln[at(i)] != wrflno || !same(m.wrhd[at(i)], head)) continue;
      clash(" A previous WRITE statement writes to the\\\\n  same header " + quoted(head) + " on this file '" + fname +
            "'.");
      break;
    }
    for (std::int32_t i = 1; i <= m.numtr; ++i) {
      // Transfers to an updated version have a negative destination and so can never equal
      // `wrflno`, which is at least 1 here.
      if (m.trfln2[at(i)] != wrflno || !same(m.trhd[at(i)], head)) continue;
      clash(" A previous TRANSFER statement writes to the\\\\n  same header " + std::string(tf_trim(head)) +
            " on this file '" + fname + "'.");
      break;
    }
    return;
  }
  // No earlier statement is compared for this case; mqstr reports such a transfer as an error
  // itself.
  if (head == kUnwritten) return;
  if (head == kUnread) {
    for (std::int32_t i = 1; i <= m.numtr; ++i) {
      // The last test keeps only transfers that go back to the updated version of their own
      // source, such as source 3 with destination -3.
      if (m.trhd[at(i)] != kUnread || m.trfln1[at(i)] != wrflno || m.trfln2[at(i)] != -m.trfln1[at(i)]) continue;
      clash(" A previous TRANSFER statement already does this.");
      break;
    }
    return;
  }
  // For the updated version, a header that was read from the file counts as already written, so
  // the READ statements are searched in place of the WRITE statements.
  for (std::int32_t i = 1; i <= m.numrd; ++i) {
    if (m.rdfln[at(i)] != wrflno || !same(m.rdhd[at(i)], head)) continue;
    clash(" A previous READ statement means is a write to the\\\\n  same header " + quoted(head) +
          " on updated file '" + fname + "'.");
    break;
  }
  for (std::int32_t i = 1; i <= m.numtr; ++i) {
    // The sign is tested first, so a transfer to file 3 itself is passed over while one with
    // destination -3 matches `wrflno` 3.
    if (m.trfln2[at(i)] >= 0 || -m.trfln2[at(i)] != wrflno || !same(m.trhd[at(i)], head)) continue;
    clash(" A previous TRANSFER statement writes to the\\\\n  same header " + std::string(tf_trim(head)) +
          " on updated file '" + fname + "'.");
    break;
  }
}

}  // namespace hv
