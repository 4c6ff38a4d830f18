// The working state of one SET statement's parse (`mqsst`): the reader,
// the state machine's flags and the lists of the "=" forms. The head,
// size, element lists, intertemporal list and completion are in
// extra/set_statement.cpp, the "=" forms in extra/set_expressions.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extra/set_statement.h"
#include "extra/statement_reader.h"
#include "model/mqmgcom1.h"

namespace hv {

class SetParser {
 public:
  SetParser(SetStatementOut& out, bool fast_stacks, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
            std::string& errmes);
  // Parses up to the ";" or the first error that ends the statement.
  void run(bool& eof);
  // The completion: end-of-statement checks and the new set counted.
  void finish(std::int32_t& tbn);

 private:
  struct Peeked {
    char type;
    std::string text;
  };
  // One step of the state machine: false when the statement ends.
  bool step(bool& tkproc);
  std::string message() const;
  bool syntax_end();
  [[noreturn]] void stop(std::string_view text);
  void semantic_at(std::int32_t pos, std::string_view text);
  // The next `n` tokens without moving the reader.
  std::vector<Peeked> peek(int n);
  bool peek_is(std::string_view op);
  static bool is_letters(std::string_view t);

  void set_name();
  std::int32_t size_coefficient();
  void integer_parameter_checks(std::int32_t c);
  void check_element_name(std::string_view token);
  void add_element(std::string_view token);
  void range(std::string_view second);
  void duplicates();
  void stem();
  void time_coefficient();
  void end_of_time_list();

  // The "=" forms.
  bool equals();
  bool expression_step(bool& tkproc);
  std::string expression_message() const;
  void store_expression();
  bool add_term(std::int32_t term, int place);
  bool add_singleton(int place);
  bool expression_set(std::int32_t setno);
  bool after_operand(bool& tkproc);
  void copy();
  void product(std::int32_t second);
  void ranked();
  void add_subset(std::int32_t small, std::int32_t big);
  std::string set_name_of(std::int32_t s) const;

  StatementReader r;
  SetStatementOut& o;
  bool fast;
  Mqmgcom1& m;
  std::int32_t slot = 0;
  int state = 1;
  std::int32_t subst = 0;
  bool qlrec = false, infrec = false, maxrec = false, sttpsp = false, commarec = false, dshrec = false;
  std::int32_t dshcp = 0;
  std::int32_t size = 0;
  std::string first;
  // Intertemporal list.
  bool isst = false, cfrec = false, intrec = false, negfst = false;
  std::int32_t mult = 1;
  std::string stem1, stem2;
  // "=" forms.
  std::vector<std::int32_t> terms;
  std::vector<std::string> singletons;
  std::int32_t bracketdepth = 0;
  std::int32_t setno1 = 0;
  bool ranked_down = false;
  bool simple_complement = false;
};

}  // namespace hv
