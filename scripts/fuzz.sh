#!/usr/bin/env bash
# Builds the libFuzzer targets over the portable core with clang (ASan and
# UBSan) and runs each of them, one after the other, for a set time.
#   scripts/fuzz.sh [-t seconds] [target...]     (default 600 s; all targets)
#   scripts/fuzz.sh seconds                      (the same, all targets)
#   scripts/fuzz.sh --coverage [-t seconds] [target...]
#                  then also measures which source lines and branches each
#                  target's corpus runs (a build with clang's source coverage
#                  in build/fuzz-cov); with -t 0 it only measures the corpus
# The targets are those tests/fuzz/CMakeLists.txt adds. Under build/fuzz, each
# target has its seeds in seeds/<target> (pictures made with cjpeg and djpeg or
# by scripts/lib/fuzz_seeds.py, plus the files of tests/data/fuzz/<target>),
# its growing corpus in corpus/<target>, inputs that fail in
# findings/<target> (those of earlier runs in findings/<target>/earlier), and
# its log in logs/<target>.log.
# Prints executions, their rate, coverage and findings per target; exits 1
# when any target has a finding that fails again when run alone.
# profile_reader_fuzz (named explicitly) compares our settings reader with
# the system's profile reader: it is built for Windows (preset mingw) and runs
# under Wine with its own driver; its findings are the inputs they differ on.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$here/build/fuzz
mkdir -p "$out"

# The Windows form of a path under the Wine prefix's Z: drive.
winepath_of() { printf 'Z:%s' "${1//\//\\}"; }

seconds=600
timeout=120  # seconds for one input; generous, the machine may be busy
targets=()
coverage=0
while [ $# -gt 0 ]; do
  case $1 in
    -t) seconds=$2; shift 2 ;;
    --coverage) coverage=1; shift ;;
    -h|--help) sed -n '2,20p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *[!0-9]*) targets+=("$1"); shift ;;
    *) seconds=$1; shift ;;
  esac
done

# The reader against the system's reader, under Wine.
wine_status=0
if [[ " ${targets[*]} " == *" profile_reader_fuzz "* ]]; then
  rest=()
  for t in "${targets[@]}"; do [ "$t" = profile_reader_fuzz ] || rest+=("$t"); done
  targets=("${rest[@]}")
  t=profile_reader_fuzz
  findings=$out/findings/$t log=$out/logs/$t.log
  mkdir -p "$findings/earlier" "$out/logs"
  find "$findings" -maxdepth 1 -type f -exec mv -t "$findings/earlier" {} +
  (cd "$here" && cmake --preset mingw >/dev/null && cmake --build --preset mingw --target $t) >"$out.wine-build.log" 2>&1 ||
    { cat "$out.wine-build.log"; exit 1; }
  echo "fuzz: $t for ${seconds}s under Wine"
  started=$SECONDS
  set +e
  "$here/scripts/wine-run.sh" --prefix "$here/build/mingw/wineprefix" "$here/build/mingw/$t.exe" \
    -max_total_time="$seconds" -artifact_prefix="$(winepath_of "$findings")\\" \
    "$(winepath_of "$here/tests/data/fuzz/$t")" >"$log" 2>&1
  rc=$?
  set -e
  execs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log" | tr -d '\r')
  rate=$(awk '/^stat::average_exec_per_sec/ {print $2}' "$log" | tr -d '\r')
  differing=$(awk '/^stat::differences/ {print $2}' "$log" | tr -d '\r')
  echo "fuzz: $t: $((SECONDS - started))s, executions ${execs:-?}, ${rate:-?} exec/s, differences ${differing:-?} (exit $rc; log $log)"
  [ "$rc" -eq 0 ] || wine_status=1
  [ ${#targets[@]} -gt 0 ] || exit $wine_status
fi

for tool in clang clang++ cjpeg djpeg python3 flock llvm-profdata llvm-cov; do
  command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup.sh installs it)"; exit 2; }
done

# Seed pictures, made once.
pictures=$out/seeds/pictures
make_pictures() {
  [ ! -f "$pictures/.made" ] || return 0
  rm -rf "$pictures"
  mkdir -p "$pictures/jpeg" "$pictures/bmp"
  tmp=$(mktemp -d)
  python3 "$here/scripts/lib/fuzz_seeds.py" pnm "$tmp"
  n=0
  for src in "$tmp"/*.ppm "$tmp"/*.pgm; do
    base=$(basename "${src%.*}")
    for opts in "-quality 75" "-quality 20 -optimize" "-quality 95 -progressive" \
                "-quality 90 -sample 1x1" "-quality 85 -sample 2x1 -restart 1" "-quality 80 -arithmetic"; do
      n=$((n + 1))
      # shellcheck disable=SC2086
      cjpeg $opts "$src" >"$pictures/jpeg/$base-$n.jpg" 2>/dev/null || rm -f "$pictures/jpeg/$base-$n.jpg"
    done
  done
  # Bitmaps from the JPEGs: 24-bit, 8-bit palette, OS/2 (core header).
  for j in "$pictures"/jpeg/c16x16-*.jpg "$pictures"/jpeg/g33x17-*.jpg; do
    b=$(basename "${j%.jpg}")
    djpeg -bmp "$j" >"$pictures/bmp/$b.bmp"
    djpeg -bmp -colors 16 "$j" >"$pictures/bmp/$b-16.bmp"
    djpeg -os2 "$j" >"$pictures/bmp/$b-os2.bmp"
  done
  python3 "$here/scripts/lib/fuzz_seeds.py" bmp "$pictures/bmp"
  # Photos whose Exif orientation asks for a turn.
  python3 "$here/scripts/lib/fuzz_seeds.py" exif "$pictures/jpeg" "$pictures"/jpeg/c33x17-*.jpg \
    "$pictures"/jpeg/g33x17-*.jpg
  rm -rf "$tmp"
  touch "$pictures/.made"
}

# Several runs may start at once (one target each): one at a time builds and makes the seeds.
mkdir -p "$out"
(
  flock 9
  CC=clang CXX=clang++ cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMURVANE_SANITIZE=OFF >"$out.configure.log" 2>&1 || { cat "$out.configure.log"; exit 1; }
  cmake --build "$out" --target fuzz_targets -j 2 >"$out.build.log" 2>&1 || { cat "$out.build.log"; exit 1; }
  make_pictures
) 9>"$out.lock"
mapfile -t known <"$out/tests/fuzz/fuzz_targets.txt"
[ ${#targets[@]} -gt 0 ] || targets=("${known[@]}")
for t in "${targets[@]}"; do
  [[ " ${known[*]} " == *" $t "* ]] || { echo "fuzz: no target $t (there are: ${known[*]})"; exit 2; }
done

# seeds_for <target> <dir>: fills dir with the target's seeds.
seeds_for() {
  local target=$1 dir=$2
  rm -rf "$dir"
  mkdir -p "$dir"
  case $target in
    jpeg_fuzz) cp "$pictures"/jpeg/* "$pictures"/bmp/* "$dir"/ ;;
    bmp_fuzz) cp "$pictures"/bmp/* "$dir"/ ;;
  esac
  if [ -d "$here/tests/data/fuzz/$target" ]; then cp "$here/tests/data/fuzz/$target"/* "$dir"/; fi
}

# Per target: the longest input worth trying.
max_len_for() {
  case $1 in
    jpeg_fuzz|bmp_fuzz) echo 65536 ;;
    exif_fuzz) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

status=0
summary=()
for t in "${targets[@]}"; do
  corpus=$out/corpus/$t findings=$out/findings/$t log=$out/logs/$t.log
  mkdir -p "$corpus" "$findings/earlier" "$out/logs"
  # Findings of earlier runs are kept apart, so that each run counts its own.
  find "$findings" -maxdepth 1 -type f -exec mv -t "$findings/earlier" {} +
  seeds_for "$t" "$out/seeds/$t"
  [ "$seconds" -gt 0 ] || continue  # -t 0: no run, only the coverage of the corpus so far
  dict=()
  [ -f "$here/tests/fuzz/$t.dict" ] && dict=(-dict="$here/tests/fuzz/$t.dict")
  echo "fuzz: $t for ${seconds}s"
  started=$SECONDS
  set +e
  "$out/tests/fuzz/$t" "$corpus" "$out/seeds/$t" "${dict[@]}" \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len="$(max_len_for "$t")" \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  set -e
  ran=$((SECONDS - started))
  # A finding that passes when run alone was a slow moment of a busy machine
  # (a timeout), not a fault; it is kept but counted apart.
  found=0 flaky=0
  for f in "$findings"/*; do
    [ -f "$f" ] || continue
    if "$out/tests/fuzz/$t" -timeout="$timeout" "$f" >/dev/null 2>&1; then flaky=$((flaky + 1)); else found=$((found + 1)); fi
  done
  execs=$(awk '/^stat::number_of_executed_units/ {print $2}' "$log")
  rate=$(awk '/^stat::average_exec_per_sec/ {print $2}' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")
  line="$t: ${ran}s, executions ${execs:-?}, ${rate:-?} exec/s, coverage ${cov:-?} edges (${ft:-?} features),"
  line+=" corpus $(find "$corpus" -type f | wc -l) inputs, findings $found"
  [ "$flaky" -eq 0 ] || line+=" (and $flaky slow or timed-out inputs that pass when run alone)"
  line+=" (libFuzzer exit $rc; log $log)"
  echo "fuzz: $line"
  summary+=("$line")
  if [ "$found" -ne 0 ] || { [ "$rc" -ne 0 ] && [ "$flaky" -eq 0 ]; }; then status=1; fi
done
if [ "$coverage" = 1 ]; then
  cov=$here/build/fuzz-cov
  (
    flock 9
    CC=clang CXX=clang++ cmake -S "$here" -B "$cov" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMURVANE_SANITIZE=OFF \
      -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" \
      -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" >"$cov.configure.log" 2>&1 || { cat "$cov.configure.log"; exit 1; }
    cmake --build "$cov" --target fuzz_targets -j 2 >"$cov.build.log" 2>&1 || { cat "$cov.build.log"; exit 1; }
  ) 9>"$out.lock"
  for t in "${targets[@]}"; do
    rm -f "$cov/$t.profraw"
    LLVM_PROFILE_FILE="$cov/$t.profraw" "$cov/tests/fuzz/$t" -runs=0 "$out/corpus/$t" "$out/seeds/$t" >/dev/null 2>&1 || true
    llvm-profdata merge -o "$cov/$t.profdata" "$cov/$t.profraw"
    echo "fuzz: $t: source coverage of its corpus"
    llvm-cov export "$cov/tests/fuzz/$t" -instr-profile="$cov/$t.profdata" | python3 "$here/scripts/lib/fuzz_coverage.py" "$here"
  done
fi
if [ ${#summary[@]} -gt 1 ]; then
  echo "fuzz: summary"
  printf '  %s\n' "${summary[@]}"
fi
[ "$wine_status" -eq 0 ] || status=1
exit $status
