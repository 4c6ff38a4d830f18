// The parsers' statement reader.
#include "extra/statement_reader.h"

#include "core/output.h"
#include "core/textfield.h"
#include "extra/parser_services.h"
#include "extra/scanner.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"

namespace hv {

void StatementReader::next() {
  mqsnt2(true, type_, sttok_, token_, ltoken_, cm_, cmdnum_, cmchen_, extras_, errmes_);
}

// The view points into token_, so it must not be kept across a later next(). Before the first
// token it is a single blank, because ltoken_ starts at 1 and token_ is all blanks.
std::string_view StatementReader::text() const {
  return std::string_view(token_).substr(0, static_cast<std::size_t>(ltoken_));
}

bool StatementReader::is_word(std::string_view word) const { return type_ == 'n' && eq_ic(text(), word); }

void StatementReader::say(std::string_view text) const {
  if (!text.empty()) hv_to_out('b', infun(), std::string(text));
}

void StatementReader::syntax(std::string_view text) {
  mqsse2(mqsdec().rdlno, sttok_, cm_, cmdnum_, extras_, errmes_);
  say(text);
}

void StatementReader::semantic(std::string_view text) {
  mqsme2(mqsdec().rdlno, sttok_, cm_, cmdnum_, extras_, errmes_);
  say(text);
}

// eof is set here but not cleared, so the caller must start it at false. Type 'f' goes on to the
// syntax report, while 'e' returns before it.
void StatementReader::unexpected(std::string_view text, bool& eof) {
  if (type_ == 'e') return say(text);
  if (type_ == 'f') eof = true;
  syntax(text);
}

// mqsxw reports a mismatch itself and signals it through syer, hence the inverted result.
bool StatementReader::expect_word(std::string_view word) {
  bool syer = false;
  mqsxw(text(), type_, mqsdec().rdlno, sttok_, word, infun(), syer, cm_, cmdnum_, extras_, errmes_);
  return !syer;
}

}  // namespace hv
