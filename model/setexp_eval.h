// The set-expression evaluator: `mgstexp` works out the elements (or only
// the size) of a set defined by a stored expression over other sets and
// single elements, with union "u", intersection "i", disjoint union "+",
// complement "-" and relative complement "\", all of one precedence and
// grouping from the left, and parentheses. It runs on the stacks of
// `mgbas1` (model/setexp_stacks.h) and hashes one operand of each operator
// in the duplicate table (model/dup_table.h). `mgstexp1` renders a stretch
// of a stored expression as text for the failure reports.
//
// Caller word "mg" (the set builder): operand elements come from the
// element tables, sizes from `SSZ`, and a disjoint union with a common
// element or a complement that is not contained stops the run. Caller
// word "mq" (the extra SET statements of a Command file): elements come
// from and go to the element scratch file on `eltun` (52-character records,
// short then long name), sizes from `STSZUB`, and those two failures are
// reported as semantic errors of the statement and returned in `errortype`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Statement context of an "mq" caller, handed unchanged to the
// semantic-error report (`mqsme2`, model/semantic_error.h) with the stored
// Command-file statements.
struct MqStatementContext {
  bool extras = false;
  std::int32_t rdlno = 0;
  std::int32_t sttok = 0;
  std::int32_t cmdnum = 0;
};

// Evaluates the stored expression of set `setno`. With `doelements` the
// result elements are element-stack entries `neweltstart` to
// `neweltstart` + `setsize` - 1; with `justdosize` only `setsize` is worked
// out (disjoint unions and complements only). `errortype` (a 20-character
// field) is blank, "disj union" or "set comp"; `doneok` is false only after
// such a failure of an "mq" caller.
void mgstexp(std::string_view caller, std::int32_t setno, std::int32_t eltun, bool doelements, bool justdosize,
             std::int32_t infun, const MqStatementContext& ctx, bool& doneok, std::string& errortype,
             std::int32_t& setsize, std::int32_t& neweltstart, std::string& errmes);

// Renders terms `startpos` to `endpos` of the stored expressions into
// `thisexpression` (its length is the buffer's; the rest stays blank):
// operators as their character, singletons quoted, sets by name.
// `isset` tells that the range is one set term.
void mgstexp1(std::int32_t wholeexpressionstartpos, std::int32_t setsingletonarrayskipthisexp,
              std::int32_t startpos, std::int32_t endpos, std::int32_t mmnst, std::span<const std::string> stnam,
              bool& isset, std::string& thisexpression, std::string& errmes);

}  // namespace hv
