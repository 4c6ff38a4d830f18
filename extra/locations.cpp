// File locations and set names of the statement parsers.
#include "extra/locations.h"

#include <span>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/mqmgcom1.h"
#include "model/semantic_error.h"
#include "model/vodurar_flags.h"

namespace hv {

Mqsloc& mqsloc_state() {
  static Mqsloc s;
  return s;
}

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void internal(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

// A syntax error with the substate's "Expecting" text.
void expecting(StatementReader& r, bool& syer, std::string_view what) {
  r.syntax(" Expecting " + std::string(what) + ".");
  syer = true;
}

}  // namespace

void mqsloc(char& loctp, std::int32_t& subst, StatementReader& r, bool hdreq, std::int32_t& fileno,
            std::string& header, std::string& lname, bool& done, bool& syer, bool& tkproc) {
  CallName cn("MQSLOC");
  // The header-less kind comes back as a write: it is remembered for the
  // later calls of the same location.
  bool& header_less = mqsloc_state().header_less;
  if (subst == 1) header_less = false;
  if (loctp == 'S') {
    header_less = true;
    loctp = 'w';
  }
  if (loctp != 'r' && loctp != 'w') internal("MQSLOC", r.errmes(), "E-Unexpected type");
  done = false;
  syer = true;
  tkproc = true;
  const Mqmgcom1& m = mqmgcom1();
  const auto is_ha = [&] { return m.flfm[at(fileno)] == 'h'; };
  switch (subst) {
    case 1:
      tf_assign(header, "");
      tf_assign(lname, "");
      fileno = 0;
      if (!r.expect_word(loctp == 'r' ? "FROM" : "TO")) return;
      subst = 2;
      break;
    case 2:
      if (r.is_word("FILE")) {
        subst = 3;
      } else if (r.is_word("TERMINAL")) {
        fileno = -1;
        done = true;
        if (hdreq) {
          r.syntax(" Header Array file required here.");
          expecting(r, syer, "'FILE' or 'TERMINAL'");
          return;
        }
      } else {
        return expecting(r, syer, "'FILE' or 'TERMINAL'");
      }
      break;
    case 3: {
      if (r.type() != 'n') return expecting(r, syer, "a logical file name");
      bool found = false;
      std::int32_t pos = 0;
      gicfd(tf_trim(r.text()), m.mmnfl, std::span<const std::string>(m.fllnam), 1, m.numfl, found, pos, r.errmes());
      fileno = found ? pos : 0;
      if (!found) {
        r.semantic(" Unknown logical file.");
      } else {
        const std::string_view tp = std::string_view(m.fltyp[at(fileno)]).substr(0, 3);
        if (loctp == 'r' && tp != "old") r.semantic(" Wrong file type to read from.");
        if (loctp == 'w' && tp != "new") r.semantic(" Wrong file type to write to.");
        if (hdreq && !is_ha()) r.semantic(" Header Array file expected.");
      }
      subst = 4;
      break;
    }
    case 4:
      if (!header_less && r.is_word("HEADER")) {
        if (fileno > 0 && !is_ha()) r.semantic(" Header specified but file is not Header Array file.");
        subst = 5;
        break;
      }
      if (!header_less && fileno > 0 && is_ha()) r.semantic(" Header not specified but file is Header Array file.");
      tkproc = false;
      done = true;
      break;
    case 5: {
      if (r.type() != 'q') return expecting(r, syer, "a header");
      const std::string_view h = r.text();
      if (h.size() > 4) {
        r.semantic(" Headers must not have more than 4 characters.");
      } else if (tf_trim(h).empty()) {
        r.semantic(" Headers must contain an nonblank character.");
      } else if (h.size() >= 2 && (h[0] == 'X' || h[0] == 'x') && (h[1] == 'X' || h[1] == 'x')) {
        r.semantic(" Headers beginning with XX are reserved for system use.");
      }
      tf_assign(header, h);
      if (loctp == 'r')
        done = true;
      else
        subst = 6;
      break;
    }
    case 6:
      if (r.is_word("LONGNAME")) {
        if (fileno > 0 && !is_ha()) r.semantic(" Longname specified but file is not Header Array file.");
        subst = 7;
        break;
      }
      tkproc = false;
      done = true;
      break;
    case 7:
      if (r.type() != 'q') return expecting(r, syer, "a long name");
      if (r.text().size() > 70) r.semantic(" Long names must not have more than 70 characters.");
      tf_assign(lname, r.text());
      if (tf_trim(lname).empty()) tf_assign(lname, " % Blank long name %");
      done = true;
      break;
    default:
      internal("MQSLOC", r.errmes(), "E-Unexpected substate");
  }
  syer = false;
}

void mqsmst(StatementReader& r, std::span<std::int32_t> stnisk, std::int32_t tpinsk, std::int32_t& setno) {
  CallName cn("MQSMST");
  const Mqmgcom1& m = mqmgcom1();
  bool found = false;
  std::int32_t pos = 0;
  gicfd(r.text(), m.mmnst, std::span<const std::string>(m.stnam), 1, m.numst, found, pos, r.errmes());
  setno = found ? pos : 0;
  const bool stack = !stnisk.empty();
  if (stack) stnisk[at(tpinsk)] = found ? pos : -1;
  if (!found) {
    r.semantic(" Unknown set.");
    return;
  }
  const char cv = mqsdec().currentvodurar;
  if (cv == 'n') {
    char ps = 'n';
    mqsstp(setno, ps, r.errmes());
    if (ps == 'y') {
      r.semantic(" This set \"" + std::string(tf_trim(m.stnam[at(setno)])) +
                 "\" is a Vodurar one, so is  only allowed in Vodurar statements.");
    }
  } else if (cv != 'y') {
    internal("MQSMST", r.errmes(), std::string("E-Unexpected value of CurrentVodurar:") + cv);
  }
}

}  // namespace hv
