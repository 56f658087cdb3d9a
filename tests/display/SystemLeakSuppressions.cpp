// What the leak checker of the sanitiser build is not to report in these
// tests: memory that the system's D-Bus library keeps for the life of the
// process once SDL's X11 driver has used it (input methods, screen saver).
// SDL 2.26 has no way to make it let go. Built in, so that the tests need no
// environment of their own; other builds never call it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}
