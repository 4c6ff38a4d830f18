// Quantifiers and index names of WRITE and DISPLAY statements.
#include "extra/quantifiers.h"

#include <span>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/textfield.h"
#include "core/words.h"
#include "extra/locations.h"
#include "model/engine_counts.h"
#include "model/semantic_error.h"
#include "model/table_queries.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

void mqsmix(std::string_view token, std::int32_t sttok, StatementReader& r, std::int32_t& indno, IndexStack& stack) {
  CallName cn("MQSMIX");
  std::string& errmes = r.errmes();
  if (token.empty() || !is_letter(token[0])) syntax_at(r, sttok, " Index names must begin with a letter.");
  if (token.size() > 12) syntax_at(r, sttok, " Indices are limited to 12 characters.");
  const std::string name = tf_fit(token, 12);
  for (std::int32_t k = 1; k <= stack.tpinsk; ++k) {
    if (eq_ic(tf_trim(stack.inisk[at(k)]), tf_trim(name))) {
      semantic_at(r, sttok, " Index is already active.");
      break;
    }
  }
  Dxinc5& d = dxinc5();
  bool isloop = false;
  std::int32_t loopindex = 0, loopset = 0;
  indexisloopindex(name, d.mmnin, std::span<const std::string>(d.innam), isloop, loopindex, loopset, errmes);
  if (isloop) semantic_at(r, sttok, " Index is already used as loop index");
  incpar(stack.tpinsk + 1, IndexStack::kMax, "MMINSK", errmes);
  ++stack.tpinsk;
  stack.inisk[at(stack.tpinsk)] = name;
  indno = 0;
  for (std::int32_t k = 1; k <= d.numin; ++k) {
    if (eq_ic(tf_trim(d.innam[at(k)]), tf_trim(name))) {
      indno = k;
      break;
    }
  }
  if (indno == 0) {
    room_for_index_names(d.numin + 1, errmes);
    ++d.numin;
    d.innam[at(d.numin)] = name;
    indno = d.numin;
  }
  stack.innisk[at(stack.tpinsk)] = indno;
}

void mqsgq(StatementReader& r, bool& eof, bool& syer, Quantifier& q, IndexStack& stack, TokenArea& tk) {
  CallName cn("MQSGQ");
  eof = false;
  syer = false;
  q = Quantifier{};
  static constexpr const char* kMessages[] = {
      "",
      " Expecting '(' as part of a quantifier.",
      " Expecting 'ALL' as part of a quantifier.",
      " Expecting ',' as part of a quantifier.",
      " Expecting 'index name' as part of a quantifier.",
      " Expecting ',' as part of a quantifier.",
      " Expecting 'set name' as part of a quantifier.",
      " Expecting ')' as part of a quantifier.",
  };
  for (int state = 1; state <= 7; ++state) {
    r.next();
    const auto wrong = [&] {
      syer = true;
      if (r.type() == 'e') return r.say(kMessages[state]);
      if (r.type() == 'f') eof = true;
      r.syntax(kMessages[state]);
    };
    switch (state) {
      case 1:
        if (!r.is_op("(")) return wrong();
        break;
      case 2:
        if (!r.is_word("ALL")) return wrong();
        break;
      case 3:
      case 5:
        if (!r.is_op(",")) return wrong();
        break;
      case 4:
        if (r.type() != 'n') return wrong();
        q.index = std::string(r.text());
        mqsmix(r.text(), r.sttok(), r, q.indno, stack);
        break;
      case 6:
        if (r.type() != 'n') return wrong();
        q.set = std::string(r.text());
        mqsmst(r, std::span<std::int32_t>(stack.stnisk), stack.tpinsk, q.setno);
        break;
      case 7:
        if (!r.is_op(")") && !r.is_op(":")) return wrong();
        if (r.is_op(":")) {
          r.semantic(" Conditionals not allowed here.");
          q.iscond = true;
        }
        if (mqpflags().semok) {
          std::string& errmes = r.errmes();
          tk.put("op", 0, "ALL", errmes);
          tk.put("in", q.indno, " ", errmes);
          tk.put("st", q.setno, " ", errmes);
        }
        break;
    }
  }
}

}  // namespace hv
