# shellcheck shell=sh
# Sourced by the web build's scripts: how Debian's Emscripten runs here.
#
# emcc runs on Debian's Python, whatever python3 comes first on the PATH (a
# version manager's shim costs seconds a call). Debian's Emscripten cannot
# record that its sanity checks passed, its cache being read-only, and would
# run them again for every file: they are skipped.
export EMSDK_PYTHON=/usr/bin/python3 EMCC_SKIP_SANITY_CHECK=1
# Node may not be Debian's: Emscripten's optimising link finds Debian's
# JavaScript modules (acorn) only through NODE_PATH, and test programs of
# configure steps read their .wasm from a path only without Node's fetch.
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch
