// Small routines the whole program shares: trimming, centring a line for the
// 80-column screen, single bits of a flag string, whether a file can be opened
// now, deleting a file that is there, splitting a text into tokens, and the
// date line in the menu bar. They keep no state.
//
// Strings are CP437 byte strings; positions count from 1 where a routine talks
// about positions. A blank is the space character.
//
// Failures: the file test, the delete and the date line catch their own, so
// none of them ever reaches an error trap; the centring routine runs under the
// helpers' own short trap; the others let failures go to the caller's trap
// (in practice only a flag number beyond the flag string, code 5).
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace lk::core {

struct Program;

// The text without leading and trailing blanks, tabs and NUL bytes; those
// inside stay.
std::string TrimBlanks(std::string_view text);

// Trims `text` in place, then returns it padded to exactly 80 characters, the
// odd blank on the right; 80 characters or more come back as they are.
std::string CenterText80(Program& p, std::string& text);
// The same text made in `room`, without allocating, for a caller that centres
// a line on every step; 80 characters or more after trimming come back as a
// view into `text`.
std::string_view CenterText80In(std::string_view text, std::array<char, 80>& room);

// Flag n (from 1) lives in byte (n - 1) / 8, bit 0x80 >> ((n - 1) % 8). A flag
// beyond the string is a failure with code 5.
int GetFlag(std::string_view flags, int n);
// Sets (value not 0) or clears flag n; only that byte can change, and only
// when its bit is not already as asked.
void SetFlag(std::string& flags, int n, int value);

// Whether a file of that name can be opened for reading right now (at most
// its first 79 characters count). Never prompts, never raises.
bool FileExists(Program& p, std::string_view name);

// Deletes the file when it is there. `not_deleted` becomes true when it was
// not there or could not be deleted, and is left alone on success, so callers
// clear it first. Never raises.
void KillIfExists(Program& p, std::string_view name, bool& not_deleted);

// Takes the first token off `text`: `token` is the first run of characters
// that are not separators, and `text` becomes what follows it and the
// separators after it.
void SplitFirst(std::string& text, std::string_view separators, std::string& token);

// Fills parts in order with the successive tokens of text and stops at the
// first empty one; later parts keep what they held, extra tokens are dropped.
void SplitString(std::string_view text, std::string_view separators, std::span<std::string> parts);

// The current date in words ("April 07, 1994") at row 1, column 45, yellow on
// blue, in a field of 20 columns that is blanked first, so a shorter date
// never leaves the end of a longer one beside it. Never raises.
void ShowDateLine(Program& p);

// The English name of the month of a "mm-dd-yyyy" date text, "?MonthName?"
// for anything else. A text that is not 10 characters long is replaced by
// "MM-DD-YYYY" in the caller's variable.
std::string MonthName(std::string& date);

}  // namespace lk::core
