// The check of the Command file's extra statements (`mgpeac`): once per
// run, before any pass, every statement whose first word is "xfile",
// "xset", "xsubset", "xwrite", "xdisplay", "xtransfer" or "xvodurar" goes
// to the parser of its kind through its dispatcher (extra/dispatch.h),
// becomes a statement group after the model's own, and leaves the actions
// that the passes carry out on the extra-statement work file (EXS). All
// errors of the Command file are reported before the run stops.
//
// Work files (`mgpebg`, `mgpend`): the EXS file, unformatted sequential,
// one record per action: four blanks, the 2-character action code ("st",
// "ss", "tr", "wr", "ds"), the 4-byte statement-group number; a last record
// "dn" with group 0, written only after an action. The INF file (formatted)
// takes the parsers' messages beside the terminal and is deleted when the
// check ends. Both get unique temporary names and are registered for
// deletion, so no run replaces a user's file or shares them with another.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Checks the extra statements of the stored Command file; `exsuse` is set
// when the EXS file holds action records, which it then stands at the
// start of. `allexs`: the model allows extra statements.
void mgpeac(std::int32_t& exsun, bool& exsop, bool& exsuse, bool allexs, std::int32_t el2un, std::string& errmes);
// Opens both work files (the INF file on `infun`, taken by the caller).
void mgpebg(std::int32_t& exsun, bool& exsop, std::int32_t infun, bool& infop, std::string& errmes);
// Deletes the INF file; stops the run when an extra statement had an error,
// else ends and rewinds a used EXS file.
void mgpend(std::int32_t exsun, bool exsuse, std::int32_t infun, bool& infop, std::string& errmes);

// Writes one EXS record; a failed write stops the run.
void exs_record(std::int32_t exsun, std::string_view actp, std::int32_t igno, std::string& errmes);

}  // namespace hv
