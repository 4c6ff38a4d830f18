// Small services that every parser of an extra statement shares: saving
// and restoring the reading position (`mqssrp`, `mqsrrp`; one saved
// position at a time, each restore needs its own save), the look-ahead for
// a quantifier (`mqsiq`), the expected-word check (`mqsxw`) and the lookup
// of a coefficient or variable name (`mqsmcv`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

void mqssrp(std::string& errmes);
void mqsrrp(std::string& errmes);

// Do the next `nmchrq` (1 to 3) tokens match "(", ALL, ","? `syer` is set
// by a lexical error among them. Reads tokens: the caller saves and
// restores the position around it.
void mqsiq(std::int32_t nmchrq, bool& syer, bool& answer, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen,
           bool extras, std::string& errmes);

// Is the token the word `exword` (case ignored)? Otherwise a syntax error
// at `sttok` with " Expecting '<word>'." and `syer` set.
void mqsxw(std::string_view token, char tktp, std::int32_t rdlno, std::int32_t sttok, std::string_view exword,
           std::int32_t infun, bool& syer, Hvcm& cm, std::int32_t cmdnum, bool extras, std::string& errmes);

// `name` among the coefficients ('c') or else the variables ('v') of the
// model, case ignored: `which` blank and `pos` 0 when neither; a
// coefficient also gives its VoduRar flag in `vodurarch`.
void mqsmcv(std::string_view name, bool& found, char& which, std::int32_t& pos, char& vodurarch,
            std::string& errmes);

}  // namespace hv
