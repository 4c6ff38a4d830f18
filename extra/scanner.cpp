// Characters and tokens of an extra statement.
#include "extra/scanner.h"

#include <string_view>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

constexpr std::string_view kSeparators = ",()+-*/=[]{}^:<>&\\";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_word_char(char c) { return is_digit(c) || is_letter(c) || c == '_' || c == '@'; }

char tab_char() {
  static const char tab = [] {
    std::string e(70, ' ');
    std::int32_t code = 9;
    hvbnf1("tab", code, e);
    return static_cast<char>(code);
  }();
  return tab;
}

bool is_operator_word(std::string_view w) {
  static constexpr std::string_view kWords[] = {"LT",  "LE",  "GT",  "GE",  "EQ",   "NE",   "OR",
                                                "IF",  "AND", "NOT", "SUM", "PROD", "MAXS", "MINS"};
  for (std::string_view k : kWords)
    if (eq_ic(w, k)) return true;
  return false;
}

// The token being built, with the statement it comes from.
struct Scan {
  char& type;
  std::int32_t& sttok;
  std::string& token;
  std::int32_t& ltoken;
  Hvcm& cm;
  std::int32_t cmdnum;
  std::int32_t cmchen;
  bool extras;
  std::string& errmes;

  std::int32_t& pos() { return mqsdec().rdcpos; }
  // The character after the current one within the statement, or NUL.
  char peek() { return pos() < cmchen ? cm.ch(pos() + 1) : '\0'; }
  // The next character, or NUL at the end (the position stays there).
  char next() {
    if (pos() >= cmchen) return '\0';
    return cm.ch(++pos());
  }
  void put(std::string_view text) {
    tf_assign(token, text);
    ltoken = text.empty() ? 1 : static_cast<std::int32_t>(std::min(text.size(), token.size()));
  }
  // A lexical error at `at`: reported, its text on the information file,
  // the token blank of type 'e'.
  void error(std::int32_t at, std::string_view text) {
    mqsse2(mqsdec().rdlno, at, cm, cmdnum, extras, errmes);
    hv_to_out('b', infun(), std::string(text));
    type = 'e';
    put("");
  }
};

// The rest of a real number from the position after its decimal point.
void real_number(Scan& s, std::string text) {
  for (;;) {
    const char c = s.next();
    if (c == '\0') break;
    if (is_digit(c)) {
      text += c;
      continue;
    }
    if (c == '.') return s.error(s.pos(), " Two decimal points.");
    --s.pos();
    break;
  }
  s.type = 'r';
  if (text == ".") {
    mqsse2(mqsdec().rdlno, s.sttok, s.cm, s.cmdnum, s.extras, s.errmes);
    hv_to_out('b', infun(), " Not a real number. (No digit before or after dot.)");
    s.put(".");
    return;
  }
  if (text.size() == 1) {
    tf_set_message(s.errmes, "E-Expect single dot");
    error_stop("MQSNT2", s.errmes, prog_err_id);
  }
  s.put(text);
}

void word(Scan& s, char first) {
  std::string text(1, first);
  bool digits = is_digit(first);
  for (;;) {
    const char c = s.next();
    if (c == '\0') break;
    if (is_word_char(c)) {
      text += c;
      digits = digits && is_digit(c);
      continue;
    }
    if (c == '.' && digits) {
      text += c;
      return real_number(s, text);
    }
    --s.pos();
    break;
  }
  s.type = digits ? 'd' : 'n';
  if (is_operator_word(text)) {
    std::string up = text;
    mqtrcs(up, "UPPER", s.errmes);
    s.type = 'o';
    return s.put(up);
  }
  if (s.type == 'n' && text[0] == '$') {
    if (eq_ic(text, "$POS")) {
      s.type = '$';
      return s.put("$POS");
    }
    if (!(text == "$del_newton" && mqdbug().on(84))) return s.error(s.sttok, " Unexpected word.");
  }
  s.put(text);
}

}  // namespace

Mqdbug& mqdbug() {
  static Mqdbug r;
  return r;
}

void mqsgnc(bool echo, bool& eof, bool& eol, char& ch, const Hvcm& cm, std::int32_t cmchen, bool extras,
            std::string& errmes) {
  (void)echo;
  eof = false;
  eol = false;
  if (!extras) {
    tf_set_message(errmes, "E-MQSGNC: no model-file statements in this program");
    error_stop("MQSGNC", errmes, prog_err_id);
    return;
  }
  std::int32_t& pos = mqsdec().rdcpos;
  if (pos >= cmchen) {
    ch = ' ';
    eof = true;
    return;
  }
  ch = cm.ch(++pos);
}

void mqsnt2(bool echo, char& type, std::int32_t& sttok, std::string& token, std::int32_t& ltoken, Hvcm& cm,
            std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes) {
  Scan s{type, sttok, token, ltoken, cm, cmdnum, cmchen, extras, errmes};
  type = ' ';
  s.put("");
  char c = ' ';
  for (;;) {
    bool eof = false, eol = false;
    mqsgnc(echo, eof, eol, c, cm, cmchen, extras, errmes);
    if (eof) {
      type = 'f';
      sttok = s.pos();
      return;
    }
    if (!eol && c != ' ' && c != tab_char()) break;
  }
  sttok = s.pos();
  if (kSeparators.find(c) != std::string_view::npos) {
    type = 'o';
    const char n = s.peek();
    if (c == '<' || c == '>') {
      if (n == '=' || (c == '<' && n == '>')) {
        ++s.pos();
        return s.put(n == '>' ? "NE" : c == '<' ? "LE" : "GE");
      }
      return s.put(c == '<' ? "LT" : "GT");
    }
    if ((c == '+' || c == '-') && n == '+') {
      ++s.pos();
      return s.put(std::string(1, c) + "+");
    }
    return s.put(std::string(1, c));
  }
  if (c == ';') {
    type = 'o';
    return s.put(";");
  }
  if (c == '!') return s.error(s.pos(), " MERQO-like comments are not allowed in \"extra\" statements.");
  if (c == '"' || c == '#') {
    std::int32_t close = 0;
    for (std::int32_t k = sttok + 1; k <= cmchen; ++k) {
      if (cm.ch(k) == c) {
        close = k;
        break;
      }
    }
    const std::string expected = std::string(" Expected '") + c + "'.";
    if (close == 0) {
      s.pos() = cmchen;
      return s.error(sttok, expected);
    }
    s.pos() = close;
    if (close - sttok - 1 > static_cast<std::int32_t>(token.size())) return s.error(sttok, expected);
    type = c == '"' ? 'q' : 'i';
    return s.put(std::string(cm.cmch.begin() + sttok, cm.cmch.begin() + (close - 1)));
  }
  if (c == '.') return real_number(s, ".");
  if (mqpflags().semchk && !is_word_char(c) && c != '$') {
    return s.error(s.pos(), std::string(" Unexpected character '") + c + "'.\\\\n   [ICHAR value is " +
                                std::to_string(static_cast<int>(static_cast<unsigned char>(c))) + ".]");
  }
  word(s, c);
}

}  // namespace hv
