/*
 * Answers a numeric code with its text from two separate tables, one behind each exported
 * function. A call runs the shared lookup over its own table: a hit hands out a pointer to
 * constant text, a miss writes the code into a per-thread buffer and returns that, so the result
 * is not null in either case. The tables reuse numbers with different meanings: 1 is about an
 * expected character in one and an uninitialized compiler in the other, so the caller has to know
 * which function a code belongs to. Placeholders such as %s come back unfilled, and supplying
 * matching arguments is up to the caller.
 */
#include "qzlang/qzlang.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "platform/Format.h"

namespace {

// One code, or a run of consecutive codes, that answers one text. Codes that share
// a text share the pointer too.
struct CodeText {
  // Both ends belong to the run, so a single code is written twice, as in {3000, 3000}. An entry
  // whose last lies below its first would match nothing. The fields must be unsigned: 65000 and
  // 65001 do not fit a signed 16-bit type.
  uint16_t first;
  uint16_t last;
  // Must not be null, because Find answers null for a miss and such an entry would look like one.
  // An empty text is allowed and counts as a hit. The pointers lead to literals or constexpr
  // arrays with static storage, so nobody frees them.
  const char* text;
};

// Scans from the front and answers the first entry whose range holds the code, or null when none
// does. The tables need no sorting for this, but where two ranges overlapped, the later entry
// would be hidden for the codes they share. The span lets one function serve both tables, whatever
// their length.
const char* Find(std::span<const CodeText> table, uint16_t code) {
  // Both comparisons include their bound: 3015 lies within {3013, 3017} and gets that text, while
  // 3018 is past that run and below the next entry, 3020, so the search runs to the end.
  const auto it =
      std::find_if(table.begin(), table.end(), [code](const CodeText& e) { return code >= e.first && code <= e.last; });
  // The end iterator has no entry behind it, so a miss has to become null before text is read.
  return it == table.end() ? nullptr : it->text;
}

// Texts answered by more than one code.
constexpr char kLinkInternal[] = "PLCLINK.DLL Internal error";
// Answers 3003, 3010 and 3012, so someone who sees the text alone cannot tell which of the three
// codes came up.
constexpr char kDownloadOpen[] = "Can't open file while executing download";
constexpr char kProgramming[] = "Memory programming failure";
// Needs two entries in kMessages, 3011 alone and the run 3013 to 3017, because 3012 between them
// answers kDownloadOpen. One run from 3011 to 3017 in the place of the first entry would be found
// before 3012 and hide it.
constexpr char kDownloadError[] = "Download error";
// Serves three runs of two codes: 3021 to 3022, 3042 to 3043 and 3080 to 3081.
constexpr char kCommProblems[] = "Generic communication problems or I/O errors...";

// The table behind GetMessageByCode, in ascending order without overlaps. Conversions stand in 1,
// 350, 3071, 65000 and 65001 and must be filled in by the caller: 1 takes two characters, 3071 one
// string. A new text also needs a row in kNamedMessages of the tests, which walk through all
// 16-bit codes and reject a text whose code has no name there.
constexpr CodeText kMessages[] = {
    {1, 1, "expected a '%c', found a '%c'"},
    {350, 350,
     "parameter %s previously present in saved file is not present in current library definition, "
     "probable library version mismatch"},
    {3000, 3000, "Can't open communication port"},
    {3001, 3001, kLinkInternal},
    {3002, 3002, "Can't talk with PLC"},
    {3003, 3003, kDownloadOpen},
    {3004, 3004, "Error occoured while closing communication port"},
    {3005, 3005, "Generic communication error"},
    {3006, 3006, kProgramming},
    {3007, 3007, "User break"},
    {3008, 3008, "Memory erase failure"},
    {3009, 3009, kProgramming},
    {3010, 3010, kDownloadOpen},
    {3011, 3011, kDownloadError},
    {3012, 3012, kDownloadOpen},
    {3013, 3017, kDownloadError},
    {3020, 3020, kLinkInternal},
    {3021, 3022, kCommProblems},
    {3030, 3030, kLinkInternal},
    {3040, 3040, "Download complete"},
    {3041, 3041, "Connect OK"},
    {3042, 3043, kCommProblems},
    {3070, 3070, "Can't open Ethernet tunneling sockets ..."},
    {3071, 3071, "Ethernet host <%s> is unreachable ..."},
    {3080, 3081, kCommProblems},
    {3100, 3100, "Compiling without errors"},
    {3101, 3101,
     "ERRORS IN COMPILING\n\nBrowse the message window\nthen locate and correct the errors\n"
     "following the written indications"},
    {3102, 3102,
     "Informations on this project are not available, syncronization is not possible\n"
     "You can only download a new project into the PLC"},
    {3103, 3103,
     "Informations on this project DON'T MATCH the currect content of the PLC\n"
     "Syncronization is not possible"},
    {3104, 3104, "Syncronize complete ..."},
    {3105, 3105, "User program area is empty. No programs loaded\nSyncronization is not possible"},
    {3900, 3900, "Communication Broken"},
    {4003, 4003, "FATAL: VARIABLE TABLE FULL"},
    {4004, 4004, "Invalid address syntax"},
    {4005, 4005, "Duplicated variable name"},
    {7999, 7999, ""},
    {9500, 9500,
     "The project you have loaded is marked as old '.PJN' type\n"
     "Automatically the software will convert it into newest '.FBD' formats\n"
     "Are you ok to change file format?\n"},
    {65000, 65000, "File %s Sheet %s coord %s component %s ref=%s, "},
    {65001, 65001, "%s File %s line %d pos %d, "},
};

// The table behind GetCommonErrorMessageFormatString. The order and type of the conversions are a
// contract with whoever fills them in, and they vary: 702 takes a string, two integers and two
// more strings, while 899 takes two strings and then two integers. Reordering them here without
// changing the callers makes printf read arguments as the wrong type, which is undefined
// behaviour. A new format also needs a row in kNamedFormats of the tests.
constexpr CodeText kCompilerFormats[] = {
    {1, 1, "FBD compiler was not properly initialized"},
    {2, 2, "Generic netlist file I/O problem."},
    {3, 3, "Netlist syntax error"},
    {4, 4, "***** COMPILER OUT OF MEMORY AT POINT %04d *****"},
    {5, 5, "Invalid node identifier, REF=<%s>"},
    {6, 6,
     "Too many links for a single node, split network in smaller parts, error is near to reference %s coord %d,%d"},
    {7, 7, "Unexpected end of file encountered while processing netlist."},
    {8, 8, "Netplug not found, REF=<%s>"},
    {9, 9, "SOURCE-FEEDER ERROR AFTER CALLING WITH THIS PARMS, REF=<%s>, FX=<%s/%s>, Point=<%d>"},
    {10, 10, "BAD PLUG DATA TYPE, REF=<%s>"},
    {11, 11, "REGISTER NAMED <%s> IT'S NOT A VALID REGISTER NAME"},
    {12, 12, "***** INTERNAL SEVERE ERROR AT POINT %04d *****"},
    {13, 13, "***** INTERNAL ARRAY ALLOCATION ERROR *****"},
    {14, 14, "***** INTERNAL LIMIT REACHED - NET TOO COMPLEX (Info Point=%04d) *****"},
    {15, 15, "Can't find a valid evaluation path through the network."},
    {16, 16, "***** INTERNAL INTRINSIC ERROR AT POINT %04d *****"},
    {17, 17, "Can't find the ActionFX function for <%s>"},
    {18, 18, "Truncated evaluation path through network"},
    {19, 19, "Can't find a source signal for a netplug COMP=%s REF=%s PLUG=%s COORD %d,%d"},
    {20, 20, "Class <%s> not found in library"},
    {21, 21, "Error during SOURCE-FEEDER simple instance calling"},
    {22, 22, "***** COMPILATION ABORTED DUE FATAL ERRORS *****"},
    {23, 23, "I don't know how to cast from %s to %s"},
    {24, 24, "***** ERRORS IN COMPILING *****"},
    {25, 25, "Can't use <%s> in ASSIGN/READVAR components"},
    {26, 26, "Unknown PLUG data type processing %s  ref %s plug %s"},
    {28, 28, "Node number overflow, REF=<%s>"},
    {29, 29, "Components resources table overflow"},
    {98, 98, "***** INTERNAL ERROR AT POINT <%d> *****"},
    {99, 99, "***** TOO MANY ERRORS *****"},
    {199, 199, "FATAL: Solver error at point %04d"},
    {200, 200, "Hanged plug <%s> of component <%s> REF=<%s> forced to its default value"},
    {201, 201, "Path doesn't generate any tree ... "},
    {702, 702, "Component %s at coord %d,%d REF=\"%s\" has a hanged plug %s"},
    {704, 704, "Illegal circuit loop near %s coord %d,%d"},
    {705, 705, "Sourceless input block %s feeded by an undefined variable %s at coord %d,%d"},
    {706, 706, "NETWORK TOO COMPLEX PRECEEDING PLUG %s OF %s REF=\"%s\" COORD %d,%d! Break network in smaller parts"},
    {707, 707, "***** INTERNAL LIMIT REACHED *****"},
    {708, 708, "Too many plugs for node"},
    {709, 709, "Too many plugs"},
    {710, 710, "Too many constants"},
    {711, 711, "Components %s ref %s at coord %d,%d and %s ref %s at coord %d,%d have the same number %d"},
    {712, 712, "The outputs of %s drive one net (node %d) of type %s, which has no sum"},
    {719, 719, "An OUTPUT block is writing a phisical input cell <%s>, comp %s ref %s coord %d,%d"},
    {720, 720,
     "Component %s with ref %s was evaluated more than once in the network, this is not correct for a "
     "component with state, ref coord %d,%d"},
    {750, 750, "Syntax error at component %s identificator \"%s\" coord %d,%d"},
    {751, 751, "%s component configured with a wrong phisical resource identificator %s at coord %d,%d"},
    {752, 752, "%s component configured with an illegal identificator %s at coord %d,%d"},
    {753, 753, "%s component configured with invalid or undefined identificator %s at coord %d,%d"},
    {754, 754, "Empty or null identificator for component %s, coord %d,%d"},
    {755, 755, "Invalid identificator %s was associated with tag-name %s in variable table"},
    {756, 756, "Invalid identificator %s at coord %d,%d"},
    {757, 757, "The REFERENCE parameter of %s component is too long \"%s\", ref coord %d,%d"},
    {758, 758, "Invalid variable identificator %s in component \"%s\", ref coord %d,%d"},
    {760, 760, "Misplaced GROUND component while walking through component %s ref %s at coord %d,%d"},
    {790, 790, "NET file %s line %d: %s expected"},
    {791, 791, "NET file %s line %d: unreadable %s line"},
    {792, 792, "NET file %s ends %s"},
    {793, 793, "NET file %s can't be read: %s"},
    {795, 795, "Node number too big in NET file"},
    {796, 796, "Unexpected EOF accessing NET file"},
    {797, 797, "I/O error accessing NET file"},
    {798, 798, "Syntax error in NET file"},
    {799, 799, "Diagram (Or NET) contains errors"},
    {802, 802,
     "The input %s of component %s with ref %s was feeded with a strange mix of connections. Use an "
     "IDENT/IDENT32 component only to specify a time literal, ref coord %d,%d"},
    {803, 803,
     "The input %s of component %s with ref %s was NOT feeded with an IDENT/IDENT32 component, use "
     "IDENT/IDENT32 to specify a time duration constant, ref coord %d,%d"},
    {804, 804,
     "Deprecated GROUND component feeding an INPUT, use ZERO component for this purpose, connection was "
     "fixed by compiler, comp %s ref %s coord %d,%d"},
    {805, 805, "Invalid addressing mode for component %s"},
    {899, 899, "Component %s ref %s at coord %d,%d was not found - Default used"},
    {2004, 2004, "Can't write the assembler file %s"},
    {2005, 2005, "Can't create the trace file %s"},
    {2006, 2006, "FBD COMPILER INTERNAL ERROR AT LINE %d OF FILE %s"},
    {2099, 2099, "Compiler PANIC while walking through component %s ref %s at coord %d,%d"},
    {4006, 4006, "Can't map the variable named <%s>. Destination table <%s> could be full ..."},
    {4007, 4007, "Variable <%s> is not defined, can't find any address for it"},
    {7999, 7999, "Compilation aborted due errors"},
    // The BrioBASIC compiler's errors in a script (tag BBA).
    {20000, 20000, "Undefined identifier <%s>"},
    {20001, 20001, "Calling to undefined function <%s>"},
    {20002, 20002, "unexpected character %s"},
    {20003, 20003, "%s is not supported as a statement"},
    {20004, 20004, "%s cannot start a statement"},
    {20005, 20005, "%s closes no block: write \"%s\""},
    {20006, 20006, "%s outside any entrypoint, sub or structure"},
    {20007, 20007, "the %s has no \"%s\""},
    {20008, 20008, "\"%s\" before the \"%s\" of the %s of line %d"},
    {20009, 20009, "\"%s\" closes nothing here"},
    {20010, 20010, "\"end\" followed by %s: end if, end sub or end entrypoint expected"},
    {20011, 20011, "\"next %s\" where the FOR of line %d counts <%s>"},
    {20012, 20012, "%s expected, found %s"},
    {20013, 20013, "an expression expected, found %s"},
    {20014, 20014, "incomplete expression <%s>"},
    {20015, 20015, "%s after the expression <%s>"},
    {20016, 20016, "too many errors: the compilation stops"},
    {20017, 20017, "a FOR loop with STEP 0 would never end"},
    {20018, 20018, "%s values are not supported"},
    {20019, 20019, "argument %s: %s values are not supported"},
    {20020, 20020, "%s operations are not supported"},
    {20021, 20021, "the operator %s is not supported"},
    {20022, 20022, "a second entry point in one script"},
    {20023, 20023, "the built-in %s has no firmware service on this controller"},
    {20024, 20024, "the built-in %s gives no value to use in an expression"},
    {20025, 20025, "procedure %s is defined twice (the entry point takes the script's name)"},
    {20026, 20026, "procedure %s: the procedure table is full"},
    {20027, 20027, "word <%s...> longer than 255 characters cut"},
    {20028, 20028, "number <%s...> longer than 32 characters cut"},
    {20029, 20029, "<%s> is not a type"},
    {20030, 20030, "call of %s: more than 64 arguments"},
    {20031, 20031, "call of %s: more arguments than the %d declared"},
    {20032, 20032, "call of %s: %d arguments for the %d declared"},
    {20033, 20033, "call of %s: argument %d cannot be compiled"},
    {20034, 20034, "call of %s: \",\" or \")\" expected"},
    {20035, 20035, "expression longer than 1023 characters"},
    {20036, 20036, "expression of more than 255 items"},
    {20037, 20037, "a parenthesis is not closed"},
    {20038, 20038, "number longer than 32 characters"},
    {20039, 20039, "name longer than 31 letters"},
    {20040, 20040, "expression of more than 32 pending values"},
    {20041, 20041, "number %s cannot be read"},
    {20042, 20042, "register %s is not free for the expression"},
    {20043, 20043, "cannot read the script %s"},
    {20044, 20044, "cannot write the assembler file %s"},
    {20045, 20045, "%s cannot stand in a structure: its members are written name as type"},
};

// Fallback texts live per thread, so that callers on different threads never
// overwrite each other's text.
constexpr std::size_t kFallbackSize = 64;
// Separate from unknown_format, so an unknown code asked of one function leaves the other's
// fallback untouched. Thread storage ends with its thread, so a pointer to it must not be kept
// beyond the thread that asked.
thread_local char missing_message[kFallbackSize];
// The 64 bytes leave room to spare: with a five-digit code such as 65535 this fallback takes 37
// characters and the one in missing_message 38, each plus the terminator. Longer wording has to
// stay within the same limit.
thread_local char unknown_format[kFallbackSize];

}  // namespace

extern "C" {

// Writes to missing_message on a miss and leaves it alone on a hit, unlike the function below,
// which empties its buffer on each call.
const char* GetMessageByCode(unsigned short code) {
  // The condition tests the pointer, not the characters: 7999 has an empty text here, and it is
  // returned as a found text instead of the fallback.
  if (const char* text = Find(kMessages, code)) return text;
  // The tests tell a missing text from a real one by building this same wording themselves, so a
  // change here has to be repeated in HasMessage. Otherwise each code would seem to have a text.
  platform::FormatTo(missing_message, sizeof missing_message, "***** MISSING MESSAGE CODE=%d *****", code);
  return missing_message;
}

const char* GetCommonErrorMessageFormatString(unsigned short code) {
  // Empties the buffer before the lookup, so a fallback pointer kept from an earlier call on this
  // thread reads as an empty string even when the present code is found. Copy the text if it has
  // to outlast the next call.
  unknown_format[0] = '\0';
  if (const char* text = Find(kCompilerFormats, code)) return text;
  // The number is already written into the text, so no conversion is left in it. A caller that
  // passes the result to printf with arguments meant for a known code gets it printed as it
  // stands, because printf ignores surplus arguments. HasFormat in the tests repeats this wording.
  platform::FormatTo(unknown_format, sizeof unknown_format, "***** UNKNOW ERROR CODE <%d> *****", code);
  return unknown_format;
}
}
