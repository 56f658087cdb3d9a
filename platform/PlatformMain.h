#pragma once

// The program's entry, called by the backend's process entry with the
// program's arguments joined by single spaces (an empty text when there are
// none). Its result is the process exit code.
int GameMain(const char* commandLine);
