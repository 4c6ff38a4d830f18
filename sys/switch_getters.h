// Getters and setters of the run-control switches that the end of a run,
// the fatal-error stop and the error reports read and set: recovery (1),
// program abbreviation (2), silenced terminal (8), Stored-input state (9),
// inputs-storing file (11), stopping (21), report file (23) and write error
// (25). The stores themselves are in sys/switches.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Position 1: r (true) or n.
void hvsrec(bool isrec, std::string& errmes);
// r gives true, n false; another letter is repaired to n and, unless errmes
// begins with "E", reported through peretm (the run goes on).
void hvrec(bool& isrec, std::string& errmes);

// Position 2: the first character of the text (a blank when empty).
void hvsapn(std::string_view apn);
// Position 2 blank-padded to the size of `apn` (an empty text: 1 character).
void hvapn(std::string& apn);

// Position 8: s (true) or n.
void hvssil(bool issil, std::string& errmes);
void hvsil(bool& issil, std::string& errmes);

// Position 9 (a, u, n) and slot 1 (its unit).
void hvssti(std::string_view state, std::int32_t unit, std::string& errmes);
void hvsti(char& state, std::int32_t& unit, std::string& errmes);

// Position 11 (y, n) and slot 2.
void hvssif(bool issif, std::int32_t unit, std::string& errmes);
void hvsif(bool& issif, std::int32_t& unit, std::string& errmes);

// Position 21: the program is stopping.
void hvsstp(bool isstop);
void hvistp(bool& isstop);
bool hvistp();

// Position 23 (y, n) and slot 5 (the report unit).
void hvsrpt(bool isrpt, std::int32_t unit, std::string& errmes);
void hvrpt(bool& isrpt, std::int32_t& rptun, std::string& errmes);

// Position 25: a write error has occurred.
void hvswer(bool iswerr, std::string& errmes);

}  // namespace hv
