// The parser of the WRITE and DISPLAY statements of the Command file
// (`mqsrwd`): qualifiers, quantifiers, the name of a coefficient, variable
// or set (a list of them for a WRITE (TABLE)), its arguments, the location
// of a WRITE, a label and the closing ";", with every check on what may be
// written or displayed where. The statement comes back in the fields of
// `WriteDisplayOut`; a statement with an error leaves the extra statements'
// error flags down.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"
#include "extra/write_parse.h"

namespace hv {

struct WriteDisplayOut {
  bool eof = false;  // the statement's text ended early
  char xwastp = '?', xdastp = '?';
  std::array<std::int32_t, 7> xrdarg{};  // argument sets, minus element numbers
  std::int32_t xwrcsn = 0;               // coefficient or variable, minus a set
  std::int32_t xwrfln = 0;               // logical file, negative for the terminal
  std::string xwrhd = std::string(4, ' ');
  std::string xwrlb = std::string(80, ' ');
  std::string xwrln = std::string(70, ' ');
  char xwrvltp = 'c';  // c, s, S, v, T
  bool xwrvar = false;
  char xwrmaptp = ' ';
  char wrtype = 'c';  // c, s (SET), S (ALLSETS)
  std::int32_t xdscsn = 0;
  std::string xdslb = std::string(80, ' ');
  std::int32_t stmt = 0;  // the new NUMWR or NUMDS
  std::int32_t xigsc = 0, xigec = 0;
  char xigpsim = ' ';
};

// `igtype` "wr" or "ds"; the reader stands after the statement's first
// word. Token records go to `tk`.
void mqsrwd(std::string_view igtype, WriteDisplayOut& out, TokenArea& tk, Hvcm& cm, std::int32_t cmdnum,
            std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
