// The system's result and message codes, each named once.
//
// The codes are fixed numbers: stored in logs, shown in message boxes ("ERROR CODE=%d")
// and passed between the libraries. Codes with a text answer it from the tables of
// qzlang.cpp (GetMessageByCode, GetCommonErrorMessageFormatString); the others are
// results that show the missing-text fallback. Header only: any library may include it
// without linking qzlang.
#pragma once

#include <cstdint>

namespace codes {

// --- Message texts (GetMessageByCode) ---

inline constexpr int kExpectedCharacter = 1;  // "expected a '%c', found a '%c'"
inline constexpr int kParameterNotInLibrary = 350;
inline constexpr int kVariableTableFull = 4003;
inline constexpr int kInvalidAddressSyntax = 4004;
inline constexpr int kDuplicatedVariable = 4005;
inline constexpr int kOldProjectQuestion = 9500;
inline constexpr int kWarningHeader = 65000;
inline constexpr int kErrorHeader = 65001;

// --- Results of the controller link: 0 success, the failures from 3000 to 3450 ---

inline constexpr int kUnknownCommand = -1;   // no such command (no text)
inline constexpr int kConversionFailed = 1;  // the HEX file could not be converted
inline constexpr int kPortNotOpened = 3000;
inline constexpr int kRequestTooLong = 3001;  // link internal error
inline constexpr int kNoAnswer = 3002;
inline constexpr int kDownloadOpenFailed = 3003;
inline constexpr int kPortCloseFailed = 3004;
inline constexpr int kCommunicationError = 3005;
inline constexpr int kProgrammingFailure = 3006;
inline constexpr int kUserBreak = 3007;
inline constexpr int kEraseFailure = 3008;
inline constexpr int kProgrammingNotConfirmed = 3009;
inline constexpr int kDownloadNoFile = 3010;
inline constexpr int kDownloadHandshake = 3011;
inline constexpr int kDownloadReadFailed = 3012;
inline constexpr int kDownloadUnexpectedReply = 3013;
inline constexpr int kDownloadControllerFailure = 3014;
inline constexpr int kDownloadOtherBlock = 3015;
inline constexpr int kDownloadBlockFailed = 3016;
inline constexpr int kDownloadNoEndAck = 3017;
inline constexpr int kIdentityMismatch = 3018;  // no text
inline constexpr int kDownloadNoReady = 3019;   // no text
inline constexpr int kNoBlockReply = 3020;      // link internal error
inline constexpr int kNoDataReply = 3021;
inline constexpr int kWordsReplyFailed = 3022;
inline constexpr int kAlreadyConnected = 3023;  // no text
inline constexpr int kImageBlockUnfit = 3024;   // the program information block does not fit the image
inline constexpr int kReplyTooLong = 3030;      // link internal error
inline constexpr int kWatchTableNotAcked = 3042;
inline constexpr int kLockNotAcked = 3043;
inline constexpr int kNotForDevice = 3050;       // no text
inline constexpr int kMapFileUnreadable = 3060;  // no text
inline constexpr int kUdpNotStarted = 3070;
inline constexpr int kHostUnreachable = 3071;  // formatted with the controller's address
inline constexpr int kConnectFailed = 3080;
inline constexpr int kRunStopNotAcked = 3081;
inline constexpr int kUnexpectedType = 3199;     // no text
inline constexpr int kNoReply = 3200;            // no text
inline constexpr int kUnexpectedSubKind = 3300;  // no text
inline constexpr int kUnknownDevice = 3400;      // no text
inline constexpr int kDebuggerNotAcked = 3450;   // no text

// --- Results of the IDE's controller operations, build and online control ---

inline constexpr int kDownloadComplete = 3040;
inline constexpr int kConnectOk = 3041;
inline constexpr int kLiveControlRefused = 3099;  // not online, nothing sent (no text)
inline constexpr int kCompiledWithoutErrors = 3100;
inline constexpr int kCompileErrors = 3101;
inline constexpr int kSyncNoInfoFile = 3102;
inline constexpr int kSyncMismatch = 3103;
inline constexpr int kSyncComplete = 3104;
inline constexpr int kSyncProgramAreaEmpty = 3105;
inline constexpr int kCommunicationBroken = 3900;

// --- Internal faults reported through RaiseError ---

inline constexpr int kSheetFault = 3500;          // every internal fault of the sheet model (no text)
inline constexpr int kFbdImpossibleState = 6200;  // an impossible state of the diagram compiler (no text)

// --- Diagram compiler message formats (GetCommonErrorMessageFormatString) ---

inline constexpr int kFbdNotInitialized = 1;
inline constexpr int kFbdNetlistIo = 2;
inline constexpr int kFbdNetlistSyntax = 3;
inline constexpr int kFbdOutOfMemory = 4;
inline constexpr int kFbdInvalidNode = 5;
inline constexpr int kFbdTooManyLinks = 6;
inline constexpr int kFbdNetlistEnd = 7;
inline constexpr int kFbdNetplugNotFound = 8;
inline constexpr int kFbdSourceFeeder = 9;
inline constexpr int kFbdBadPlugType = 10;
inline constexpr int kFbdBadRegisterName = 11;
inline constexpr int kFbdInternalSevere = 12;
inline constexpr int kFbdArrayAllocation = 13;
inline constexpr int kFbdNetTooComplex = 14;
inline constexpr int kFbdNoEvaluationPath = 15;
inline constexpr int kFbdIntrinsic = 16;
inline constexpr int kFbdNoActionFx = 17;
inline constexpr int kFbdTruncatedPath = 18;
inline constexpr int kFbdNoSourceSignal = 19;
inline constexpr int kFbdClassNotFound = 20;
inline constexpr int kFbdSourceFeederCall = 21;
inline constexpr int kFbdAborted = 22;
inline constexpr int kFbdNoCast = 23;
inline constexpr int kFbdErrorsInCompiling = 24;
inline constexpr int kFbdNotAssignable = 25;
inline constexpr int kFbdUnknownPlugType = 26;
inline constexpr int kFbdNodeOverflow = 28;
inline constexpr int kFbdResourcesOverflow = 29;
inline constexpr int kFbdInternalAtPoint = 98;
inline constexpr int kFbdTooManyErrors = 99;
inline constexpr int kFbdSolver = 199;
inline constexpr int kFbdHangedPlugDefaulted = 200;
inline constexpr int kFbdPathWithoutTree = 201;
inline constexpr int kFbdHangedPlug = 702;
inline constexpr int kFbdIllegalLoop = 704;
inline constexpr int kFbdSourcelessInput = 705;
inline constexpr int kFbdNetworkTooComplex = 706;
inline constexpr int kFbdLimitReached = 707;
inline constexpr int kFbdTooManyPlugs = 708;
inline constexpr int kFbdTooManyPlugsInAll = 709;
inline constexpr int kFbdTooManyConstants = 710;
inline constexpr int kFbdRepeatedNumber = 711;
inline constexpr int kFbdUnsummableNet = 712;
inline constexpr int kFbdUnjoinedNet = 713;
inline constexpr int kFbdOutputWritesInput = 719;
inline constexpr int kFbdStatefulEvaluatedTwice = 720;
inline constexpr int kFbdIdentifierSyntax = 750;
inline constexpr int kFbdWrongPhysicalResource = 751;
inline constexpr int kFbdIllegalIdentifier = 752;
inline constexpr int kFbdUndefinedIdentifier = 753;
inline constexpr int kFbdEmptyIdentifier = 754;
inline constexpr int kFbdInvalidTagIdentifier = 755;
inline constexpr int kFbdInvalidIdentifier = 756;
inline constexpr int kFbdReferenceTooLong = 757;
inline constexpr int kFbdInvalidVariable = 758;
inline constexpr int kFbdMisplacedGround = 760;
inline constexpr int kFbdNetExpected = 790;
inline constexpr int kFbdNetUnreadableLine = 791;
inline constexpr int kFbdNetEndsEarly = 792;
inline constexpr int kFbdNetUnreadable = 793;
inline constexpr int kFbdRailPlugs = 794;  // a rail with other than one plug (no text)
inline constexpr int kFbdNodeTooBig = 795;
inline constexpr int kFbdNetUnexpectedEnd = 796;
inline constexpr int kFbdNetCannotRead = 797;
inline constexpr int kFbdNetSyntax = 798;
inline constexpr int kFbdNetHasErrors = 799;
inline constexpr int kFbdMixedTimeLiteral = 802;
inline constexpr int kFbdTimeWithoutIdent = 803;
inline constexpr int kFbdDeprecatedGround = 804;
inline constexpr int kFbdInvalidAddressing = 805;
// The build's netlist of a sheet (tag NET): a component the netlist cannot carry, and
// a netlist not written.
inline constexpr int kNetComponentOffNets = 806;
inline constexpr int kNetNotWritten = 807;
// A component of a block that the controller's runtime gives no meaning.
inline constexpr int kFbdUnimplementedBlock = 808;
// A component whose address names no bit or word of the word table, or not one of the
// size the block takes (tag NET).
inline constexpr int kFbdAddressNotTaken = 809;
inline constexpr int kFbdComponentNotFound = 899;
inline constexpr int kFbdCannotWriteOutput = 2004;
inline constexpr int kFbdCannotCreateTrace = 2005;
inline constexpr int kFbdInternalAtLine = 2006;
inline constexpr int kFbdNoMemory = 2007;  // no text
inline constexpr int kFbdTerminalNotCompiled = 2008;
// A warning: a component that no tree reaches, which the program leaves out.
inline constexpr int kFbdComponentLeftOut = 2009;
inline constexpr int kFbdPanic = 2099;
inline constexpr int kFbdUntypedCast = 2101;       // a cast without a type to cast to (no text)
inline constexpr int kConfigCannotMap = 4006;      // "CNF": the variable's table is full
inline constexpr int kConfigUndefinedName = 4007;  // "CNF": the variable is not defined
inline constexpr int kCompilationAborted = 7999;   // the empty text from GetMessageByCode

// --- BrioBASIC compiler's errors in a script (GetCommonErrorMessageFormatString, tag "BBA") ---

enum BasicMessage : uint16_t {
  kMsgUndefinedName = 20000,
  kMsgUndefinedProcedure = 20001,
  kMsgUnexpectedCharacter = 20002,
  kMsgUnsupportedStatement = 20003,
  kMsgNotAStatement = 20004,
  kMsgNotABlockEnd = 20005,
  kMsgOutsideItems = 20006,
  kMsgBlockWithoutEnd = 20007,
  kMsgEndBeforeEnd = 20008,
  kMsgClosesNothing = 20009,
  kMsgEndOfNothing = 20010,
  kMsgNextOfOtherLoop = 20011,
  kMsgExpected = 20012,
  kMsgExpressionExpected = 20013,
  kMsgIncompleteExpression = 20014,
  kMsgAfterExpression = 20015,
  kMsgTooManyErrors = 20016,
  kMsgStepZero = 20017,
  kMsgUnsupportedValues = 20018,
  kMsgUnsupportedArgument = 20019,
  kMsgUnsupportedOperations = 20020,
  kMsgUnsupportedOperator = 20021,
  kMsgSecondEntryPoint = 20022,
  kMsgBuiltInUnavailable = 20023,
  kMsgBuiltInWithoutValue = 20024,
  kMsgDefinedTwice = 20025,
  kMsgProcedureTableFull = 20026,
  kMsgWordCut = 20027,
  kMsgNumberCut = 20028,
  kMsgNotAType = 20029,
  kMsgCallTooManyDeclared = 20030,
  kMsgCallTooManyArguments = 20031,
  kMsgCallArgumentCount = 20032,
  kMsgCallArgumentFailed = 20033,
  kMsgCallSeparator = 20034,
  kMsgExpressionTooLong = 20035,
  kMsgExpressionTooManyItems = 20036,
  kMsgParenthesisNotClosed = 20037,
  kMsgNumberTooLong = 20038,
  kMsgNameTooLong = 20039,
  kMsgTooManyPendingValues = 20040,
  kMsgNumberUnreadable = 20041,
  kMsgRegisterNotFree = 20042,
  kMsgScriptUnreadable = 20043,
  kMsgAsmUnwritable = 20044,
  kMsgNotAMember = 20045,
  kMsgOperatorMissing = 20046,
  kMsgNumberPastBits = 20047,
  kMsgHexWithoutDigit = 20048,
  kMsgForOutsideType = 20049,
  kMsgEndWithoutReturn = 20050,  // a warning
};

}  // namespace codes
