#!/usr/bin/env bash
# Runs every fuzz target in BUILD/fuzz for SECONDS each, seeded from the shipped content. The
# corpus grows in BUILD/corpus/<target>; an input that crashes a target is written to
# BUILD/crashes/<target>-... and the script fails, naming it. Each such input belongs in the
# test suite as a regression case.
set -euo pipefail
BUILD=${1:?usage: fuzz.sh BUILD_DIR SECONDS}
SECONDS_EACH=${2:?usage: fuzz.sh BUILD_DIR SECONDS}
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CONTENT="$ROOT/content"

# Seed files per target: the shipped content of the kind the target reads.
seeds() {
    case "$1" in
        fuzz_scene) find "$CONTENT/scenes" -name '*.json' ;;
        fuzz_prefab) find "$CONTENT/prefabs" -name '*.json' ;;
        fuzz_data) find "$CONTENT/data" -name '*.json' ;;
        fuzz_animator) find "$CONTENT/animation" -name '*.json' ;;
        fuzz_mesh) find "$CONTENT/meshes" -name '*.json' ;;
        fuzz_material) find "$CONTENT/materials" -name '*.json' ;;
        fuzz_sound) find "$CONTENT/audio" -name '*.json' ;;
        fuzz_wav) find "$ROOT/fuzz/seeds/wav" "$CONTENT" -name '*.wav' ;;
    esac
}

mkdir -p "$BUILD/crashes"
failed=()
for target in "$BUILD"/fuzz/fuzz_*; do
    name=$(basename "$target")
    corpus="$BUILD/corpus/$name"
    mkdir -p "$corpus"
    seeds "$name" | while read -r f; do cp -n "$f" "$corpus/seed-$(basename "$f")" 2>/dev/null || true; done
    dict=()
    [ "$name" != fuzz_wav ] && dict=(-dict="$ROOT/fuzz/json.dict")
    echo "== $name: $SECONDS_EACH s"
    # Loaders print their refusals; only libFuzzer's own lines and reports are worth showing.
    if ! SDL_AUDIODRIVER=dummy "$target" "$corpus" "${dict[@]}" -max_total_time="$SECONDS_EACH" -timeout=20 \
            -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -close_fd_mask=1 \
            -artifact_prefix="$BUILD/crashes/$name-" 2> "$BUILD/$name.log"; then
        failed+=("$name")
        grep -E 'ERROR|SUMMARY|artifact|Test unit written' "$BUILD/$name.log" | head -20 || true
    else
        grep -E '^stat::number_of_executed_units|^stat::peak_rss' "$BUILD/$name.log" || true
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: crashes in ${failed[*]} (inputs in $BUILD/crashes, logs in $BUILD/<target>.log)"
    exit 1
fi
echo "fuzz: every target ran $SECONDS_EACH s clean"
