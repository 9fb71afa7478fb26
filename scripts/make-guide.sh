#!/usr/bin/env bash
# Renders the Japanese guide docs/ja/guide.md into docs/ja/guide.html, the page that goes into
# the packages. The page is committed; rerun after editing the guide:
#   bash scripts/make-guide.sh
# With --check it only tells whether the committed page is the guide's current rendering.
set -euo pipefail
cd "$(dirname "$0")/.."
python=/usr/bin/python3
if ! "$python" -c 'import markdown' 2>/dev/null; then
  bash scripts/install-deps.sh guide
fi
if [ "${1:-}" = "--check" ]; then
  rendered=$(mktemp -t kelvora-guide-XXXXXX.html)
  trap 'rm -f "$rendered"' EXIT
  "$python" scripts/render_guide.py docs/ja/guide.md "$rendered"
  if ! cmp -s "$rendered" docs/ja/guide.html; then
    echo "docs/ja/guide.html is out of date: run bash scripts/make-guide.sh" >&2
    exit 1
  fi
  echo "docs/ja/guide.html matches docs/ja/guide.md"
  exit 0
fi
"$python" scripts/render_guide.py docs/ja/guide.md docs/ja/guide.html
echo "wrote docs/ja/guide.html"
