// The coefficients and work files of an automatic-accuracy run of the test
// program. The fixture model's data are the levels of X1 and X2: two
// scalar real coefficients, 1 "X1" and 2 "X2", both changed by update
// formulas. Their current values build the system of a pass; their updated
// values are the levels a pass reaches. Besides them: the SLC file of the
// pre-simulation values (written at the start, kept open as the file this
// run writes), the Equations work file of a subinterval's first full
// matrix, and the end-solution file of a subinterval.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fixture_sim_model.h"

namespace hv::simprog {

// The two coefficients into the model tables, current values `x0`.
void install_coefficients(const double (&x0)[2]);

std::array<float, 2> current_values();
void set_current_values(double x1, double x2);
void set_updated_values(double x1, double x2);

// The SLC file: "CSCL" and the coefficients' current values under their
// four-digit headers; it stays open on its unit as the SLC file of the run.
void write_slc_file(const std::string& path);

// The full matrix of `m` onto the Equations work file on `unit` from its
// start, one record per entry (value, row, column); returns the count.
std::int32_t write_equations_work_file(std::int32_t unit, const simfix::SimModel& m);

// The end-solution file on `unit` from its start: the total column
// (number 0) with `values`.
void write_end_solution(std::int32_t unit, const std::vector<float>& values);

// Opens `name` on a new unit; stops the program when it cannot.
std::int32_t open_unit(const std::string& name, const char* status, const char* form);

}  // namespace hv::simprog
