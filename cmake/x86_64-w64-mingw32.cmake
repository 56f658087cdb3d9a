# Cross-builds for 64-bit Windows with Debian's mingw-w64 (GCC with POSIX
# threads, which std::thread needs). Programs link statically: nothing but the
# system's own DLLs lies beside them.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake \
#         -DQUIBB_WINDOWS_DEPS=<prefix of scripts/windows-deps.sh>
#
# The dependencies are found in QUIBB_WINDOWS_DEPS (also read from the
# environment) and in mingw-w64's own tree, never among the build machine's
# libraries. Programs run under Wine through scripts/wine-run.sh, which CTest
# and the build use as the emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUIBB_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUIBB_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUIBB_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUIBB_MINGW_TRIPLET}-windres)

if(NOT QUIBB_WINDOWS_DEPS AND DEFINED ENV{QUIBB_WINDOWS_DEPS})
  set(QUIBB_WINDOWS_DEPS $ENV{QUIBB_WINDOWS_DEPS})
endif()
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUIBB_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${QUIBB_MINGW_TRIPLET} ${QUIBB_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the prefix's files alone, and with their private
# libraries, as static linking needs them.
set(ENV{PKG_CONFIG_LIBDIR} "${QUIBB_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments to supply to pkg-config")

# libstdc++, libgcc and winpthread go into the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ABSOLUTE)
