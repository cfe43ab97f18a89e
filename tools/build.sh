#!/usr/bin/env bash
# Configures and builds one configuration: plain (build/) or, with
# --sanitize, AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
for arg in "$@"; do
    case "$arg" in
    --sanitize) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DOSTRILO_SANITIZE=ON) ;;
    --fuzz) dir=build-fuzz; flags=(-DCMAKE_BUILD_TYPE=Debug -DOSTRILO_SANITIZE=ON -DOSTRILO_FUZZERS=ON
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
    *) echo "usage: $0 [--sanitize|--fuzz]" >&2; exit 2 ;;
    esac
done

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir"
echo "$dir"
