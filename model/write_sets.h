// WRITE statements of sets and set mappings: every set whose elements are
// known, one header each under a name that clashes with no set's element
// header (`mgwase`); one set as a header, a text array or a GAMS SET
// statement (`mgwse`, `mgwseg`); the values of a set mapping as codomain
// positions or element names, for its whole domain, a subset of it or one
// element (`mgwmap`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void mgwase(char flform, std::int32_t actun, bool fstpas, bool vodurarpass3, std::string& errmes);

void mgwse(char flform, std::int32_t actun, std::int32_t setno, std::string_view header, std::string_view lname,
           std::string& errmes);

void mgwseg(std::int32_t actun, std::int32_t setno, std::string& errmes);

// Only entry 1 of fullargsetno, argsetno and argeltno is used; writearg 0
// or less writes one element.
void mgwmap(std::int32_t flno, std::string_view thisheader, char wrmapc, std::int32_t csno, std::int32_t writearg,
            std::span<const std::int32_t> fullargsetno, std::span<const std::int32_t> argsetno,
            std::span<const std::int32_t> argeltno, bool fndlnm, std::string_view longnamefromtabfile,
            std::int32_t actun, std::int32_t numsstouse, bool ignorevodurarss, std::string& errmes);

}  // namespace hv
