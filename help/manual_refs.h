// Manual references in messages: the two entry points through which the
// rest of the library cites a section of the manual by its help id
// (`manreftt` prints the reference, `manrefr2l` returns it as two lines),
// and the choice between the built-in table and the local manual
// (`hvwhichmanref`) with the version notes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Prints the reference for help id `manrefid` on the terminal and in the
// log (one or two lines), followed by any version notes. `oldmess`, the
// older fixed citation, is accepted and not printed; `errmes` is the
// caller's message argument, passed on and never written.
void manreftt(std::string_view manrefid, std::string_view oldmess, std::string_view errmes);

// Returns the reference as two lines laid out within `reqmaxll` (0 for 79,
// or 48 to 79) with the left margins `lhmargin1` and `lhmargin2` (0 to 21);
// prints nothing. Each line must hold at least the maximum line length; the
// lengths come back without trailing blanks (a one-line reference gives a
// blank second line of length 1).
void manrefr2l(std::string_view manrefid, std::string_view oldmess, std::int32_t reqmaxll,
               std::int32_t lhmargin1, std::string& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t lhmargin2, std::string& manrefmess2, std::int32_t& lenmanrefmess2,
               std::string_view errmes);

// Hands `manreftt` to the runtime core, whose arithmetic-problem report
// cites the manual; done when the program starts.
void register_manual_ref_hooks();

namespace manref {

// The section number (12 characters) and title (70 characters) of a help
// id, taken from the built-in table or the local manual by their dates, and
// the version notes: the first `mmextramess` (at least 6) lines of
// `extramess` (80 characters each) are set, `haveextramess` tells that
// notes were made.
void hvwhichmanref(std::string_view manrefid, std::string& secno, std::string& longtext,
                   bool& haveextramess, std::int32_t mmextramess, std::span<std::string> extramess,
                   std::string_view errmes);

}  // namespace manref
}  // namespace hv
