#!/bin/sh
# Development only: renders the main window (at the minimum and the default size) and the popover
# over the harness in headless Chromium in both themes, languages and platforms, and lists layout
# faults.
# Run from ui/: sh src/main/harness/check-layout.sh
set -eu
out=$(mktemp -d)
npx vite build src/main/harness --config vite.config.ts --outDir "$out" --emptyOutDir --logLevel error
status=0
for size in 820,560 1040,700; do
  for theme in light dark; do
    for lang in en zh; do
      for platform in windows macos; do
        agent="Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36"
        [ "$platform" = macos ] && agent="Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36"
        for page in "banner=low-balance&doctor=1&toast=1" "rail=collapsed&banner=signed-out" "screen=failed" "screen=loading" \
          "settings=general" "settings=routes" "settings=account&banner=signed-out" "settings=about" \
          "view=doctor" "view=models" "view=usage" "view=login" "view=login&banner=signed-out" \
          "agent=codex" "agent=claude-code" "agent=opencode" "agent=qwen&banner=signed-out" "agent=grok" "agent=copilot&banner=signed-out"; do
          query="check=1&theme=$theme&lang=$lang&platform=$platform&$page"
          found=$(timeout 60 /usr/bin/chromium --headless --no-sandbox --disable-gpu \
            --allow-file-access-from-files --virtual-time-budget=5000 --window-size="$size" \
            --user-agent="$agent" --dump-dom "file://$out/index.html?$query" 2>/dev/null |
            sed -n 's/.*<pre id="layout-check">\(.*\)<\/pre>.*/\1/p')
          if [ "$found" != "[]" ]; then
            echo "$size $query: ${found:-no report}"
            status=1
          fi
        done
      done
    done
  done
done
# The popover: 340 pixels wide, at the tallest height the shell gives it.
for theme in light dark; do
  for lang in en zh; do
    for page in "expand=1" "banner=signed-out" "screen=failed" "screen=loading"; do
      query="check=1&window=popover&theme=$theme&lang=$lang&platform=windows&$page"
      found=$(timeout 60 /usr/bin/chromium --headless --no-sandbox --disable-gpu \
        --allow-file-access-from-files --virtual-time-budget=5000 --window-size=340,560 \
        --user-agent="Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36" \
        --dump-dom "file://$out/index.html?$query" 2>/dev/null |
        sed -n 's/.*<pre id="layout-check">\(.*\)<\/pre>.*/\1/p')
      if [ "$found" != "[]" ]; then
        echo "340,560 $query: ${found:-no report}"
        status=1
      fi
    done
  done
done
rm -rf "$out"
[ "$status" = 0 ] && echo "layout: no faults"
exit "$status"
