#pragma once
// Small text, path, number and date helpers shared by the user interface.
// Texts are Windows-1252 bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Field k (from 0) of text split at separator: the part after the k-th
// separator up to the next one or the end; empty when there are fewer than k
// separators (or k is negative). Blanks, tabs, CR and LF are trimmed from
// both ends when trim is set.
std::string ExtractField(std::string_view text, char separator, int k, bool trim = false);

// When text is not empty and key, cut before its first '_', occurs in it:
// the part of text from that occurrence up to (not including) the next ';'
// after it, or to the end. Otherwise text unchanged.
std::string ExtractEntry(std::string_view text, std::string_view key);

// True when word occurs in text with, on each side, a blank, a comma, a tab,
// a line feed or the end of the text. An empty word is never found.
bool HasWholeWord(std::string_view text, std::string_view word);

// Reads a whole number from a dialog field. format is '%', an optional size
// letter ('l' 32-bit, 's' 16-bit) and 'd' (signed) or another letter
// (unsigned). Blanks and tabs around the number are skipped; an unsigned
// format refuses a '-'; a 0 is accepted only when the text starts with '0';
// anything else after the number, or a value outside the format's range
// (a signed 16-bit number for 16-bit formats), refuses the text.
std::optional<int64_t> ScanNumber(std::string_view text, std::string_view format);

// Whether a path is absolute: Windows forms (a drive "X:\", "\\server",
// "//server") as well as a path from the root '/'; paths starting with ".\",
// "..\", "./", "../" or a single '\' are not.
bool IsAbsolutePath(std::string_view path);

// The path up to and including its last separator ('/' or '\'); empty when
// there is none.
std::string StripFileName(std::string_view path);

struct DateTimeParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The date by code (0 day/month/year, 1 month/day/year, 2 year/month/day,
// other codes none; the year with all its digits), a blank, then the time
// "hh:mm:ss".
std::string FormatDateTime(int code, const DateTimeParts& when);
