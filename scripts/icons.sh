#!/bin/bash
# Renders the program icon src/icons/mavix.svg into the PNG sizes the desktop and the window
# take (src/icons/mavix-<n>.png) with rsvg-convert (Debian's librsvg2-bin, which
# scripts/setup.sh installs). Run it after changing the SVG and commit the PNGs with it.
set -euo pipefail
icons="$(cd "$(dirname "$0")/../src/icons" && pwd)"
if ! command -v rsvg-convert >/dev/null; then
    echo "icons.sh: rsvg-convert is missing; run scripts/setup.sh" >&2
    exit 1
fi
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" "$icons/mavix.svg" \
        --output "$icons/mavix-$size.png"
done
