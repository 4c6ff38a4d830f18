// Parser of the VODURAR statement.
#include "extra/vodurar_statement.h"

#include "core/callstack.h"
#include "extra/statement_reader.h"
#include "model/semantic_error.h"

namespace hv {

void mqsps(bool& eof, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes) {
  CallName cn("MQSPS");
  eof = false;
  StatementReader r(cm, cmdnum, cmchen, extras, errmes);
  r.next();
  if (!r.is_op("(")) return r.unexpected(" Expected '('.", eof);
  r.next();
  char& mark = mqsdec().dfvodurar;
  if (r.is_word("BEGIN")) {
    // BEGIN changes only 'n' and END only 'y'. A repeated BEGIN or END therefore has no effect,
    // and any other value of the mark stays as it is whichever word is given.
    if (mark == 'n') mark = 'y';
  } else if (r.is_word("END")) {
    if (mark == 'y') mark = 'n';
  } else {
    return r.unexpected(" Expected \"BEGIN\" or \"END\".", eof);
  }
  r.next();
  if (!r.is_op(")")) return r.unexpected(" Expected ')'.", eof);
  r.next();
  if (!r.is_op(";")) return r.unexpected(" Expected ';'.", eof);
}

}  // namespace hv
