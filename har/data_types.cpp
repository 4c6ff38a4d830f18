// Data type codes of Header Array headers.
#include "har/data_types.h"

#include <array>

#include "core/textfield.h"

namespace hv {

namespace {

// Answers questions about a header's type code from one constant table, in which each row holds a
// code and its properties. The public predicates go through `ask`, which looks the row up with
// `find` and reads one flag, except that the test for reals joins two of them. The description in
// words is chosen through the same predicates, so a new code needs only a row here. There is no
// changing state and no order of calls to keep.
struct TypeCode {
  std::string_view code;
  bool ischar, isint, isdouble, issingle, hasse, is7, is2, isv3;
};

// The flags follow the member order of `TypeCode`, and a swapped pair would still compile. Exactly
// one of the first four is true in each row, so the order of tests in `descdatatype` does not
// matter. Case is significant: "RE" is 7-dimensional, "re" is version 3.
constexpr std::array<TypeCode, 15> kCodes = {{
    {"1C", true, false, false, false, false, false, false, false},
    {"cl", true, false, false, false, false, false, false, true},
    {"ce", true, false, false, false, true, false, false, true},
    {"2I", false, true, false, false, false, false, true, false},
    {"il", false, true, false, false, false, false, false, true},
    {"ie", false, true, false, false, true, false, false, true},
    {"2R", false, false, false, true, false, false, true, false},
    {"RL", false, false, false, true, false, true, false, false},
    {"RE", false, false, false, true, true, true, false, false},
    {"rl", false, false, false, true, false, false, false, true},
    {"re", false, false, false, true, true, false, false, true},
    {"DL", false, false, true, false, false, true, false, false},
    {"DE", false, false, true, false, true, true, false, false},
    {"dl", false, false, true, false, false, false, false, true},
    {"de", false, false, true, false, true, false, false, true},
}};

// The result points into the constant table and stays valid throughout the run; an unknown or
// blank code gives null.
const TypeCode* find(std::string_view dtype) {
  const std::string_view t = tf_trim(dtype);
  for (const TypeCode& c : kCodes) {
    if (c.code == t) return &c;
  }
  return nullptr;
}

// The flag is a template argument, so each predicate is one instantiation. The null test must come
// before the member access.
template <bool TypeCode::*F>
bool ask(std::string_view dtype) {
  const TypeCode* c = find(dtype);
  return c != nullptr && c->*F;
}

}  // namespace

bool datatpischar(std::string_view dtype) { return ask<&TypeCode::ischar>(dtype); }
bool datatpisint(std::string_view dtype) { return ask<&TypeCode::isint>(dtype); }
bool datatpisdouble(std::string_view dtype) { return ask<&TypeCode::isdouble>(dtype); }
bool datatpisrealsingle(std::string_view dtype) { return ask<&TypeCode::issingle>(dtype); }
bool datatpisreal(std::string_view dtype) { return datatpisdouble(dtype) || datatpisrealsingle(dtype); }
bool datatphasseteltinfo(std::string_view dtype) { return ask<&TypeCode::hasse>(dtype); }
bool datatpis7dim(std::string_view dtype) { return ask<&TypeCode::is7>(dtype); }
bool datatpis2dim(std::string_view dtype) { return ask<&TypeCode::is2>(dtype); }
bool datatpisv3(std::string_view dtype) { return ask<&TypeCode::isv3>(dtype); }

void descdatatype(std::string_view dtype, std::string& descstring, std::int32_t& lendescstring) {
  std::string_view words;
  if (datatpisrealsingle(dtype)) {
    words = "real (single)";
  } else if (datatpisdouble(dtype)) {
    words = "real (double)";
  } else if (datatpisint(dtype)) {
    words = "integer";
  } else if (datatpischar(dtype)) {
    words = "string-valued";
  } else {
    return;
  }
  tf_assign(descstring, words);
  // This is the full length of the words, even when `descstring` was too short for them: "dl" into
  // 4 characters leaves "real" but gives 13. Callers must not use it unchecked as an index into
  // the string.
  lendescstring = static_cast<std::int32_t>(words.size());
}

}  // namespace hv
