#!/usr/bin/env bash
# Draws the levels page's location icons, day and night, from the locations themselves: a picture of
# each location's second jump (location_preview, no interface) cut to the level view's shape.
#   tools/make_location_icons.sh [BUILD_DIR]     (needs a display, or runs itself under xvfb-run;
#                                                 ImageMagick's convert does the cutting)
# Writes content/data/icons/<location>_day.png and _night.png.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build/release}"
PREVIEW="$BUILD/tools/location_preview"
[ -x "$PREVIEW" ] || { echo "build the tools first: $PREVIEW is missing" >&2; exit 1; }
RUN=()
[ -n "${DISPLAY:-}" ] || RUN=(xvfb-run -a -s "-screen 0 1280x720x24")
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
# location name = the first classic level in it, its second jump (the first is a standing warm-up)
LOCATIONS=("hills 1 2" "city 6 2" "mountains 11 2" "harbour 16 2")
for entry in "${LOCATIONS[@]}"; do
  read -r name level jump <<<"$entry"
  for look in day night; do
    flag=(); [ "$look" = night ] && flag=(--night)
    SDL_AUDIODRIVER=dummy "${RUN[@]}" "$PREVIEW" --level "$level" --jump "$jump" --no-ui "${flag[@]}" \
      --screen 1280x720 --out "$TMP/$name.png" >/dev/null
    # The level view is 330 x 230: the middle of the picture at that shape, at 1.2 times its size.
    convert "$TMP/$name.png" -gravity center -crop 1033x720+0+0 +repage -resize 396x276 \
      "content/data/icons/${name}_${look}.png"
    echo "wrote content/data/icons/${name}_${look}.png"
  done
done
