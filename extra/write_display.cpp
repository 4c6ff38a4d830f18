// The state machine of the WRITE and DISPLAY parser.
#include "extra/write_display.h"

#include <cstdlib>
#include <span>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/element_args.h"
#include "extra/locations.h"
#include "extra/parser_services.h"
#include "extra/quantifiers.h"
#include "extra/write_parser.h"
#include "extra/table_room.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "model/token_cells.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

}  // namespace

WriteParser::WriteParser(bool write_, WriteDisplayOut& out, TokenArea& tk_, Hvcm& cm, std::int32_t cmdnum,
                         std::int32_t cmchen, bool extras, std::string& errmes)
    : r(cm, cmdnum, cmchen, extras, errmes), write(write_), o(out), tk(tk_), m(mqmgcom1()) {}

void WriteParser::stop(std::string_view text) {
  tf_set_message(r.errmes(), text);
  error_stop("MQSRWD", r.errmes(), prog_err_id);
  std::abort();
}

void WriteParser::emit(std::string_view tktp, std::int32_t tkint, std::string_view text) {
  if (mqpflags().semchk && mqpflags().semok) tk.put(tktp, tkint, text, r.errmes());
}

std::string WriteParser::message(int st) const {
  switch (st) {
    case 1:
      return " Looking for a quantifier or a coefficient name.";
    case 7:
      if (!write) return " Expected information or ';'.";
      if (o.wrtype == 'S') return " Expected labelling information or ';'.\\\\n (Neither header nor long name allowed here.)";
      return " Expected information, ';' or 'LONGNAME'.";
    case 30:
      return " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS/VODURAR.";
    case 31:
      return " Expecting ')' to end WRITE qualifier SET.";
    case 41:
      return " Expecting the DISPLAY qualifier VODURAR.";
    case 42:
      return " Expecting ')' to end a DISPLAY qualifier.";
    default:
      return "";
  }
}

void WriteParser::run() {
  Mqsdec& d = mqsdec();
  mark = d.dfvodurar;
  d.currentvodurar = d.dfvodurar;
  mqsrwd1().seteltisin.fill(0);
  if (mqpflags().semchk && mqpflags().semok) {
    o.xigsc = tk.tprec + 1;
    emit("op", 0, write ? "BWRIT" : "BDISP");
  }
  for (;;) {
    if (state != 1 && tkproc) {
      r.next();
      if (r.type() == 'f') {
        o.eof = true;
        const std::string text = message(state);
        r.syntax(text.empty() ? " End of file reached while still processing statement." : text);
        return;
      }
      if (r.type() == 'e') return;
    }
    tkproc = true;
    bool go_on = true;
    switch (state) {
      case 1:
        go_on = state1();
        break;
      case 2:
        go_on = location();
        break;
      case 7:
        if (r.type() == 'i') {
          if (label_read) {
            r.syntax(" More than one lot of information given.  All but the first are ignored.");
          } else {
            label_read = true;
            tf_assign(write ? o.xwrlb : o.xdslb, r.text());
          }
        } else if (r.is_op(";")) {
          end_of_statement();
          return;
        } else {
          r.syntax(message(7));
          return;
        }
        break;
      case 30:
        go_on = qualifier();
        break;
      case 31:
        if (r.is_op(",")) {
          state = 30;
        } else if (r.is_op(")")) {
          go_on = close_qualifiers();
        } else {
          r.syntax(message(31));
          return;
        }
        break;
      case 41:
        if (!r.is_word("VODURAR")) {
          r.syntax(message(41));
          return;
        }
        mark = 'y';
        mqsdec().currentvodurar = 'y';
        state = 42;
        break;
      case 42:
        if (!r.is_op(")")) {
          r.syntax(message(42));
          return;
        }
        state = 1;
        break;
      default:
        stop("E-Unexpected state");
    }
    if (!go_on) return;
  }
}

bool WriteParser::state1() {
  std::string& errmes = r.errmes();
  for (;;) {
    bool syer = false, answer = false;
    mqssrp(errmes);
    mqsiq(3, syer, answer, r.cm(), r.cmdnum(), r.cmchen(), r.extras(), errmes);
    mqsrrp(errmes);
    if (syer) {
      r.say(message(1));
      return false;
    }
    if (!answer) break;
    bool eof = false;
    Quantifier q;
    mqsgq(r, eof, syer, q, stack, tk);
    if (eof) o.eof = true;
    if (syer || eof) return false;
    ++nquant;
  }
  r.next();
  if (r.type() == 'f') {
    o.eof = true;
    r.syntax(message(1));
    return false;
  }
  if (r.type() == 'e') return false;
  if (!qualifiers_read && r.is_op("(")) {
    qualifiers_read = true;
    state = write ? 30 : 41;
    return true;
  }
  if (r.type() != 'n') {
    r.syntax(message(1));
    return false;
  }
  return name();
}

bool WriteParser::qualifier() {
  if (r.type() != 'n') {
    r.syntax(message(30));
    return false;
  }
  const auto again = [&](bool& given, std::string_view text) {
    if (given) r.semantic(text);
    given = true;
  };
  if (r.is_word("SET") || r.is_word("ALLSETS") || r.is_word("BY_ELEMENTS")) {
    again(type_given, " WRITE type [SET or ALLSETS or BY_ELEMENTS] has already been specified.");
    if (r.is_word("SET")) o.wrtype = 's';
    if (r.is_word("ALLSETS")) o.wrtype = 'S';
    if (r.is_word("BY_ELEMENTS")) wrmapc = 'c';
  } else if (r.is_word("VODURAR")) {
    again(vodurar_given, "Qualifier \"VoduRar\" has already been specified.");
    mark = 'y';
    mqsdec().currentvodurar = 'y';
  } else if (r.is_word("TABLE")) {
    again(table, "Qualifier \"TABLE\" has already been specified.");
    members.clear();
  } else if (r.is_word("SHORTSETELT") || r.is_word("LONGSETELT") || r.is_word("NOFIRSTCOL")) {
    const char l = r.is_word("SHORTSETELT") ? 'S' : r.is_word("LONGSETELT") ? 'L' : 'N';
    if (layout != ' ' && layout != l)
      r.semantic("At most one of \"ShortSetElt\", \"LongSetElt\", \"NoFirstCol\" is allowed .");
    layout = l;
  } else if (mqpflags().semchk) {
    r.syntax(message(30));
    return false;
  }
  state = 31;
  return true;
}

bool WriteParser::close_qualifiers() {
  if (o.wrtype == 's') {
    state = 1;
  } else if (o.wrtype == 'S') {
    csno = -1;
    if (mqpflags().semchk) tk.put("ar", -1, " ", r.errmes());
    subst = 1;
    loctp = 'S';
    state = 2;
  } else if (o.wrtype == 'c') {
    state = 1;
  } else {
    stop("E-Unexpected WRTYPE in qualifier");
  }
  return true;
}

bool WriteParser::name() {
  std::string& errmes = r.errmes();
  const bool semchk = mqpflags().semchk;
  const bool first_member = members.empty();
  if (table && nquant > 0) {
    r.syntax(" Quantifiers not allowed in WRITE(TABLE) statement.");
    return false;
  }
  csno = 0;
  which = ' ';
  isvar = false;
  if (semchk) {
    if (o.wrtype == 'c') {
      bool found = false;
      char vodurarch = ' ';
      std::int32_t pos = 0;
      mqsmcv(r.text(), found, which, pos, vodurarch, errmes);
      check_coefficient_or_variable(found, which, pos, vodurarch);
    } else if (o.wrtype == 's') {
      bool found = false;
      std::int32_t pos = 0;
      gicfd(r.text(), m.mmnst, std::span<const std::string>(m.stnam), 1, m.numst, found, pos, errmes);
      if (!found) {
        r.semantic(" Unknown set.");
      } else {
        check_set(pos);
      }
    } else {
      stop("E-Unexpected WRTYPE");
    }
    if (write) {
      if (first_member) o.xwrcsn = csno;
    } else {
      o.xdscsn = isvar ? -csno : csno;
    }
    if (r.extras()) check_values();
    if (first_member) {
      if (write) {
        emit("op", 0, o.wrtype == 's' ? "st" : isvar ? "vv" : "rv");
        if (wrmapc != 'i' && wrmapc != 'c') stop(std::string("E-Unexpected WRMAPC:") + wrmapc);
        emit("op", 0, wrmapc == 'i' ? "in" : "el");
      }
      if (nquant > 0) {
        emit(isvar ? "vv" : "rv", csno, " ");
      } else if (semchk && mqpflags().semok) {
        ar_pos = tk.put("ar", !write && isvar ? -csno : csno, " ", errmes, &ar_nrec);
      }
    }
    if (table) {
      incpar(static_cast<std::int32_t>(members.size()) + 1, kMaxTable, "MaxNumCVTable declared in MQSRWD", errmes);
      members.push_back(isvar ? -csno : csno);
      if (first_member) {
        first_table_member();
      } else {
        later_table_member();
      }
    }
  }
  // The alternative form: sets and elements in parentheses.
  alternative = false;
  const PeekedToken p = peek_token(r);
  if (o.wrtype != 's' && nquant == 0 && p.type == 'o' && p.text == "(") {
    if (table && !first_member) {
      semantic_at(r, p.sttok,
                  " Argument are not allowed in WRITE(TABLE) after second or subsequent Coeff/Var names.");
    }
    bool syer = false, eof = false;
    mqssrp(errmes);
    mqsgsea(true, r, numargfound, std::span<std::int32_t>(argsets), std::span<std::string>(argelements), syer, eof);
    if (eof) o.eof = true;
    if (syer || eof) return false;
    if (table && !first_member) {
      mqsdec().stok = false;
    } else {
      mqsrrp(errmes);
      alternative = true;
      if (table && first_member) {
        for (std::size_t k = 0; k < 15; ++k) {
          first_sets[k] = std::max(0, argsets[k]);
          first_elements[k] = argelements[k];
        }
        first_nind = std::min<std::int32_t>(numargfound, 15);
      }
    }
  }
  if (!arguments()) return false;
  // WRITE (TABLE): another member follows a ":".
  more_members = false;
  if (table) {
    const PeekedToken c = peek_token(r);
    if (c.type == 'o' && c.text == ":") {
      r.next();
      more_members = true;
      isvar = false;
    }
  }
  if (more_members) {
    state = 1;
  } else if (write) {
    subst = 1;
    loctp = 'w';
    state = 2;
  } else {
    state = 7;
  }
  return true;
}

// Steps 8 to 11 of a name: its argument list, XRDARG, the size check and
// the quantifiers' closing tokens.
bool WriteParser::arguments() {
  std::string& errmes = r.errmes();
  const bool first_member = members.size() <= 1;
  if (o.wrtype == 's') {
    if (nquant > 0) r.syntax(" No quantifiers are allowed when writing a set.");
    args.astp = 'a';
    o.xwastp = 'a';
    return true;
  }
  if (table && !first_member) return true;
  if (nquant != stack.tpinsk) stop("E-Unexpected value of TPINSK");
  std::span<const std::int32_t> alt;
  if (alternative) alt = std::span<const std::int32_t>(argsets).first(static_cast<std::size_t>(std::min(numargfound, 15)));
  mqsga(write ? "wr" : "ds", csno, which == ' ' ? 'c' : which, r, stack, tk, alt, args);
  if (args.eof) o.eof = true;
  if (args.syer || args.eof) return false;
  if (nquant == 0 && args.narg == 0) args.astp = 'a';
  (write ? o.xwastp : o.xdastp) = args.astp;
  if (nquant == 0 && args.narg > 0 && ar_pos > 0 && mqpflags().semok) {
    std::int32_t nrec = 0;
    mqttk1(mqunits().recun, TokenArea::kRecords, "MMREC", std::span<std::string>(tk.rec), ar_pos, "rv", csno, " ",
           nrec, errmes);
    if (nrec != ar_nrec) {
      hv_to_out('t', 0, "NREC=", std::to_string(nrec), ", NSAVE=", std::to_string(ar_nrec));
      stop("E-NREC mismatch");
    }
  }
  if (mqpflags().semok && csno > 0) {
    o.xrdarg.fill(0);
    if (args.narg == 0) {
      if (alternative) stop("E-Expect NARG>0 for alternative form");
      const std::int32_t n = isvar ? m.vcnind[at(csno)] : m.csnind[at(csno)];
      for (std::int32_t k = 1; k <= std::min(n, 7); ++k)
        o.xrdarg[at(k)] = isvar ? m.vcstn[at(m.vcstnp[at(csno)] + k - 1)] : m.csstn[at(m.csstnp[at(csno)] + k - 1)];
    } else {
      for (std::int32_t k = 1; k <= std::min(args.narg, 7); ++k) {
        const char c = args.isinel[at(k)];
        if (c == 'i') {
          if (alternative) {
            o.xrdarg[at(k)] = k <= numargfound ? std::max(0, argsets[at(k)]) : 0;
          } else {
            bool found = false;
            std::int32_t p = 0;
            iarfd(args.ieint[at(k)], IndexStack::kMax, std::span<const std::int32_t>(stack.innisk), 1, stack.tpinsk,
                  found, p, errmes);
            o.xrdarg[at(k)] = found ? std::max(0, stack.stnisk[at(p)]) : 0;
          }
        } else if (c == 'e') {
          o.xrdarg[at(k)] = -args.ieint[at(k)];
        } else {
          stop("E-Unexpected ISINEL value");
        }
      }
    }
  }
  check_size();
  for (std::int32_t k = 0; k < nquant; ++k) emit("op", 0, "EALL");
  return true;
}

bool WriteParser::location() {
  bool done = false, syer = false;
  // The location reader turns 'S' into 'w' on each call.
  if (o.wrtype == 'S') loctp = 'S';
  mqsloc(loctp, subst, r, o.wrtype == 'S', fileno, header, o.xwrln, done, syer, tkproc);
  if (syer) return false;
  if (!done) return true;
  if (mqpflags().semchk) {
    o.xwrfln = fileno;
    tf_assign(o.xwrhd, o.wrtype == 'S' ? "xXaS" : std::string(header));
    check_file();
  }
  emit("ln", fileno, " ");
  if (fileno > 0 && m.flfm[at(fileno)] == 'h') emit("hd", 0, tf_trim(o.xwrhd));
  state = 7;
  return true;
}

bool WriteParser::end_of_statement() {
  std::string& errmes = r.errmes();
  if (!mqpflags().semchk) return false;
  if (!write) {
    room_for_displays(m.numds + 1, errmes);
    ++m.numds;
    o.stmt = m.numds;
  } else {
    if (o.xwrfln > 0 && m.flfm[at(o.xwrfln)] == 'h') {
      const std::string_view ln = tf_trim(o.xwrln);
      emit("lg", 0, ln.empty() ? std::string_view(" ") : ln);
    }
    o.xwrvltp = o.wrtype;
    if (o.xwrvar) o.xwrvltp = 'v';
    if (table) o.xwrvltp = 'T';
    o.xwrmaptp = ' ';
    if (mqpflags().semok && o.xwrcsn > 0 && !o.xwrvar && m.csmpdm[at(o.xwrcsn)] > 0 && m.csmpcd[at(o.xwrcsn)] > 0)
      o.xwrmaptp = wrmapc;
    room_for_writes(m.numwr + 1, errmes);
    ++m.numwr;
    o.stmt = m.numwr;
    const std::size_t w = at(m.numwr);
    if (table) {
      m.wrtabletype[w] = layout == 'N' ? 'N' : layout == 'L' ? 'L' : 'S';
      if (!members.empty()) {
        o.xwrcsn = std::abs(members.front());
        o.xwrvar = members.front() < 0;
      }
      const auto n = static_cast<std::int32_t>(members.size());
      m.numcvwritetable[w] = n;
      incpar(m.totcvwritetable + n, static_cast<std::int32_t>(m.cvwritetable.size()), "DimCVWriteTable", errmes);
      for (std::int32_t k = 0; k < n; ++k) m.cvwritetable[at(m.totcvwritetable + k + 1)] = members[at(k + 1)];
      m.totcvwritetable += n;
    } else {
      m.wrtabletype[w] = 'n';
      m.numcvwritetable[w] = 0;
      check_layout();
    }
  }
  if (mark == 'y') o.xigpsim = 'y';
  if (mqpflags().semok) {
    emit("op", 0, write ? "EWRIT" : "EDISP");
    o.xigec = tk.tprec;
  }
  return false;
}

void mqsrwd(std::string_view igtype, WriteDisplayOut& out, TokenArea& tk, Hvcm& cm, std::int32_t cmdnum,
            std::int32_t cmchen, bool extras, std::string& errmes) {
  CallName cn("MQSRWD");
  out = WriteDisplayOut{};
  if (igtype != "wr" && igtype != "ds") {
    tf_set_message(errmes, "E-Unexpected statement type");
    error_stop("MQSRWD", errmes, prog_err_id);
    return;
  }
  WriteParser(igtype == "wr", out, tk, cm, cmdnum, cmchen, extras, errmes).run();
}

}  // namespace hv
