// Proof of one subset relation and the filling of its subset map:
// `mgssel` by element names (through the duplicate table, with the plain
// search beside it under debug switch 249), `mgssen` by the positions on an
// integer header of a data file, and `mgssc` for a complement set, from the
// subset maps of the set it subtracts. Every failure stops the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Entries ssmpskippos+1 .. ssmpskippos+SSZ(setno1) of SSMP become the
// positions in set setno2 of the elements of set setno1.
void mgssel(std::int32_t setno1, std::int32_t setno2, std::int64_t ssmpskippos, std::string& errmes);

// The same from the integer header `header` of logical file rdfno, opened
// on `unit` unless it is the file open there (lfnord).
void mgssen(std::int32_t rdfno, std::int32_t& lfnord, std::int32_t rdfsno, std::int32_t unit,
            std::string_view header, std::int32_t litsz, std::int32_t bigsz, std::int64_t ssmpskippos,
            std::string& errmes);

// The map of the complement subset of SUBSET statement igno, once a run.
void mgssc(std::int32_t igno, std::string& errmes);

}  // namespace hv
