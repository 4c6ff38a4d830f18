// Stored set expressions and the evaluator's stacks (members of `mgbas1`):
// their allocators and growth routines, the conversions between operator
// characters and term codes, and the four headers in which the stored
// expressions travel on a Header Array file ("NTSE", "SXPA", "NSSG",
// "SSGA"). Term codes: a positive term is a set number; -1 "(", -2 ")",
// -3 union "u", -4 intersection "i", -5 disjoint union "+", -6 complement
// "-", -7 relative complement "\"; -(20 + k) the k-th single element.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

inline constexpr std::int32_t kAddForSingleton = 20;

void mgasetexpstack(bool uselowvalues, std::string& errmes);
void mgrasetexpopstack(std::int32_t n, std::string& errmes);
void mgrasetexpeltstack(std::int32_t n, std::string& errmes);
void mgrasetexpstack(std::int32_t n, std::string& errmes);
void mgantermssetexp(std::int32_t n, std::string& errmes);
void mganumsetsingleton(std::int32_t n, std::string& errmes);
void mgantermnsing(std::int32_t n, std::string& errmes);
void mgrantermssetexp(std::int32_t n, std::string& errmes);
void mgranumsetsingleton(std::int32_t n, std::string& errmes);
void mgrantermnsing(std::int32_t n, std::string& errmes);
void mgasetexparray(std::int32_t n, std::string& errmes);
void mgrasetexparray(std::int32_t n, std::string& errmes);
void mgasetsingletonarray(std::int32_t n, std::string& errmes);
void mgrasetsingletonarray(std::int32_t n, std::string& errmes);

std::int32_t mgsetopasint(char thisop, std::string& errmes);
char mgsetopaschar(std::int32_t thisopint, std::string& errmes);
bool mgintissetop(std::int32_t thisint, char& intasopchar, std::string& errmes);

void mgwrsetexpinfo(std::int32_t numst, std::int32_t outunit, std::string& errmes);
void mgrdsetexpinfo(std::int32_t numst, std::int32_t readunit, std::string& errmes);

}  // namespace hv
