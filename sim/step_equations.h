// The linear equation system of a simulation step, read from the Equations
// file (`rdeq4`): the model identification, the variables with their
// component counts, the number of equations (header NROW) and the full
// matrix of coefficients in compressed-column form, one column per variable
// component in variable order: values NONZ into `a`, rows RPOS into `irn`
// (both from position `entst`) and column starts CPTR into `colptr` (from
// position `ptrst`), `colptr`(ptrst+totnum) one past the last entry. Every
// count, row and column pointer is checked; every failure stops the run.
// On a "4b" file NROW is the header's name record followed by a record of
// 4 blanks and the count.
//
// `hveqn0` names row `eqnum` of the matrix for messages: the equation
// block's name with the element names of its position when the set,
// element and equation tables are available, else "number <eqnum>".
//
// Arrays are 1-based by position: position k is element k-1 of the span.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void rdeq4(std::int32_t eqsuni, std::int32_t mmvnme, std::string_view name1, std::int32_t mmtote,
           std::string_view name3, std::int32_t llicn, std::string_view name4, std::int32_t llirn,
           std::string_view name5, std::int32_t mmtcol, std::string_view name6, std::int32_t entst,
           std::int32_t ptrst, std::string& model, std::int32_t& versio, std::string& modeli, std::int32_t& nvar,
           std::span<std::string> var, std::span<std::int32_t> ncomp, std::int32_t& nequat, std::int32_t& totnz,
           std::span<float> a, std::span<std::int32_t> irn, std::int32_t& totnum, std::span<std::int32_t> colptr,
           std::string& errmes);

// `eqstn` holds the index sets of all blocks, one block after another;
// with `useqst` only the blocks of status "c" take rows.
void hveqn0(std::int32_t eqnum, bool stav, std::int32_t mmnst, std::int32_t numst, std::span<const std::int32_t> ssz,
            std::string_view stelst, std::span<const std::int32_t> elad, bool stelav, std::int32_t mmel,
            std::span<const std::string> stel, bool eqav, std::int32_t mmneq, std::int32_t numeq,
            std::span<const std::string> eqnam, std::span<const std::int32_t> eqnind, std::span<const char> eqstat,
            bool useqst, std::int32_t deqstn, std::span<const std::int32_t> eqstn, std::string& chr,
            std::int32_t& lchar, std::string& errmes);

}  // namespace hv
