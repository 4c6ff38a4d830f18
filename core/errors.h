// Error returns through the message argument and the failure reports:
// the error-return trail (`peret`, `peretm`), the coded checks (`tsteqi`,
// `tstlei`, `tsteqc`), the capacity check (`incpar`), the reports of failed
// allocation, release, read, write, end of file and internal write, the file
// layer's error text (`hvtios`) and the write-error reminder (`hvrpwe`).
//
// A message argument `errmes` is a std::string whose size is its field
// length (70 in the system's routines); texts put into it are cut or
// blank-padded to that length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/stop.h"

namespace hv {

// "  (ERROR RETURN FROM ROUTINE: " + subnam + ")".
void peret(std::string_view subnam);
// An empty line, the trail line, and "  (" + errmes + ")".
void peretm(std::string_view subnam, std::string_view errmes);

// Coded checks; errval is like "E 1 110". A failed check ends the run with
// the decoded code as message: as an internal error, or with the class
// `errid` (user_err_id for a check of what a file holds).
void tsteqi(std::int32_t n1, std::int32_t n2, std::string_view errval, std::string& errmes,
            std::int32_t errid = prog_err_id);
void tstlei(std::int32_t n1, std::int32_t n2, std::string_view errval, std::string& errmes,
            std::int32_t errid = prog_err_id);
void tsteqc(std::string_view ch1, std::string_view ch2, std::string_view errval, std::string& errmes,
            std::int32_t errid = prog_err_id);

// Stops the run when parval < testva: as an internal error, or with the
// class `errid` (user_err_id when testva is a count read from a file).
void incpar(std::int32_t testva, std::int32_t parval, std::string_view parnam, std::string& errmes,
            std::int32_t errid = prog_err_id);

void hvaerr(std::int32_t astat, std::string& errmes);
void hvderr(std::int32_t astat, std::string& errmes);
void hvrerr(std::int32_t unit, std::int32_t ios, std::string& errmes);
void hvwerr(std::int32_t unit, std::int32_t ios, std::string& errmes);
void hveofe(std::int32_t unit, std::string& errmes);
void hviwer(std::int32_t ios, std::string& errmes);
void hvtios(std::int32_t iostat);
void hvrpwe(std::string& errmes);

}  // namespace hv
