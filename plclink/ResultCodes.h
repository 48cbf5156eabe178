// Result codes of the controller link: 0 success, -1 unknown command, the rest
// failures. Their texts belong to the message-text service.
#pragma once

namespace plclink {

inline constexpr int kUnknownCommand = -1;
inline constexpr int kConversionFailed = 1;
inline constexpr int kPortNotOpened = 3000;
inline constexpr int kNoAnswer = 3002;
inline constexpr int kProgrammingFailure = 3006;
inline constexpr int kUserBreak = 3007;
inline constexpr int kEraseFailure = 3008;
inline constexpr int kDownloadNoFile = 3010;
inline constexpr int kDownloadHandshake = 3011;
inline constexpr int kDownloadReadFailed = 3012;
inline constexpr int kDownloadUnexpectedReply = 3013;
inline constexpr int kDownloadControllerFailure = 3014;
inline constexpr int kDownloadOtherBlock = 3015;
inline constexpr int kDownloadBlockFailed = 3016;
inline constexpr int kDownloadNoEndAck = 3017;
inline constexpr int kIdentityMismatch = 3018;
inline constexpr int kDownloadNoReady = 3019;
// The program information block of command 18 names a kind or an offset that does
// not fit the image.
inline constexpr int kImageBlockUnfit = 3024;
inline constexpr int kNoBlockReply = 3020;
inline constexpr int kNoDataReply = 3021;
inline constexpr int kWordsReplyFailed = 3022;
inline constexpr int kAlreadyConnected = 3023;
inline constexpr int kReplyTooLong = 3030;
inline constexpr int kWatchTableNotAcked = 3042;
inline constexpr int kLockNotAcked = 3043;
inline constexpr int kNotForDevice = 3050;
inline constexpr int kMapFileUnreadable = 3060;
inline constexpr int kUdpNotStarted = 3070;
inline constexpr int kConnectFailed = 3080;
inline constexpr int kRunStopNotAcked = 3081;
inline constexpr int kUnexpectedType = 3199;
inline constexpr int kNoReply = 3200;
inline constexpr int kUnexpectedSubKind = 3300;
inline constexpr int kUnknownDevice = 3400;
inline constexpr int kDebuggerNotAcked = 3450;

}  // namespace plclink
