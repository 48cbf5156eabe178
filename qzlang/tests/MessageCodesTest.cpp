// The named codes against the text tables: a name bound to a wrong number answers a
// wrong text, and a text without a name shows that the names fell behind the tables.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"

namespace {

// Pairs a named code with the text expected for it. The same type serves both lists, and the list
// a row stands in decides which of the two functions is asked.
struct NamedText {
  // Kept as int and narrowed by Code just before a lookup, so that ResultsAreDistinct compares the
  // full values and failure messages print them.
  int code;
  // The complete expected text with its conversions unfilled, compared character by character. How
  // a long literal is split over lines makes no difference, since adjacent literals are joined
  // into one.
  const char* text;
};

// These are copies, not the arrays of the same name in qzlang.cpp, which are local to that file.
// Because the wording is written out twice, a change in the table alone shows up as a failure here
// instead of passing into the expected value.
constexpr char kLinkInternal[] = "PLCLINK.DLL Internal error";
// Expected for three names. The text check cannot tell them apart, so swapping their numbers among
// themselves would go unnoticed; binding two of them to one number is caught by
// ResultsAreDistinct.
constexpr char kDownloadOpen[] = "Can't open file while executing download";
// Shared by the names for a programming failure and an unconfirmed programming, which stand for
// two different codes, 3006 and 3009, with one text.
constexpr char kProgramming[] = "Memory programming failure";
constexpr char kDownloadError[] = "Download error";
// The expected text for six names, the largest group that has to match the three two-code runs of
// kCommProblems in the table. A run stretched by one code too many would give a text to a code
// without a name, which EveryTextHasANamedCode reports.
constexpr char kCommProblems[] = "Generic communication problems or I/O errors...";

// Expected answers of GetMessageByCode. The list has three uses: its texts are compared, its codes
// form the set of known names for the 16-bit sweep, and the codes from kPortNotOpened up to
// kWarningHeader are checked for duplicates. kCompilationAborted expects an empty text here, which
// differs from having no text: a missing one would answer the fallback and fail.
const NamedText kNamedMessages[] = {
    {codes::kExpectedCharacter, "expected a '%c', found a '%c'"},
    {codes::kParameterNotInLibrary,
     "parameter %s previously present in saved file is not present in current library "
     "definition, probable library version mismatch"},
    {codes::kVariableTableFull, "FATAL: VARIABLE TABLE FULL"},
    {codes::kInvalidAddressSyntax, "Invalid address syntax"},
    {codes::kDuplicatedVariable, "Duplicated variable name"},
    {codes::kCompilationAborted, ""},
    {codes::kOldProjectQuestion,
     "The project you have loaded is marked as old '.PJN' type\nAutomatically the "
     "software will convert it into newest '.FBD' formats\nAre you ok to change file "
     "format?\n"},
    {codes::kWarningHeader, "File %s Sheet %s coord %s component %s ref=%s, "},
    {codes::kErrorHeader, "%s File %s line %d pos %d, "},
    {codes::kPortNotOpened, "Can't open communication port"},
    {codes::kRequestTooLong, kLinkInternal},
    {codes::kNoAnswer, "Can't talk with PLC"},
    {codes::kDownloadOpenFailed, kDownloadOpen},
    {codes::kPortCloseFailed, "Error occoured while closing communication port"},
    {codes::kCommunicationError, "Generic communication error"},
    {codes::kProgrammingFailure, kProgramming},
    {codes::kUserBreak, "User break"},
    {codes::kEraseFailure, "Memory erase failure"},
    {codes::kProgrammingNotConfirmed, kProgramming},
    {codes::kDownloadNoFile, kDownloadOpen},
    {codes::kDownloadHandshake, kDownloadError},
    {codes::kDownloadReadFailed, kDownloadOpen},
    {codes::kDownloadUnexpectedReply, kDownloadError},
    {codes::kDownloadControllerFailure, kDownloadError},
    {codes::kDownloadOtherBlock, kDownloadError},
    {codes::kDownloadBlockFailed, kDownloadError},
    {codes::kDownloadNoEndAck, kDownloadError},
    {codes::kNoBlockReply, kLinkInternal},
    {codes::kNoDataReply, kCommProblems},
    {codes::kWordsReplyFailed, kCommProblems},
    {codes::kImageBlockUnfit, kDownloadError},
    {codes::kReplyTooLong, kLinkInternal},
    {codes::kWatchTableNotAcked, kCommProblems},
    {codes::kLockNotAcked, kCommProblems},
    {codes::kUdpNotStarted, "Can't open Ethernet tunneling sockets ..."},
    {codes::kHostUnreachable, "Ethernet host <%s> is unreachable ..."},
    {codes::kConnectFailed, kCommProblems},
    {codes::kRunStopNotAcked, kCommProblems},
    {codes::kDownloadComplete, "Download complete"},
    {codes::kConnectOk, "Connect OK"},
    {codes::kCompiledWithoutErrors, "Compiling without errors"},
    {codes::kCompileErrors,
     "ERRORS IN COMPILING\n\nBrowse the message window\nthen locate and correct the "
     "errors\nfollowing the written indications"},
    {codes::kSyncNoInfoFile,
     "Informations on this project are not available, syncronization is not possible\nYou "
     "can only download a new project into the PLC"},
    {codes::kSyncMismatch,
     "Informations on this project DON'T MATCH the currect content of the PLC\nSyncronization is not possible"},
    {codes::kSyncComplete, "Syncronize complete ..."},
    {codes::kSyncProgramAreaEmpty, "User program area is empty. No programs loaded\nSyncronization is not possible"},
    {codes::kCommunicationBroken, "Communication Broken"},
};

// Results that have no text: they answer the missing-text fallback.
const int kNamedResultsWithoutText[] = {
    codes::kUnknownCommand,    codes::kIdentityMismatch,   codes::kDownloadNoReady,  codes::kAlreadyConnected,
    codes::kNotForDevice,      codes::kMapFileUnreadable,  codes::kUnexpectedType,   codes::kNoReply,
    codes::kUnexpectedSubKind, codes::kUnknownDevice,      codes::kDebuggerNotAcked, codes::kLiveControlRefused,
    codes::kSheetFault,        codes::kFbdImpossibleState,
};

// The diagram compiler's codes that its messages show without a format.
const int kFbdCodesWithoutFormat[] = {codes::kFbdRailPlugs, codes::kFbdNoMemory, codes::kFbdUntypedCast,
                                      codes::kFbdImpossibleState};

// Expected answers of GetCommonErrorMessageFormatString. Conversions are part of the comparison,
// so a %d turned into %s or a changed order in the table fails here, before a caller passes
// arguments that no longer match. kCompilationAborted stands in this list as well as in
// kNamedMessages, with a different text in each, because the two functions look in different
// tables. These codes are left out of the duplicate check.
const NamedText kNamedFormats[] = {
    {codes::kFbdNotInitialized, "FBD compiler was not properly initialized"},
    {codes::kFbdNetlistIo, "Generic netlist file I/O problem."},
    {codes::kFbdNetlistSyntax, "Netlist syntax error"},
    {codes::kFbdOutOfMemory, "***** COMPILER OUT OF MEMORY AT POINT %04d *****"},
    {codes::kFbdInvalidNode, "Invalid node identifier, REF=<%s>"},
    {codes::kFbdTooManyLinks,
     "Too many links for a single node, split network in smaller parts, error is near to reference %s coord %d,%d"},
    {codes::kFbdNetlistEnd, "Unexpected end of file encountered while processing netlist."},
    {codes::kFbdNetplugNotFound, "Netplug not found, REF=<%s>"},
    {codes::kFbdSourceFeeder, "SOURCE-FEEDER ERROR AFTER CALLING WITH THIS PARMS, REF=<%s>, FX=<%s/%s>, Point=<%d>"},
    {codes::kFbdBadPlugType, "BAD PLUG DATA TYPE, REF=<%s>"},
    {codes::kFbdBadRegisterName, "REGISTER NAMED <%s> IT'S NOT A VALID REGISTER NAME"},
    {codes::kFbdInternalSevere, "***** INTERNAL SEVERE ERROR AT POINT %04d *****"},
    {codes::kFbdArrayAllocation, "***** INTERNAL ARRAY ALLOCATION ERROR *****"},
    {codes::kFbdNetTooComplex, "***** INTERNAL LIMIT REACHED - NET TOO COMPLEX (Info Point=%04d) *****"},
    {codes::kFbdNoEvaluationPath, "Can't find a valid evaluation path through the network."},
    {codes::kFbdIntrinsic, "***** INTERNAL INTRINSIC ERROR AT POINT %04d *****"},
    {codes::kFbdNoActionFx, "Can't find the ActionFX function for <%s>"},
    {codes::kFbdTruncatedPath, "Truncated evaluation path through network"},
    {codes::kFbdNoSourceSignal, "Can't find a source signal for a netplug COMP=%s REF=%s PLUG=%s COORD %d,%d"},
    {codes::kFbdClassNotFound, "Class <%s> not found in library"},
    {codes::kFbdSourceFeederCall, "Error during SOURCE-FEEDER simple instance calling"},
    {codes::kFbdAborted, "***** COMPILATION ABORTED DUE FATAL ERRORS *****"},
    {codes::kFbdNoCast, "I don't know how to cast from %s to %s"},
    {codes::kFbdErrorsInCompiling, "***** ERRORS IN COMPILING *****"},
    {codes::kFbdNotAssignable, "Can't use <%s> in ASSIGN/READVAR components"},
    {codes::kFbdUnknownPlugType, "Unknown PLUG data type processing %s  ref %s plug %s"},
    {codes::kFbdNodeOverflow, "Node number overflow, REF=<%s>"},
    {codes::kFbdResourcesOverflow, "Components resources table overflow"},
    {codes::kFbdInternalAtPoint, "***** INTERNAL ERROR AT POINT <%d> *****"},
    {codes::kFbdTooManyErrors, "***** TOO MANY ERRORS *****"},
    {codes::kFbdSolver, "FATAL: Solver error at point %04d"},
    {codes::kFbdHangedPlugDefaulted, "Hanged plug <%s> of component <%s> REF=<%s> forced to its default value"},
    {codes::kFbdPathWithoutTree, "Path doesn't generate any tree ... "},
    {codes::kFbdHangedPlug, "Component %s at coord %d,%d REF=\"%s\" has a hanged plug %s"},
    {codes::kFbdIllegalLoop, "Illegal circuit loop near %s coord %d,%d"},
    {codes::kFbdSourcelessInput, "Sourceless input block %s feeded by an undefined variable %s at coord %d,%d"},
    {codes::kFbdNetworkTooComplex,
     "NETWORK TOO COMPLEX PRECEEDING PLUG %s OF %s REF=\"%s\" COORD %d,%d! Break network in smaller parts"},
    {codes::kFbdLimitReached, "***** INTERNAL LIMIT REACHED *****"},
    {codes::kFbdTooManyPlugs, "Too many plugs for node"},
    {codes::kFbdTooManyPlugsInAll, "Too many plugs"},
    {codes::kFbdTooManyConstants, "Too many constants"},
    {codes::kFbdRepeatedNumber,
     "Components %s ref %s at coord %d,%d and %s ref %s at coord %d,%d have the same number %d"},
    {codes::kFbdUnsummableNet, "The outputs of %s drive one net (node %d) of type %s, which has no sum"},
    {codes::kFbdUnjoinedNet,
     "The outputs of %s drive one net (node %d at coord %d,%d), which the compiler cannot evaluate"},
    {codes::kFbdOutputWritesInput, "An OUTPUT block is writing a phisical input cell <%s>, comp %s ref %s coord %d,%d"},
    {codes::kFbdStatefulEvaluatedTwice,
     "Component %s with ref %s was evaluated more than once in the network, this "
     "is not correct for a component with state, ref coord %d,%d"},
    {codes::kFbdIdentifierSyntax, "Syntax error at component %s identificator \"%s\" coord %d,%d"},
    {codes::kFbdWrongPhysicalResource,
     "%s component configured with a wrong phisical resource identificator %s at coord %d,%d"},
    {codes::kFbdIllegalIdentifier, "%s component configured with an illegal identificator %s at coord %d,%d"},
    {codes::kFbdUndefinedIdentifier,
     "%s component configured with invalid or undefined identificator %s at coord %d,%d"},
    {codes::kFbdEmptyIdentifier, "Empty or null identificator for component %s, coord %d,%d"},
    {codes::kFbdInvalidTagIdentifier, "Invalid identificator %s was associated with tag-name %s in variable table"},
    {codes::kFbdInvalidIdentifier, "Invalid identificator %s at coord %d,%d"},
    {codes::kFbdReferenceTooLong, "The REFERENCE parameter of %s component is too long \"%s\", ref coord %d,%d"},
    {codes::kFbdInvalidVariable, "Invalid variable identificator %s in component \"%s\", ref coord %d,%d"},
    {codes::kFbdMisplacedGround, "Misplaced GROUND component while walking through component %s ref %s at coord %d,%d"},
    {codes::kFbdNetExpected, "NET file %s line %d: %s expected"},
    {codes::kFbdNetUnreadableLine, "NET file %s line %d: unreadable %s line"},
    {codes::kFbdNetEndsEarly, "NET file %s ends %s"},
    {codes::kFbdNetUnreadable, "NET file %s can't be read: %s"},
    {codes::kFbdNodeTooBig, "Node number too big in NET file"},
    {codes::kFbdNetUnexpectedEnd, "Unexpected EOF accessing NET file"},
    {codes::kFbdNetCannotRead, "I/O error accessing NET file"},
    {codes::kFbdNetSyntax, "Syntax error in NET file"},
    {codes::kFbdNetHasErrors, "Diagram (Or NET) contains errors"},
    {codes::kFbdMixedTimeLiteral,
     "The input %s of component %s with ref %s was feeded with a strange mix of "
     "connections. Use an IDENT/IDENT32 component only to specify a time literal, ref "
     "coord %d,%d"},
    {codes::kFbdTimeWithoutIdent,
     "The input %s of component %s with ref %s was NOT feeded with an IDENT/IDENT32 "
     "component, use IDENT/IDENT32 to specify a time duration constant, ref coord %d,%d"},
    {codes::kFbdDeprecatedGround,
     "Deprecated GROUND component feeding an INPUT, use ZERO component for this purpose, "
     "connection was fixed by compiler, comp %s ref %s coord %d,%d"},
    {codes::kFbdInvalidAddressing, "Invalid addressing mode for component %s"},
    {codes::kNetComponentOffNets,
     "Component %s ref %s at coord %d,%d lies where no net of the sheet reaches it: it cannot be compiled"},
    {codes::kNetNotWritten, "The netlist of sheet %s cannot be written: %s"},
    {codes::kFbdUnimplementedBlock,
     "Component %s ref %s at coord %d,%d: the block has no implementation on this controller and cannot be built"},
    {codes::kFbdAddressNotTaken, "Component %s ref %s at coord %d,%d: the address \"%s\" %s: the block takes %s"},
    {codes::kFbdComponentNotFound, "Component %s ref %s at coord %d,%d was not found - Default used"},
    {codes::kFbdCannotWriteOutput, "Can't write the assembler file %s"},
    {codes::kFbdCannotCreateTrace, "Can't create the trace file %s"},
    {codes::kFbdInternalAtLine, "FBD COMPILER INTERNAL ERROR AT LINE %d OF FILE %s"},
    {codes::kFbdTerminalNotCompiled, "Component %s ref %s at coord %d,%d ends a tree that was not compiled"},
    {codes::kFbdComponentLeftOut,
     "Component %s ref %s at coord %d,%d is left out of the program: its result reaches no output"},
    {codes::kFbdPanic, "Compiler PANIC while walking through component %s ref %s at coord %d,%d"},
    {codes::kConfigCannotMap, "Can't map the variable named <%s>. Destination table <%s> could be full ..."},
    {codes::kConfigUndefinedName, "Variable <%s> is not defined, can't find any address for it"},
    {codes::kCompilationAborted, "Compilation aborted due errors"},
    {codes::kMsgUndefinedName, "Undefined identifier <%s>"},
    {codes::kMsgUndefinedProcedure, "Calling to undefined function <%s>"},
    {codes::kMsgUnexpectedCharacter, "unexpected character %s"},
    {codes::kMsgUnsupportedStatement, "%s is not supported as a statement"},
    {codes::kMsgNotAStatement, "%s cannot start a statement"},
    {codes::kMsgNotABlockEnd, "%s closes no block: write \"%s\""},
    {codes::kMsgOutsideItems, "%s outside any entrypoint, sub or structure"},
    {codes::kMsgBlockWithoutEnd, "the %s has no \"%s\""},
    {codes::kMsgEndBeforeEnd, "\"%s\" before the \"%s\" of the %s of line %d"},
    {codes::kMsgClosesNothing, "\"%s\" closes nothing here"},
    {codes::kMsgEndOfNothing, "\"end\" followed by %s: end if, end sub or end entrypoint expected"},
    {codes::kMsgNextOfOtherLoop, "\"next %s\" where the FOR of line %d counts <%s>"},
    {codes::kMsgExpected, "%s expected, found %s"},
    {codes::kMsgExpressionExpected, "an expression expected, found %s"},
    {codes::kMsgIncompleteExpression, "incomplete expression <%s>"},
    {codes::kMsgAfterExpression, "%s after the expression <%s>"},
    {codes::kMsgTooManyErrors, "too many errors: the compilation stops"},
    {codes::kMsgStepZero, "a FOR loop with STEP 0 would never end"},
    {codes::kMsgUnsupportedValues, "%s values are not supported"},
    {codes::kMsgUnsupportedArgument, "argument %s: %s values are not supported"},
    {codes::kMsgUnsupportedOperations, "%s operations are not supported"},
    {codes::kMsgUnsupportedOperator, "the operator %s is not supported"},
    {codes::kMsgSecondEntryPoint, "a second entry point in one script"},
    {codes::kMsgBuiltInUnavailable, "the built-in %s has no firmware service on this controller"},
    {codes::kMsgBuiltInWithoutValue, "the built-in %s gives no value to use in an expression"},
    {codes::kMsgDefinedTwice, "procedure %s is defined twice (the entry point takes the script's name)"},
    {codes::kMsgProcedureTableFull, "procedure %s: the procedure table is full"},
    {codes::kMsgWordCut, "word <%s...> longer than 255 characters cut"},
    {codes::kMsgNumberCut, "number <%s...> longer than 32 characters cut"},
    {codes::kMsgNotAType, "<%s> is not a type"},
    {codes::kMsgCallTooManyDeclared, "call of %s: more than 64 arguments"},
    {codes::kMsgCallTooManyArguments, "call of %s: more arguments than the %d declared"},
    {codes::kMsgCallArgumentCount, "call of %s: %d arguments for the %d declared"},
    {codes::kMsgCallArgumentFailed, "call of %s: argument %d cannot be compiled"},
    {codes::kMsgCallSeparator, "call of %s: \",\" or \")\" expected"},
    {codes::kMsgExpressionTooLong, "expression longer than 1023 characters"},
    {codes::kMsgExpressionTooManyItems, "expression of more than 255 items"},
    {codes::kMsgParenthesisNotClosed, "a parenthesis is not closed"},
    {codes::kMsgNumberTooLong, "number longer than 32 characters"},
    {codes::kMsgNameTooLong, "name longer than 31 letters"},
    {codes::kMsgTooManyPendingValues, "expression of more than 32 pending values"},
    {codes::kMsgNumberUnreadable, "number %s cannot be read"},
    {codes::kMsgRegisterNotFree, "register %s is not free for the expression"},
    {codes::kMsgScriptUnreadable, "cannot read the script %s"},
    {codes::kMsgAsmUnwritable, "cannot write the assembler file %s"},
    {codes::kMsgNotAMember, "%s cannot stand in a structure: its members are written name as type"},
    {codes::kMsgOperatorMissing, "an operator is missing between <%s> and <%s>"},
    {codes::kMsgNumberPastBits, "the number %s does not fit in 32 bits"},
    {codes::kMsgHexWithoutDigit, "\"&\" without a hexadecimal digit"},
    {codes::kMsgForOutsideType, "the %s %s of the FOR lies outside <%s> as %s (%s to %s)"},
    {codes::kMsgEndWithoutReturn, "procedure %s can reach \"end sub\" without RETURN: it answers 0 there"},
};

// Makes the narrowing to the parameter type of the lookups explicit. Values outside 0 to 65535
// wrap round: 68536 would become 3000 and be answered with the text of that code, so the named
// codes have to stay within 16 bits.
unsigned short Code(int code) { return static_cast<unsigned short>(code); }

// Tells whether a code has a text of its own. The interface has no separate sign for a miss, so
// the answer is compared with the fallback that the same code would produce. An empty text differs
// from the fallback and therefore counts as a text, which is why 7999 needs a row in
// kNamedMessages.
bool HasMessage(unsigned short code) {
  // The wording must match the fallback in GetMessageByCode to the letter. If the two drifted
  // apart, this would be true for each code: the sweep would report the unnamed ones, and the
  // checks on results without text would fail.
  return GetMessageByCode(code) != platform::Format("***** MISSING MESSAGE CODE=%d *****", code);
}

// The counterpart for compiler formats. It has its own fallback wording, so the two helpers cannot
// be exchanged: asked with the other wording, an unknown code would seem to have a format.
bool HasFormat(unsigned short code) {
  return GetCommonErrorMessageFormatString(code) != platform::Format("***** UNKNOW ERROR CODE <%d> *****", code);
}

// Catches a name bound to a wrong number, as long as the two numbers have different texts. It says
// nothing about texts that no name refers to; EveryTextHasANamedCode covers that direction.
TEST(MessageCodes, EveryNamedCodeAnswersItsText) {
  // The strings are compared by content, since the expected text and the table entry are separate
  // arrays with different addresses. EXPECT lets the loop go on after a mismatch, so one run lists
  // all wrong rows, each with its code.
  for (const NamedText& n : kNamedMessages) EXPECT_STREQ(GetMessageByCode(Code(n.code)), n.text) << n.code;
  for (const NamedText& n : kNamedFormats) {
    // The format is compared as it stands and never expanded, so no arguments are needed.
    EXPECT_STREQ(GetCommonErrorMessageFormatString(Code(n.code)), n.text) << n.code;
  }
}

// Guards the names that are meant to have no text. Giving one of them a text fails here until the
// name moves to kNamedMessages or kNamedFormats, where its wording is then checked. The sweep
// below would report it too, because it accepts names from those two lists alone.
TEST(MessageCodes, NamedResultsWithoutTextAnswerTheFallback) {
  // Asks the message table only. A name in this list may still have a compiler format, unless it
  // also stands in kFbdCodesWithoutFormat, as kFbdImpossibleState does.
  for (const int code : kNamedResultsWithoutText) EXPECT_FALSE(HasMessage(Code(code))) << code;
  // Asks the format table only. kFbdImpossibleState passes through both loops, so it must be
  // absent from both tables.
  for (const int code : kFbdCodesWithoutFormat) EXPECT_FALSE(HasFormat(Code(code))) << code;
}

// Every code that has a text is one of the named codes above.
TEST(MessageCodes, EveryTextHasANamedCode) {
  // One set for each table, because a number can be in use in both: a name listed for the message
  // 1 must not excuse a format 1 that has no name. Two names with the same number merge into one
  // element here without a failure.
  std::set<unsigned short> messages, formats;
  // The codes are narrowed before they are stored, so the sets hold the same type and values as
  // the lookups in the loop below.
  for (const NamedText& n : kNamedMessages) messages.insert(Code(n.code));
  for (const NamedText& n : kNamedFormats) formats.insert(Code(n.code));
  // The counter has to be wider than 16 bits. An unsigned short would go from 65535 back to 0, the
  // condition would stay true and the loop would never end. The sweep covers all 65536 values a
  // caller can pass, so a text at any number is found, including those inside a run such as 3013
  // to 3017.
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    // Reads as "if it has a text, it has a name": a code without a text passes at once, and the
    // set is consulted only for the others. With 3018, HasMessage is false and the check holds;
    // with 3000 it is true, so the set must contain 3000.
    EXPECT_TRUE(!HasMessage(Code(code)) || messages.count(Code(code))) << "message " << code << " has no name";
    // The same rule for formats, checked against their own set. A format added to the table
    // without a row in kNamedFormats fails here with its number.
    EXPECT_TRUE(!HasFormat(Code(code)) || formats.count(Code(code))) << "format " << code << " has no name";
  }
}

// No two results of the link and the IDE share a number.
TEST(MessageCodes, ResultsAreDistinct) {
  // One set for both loops, so a result without a text cannot take the number of one that has a
  // text either.
  std::set<int> seen;
  for (const NamedText& n : kNamedMessages) {
    // Keeps the codes from kPortNotOpened up to, but not including, kWarningHeader, going by the
    // table 3000 to 64999. This leaves out the low numbers 1 and 350 and the two headers at 65000
    // and 65001, while 4003, 7999 and 9500 stay in.
    if (n.code < codes::kPortNotOpened || n.code >= codes::kWarningHeader) continue;
    // The second member of the result is false when the number was already in the set, so the
    // later of two equal codes is the one reported. This is the check that separates names with a
    // common text, such as the two for a programming failure, which the text comparison cannot do.
    EXPECT_TRUE(seen.insert(n.code).second) << n.code;
  }
  // No range filter applies here: each listed code has to be new, both against the messages kept
  // above and within this list.
  for (const int code : kNamedResultsWithoutText) EXPECT_TRUE(seen.insert(code).second) << code;
}

}  // namespace
