// The message centre: the message ring, the compiler-message queue and the message
// counters that both share.
//
// Message kinds: 'B' and 'M' plain, 'E' error, 'W' warning; other kinds are
// accepted and formatted as unknown. A text is refused when its length plus the
// length of its source tag plus 32 exceeds 511.
//
// Ring results: 0 done; 1 ring full; 2 text refused (too long, or no memory);
// 4 the ring could not be set up; 5 the dump file cannot be written.
// Every store and the counters are guarded by one mutex: any thread may call.
#pragma once

#include "msgcenter/CompilerMessageItem.h"
#include "msgcenter/msgcenter_api.h"

extern "C" {

// ---- Message ring and counters ----

// Formats and stores one line (1600 lines at most; the last free line holds
// "***** MESSAGE MANAGER QUEUE FULL *****").
MSGCENTER_API unsigned char DLL_MessagePush(const char* text, char kind, const char* tag, unsigned short code);
// Takes the oldest line into `out` (at least 512 bytes) and its code into `*code`;
// 0, also when the ring is empty (then nothing is written).
MSGCENTER_API unsigned char DLL_MessagePop(char* out, unsigned short* code);
// The number of lines in the ring.
MSGCENTER_API unsigned short DLL_MessageCheck();
// The plain count for 'B' or 'M', the error count for 'E', the warning count for
// 'W', 0 for any other kind.
MSGCENTER_API unsigned short DLL_MessageCheckQlf(char kind);
// Empties the ring into the text file `file`, one line each.
MSGCENTER_API unsigned char DLL_MessageDump(const char* file);
// Processes the caller's UI events for one to two seconds; 1.
MSGCENTER_API unsigned char DLL_MessageRefresh();
// Plain, warning and error counts to 0 (the partial error count stays).
MSGCENTER_API void DLL_MessageResetCounters();
// Normalisation of texts (tabs to blanks, inner line feeds to '|'); on at load.
// Returns the value stored.
MSGCENTER_API unsigned char DLL_MessageSetNormalize(unsigned char on);

// ---- Compiler-message queue ----

// Queues a message without sheet data: 2 when the text is refused, else 1.
MSGCENTER_API unsigned char CompilerMessagePush(const CompilerMessageItem* item);
// Queues a message with its sheet number and name: 0 queued, 2 refused (also
// when the sheet name makes the line longer than 511 characters).
MSGCENTER_API unsigned char CompilerMessagePushSheet(const CompilerMessageItem* item);
// The number of queued messages.
MSGCENTER_API unsigned short CompilerMessageCheck();
// The oldest queued message, still owned by the queue (valid until it is removed
// or the queue is cleared), or null.
MSGCENTER_API CompilerMessageItem* CompilerMessageGetFirst();
// Deletes the oldest message if there is one; 1.
MSGCENTER_API unsigned char CompilerMessageRemove();
// Copies the oldest queued message into `*out` and deletes it, in one step: safe
// while another thread pushes or clears. 1, or 0 when the queue is empty (`*out`
// is then untouched).
MSGCENTER_API unsigned char CompilerMessageTakeFirst(CompilerMessageItem* out);
// Deletes every queued message and zeroes all four counters; 1.
MSGCENTER_API unsigned char CompilerMessageClear();
MSGCENTER_API short CompilerGetErrorCount();
MSGCENTER_API short CompilerGetPartialErrorCount();
// As DLL_MessageResetCounters.
MSGCENTER_API void CompilerResetCounters();
// The partial error count to 0.
MSGCENTER_API void CompilerResetPartialCounters();
}
