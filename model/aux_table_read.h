// Reading the model description tables from the Auxiliary Table file.
// `mgrxt1` fills every family but the variables, equations and
// complementarities: statement groups, formulas with their left-hand-side
// mapping list, loop records (at most 600; each gets loop value -1 and the
// unit of its split Statement file), index names, coefficients with their
// argument-set starts, sets (room beyond the count marked "?"), the stored
// set expressions and the evaluator's stacks, subsets, logical files, and
// the READ (coefficient taken from its group), TRANSFER, WRITE (table lists
// at most 10000) and DISPLAY statements. `mgrxt2` fills the variables, the
// equations with the condensed-equation names, and the complementarities.
// The header echo is off while they read. They apply the rules of the
// headers whose entries size a later read or a derived table as they read
// them (`check_as_read`); the rest of the rules are applied once every
// table is read (`check_aux_tables`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `datext` receives the "DTXT" text cut or padded to its length; `numucs`
// the "NUCS" value (unchanged without coefficients).
void mgrxt1(std::int32_t axtun, std::string_view caller, std::string& datext, bool pgdoeq, std::int32_t& numucs,
            std::string& errmes);
void mgrxt2(std::int32_t axtun, std::string_view caller, bool pgdoeq, bool pgdsim, std::string& errmes);

}  // namespace hv
