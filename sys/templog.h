// The temporary log of a run: opened at start-up (`hvtlog`) so that every
// line written before a log file is chosen is kept, copied into the chosen
// log file (`hvplog`), or ended when the options are finished (`hvtlg`):
// deleted, or kept as the run's log when the user asked for that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// The line written at the end of the temporary log before it is copied.
inline constexpr std::string_view kTempLogMarker = "$$$XYXYXY$$$";

// Opens the first free temporary log hvxx1.log, hvxx2.log, ... of the
// current folder on a fresh unit, makes it the log (mode b) and writes its
// heading naming the program `prognv` and the release. After 200 failed
// openings the run stops with "E-Unable to open temporary log file".
void hvtlog(std::string_view prognv, std::string& errmes);

// The heading of a log, the temporary one or one that does not take its
// lines: when it was created, by the program `prognv`, with which release.
void write_log_heading(std::int32_t unit, std::string_view prognv, std::string& errmes);

// Copies everything written to the temporary log into the formatted file
// open on `logun` (lines without trailing blanks, an empty line as one
// blank), then deletes the temporary log. The log mode must be l when the
// terminal is silenced and b otherwise ("E-Unexpected TLOGCH"). The caller
// then sets the log mode on `logun` and clears its `tlogop`.
void hvplog(std::int32_t logun, std::string& errmes);

// Ends the temporary log when `tlogop` is true: deleted (log mode n) unless
// `kptlog`, in which case it stays the run's log; `tlogop` becomes false.
// In every case the log file's name goes into the report file when both are
// open.
void hvtlg(bool& tlogop, bool kptlog, std::string& errmes);

}  // namespace hv
