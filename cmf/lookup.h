// Statement lookup and word access: the only way statement readers reach
// the stored statements (cmf/hvcm.h). `cmgnck` takes the next untaken
// statement that begins with a keyword phrase; `cmgnwc` returns one word of
// a statement; `statement_words` gives all its words without taking it;
// `cmrfpc` copies the rest of a statement; `cmexwd` requires a given word;
// `cmsep` shows where in a statement an error lies. `blank_words` is the
// splitter of keyword phrases and prototypes (words between blanks).
//
// Positions within a statement count from 1 at its first character; `cmsep`
// takes an index into cmch itself. Words are runs of characters other than
// blank and tab, a word that opens with a double quote running to the next
// one. Taken statements are still read and reported on normally. Every
// failure stops the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cmf/hvcm.h"

namespace hv {

// The first untaken statement (file order) whose leading words equal the
// words of `keywrd`, ignoring case and without abbreviation; taken and its
// number returned, or 0 (store unchanged). A blank phrase takes the first
// untaken statement.
void cmgnck(Hvcm& cm, std::string_view keywrd, std::int32_t& number, std::string& errmes);

// The words of `t` between blanks (a phrase or a prototype).
std::vector<std::string_view> blank_words(std::string_view t);

// The words of statement `k`, as cmgnwc counts them (a double-quoted word
// is one word), read without taking the statement.
std::vector<std::string> statement_words(const Hvcm& cm, std::int32_t k, std::string& errmes);

// Word number skip+1 of statement `cmdnum` from position `positn` into
// `word` (a field: padded or cut); `nextp` is the position after it.
void cmgnwc(Hvcm& cm, std::string& word, std::int32_t cmdnum, std::int32_t positn, std::int32_t& nextp,
            std::int32_t skip, std::string& errmes);

// Whether statement `cmdnum` holds word number skip+1 from position
// `positn`, as cmgnwc counts words (a double quote without a partner counts
// as a word there, for cmgnwc to report). Nothing is printed.
bool cmgnwc_has_word(const Hvcm& cm, std::int32_t cmdnum, std::int32_t positn, std::int32_t skip);

// The characters of statement `cmdnum` from position `cpos` to its end into
// the blanked field `cmd`, as many as fit.
void cmrfpc(Hvcm& cm, std::int32_t cmdnum, std::int32_t cpos, std::string& cmd, std::string& errmes);

// Requires the word that cmgnwc(cmdnum, startp, skip) gives to equal
// `exword` (case and trailing blanks ignored); `nextp` as cmgnwc sets it.
void cmexwd(Hvcm& cm, std::string_view exword, std::int32_t startp, std::int32_t& nextp, std::int32_t skip,
            std::int32_t cmdnum, std::string& errmes);

// Prints statement `cmdnum` (or a 76-character window of it) with "?" under
// cmch index `cmchps` and the line naming the statement and character;
// `type` "sy" (syntax) or "sm" (semantic). The caller then stops the run.
void cmsep(Hvcm& cm, std::string_view type, std::int32_t cmdnum, std::int32_t cmchps, std::string& errmes);

}  // namespace hv
