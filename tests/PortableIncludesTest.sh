#!/bin/sh
# Fails when a portable folder includes an SDL, POSIX or Windows header.
root=${1:-.}
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|windows\.h|unistd\.h|fcntl\.h|dirent\.h|pthread\.h|sys/|netinet/|arpa/|poll\.h|dlfcn\.h|signal\.h|time\.h)'
hits=$(cd "$root" && grep -rnE "$pattern" core platform/*.h platform/*.cpp render assets audio app game 2>/dev/null)
if [ -n "$hits" ]; then
    echo "backend headers in portable code:"
    echo "$hits"
    exit 1
fi
echo "portable code includes no backend header"
