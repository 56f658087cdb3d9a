#pragma once

// The description of a Windows Sockets error code (10004 to 11031), as the
// system words it; "Unknown error!" for any other number. Other systems map
// their own error numbers to these codes so that a failure reads the same
// everywhere.
const char* GetSocketErrorText(int code);
