# Sourced by the fuzz scripts: compiles the compiler's sources (all but main and
# the tests) with the fuzzer's coverage and the sanitizers, six at a time, and
# links a fuzz target over them.
#   build_fuzz_objects <top> <work>        fills <work>/objects
#   link_fuzz_target <top> <work> <name> <source>...
# Undefined behaviour ends the run like a crash, so it is found and kept.
fuzz_flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fno-sanitize-recover=all)

build_fuzz_objects() {
  local top=$1 work=$2
  mkdir -p "$work/objects"
  export FUZZ_COMPILE="clang++ ${fuzz_flags[*]} -fsanitize=fuzzer-no-link,address,undefined -I$top/compiler -I$top"
  (cd "$top/compiler" && ls base/*.cpp emit/*.cpp front/*.cpp expr/*.cpp decl/*.cpp lib/*.cpp app/*.cpp driver/*.cpp |
     grep -v -E '_test\.cpp$|driver/main\.cpp$') |
    xargs -P 6 -I{} sh -c '$FUZZ_COMPILE -c "$0/compiler/$1" -o "$2/objects/$(echo "$1" | tr / _).o"' "$top" {} "$work"
}

link_fuzz_target() {
  local top=$1 work=$2 name=$3
  shift 3
  clang++ "${fuzz_flags[@]}" -fsanitize=fuzzer,address,undefined -I"$top/compiler" -I"$top" "$@" \
    "$work"/objects/*.o -lz -o "$work/$name"
}
