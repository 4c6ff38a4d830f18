// Parser of the FILE statement.
#include "extra/file_statement.h"

#include <span>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/statement_reader.h"
#include "help/manual_refs.h"
#include "model/mqmgcom1.h"
#include "model/name_checks.h"
#include "model/semantic_error.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

constexpr std::int32_t kActualNameLength = 40;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// What the qualifier list has given so far.
struct Qualifiers {
  bool origin = false, form = false, order = false, separator = false;
  bool separator_taken = false;  // the last SEPARATOR was accepted
  bool is_new = false, is_text = false, spreadsheet = false;
  std::int32_t count = 0;
};

enum class Next { list, separator, stop };

// One qualifier word; refusals are semantic errors and the list goes on.
Next qualifier(StatementReader& r, Qualifiers& q, std::int32_t f) {
  Mqmgcom1& m = mqmgcom1();
  const std::string_view w = r.text();
  const bool check = mqpflags().semchk;
  const auto one_of = [&](std::initializer_list<std::string_view> words) {
    for (std::string_view k : words)
      if (r.is_word(k)) return true;
    return false;
  };
  if (one_of({"OLD", "NEW", "FOR_UPDATES"})) {
    ++q.count;
    if (!check) return Next::list;
    if (q.origin) {
      r.semantic(" File origin [OLD/NEW] has already been specified.");
      return Next::list;
    }
    q.origin = true;
    if (eq_ic(w, "OLD")) {
      tf_assign(m.fltyp[at(f)], "old");
    } else if (eq_ic(w, "NEW")) {
      tf_assign(m.fltyp[at(f)], "new");
      q.is_new = true;
    } else {
      tf_assign(m.fltyp[at(f)], "wuv");
      r.semantic(" File qualifier FOR_UPDATES is not allowed in \"extra\" statements.");
    }
    return Next::list;
  }
  if (one_of({"HEADER", "TEXT", "GAMS"})) {
    ++q.count;
    if (!check) return Next::list;
    if (q.form) {
      r.semantic(" File form [HEADER/TEXT/GAMS] has already been specified.");
      return Next::list;
    }
    if (eq_ic(w, "GAMS") && !q.is_new) {
      r.semantic(" This is only valid for a NEW file.");
      return Next::list;
    }
    q.form = true;
    q.is_text = eq_ic(w, "TEXT");
    m.flfm[at(f)] = eq_ic(w, "HEADER") ? 'h' : q.is_text ? 't' : 'g';
    return Next::list;
  }
  if (one_of({"COL_ORDER", "ROW_ORDER", "SPREADSHEET", "SSE"})) {
    ++q.count;
    if (!check) return Next::list;
    if (!(q.is_text && q.is_new)) {
      r.semantic(" This is only valid for a NEW, TEXT file.");
      return Next::list;
    }
    if (q.order) {
      r.semantic(" Text file output order [COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] has already been specified.");
      return Next::list;
    }
    q.order = true;
    const bool sso = eq_ic(w, "SPREADSHEET");
    const bool sse = eq_ic(w, "SSE");
    tf_assign(m.fltoo[at(f)], eq_ic(w, "COL_ORDER") ? "col" : sso ? "sso" : sse ? "sse" : "row");
    if (sso || sse) {
      q.spreadsheet = true;
      m.flspsp[at(f)] = ',';
    }
    return Next::list;
  }
  if (r.is_word("SEPARATOR")) {
    ++q.count;
    q.separator_taken = false;
    if (!check) return Next::separator;
    if (!q.spreadsheet) {
      r.semantic(" This is only valid for a NEW, TEXT file with SPREADSHEET or SSE order.");
    } else if (q.separator) {
      r.semantic("Spreadsheet output separator character has already been specified.");
    } else {
      q.separator_taken = true;
    }
    // The "=" and the value are read in every case.
    q.separator = true;
    return Next::separator;
  }
  if (!check && r.type() == 'n') {
    ++q.count;
    return Next::list;
  }
  return Next::stop;
}

// The separator text: one character, or TAB in any case.
void separator_value(StatementReader& r, std::int32_t f, bool use) {
  const std::string_view v = r.text();
  char c = '\0';
  if (v.size() == 1) {
    c = v[0];
  } else if (eq_ic(v, "TAB")) {
    std::int32_t code = 9;
    hvbnf1("tab", code, r.errmes());
    c = static_cast<char>(code);
  } else {
    if (mqpflags().semchk) r.semantic(" The separator must be one character or TAB.");
    return;
  }
  if (use && mqpflags().semchk) mqmgcom1().flspsp[at(f)] = c;
}

}  // namespace

void mqsfl(bool& eof, std::int32_t& tbn, std::string& fllab, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen,
           bool extras, std::string& errmes) {
  CallName cn("MQSFL");
  Mqmgcom1& m = mqmgcom1();
  eof = false;
  tbn = 0;
  const std::int32_t f = m.numfl + 1;
  tf_assign(m.fllnam[at(f)], "");
  tf_assign(m.flanam[at(f)], "");
  tf_assign(m.fltyp[at(f)], "und");
  m.flfm[at(f)] = 'u';
  tf_assign(m.fltoo[at(f)], "");
  m.flspsp[at(f)] = ' ';
  m.flstat[at(f)] = 'u';

  StatementReader r(cm, cmdnum, cmchen, extras, errmes);
  Qualifiers q;
  bool listed = false;  // a qualifier list was read
  bool use_separator = false;
  bool actual = false, info = false;
  int state = 1;
  for (;;) {
    r.next();
    switch (state) {
      case 1:
        if (r.is_op("(") && !listed) {
          listed = true;
          state = 3;
        } else if (r.type() == 'n' || r.type() == 'd') {
          if (tf_trim(m.fltyp[at(f)]) == "und") tf_assign(m.fltyp[at(f)], "old");
          if (m.flfm[at(f)] == 'u') m.flfm[at(f)] = 'h';
          if (tf_trim(m.fltyp[at(f)]) == "new" && m.flfm[at(f)] == 't' && tf_trim(m.fltoo[at(f)]).empty())
            tf_assign(m.fltoo[at(f)], "row");
          const std::string name(r.text());
          bool isok = false;
          std::string message(256, ' ');
          hvchname("logical file", name, true, isok, message, errmes);
          if (!isok) r.syntax(" " + std::string(tf_trim(message)));
          if (mqpflags().semchk) {
            bool found = false;
            std::int32_t pos = 0;
            gicfd(name, m.mmnfl, std::span<const std::string>(m.fllnam), 1, m.numfl, found, pos, errmes);
            if (found) r.semantic(" This has already been used as a logical file name.");
            tf_assign(m.fllnam[at(f)], name);
            m.flstat[at(f)] = 'u';
          }
          state = 2;
        } else if (r.type() == 'o') {
          r.syntax(" " + std::string(r.text()) + " is reserved as an operator. It cannot be used as the name of a FILE.");
          manreftt("hvd2.4.2.1", "[See Section 4.2.1 of HVD-2.]", errmes);
          return;
        } else {
          return r.unexpected(listed ? " Expected logical file name." : " Expected logical file name or '('.", eof);
        }
        break;
      case 2:
        if (r.type() == 'q' && !actual) {
          actual = true;
          if (static_cast<std::int32_t>(r.text().size()) > kActualNameLength) {
            return r.syntax(" Actual file names are restricted to " + std::to_string(kActualNameLength) +
                            " characters.");
          }
          if (mqpflags().semchk) {
            tf_assign(m.flanam[at(f)], r.text().substr(0, kActualNameLength));
            m.flstat[at(f)] = 'a';
          }
        } else if (r.type() == 'q') {
          r.syntax(" More than one actual file name given. All but the first are ignored.");
        } else if (r.type() == 'i' && !info) {
          info = true;
          tf_assign(fllab, r.text());
        } else if (r.type() == 'i') {
          r.syntax(" More than one lot of information given.  All but the first are ignored.");
        } else if (r.is_op(";")) {
          if (mqpflags().semchk && mqsdec().hvok) {
            ++m.numfl;
            tbn = m.numfl;
          }
          return;
        } else {
          return r.unexpected(actual && info ? " Expected ';'."
                              : actual       ? " Expected information or ';'."
                              : info         ? " Expected actual file name or ';'."
                                             : " Expected actual file name, information or ';'.",
                              eof);
        }
        break;
      case 3: {
        const Next n = r.type() == 'n' ? qualifier(r, q, f) : Next::stop;
        if (n == Next::stop) {
          return r.unexpected(
              " Expected file qualifier [OLD/NEW], [HEADER/TEXT/GAMS],\\\\n  "
              "[COL_ORDER/ROW_ORDER/SPREADSHEET/SSE] or 'SEPARATOR'.",
              eof);
        }
        use_separator = q.separator_taken;
        state = n == Next::separator ? 8 : 4;
        break;
      }
      case 4:
        if (r.is_op(")")) {
          state = 1;
        } else if (r.is_op(",")) {
          state = 3;
        } else {
          return r.unexpected(q.count >= 4 ? " Expected ')'." : " Expected ',' or ')'.", eof);
        }
        break;
      case 8:
        if (!r.is_op("=")) return r.unexpected(" Expected '=' following 'SEPARATOR'.", eof);
        state = 9;
        break;
      case 9:
        if (r.type() != 'q') return r.unexpected(" Expecting \"<ch>\" - SEPARATOR character.", eof);
        separator_value(r, f, use_separator);
        state = 4;
        break;
      default:
        tf_set_message(errmes, "E-Unexpected state");
        error_stop("MQSFL", errmes, prog_err_id);
        return;
    }
  }
}

}  // namespace hv
