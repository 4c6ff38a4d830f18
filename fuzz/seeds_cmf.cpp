// Writes the seed corpus of the Command-file reader's fuzz target: small
// Command files of the statements the program reads (files, sets and
// subsets, the extra statements, options, debug options), with comments,
// quoted words, statements split over lines, parameter references "<pd>",
// a line at the width limit and a closing end-of-file character, into
// <corpus root>/cmf_read/; and the corpus of the extra-statement check's
// target, into <corpus root>/extra_check/.
// Usage: seeds_cmf <corpus root>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace {

void write(const std::string& dir, const char* name, std::initializer_list<std::string> lines,
           const std::string& tail = "") {
  std::ofstream out(dir + "/" + name, std::ios::binary);
  for (const std::string& l : lines) out << l << "\n";
  out << tail;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seeds_cmf <corpus root>\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/cmf_read";
  std::filesystem::create_directories(dir);
  write(dir, "statements.cmf",
        {"! A Command file of the model", "auxiliary files = mymodel ;", "file BASEDATA = \"my data.har\" ;",
         "file \"OUT=1\" = \"a!!b.har\" ;  ! comment after a statement", "updated file BASEDATA = new.har ;",
         "method = euler", "  ;", "steps = 2 4 6 ;", "NRP = y ; CPU=e;", "model = ;", "verbal description =",
         "a description over", "two lines ;", "identifier = say !!hello ;"});
  write(dir, "extra.cmf",
        {"xset REG = (a,b) ;", "xset COM (c1-c3) ;", "xsubset SUB is subset of REG ;", "xfile LIST = new.har ;",
         "xf OTHER = other.har ;", "xwrite (all,r,REG) coef(r) to file LIST header \"ABCD\" ;",
         "xdisplay coef ;", "xtransfer HEAD from file OTHER ;", "xtransfer unread from file OTHER ;",
         "xvodurar anything ;"});
  write(dir, "options.cmf",
        {"debug options = 5 12 5 ;", "WriteHAV2 = i ;", "tear-case = 3 ;",
         "data job min memory = yes ;", "display width = 100 ;", "log file = run.log ;",
         "start with MMNZ = 200000 ;", "Solution file = sol ;"});
  write(dir, "params.cmf",
        {"file BASEDATA = <p1>.har ;   ! data of <p2>", "identifier = <p2> and <p9> ;", "file X = <p3> ;",
         "version = <p10> ;", "! <p1> <p2> <p3> in a comment", "shock x = <p1>;"});
  write(dir, "width.cmf",
        {std::string(498, 'a') + " ;", "file X = " + std::string(490, 'b') + " ;", "! " + std::string(520, 'c')},
        "\x1a");
  write(dir, "quotes.cmf",
        {"file A = \"x;y\" ;", "identifier = \"unfinished ;", "! \"quoted\" comment", "last = no semicolon"},
        "\x1a");

  // The extra-statement check's corpus: each kind of extra statement,
  // correct and faulty, against the target's logical files INFILE and
  // OUTFILE.
  const std::string xdir = std::string(argv[1]) + "/extra_check";
  std::filesystem::create_directories(xdir);
  write(xdir, "file.cmf",
        {"xfile (new) XOUT \"xout.har\" ;", "xfile (text, new, spreadsheet, separator = \"TAB\") T #info# ;",
         "xfile (old,header) XIN \"in.har\" ;", "xfile (new,gams) G ;", "xfile X ;"});
  write(xdir, "transfer.cmf",
        {"xfile (new) XOUT \"xout.har\" ;", "xtransfer unread from file INFILE to file XOUT ;",
         "xtransfer (IfHeaderExists) \"ABCD\" from file INFILE to file XOUT ;",
         "xtransfer unread from file INFILE to updated file ;",
         "xtransfer unwritten from file INFILE to file XOUT ;"});
  write(xdir, "vodurar.cmf",
        {"xvodurar (begin) ;", "xfile (new) XV ;", "xtransfer unread from file INFILE to file XV ;",
         "xvodurar (END) ;", "xvodurar (end) ;"});
  write(xdir, "faulty.cmf",
        {"xfile (sse,text,new) T ;", "xfile (new) infile ;", "xtransfer \"ABCDE\" from file OUTFILE to file INFILE ;",
         "xvodurar begin ;", "xfile (new) X \"a\" \"b\" #c# #d# ;", "xtransfer unwritten from file INFILE to updated file ;",
         "xfile a<=b 3.5.1 x.y $pos #open ;", "xtransfer (IfHeaderExists) \"\" from file INFILE to file OUTFILE ;"});
  write(xdir, "others.cmf",
        {"xset REG (r1-r3) ;", "xsubset SUB is subset of REG ;", "xwrite FLOW to file OUTFILE ;", "xdisplay FLOW ;"});
  return 0;
}
