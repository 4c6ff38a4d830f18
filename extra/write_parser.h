// The working state of one WRITE or DISPLAY statement's parse: the state
// machine is in extra/write_display.cpp, the checks on names, values,
// table members, files and qualifiers in extra/write_checks.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extra/argument_list.h"
#include "extra/write_display.h"
#include "extra/write_parse.h"
#include "model/mqmgcom1.h"

namespace hv {

class WriteParser {
 public:
  WriteParser(bool write, WriteDisplayOut& out, TokenArea& tk, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen,
              bool extras, std::string& errmes);
  void run();

 private:
  static constexpr std::int32_t kMaxTable = 200;

  // State machine (write_display.cpp).
  std::string message(int st) const;
  bool state1();
  bool name();
  bool arguments();
  bool location();
  bool end_of_statement();
  bool qualifier();
  bool close_qualifiers();
  void emit(std::string_view tktp, std::int32_t tkint, std::string_view text);
  [[noreturn]] void stop(std::string_view text);

  // Checks (write_checks.cpp).
  void check_coefficient_or_variable(bool found, char which, std::int32_t pos, char vodurarch);
  void check_set(std::int32_t setno);
  void check_values();
  void first_table_member();
  void later_table_member();
  void check_size();
  void check_file();
  void check_layout();

  StatementReader r;
  bool write;
  WriteDisplayOut& o;
  TokenArea& tk;
  Mqmgcom1& m;
  IndexStack stack;
  int state = 1;
  bool tkproc = true;
  std::int32_t nquant = 0;
  bool qualifiers_read = false, label_read = false;
  bool type_given = false, vodurar_given = false, table = false;
  char layout = ' ';  // S ShortSetElt, L LongSetElt, N NoFirstCol
  char mark = 'n';    // VoduRar mark of the statement
  char wrmapc = 'i';
  std::int32_t csno = 0;
  char which = ' ';
  bool isvar = false;
  // WRITE (TABLE): the list, and the first member's arguments.
  std::vector<std::int32_t> members;
  std::int32_t first_nind = 0;
  std::array<std::int32_t, 15> first_sets{};
  std::array<std::string, 15> first_elements{};
  bool more_members = false;
  // Arguments.
  bool alternative = false;
  std::int32_t numargfound = 0;
  std::array<std::int32_t, 15> argsets{};
  std::array<std::string, 15> argelements{};
  ArgList args;
  std::int32_t ar_pos = 0, ar_nrec = 0;
  // Location.
  char loctp = 'w';
  std::int32_t subst = 0, fileno = 0;
  std::string header = std::string(4, ' ');
};

}  // namespace hv
