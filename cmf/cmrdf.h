// The Command-file reader (`cmrdf`): cleans each line of control
// characters, removes its comment, splits it into words, recognises each
// statement against the table of statement prototypes and stores it in the
// statement store (cmf/hvcm.h) with its keywords spelled out in full.
//
// It runs twice over the same lines: the counting pass (`prelim`) stores
// nothing, counts the statements into `ncm` and puts the number of
// characters they need into cmst(1); the storing pass echoes the lines,
// reports the errors of statements and fills the store. Errors in the
// characters of a line, a line too long and a full store stop the run;
// errors in statements come back through `doneok`.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// `unit` 0 reads the loaded lines of the in-memory Command file, another
// unit an open formatted file (rewound first, closed at the end of the
// storing pass). `scmd` holds the `nscmd` prototypes.
void cmrdf(std::int32_t unit, std::int32_t nscmd, std::span<const std::string> scmd, bool prelim, bool& doneok,
           std::string& errmes);

}  // namespace hv
