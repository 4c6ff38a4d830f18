// A master's servant test fixture: a small model's sets as the model tables
// hold them (two sets of sizes 3 and 2, the second a subset of the first,
// one READ statement), and the misbehaviour a test asks of the test servant
// through a line of the master's Command file.
#pragma once

#include <cstdint>
#include <string>

namespace hv::servant_fixture {

// The table sizes of the model; with `filled` also the master's contents:
// elements a b c / b c, the map (2, 3), the READ flag "y".
void model_tables(bool filled, std::string& errmes);

// The line that asks the servant of calculation `k` for a behaviour:
// "finish" (the default), "fatal", "outrange", "wait" (until told to stop),
// "crash" (ends after its Running file without finishing) or "norun" (stays
// alive without a Running file).
std::string behaviour_line(std::int32_t k, const std::string& behaviour);
// The behaviour asked of the servant of calculation `k` in a Command file.
std::string behaviour_in(const std::string& cmffile, std::int32_t k);

// The values a servant of calculation `k` sends: solution row i, column j
// is 100 k + 10 i + j; its residual ratios.
float solution_value(std::int32_t k, std::int32_t i, std::int32_t j);
float ratio(std::int32_t k, std::int32_t which);

}  // namespace hv::servant_fixture
