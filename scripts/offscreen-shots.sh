# What the scripts that draw pictures with `fpmission shot` share, sourced by them as
#   source "$(dirname "$0")/offscreen-shots.sh" "$@"
# They run from the repository's root with the fpmission of the preset given as their
# first argument (default: debug, already built) in $bin, a scratch folder for stored
# settings in $work that goes when they end, and SDL drawing offscreen.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
preset="${1:-debug}"
bin="build/$preset/apps/fpmission"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp}"
