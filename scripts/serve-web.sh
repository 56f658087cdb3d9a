#!/bin/sh
# Serves the game's page from build-web/ on 127.0.0.1 and prints its
# address; builds it first when it is not there. Ctrl+C ends it.
# Usage: scripts/serve-web.sh [PORT]        (8000 by default)
set -e
cd "$(dirname "$0")/.."
port=${1:-8000}
[ -f build-web/wooplume.js ] || sh scripts/build-web.sh
echo "Wooplume: http://127.0.0.1:$port/"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
