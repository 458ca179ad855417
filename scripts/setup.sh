#!/usr/bin/env bash
# A fresh Debian 12 machine to a running system: packages, build, then the main job.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
export MALLOWSCRIPT_HOME="$top/build/install/"
out="$top/build/examples"
mkdir -p "$out"
"$MALLOWSCRIPT_HOME/compilers/mwcompiler" "$top/examples/hello.mw" -o "$out/hello.html"
echo "The compiled page is $out/hello.html"
