#pragma once

// The description of a socket failure's errno value: the text of its
// Windows Sockets counterpart (GetSocketErrorText), so that the same
// failure reads the same on every system, or the C library's text for a
// value that has none.
const char* GetPosixSocketErrorText(int errnoValue);
