// Whole coefficients written outside the model's WRITE statements: all
// values of a kind, one header each, to the run's values-dump file at
// every step (`mgdcuvalls`), and one coefficient parked on a scratch
// Header Array file of its own and read back (`mgrwcsscr`), by which the
// memory code frees a coefficient between its uses.
//
// Dump headers: a prefix ("I<subinterval>M<calculation>", or "PSJ" in a
// VoduRar job), the step ("S<step>", or "AP<step>" during the approximate
// run of a complementarity simulation) and the array ("C", "U" or "V" and
// its number), cut at 40 characters. A scratch file is <name>.har in the
// program's scratch folder; its one header is the coefficient's number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `csvctp`: "cs" the current values of the allocated coefficients, "uc"
// the updated values of the coefficients with update formulas, "vc" the
// variables of status "b" or "c".
void mgdcuvalls(std::string_view csvctp, std::string& errmes);

// The dump header of array `n` of kind letter `kind` ('C', 'U', 'V').
std::string dump_header_name(char kind, std::int32_t n);

// `action` "w" writes coefficient `thiscsno` to its scratch file, "r"
// reads it back.
void mgrwcsscr(std::string_view action, std::int32_t thiscsno, std::string& errmes);

}  // namespace hv
