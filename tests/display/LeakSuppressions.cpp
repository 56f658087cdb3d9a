// What the leak checker of the sanitiser build is told to leave alone in the
// display tests: memory that libraries below SDL keep until the process ends,
// the D-Bus connection SDL opens at start-up and Mesa's OpenGL driver state.
// Read by the sanitiser runtime at start; unused in other builds.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n";
}
