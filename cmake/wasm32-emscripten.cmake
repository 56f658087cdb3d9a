# Builds for the browser with Debian's Emscripten: WebAssembly and the
# JavaScript around it, to be shown by web/index.html.
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake \
#         -DQUIBB_WEB_DEPS=<prefix of scripts/web-deps.sh>
#
# Emscripten's own toolchain file does the work; this one adds what Debian's
# Emscripten on these machines needs. The dependencies are found in
# QUIBB_WEB_DEPS (also read from the environment), never among the build
# machine's libraries nor among Emscripten's ports, which Debian freezes.
if(NOT QUIBB_WEB_DEPS AND DEFINED ENV{QUIBB_WEB_DEPS})
  set(QUIBB_WEB_DEPS $ENV{QUIBB_WEB_DEPS})
endif()
# try_compile projects read this file again and need the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUIBB_WEB_DEPS)

# Configure-time checks run their programs under Node. Node's own fetch
# cannot read the .wasm beside a program from a path, so it is switched off;
# without it the checks silently read garbage (libjpeg-turbo's word size).
find_program(QUIBB_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${QUIBB_NODE};--no-experimental-fetch")
# The Node on these machines may not be Debian's: Emscripten's optimising
# link finds Debian's JavaScript modules (acorn) only through NODE_PATH, set
# here for configuring and for every link.
set(QUIBB_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${QUIBB_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${QUIBB_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${QUIBB_NODE_PATH})

execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE QUIBB_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${QUIBB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_FIND_ROOT_PATH ${QUIBB_WEB_DEPS})

# pkg-config reads the prefix's files alone, and with their private
# libraries, as static linking needs them.
set(ENV{PKG_CONFIG_LIBDIR} "${QUIBB_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static CACHE STRING "Arguments to supply to pkg-config")
