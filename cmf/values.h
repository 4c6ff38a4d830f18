// Typed value, option-letter and yes/no statements: single-valued
// statements read with one call per kind. `cmpsc` takes the value word of
// the statement that begins with a keyword phrase as text ("c"), integer
// ("i") or real ("r"); `cmpsoc` requires it to begin with one of a set of
// option letters; `cmpyn` turns a yes/no answer into a logical and says
// what was chosen. Each takes every statement of its kind: a second one
// stops the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

// On entry found = false, cval blank, ival -1, rval -1.0; `wrdno` is the
// value's word number (keywords, "=" and ";" count as words).
void cmpsc(Hvcm& cm, std::string_view keywd, std::string_view exval, std::int32_t wrdno, bool& found,
           std::string& cval, std::int32_t& ival, float& rval, std::string& errmes);

// On success the first character of `value` becomes the letter of `opts`
// that the value word begins with (either case), as `opts` writes it.
void cmpsoc(Hvcm& cm, std::string_view keywd, std::int32_t wrdno, std::string_view opts, bool& found,
            std::string& value, std::string& errmes);

// `keywd` without its "="; `log` is left as it was without a statement.
// The line "(<ymes>.)" or "(<nmes>.)" is printed when the statement is
// present; a blank `nmes` gives "Not " and `ymes` with its first letter's
// case swapped.
void cmpyn(Hvcm& cm, std::string_view keywd, bool& log, std::string_view ymes, std::string_view nmes,
           std::string& errmes);

}  // namespace hv
