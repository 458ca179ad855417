#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (installation in build/install/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$top" -B "$top/build" -G Ninja
cmake --build "$top/build" -j "$(nproc)"
