// The help screens of the options menu (`mghop`) and of the display and
// terminal sub-menu (`mghxo1`): the two tables of screens, the building of
// one screen and the walk through all of them.
#include "cmf/option_help.h"

#include <algorithm>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "help/manual_refs.h"
#include "sys/basic_help.h"

namespace hv {
namespace {

// Answers a help question from a menu by printing screens of text on the terminal. The two entry
// points let hvibop pick the option out of the answer, then either walk a whole table through
// show_all or look one code up with find_topic and print it with show_topic. A screen is put
// together in memory on a page of blank lines: the heading first, then the body text, then the
// manual references over lines that the body left blank. Nothing is printed until the page is
// complete. The tables stay constant once built, and no other state is kept here between calls.
constexpr std::int32_t kRefMaxLine = 67;  // manual references on a screen
// The two margins go to manrefr2l, for the first and the second line of a reference; the second is
// one larger, which sets a continued reference off from its start.
constexpr std::int32_t kRefMargin1 = 11;
constexpr std::int32_t kRefMargin2 = 12;
// Most body strings bring one blank of their own, so their text starts in column 12; a string with
// two blanks, such as the second line of the DDC screen, starts in column 13. A body string
// therefore has ten characters less than kHelpLineWidth to fill.
constexpr std::size_t kTextIndent = 10;   // blanks before every text line

// A manual reference filling the screen lines `line` and `line`+1.
struct RefSlot {
  // Counted from 1 as on the screen, heading included, so a slot at 13 fills the vector elements
  // 12 and 13. Both lines have to be blank in the body, because the reference replaces whatever
  // stands there.
  std::int32_t line;
  // Key of the reference, handed to manrefr2l together with the fallback text.
  const char* help_id;
  const char* fallback;
};

// One help screen: the codes that select it, its heading and `lines` lines.
// `body` holds lines 4 to `lines` (blank strings for blank lines and for
// the lines of the reference slots).
struct Topic {
  // Lower-case codes that share this screen: typing any one of the six codes from nsm to nas shows
  // the N** screen. A code should stand in one topic of a table only, since the search stops at
  // the first match.
  std::vector<const char*> codes;
  const char* heading;
  const char* title;
  // Number of the last line to print, counted from the top of the page. It must equal the size of
  // the body plus 3: the CPU screen has 9 body strings and so 12 lines. A smaller figure cuts off
  // the end of the text, a larger one prints blank lines after it.
  std::int32_t lines;
  // When a string is added or removed, the line total and the line numbers of the reference slots
  // further down have to move with it, as nothing here works them out.
  std::vector<const char*> body;
  // Empty for a screen without references. Slots take two lines each, so two of them must lie at
  // least two apart, as 18 and 20 do on the CMF screen.
  std::vector<RefSlot> refs;
};

// Screens of the main menu, in the order in which a request for all help shows them. The table is
// handed out by reference, which is what lets find_topic return a pointer to one of its elements.
const std::vector<Topic>& main_topics() {
  // Built on the first call and kept until the program ends. The codes have to be written in lower
  // case, because the lookup compares them exactly and the menu lower-cases its answers. The basic
  // options have no entry here; mghop sends those to hvbhop.
  static const std::vector<Topic> t = {
      {{"eaa"}, "EAA", "Echo all activity", 18,
       {" Echoing activity means reporting all reads, formulas, sets, subsets,",
        " displays, writes, backsolves and updates as they are calculated,",
        " and reporting how many nonzeros are in each submatrix.",
        "",
        " If you are carrying out a simulation, the default is to echo",
        "  activity only during the first step. In this case,",
        "  selecting EAA, or putting the statement \"eaa = yes ;\" in your",
        "  Command file, echoes activity during all steps of a multi-step",
        "  calculation.",
        "",
        " If you are not carrying out a simulation, the default is to echo",
        "  all activity. De-selecting EAA by entering \"-eaa\", or putting",
        "  the statement \"eaa = no ;\" in your Command file, means that no",
        "  activity echoing is done.",
        ""},
       {}},
      {{"cpu"}, "CPU", "Report CPU times", 12,
       {" Option CPU reports CPU processing times  to the screen and",
        " your Log file if you have one.",
        "",
        " The times reported are actual processing times, not elapsed",
        " times, for each stage of the simulation.",
        "",
        " Note that this option only produces valid reports under",
        " some operating systems (such as VAX/VMS) but not others.",
        ""},
       {}},
      {{"cmf"}, "CMF", "Input from a HOLVARD command file", 22,
       {" MERQO-Generated programs can be run using a HOLVARD",
        " Command file. This is a text file of brief commands which give",
        " input details such as the solution method, the number of steps,",
        " file names, the closure and the shocks.",
        "",
        " The syntax of these commands is simple, and the commands are",
        " largely independent of their order.",
        " Command files avoid much user input, and they are simple to",
        " prepare and to edit.",
        "",
        " After selecting CMF and giving the name of the Command file,",
        " the program runs without further input, except for reads",
        " from files or from the terminal.",
        "", "", "", "", "", ""},
       {{18, "hvd1.2.8.1", "[See also Section 2.8.1 of HVD-1.]"},
        {20, "hvd3.2", "[See also Chapter 2 of HVD-3 for further details.]"}}},
      {{"nsm", "neq", "nds", "nwr", "nud", "nas"}, "N**", "Do no eq,displays,writes,assertions,updates,simulations", 15,
       {" Options NEQ, NDS, NWR, NAS, NUD, and NSM allow",
        " you to omit the specified action.",
        "",
        " For the NUD option, updates occur at intermediate steps",
        " but the final update of the data file does not occur.",
        "",
        " For NEQ, no equations are calculated so no simulation",
        " can be carried out.",
        "", "", "", ""},
       {{13, "hvd3.6.1", "[See Section 6.1 of HVD-3.]"}}},
      {{"nir"}, "NIR", "Don't do solution iterative refinement", 15,
       {" The default for MERQO-generated programs is to carry",
        " out iterative refinement of the solution.",
        " Iterative refinement corrects the solution of the equations",
        " and improves its accuracy, at little cost in extra time and",
        " memory.",
        "",
        " Option NIR turns iterative refinement OFF. Select it when the",
        " time taken by iterative refinement is excessive.",
        "", "", "", ""},
       {{13, "hvd3.12.1", "[See Section 12.1 of HVD-3.]"}}},
      {{"nrp"}, "NRP", "Don't reuse pivots", 17,
       {" The default for MERQO-Generated programs is to save the",
        " pivots used to calculate the LU decomposition in the first",
        " step of a multi-step solution, and to reuse them in later",
        " steps.",
        "",
        " This often increases the speed of the solution, but it does",
        " not work for all models.",
        "",
        " Option NRP turns the reuse of pivots OFF, so that pivots are",
        " chosen afresh at every step.",
        "", "", "", ""},
       {{15, "hvd3.12.3", "[See Section 12.3 of HVD-3.]"}}},
      {{"iz1", "kz2"}, "IZ1 and KZ2", "Zero coefficients options", 20,
       {" Zero coefficients are entries of the Equations matrix C which",
        " are calculated to be zero from the current base data, but which",
        " may be nonzero for other base data (for example, the updated",
        " data at later steps of a multi-step solution).",
        "", "",
        "",
        " The default is not to store on the Equations file in step 1",
        " of the multi-step solution, zero coefficients.",
        "",
        " Retaining zero coefficients at the first step helps the reuse",
        " of pivots in later steps.",
        "",
        " If more than one or two steps are taken, it may be",
        " more efficient to choose -IZ1, to keep zero coefficients,",
        " that is, to save them at step 1 to speed up later steps.",
        ""},
       {{8, "hvd3.12.5", "[See Section 12.5 of HVD-3 for definitions.]"}}},
      {{"rqf"}, "RQF", "Required figures agreement (extrap)", 18,
       {" An XAC file (Extrapolation Accuracy file) shows how accurate",
        " the solution is when results are extrapolated from several",
        " multi-step calculations.",
        "",
        " The number of figures of accuracy is reported for each",
        " component of each endogenous variable of the solution and",
        " for backsolved variables.",
        "",
        " Option RQF allows you to set the number of figures of",
        " agreement which you require. This is used to determine",
        " which results are annotated with the comments ERA and XRA.",
        "", "", "", ""},
       {{16, "hvd3.7.2.3", "[See Section 7.2.3 of HVD-3.]"}}},
      {{"svx"}, "SVX", "Select variables on XAC file (later)", 21,
       {" The XAC file (Extrapolation Accuracy file) reports how accurate",
        " the extrapolated solution is.",
        " For each component of each endogenous variable it reports the",
        " number of figures of accuracy which can be relied on, found by",
        " comparing the results of the multi-step calculations from",
        " which the solution is extrapolated.",
        "",
        " The default is to report this information for ALL endogenous",
        " variables plus backsolved variables.",
        "",
        " Option SVX allows you to select the variables for which this",
        " information is given.",
        "", "", "", "", "", ""},
       {{17, "hvd3.7.2.4", "[See Section 7.2.4.2 of HVD-3.]"},
        {19, "hvd3.14.2", "[See also Section 14.2 of HVD-3.]"}}},
      {{"nwe"}, "NWE", "Dont't warn how well equations solved", 15,
       {" Warnings are normally given when one or more of the equations",
        " have not been solved very accurately, that is, when the left-",
        " hand side (LHS) differs from the right-hand side (RHS).",
        "",
        " Option NWE suppresses these warnings.",
        "",
        " These warnings should be taken very seriously. We recommend",
        " that you never suppress them.",
        "", "", "", ""},
       {{13, "hvd3.12.6.1", "[See Section 12.6.1 of HVD-3.]"}}},
      {{"ssi"}, "SSI", "Several subintervals; extrap after each", 16,
       {" Normally when calculating 3 multi-step solutions and",
        " extrapolating from them to obtain a more accurate result,",
        " the extrapolation is carried out after the third and final",
        " solution.",
        "",
        " Option SSI splits the simulation into subintervals.",
        " In each subinterval 3 multistep calculations occur and",
        " the extrapolation is done for that subinterval before the",
        " next subinterval starts.",
        "", "", "", ""},
       {{14, "hvd3.7.3", "[See Section 7.3 of HVD-3.]"}}},
      {{"dto"}, "DTO", "Display, Terminal/Text write Options", 10,
       {" Selecting DTO shows the extra options for DISPLAYs and for",
        " writes to text files or to the terminal.",
        "",
        " It opens a new options screen. When you have finished with it,",
        " enter a Carriage-Return to return to the main options",
        " menu.",
        ""},
       {}},
      {{"m28"}, "M28", "Use SU12 routines (rather than SU24)", 9,
       {" By default, DORPAX and MERQO-generated programs use the newer",
        " SU24 routines to solve the linear equations,",
        " rather than the older SU12 routines.",
        "",
        " Select option M28 if you wish to use the SU12 routines.",
        ""},
       {}},
      {{"sui"}, "SUI", "Save updated formula(initial) data", 16,
       {" By default, DORPAX and MERQO-generated programs do not save",
        " updated values of coefficients whose initial values are",
        " specified by a FORMULA(INITIAL).",
        "",
        " Selecting SUI saves the updated values of these coefficients",
        " in an extra updated data file which holds just these",
        " values.",
        "",
        " To use option SUI, put statements",
        "  \"sui = yes ;\"",
        "  \"updated formula initial data = <filename> ;\"",
        " on your Command file.",
        ""},
       {}},
      {{"nwt"}, "NWT", "Use Newton's method", 12,
       {" Newton's method may be useful for solving models in which",
        " all equations are written as levels equations in the",
        " model's input file.",
        "",
        " It should rarely (if ever) be used in other cases.",
        "", "", "", ""},
       {{10, "hvd3.7.5", "[See Section 7.5 of HVD-3.]"}}},
  };
  return t;
}

// Screens of the display and terminal sub-menu, kept apart from the main table so that a request
// for all help in one menu does not run through the screens of the other. A code from this table
// is not found when asked for in the main menu.
const std::vector<Topic>& display_topics() {
  static const std::vector<Topic> t = {
      {{"dpw"}, "DPW", "Change page width of display file", 6,
       {" Option DPW allows you to change the page width in DISPLAY files.",
        "",
        " Page width can vary from 70 to 200 characters."},
       {}},
      {{"dpl"}, "DPL", "Change page length of display file", 6,
       {" Option DPL allows you to change the page length in DISPLAY files.",
        "",
        " Page length can be greater than or equal to 20 lines."},
       {}},
      {{"ddc"}, "DDC", "Change number of figures after decimal point in displays", 8,
       {" Option DDC allows you to change the number of figures",
        "  after the decimal point in DISPLAY files.",
        "",
        " The number of figures after the decimal point can be",
        "  between 0 and 10."},
       {}},
      {{"dws"}, "DWS", "Do displays and terminal writes at all steps", 14,
       {" The default is to carry out DISPLAY and WRITE statements",
        " to the terminal only at the first step, but not at",
        " subsequent steps of a multistep simulation.",
        "",
        " Option DWS allows these displays and terminal writes at all",
        " steps.",
        "",
        " Used together with a LOG file, this option helps you to trace",
        " the values of a coefficient during the different steps of",
        " the simulation.",
        ""},
       {}},
      {{"twc"}, "TWC", "Terminal writes in column order", 11,
       {" Option TWC selects column order for arrays written to",
        " the terminal instead of the  default which is row order.",
        "",
        " Column order is the col_order described in the HOLVARD",
        " documentation.",
        "", "",
        ""},
       {{9, "hvd4.6", "[See Chapter 6 of HVD-4.]"}}},
      {{"dpn"}, "DPN", "New page in display files only if needed", 13,
       {" By default, option DPN is selected.",
        " Then a page break is put into the Display file only when",
        " it is needed.",
        "",
        " If you want a new page each time a different coefficient is",
        " displayed, remove option DPN by entering \"-DPN\" at the",
        " options screen.",
        "",
        " [The default changed with Release 7.0.",
        "  Before Release 7.0, DPN was not the default.]"},
       {}},
      {{"d1c"}, "D1C", "In display files, show 1-dimensional array as a column", 9,
       {" By default, a 1-dimensional array is shown as a row",
        " (that is, across the page) on display files.",
        "",
        " If option D1C is selected, these are shown as columns",
        " (that is, down the page).",
        ""},
       {}},
      {{"doi"}, "DOI", "In display files, omit \"identical\" row messages", 9,
       {" By default, if two or more rows in a displayed matrix are",
        " equal, the entries of the second and later such rows are not",
        " shown, and a message tells how many \"identical\" rows there",
        " are.",
        " If option DOI is selected, all values are shown and these",
        " \"identical\" rows messages are suppressed."},
       {}},
      {{"nel"}, "NEL", "No element labels on ROW_ORDER or COL_ORDER text files", 11,
       {" Normally writes to ROW_ORDER and COL_ORDER text files",
        " show element names (or numbers where names are not",
        " available) to give the position of each number in the",
        " array.",
        "",
        " If you select option NEL, the element names or numbers are",
        " omitted.",
        " This option affects only ROW_ORDER and COL_ORDER output."},
       {}},
  };
  return t;
}

// Returns the first topic that lists the code, or null when none does. The pointer leads into the
// table passed in, so that table has to outlive it; the two static tables do.
const Topic* find_topic(const std::vector<Topic>& table, std::string_view option) {
  for (const Topic& t : table) {
    // The codes are plain C strings, but comparing them with a string_view compares their
    // characters and not their addresses. The match covers the full length: "eaa" is found, while
    // "ea" or a code with trailing blanks is not, which is why both callers trim the option first.
    if (std::find(t.codes.begin(), t.codes.end(), option) != t.codes.end()) return &t;
  }
  return nullptr;
}

// Builds one screen and prints its lines, each whole.
void show_topic(const Topic& t, std::string& errmes) {
  // A new blank page for each screen, so that lines shorter than those of the screen before leave
  // nothing of it behind.
  std::vector<std::string> m(kHelpPageLines, std::string(kHelpLineWidth, ' '));
  hvbhm(t.heading, t.title, kHelpLineWidth, m, errmes);
  std::size_t line = 3;
  for (const char* text : t.body) {
    tf_assign(m[line++], std::string(kTextIndent, ' ') + text);
  }
  // The references have to come after the body: in the other order the blank strings of the body
  // would wipe them out.
  for (const RefSlot& r : t.refs) {
    // Both halves start blank for every slot. If manrefr2l leaves the second one alone, a blank
    // line is stored and not the rest of an earlier reference.
    std::string l1(kHelpLineWidth, ' '), l2(kHelpLineWidth, ' ');
    std::int32_t len1 = 0, len2 = 0;
    manrefr2l(r.help_id, r.fallback, kRefMaxLine, kRefMargin1, l1, len1, kRefMargin2, l2, len2, errmes);
    tf_assign(m[static_cast<std::size_t>(r.line - 1)], l1);
    tf_assign(m[static_cast<std::size_t>(r.line)], l2);
  }
  // The page is passed whole with the range 1 to t.lines, which leaves out the unused blank lines
  // at its end.
  hvtoac('t', 0, kHelpPageLines, m, 1, t.lines, errmes);
}

// Every screen of the table with the paging prompt after each; false when
// the user stopped at a prompt.
bool show_all(const std::vector<Topic>& table, std::string& errmes) {
  for (const Topic& t : table) {
    show_topic(t, errmes);
    bool done = false;
    // The prompt also follows the last screen. Stopping there gives false as well, and in mghop
    // this keeps the basic options' screens from following.
    hvbbm(done, errmes);
    if (done) return false;
  }
  // True also for an empty table, since there was no prompt at which the user could stop.
  return true;
}

// Reached when a code is neither handled specially nor listed in the table. It only prints a
// message, so the menu can carry on.
void not_available(std::string_view option) {
  hv_to_out('t', 0, " Either '", std::string(tf_trim(option)), "' is not an option or help is not available yet.");
}

}  // namespace

void mghop(std::string_view /*caller*/, std::string& lineop, std::int32_t lop, std::string& option,
           std::string& errmes) {
  static constexpr char kName[] = "MGHOP";
  CallName cn(kName);
  bool isbop = false, all = false;
  // Fills the code and the two flags that steer the branches below. The flag for all screens is
  // tested first because the code is blank in that case and has nothing to look up.
  hvibop(lineop, lop, option, isbop, all, errmes);
  // A trimmed copy for the comparisons, as the option itself may carry trailing blanks that would
  // defeat an exact match.
  const std::string code(tf_trim(option));
  if (all) {
    // The basic options' screens follow the main ones only if the user paged through to the end; a
    // stop at any prompt ends the whole walk.
    if (show_all(main_topics(), errmes)) hvbhop("", true, errmes);
  } else if (isbop) {
    hvbhop(option, false, errmes);
  } else if (code == "nsc" || code == "nse") {
    hv_to_out('t', 0, "\\\\n %% The options NSC and NSE are no longer available.");
    manreftt("hvd3.14.4", " [See section 14.4 of HVD-3.]", errmes);
    // The stop message is built in a string of its own, so the caller's errmes keeps its text.
    std::string stop(llerrmes, ' ');
    tf_set_message(stop, "E-Options NSC/NSE no longer available");
    // Asking for help on a retired code ends the run as a user error, just as choosing that code
    // in the menu does.
    error_stop(kName, stop, user_err_id);
  } else if (const Topic* t = find_topic(main_topics(), code)) {
    show_topic(*t, errmes);
  } else {
    not_available(option);
  }
}

void mghxo1(std::string& lineop, std::int32_t lop, std::string& option, std::string& errmes) {
  static constexpr char kName[] = "MGHXO1";
  CallName cn(kName);
  bool isbop = false, all = false;
  hvibop(lineop, lop, option, isbop, all, errmes);
  // There is no branch for basic options here: such a code is looked up in the display table like
  // any other and ends in the message below if no screen lists it.
  if (all) {
    // The result is dropped because no further screens follow these, so stopping early and
    // reaching the end come to the same.
    show_all(display_topics(), errmes);
  } else if (const Topic* t = find_topic(display_topics(), tf_trim(option))) {
    show_topic(*t, errmes);
  } else {
    not_available(option);
  }
}

}  // namespace hv
