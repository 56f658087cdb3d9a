#pragma once

// Reads a command-line number: a whole decimal number within [low, high]
// and nothing after it. Answers false, leaving value alone, for anything
// else (an empty or missing word, "12px", a number out of range).
bool ParseWholeNumber(const char* text, int low, int high, int& value);
