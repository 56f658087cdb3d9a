// Leaks of system libraries that the tests cannot free, given to
// LeakSanitizer in the sanitiser build (the hook is unused otherwise). SDL's
// X11 video driver starts D-Bus, whose library keeps a buffer to the end.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
