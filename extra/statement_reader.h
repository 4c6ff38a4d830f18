// The token-at-a-time reader through which the parsers of the extra
// statements walk one stored Command-file statement: the current token
// from the scanner (echo on, 255 characters) and the reports that every
// parser makes the same way (a syntax or semantic error at the token, then
// the parser's text in mode "b", on the terminal and the information file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

class StatementReader {
 public:
  StatementReader(Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes)
      : cm_(cm), cmdnum_(cmdnum), cmchen_(cmchen), extras_(extras), errmes_(errmes) {}

  // Reads the next token.
  void next();

  char type() const { return type_; }
  std::int32_t sttok() const { return sttok_; }
  // The token without its padding.
  std::string_view text() const;
  // A separator or operator token equal to `op`.
  bool is_op(std::string_view op) const { return type_ == 'o' && text() == op; }
  // A word equal to `word`, case ignored.
  bool is_word(std::string_view word) const;

  // A syntax / semantic error at the token, then `text` (nothing when empty).
  void syntax(std::string_view text);
  void semantic(std::string_view text);
  // The report of an unexpected token for a state whose text is `text`: a
  // lexical error (already reported) gets the text only; the end of the
  // statement sets `eof` and is reported like any other token.
  void unexpected(std::string_view text, bool& eof);
  // `mqsxw` on the current token: true when it is `word`, else reported.
  bool expect_word(std::string_view word);
  // The text in mode "b" on its own.
  void say(std::string_view text) const;

  Hvcm& cm() { return cm_; }
  std::int32_t cmdnum() const { return cmdnum_; }
  std::int32_t cmchen() const { return cmchen_; }
  bool extras() const { return extras_; }
  std::string& errmes() { return errmes_; }

 private:
  Hvcm& cm_;
  std::int32_t cmdnum_, cmchen_;
  bool extras_;
  std::string& errmes_;
  char type_ = ' ';
  std::int32_t sttok_ = 0, ltoken_ = 1;
  std::string token_ = std::string(255, ' ');
};

}  // namespace hv
