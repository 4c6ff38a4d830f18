// Allocators of the engine's table stores that the set-up calls before the
// Table file is read: the coefficient lists of the variables (`allcmv`),
// the index names (`allin`), the argument sets of the coefficients
// (`allcss`) and of the variables (`allvcs`), the range-check letters
// (`alcsvr`), the occurrence lists of variables and equations
// (`alloccinfo`, both sizes raised to 1), and the argument-set lists
// (`allbvs`, `allcvs`) and tables (`allbvc`, `allcvc`) of the backsolved
// and condensed variables. Each records its size and obtains its arrays;
// arrays already held, or memory that cannot be had, stop the run
// (alloc_err_id, status 5014). Text columns start blank, numbers 0.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void allcmv(std::int32_t n, std::string& errmes);
void allin(std::int32_t n, std::string& errmes);
void allcss(std::int32_t n, std::string& errmes);
void alcsvr(std::int32_t n, std::string& errmes);
void allvcs(std::int32_t n, std::string& errmes);
void alloccinfo(std::int32_t neqocc, std::int32_t nvcocc, std::string& errmes);
void allbvs(std::int32_t n, std::string& errmes);
void allcvs(std::int32_t n, std::string& errmes);
void allbvc(std::int32_t n, std::string& errmes);
void allcvc(std::int32_t n, std::string& errmes);

}  // namespace hv
