#pragma once

// Why the file at the path cannot be opened for reading, in the system's
// words ("No such file or directory", "Permission denied", "Is a
// directory"), or null when nothing stops it. The path is resolved as the
// engine's file system resolves it, and nothing is opened: a look at a
// named pipe must not take its writer's bytes.
const char* UnreadableReason(const char* path);
