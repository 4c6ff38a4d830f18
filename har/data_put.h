// Putting arrays as new headers of an open Header Array file: integer
// matrices (`putis` from a start row and column, `putim` from row and
// column 1), real matrices (`putrs`, `putrm`), integer and real vectors
// (`putiv`, `putrv`), character strings (`putcv`) and one long text cut
// into strings (`putcsha`). Each checks that the section lies in the
// caller's array, registers it with its long name as the header's data,
// has the Header Array core write the header (the core chooses version 1
// or 3) and echoes what was written.
//
// A caller's character array is a span of strings of one length, the
// caller's string length; a header string is the first `chl` characters of
// its caller string.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void putis(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol,
           std::string_view lname, std::string& errmes);
void putim(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes);
void putiv(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes);
void putrs(std::int32_t unitnr, std::string_view header, std::span<const float> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol,
           std::string_view lname, std::string& errmes);
void putrm(std::int32_t unit, std::string_view header, std::span<const float> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes);
void putrv(std::int32_t unitnr, std::string_view header, std::span<const float> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes);
void putcv(std::int32_t unitnr, std::string_view header, std::span<const std::string> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, std::string& errmes);
// Stores `thisstring` (trailing blanks removed) as pieces of `maxlen`
// characters, at most 10 pieces.
void putcsha(std::string_view thisstring, std::int32_t thisunit, std::string_view header, std::string_view longname,
             std::int32_t maxlen, std::string& errmes);

}  // namespace hv
