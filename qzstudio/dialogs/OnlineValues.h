// What the online value and I/O status dialogs read and write, without their
// windows: the typed value checked against the access width, the value a word read
// reply shows, and the bit a bit read reply carries. Replies come from the
// controller through the live-control thread: each reader checks the length first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The typed value as the bits to write at a width of 16 or 32: 1, or 0 with the
// text of the refusal in `error` (not a whole number, or outside -32768..65535 at
// width 16 and -2147483648..4294967295 at width 32). Digits after a point are
// ignored.
int OnlineValue_Parse(const std::string& text, int width, uint32_t& bits, std::string& error);

// A word read reply (request 3): 1 with the value's text when its status is 0 and it
// holds the words it counts (two words: 32 bits, signed; else the first word, 16 bits
// unsigned); 0 otherwise.
int OnlineValue_ReplyText(const uint8_t* reply, std::size_t length, std::string& text);

// The status byte of a reply: 0 done, anything else (or a reply without one) failed.
bool OnlineReply_Done(const uint8_t* reply, std::size_t length);

// A bit read reply (request 1): 1 with the bit's state when its status is 0 and it
// is whole; 0 otherwise.
int IOStatus_ReplyBit(const uint8_t* reply, std::size_t length, bool& set);
