#!/usr/bin/env bash
# Installs what is missing, builds, runs the benchmarks (generator, click,
# start-up; on Linux, for the Windows program under Wine, and for the page in
# Chromium, Firefox ESR and WebKitGTK) and prints them as Markdown tables, with
# the machine they ran on. The bare windows and pages that the start-up figures
# are measured against take their size and text from the table of expectations.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" \
    "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" \
    "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}" $(npm_package)
build bench "$@" >/dev/null
bench=$(preset_dir bench)/bench
for machine in x86_64 i686; do
    build "windows-$machine-bench" >/dev/null
done
windows=$(preset_dir windows-x86_64-bench)
windows32=$(preset_dir windows-i686-bench)
web=$(preset_dir page-release)
install_web_test_modules "$web/npm"
build page-release >/dev/null

table=$ROOT/tests/expectations.json
read -r width height < <(jq -r '.window.clientSize | "\(.[0]) \(.[1])"' "$table")
label=$(jq -r '.controls[] | select(.kind == "notes") | .lines[0:2] | join(" ")' "$table")
caption=$(jq -r '.window.caption' "$table")

generator=$("$bench/generator_bench" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null)
clicks=$(QT_QPA_PLATFORM=offscreen "$bench/qt/click_bench" 2>/dev/null)
startup=$(
    in_x_server 1024x768x24 "$ROOT/bench/qt/startup.sh" Bare 21 "$bench/qt/bare_window" "$width" "$height"
    in_x_server 1024x768x24 "$ROOT/bench/qt/startup.sh" Bare 21 "$bench/qt/bare_window" "$width" "$height" "$label"
    in_x_server 1024x768x24 "$ROOT/bench/qt/startup.sh" "$caption" 21 "$(preset_dir bench)/app/qt/brevanta"
)

pages=()
for engine in chromium firefox webkit; do
    pages+=("$(BREVANTA_ENGINE=$engine NODE_PATH=$web/npm/node_modules BREVANTA_PAGE=$web/brevanta.html \
        in_x_server 1280x1024x24 node "$ROOT/bench/web/page_bench.cjs")")
done

# The Windows programs under the host's Wine; the 32-bit one in WoW64 mode, or,
# where the host's Wine carries no 32-bit window in that mode (Wine 8), under
# 32-bit Wine in the i386 root: natively either way.
wine_results=$(in_x_server 1024x768x24 "$ROOT/bench/windows/run.sh" "$windows" 21 | tr -d '\r')
wine32_results=
wine32_where=
if wow64=$("$ROOT/scripts/wine-wow64.sh" --windows); then
    wine32_where="in WoW64 mode under the host's Wine"
    wine32_results=$(WINEDLLPATH=$wow64 in_x_server 1024x768x24 "$ROOT/bench/windows/run.sh" "$windows32" 21 |
        tr -d '\r')
elif root=$("$ROOT/scripts/i386-root.sh"); then
    wine32_where="under 32-bit Wine $("$ROOT/scripts/i386-run.sh" "$root" -- wine --version | sed 's/^wine-//') in the i386 root"
    wine32_results=$(in_x_server 1024x768x24 "$ROOT/scripts/i386-run.sh" "$root" --bind "$ROOT" -- \
        "$ROOT/bench/windows/run.sh" "$windows32" 21 | tr -d '\r')
fi

echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/{print $2; exit}' /proc/cpuinfo), $(free -g | awk '/Mem:/{print $2}') GiB; $(date -u +%Y-%m-%d)"
echo
echo "| benchmark | case | Brevanta | reference | ratio | target |"
echo "|---|---|---:|---:|---:|---|"

# generateSnippet against a plain copy of as many bytes.
echo "$generator" | awk -F, '
    /^"bmGenerateSnippet/ { split($1, n, "/"); size = n[2] + 0; gen[size] = $3; allocs[size] = $NF }
    /^"bmPlainCopy/       { split($1, n, "/"); size = n[2] + 0; copy[size] = $3 }
    END {
        split("0 1024 1048576 10485760", sizes, " ")
        split("0 B|1 KB|1 MB|10 MB", names, "|")
        for (i = 1; i <= 4; ++i) {
            s = sizes[i]; ratio = gen[s] / copy[s]
            target = s >= 1048576 ? (ratio <= 1.5 ? "<= 1.5x: holds" : "<= 1.5x: MISSED") : "-"
            printf "| generator vs plain copy | output %s, %.2f allocations/call | %.3f us | %.3f us | %.2fx | %s |\n", names[i], allocs[s], gen[s] / 1000, copy[s] / 1000, ratio, target
        }
    }'

# One real click against replacing the whole display.
echo "$clicks" | awk -F, 'NR > 1 {
    speedup = $4 / $3
    target = $1 >= 100000 ? (($3 < 16 && speedup >= 50) ? "< 16 ms, >= 50x: holds" : "< 16 ms, >= 50x: MISSED") : "-"
    printf "| click vs full replacement | %d snippets (%.1f MB), window heap %.1f MiB | %.2f ms | %.1f ms | %.0fx faster | %s |\n", $1, $2 / 1e6, $5, $3, $4, speedup, target
}'

# Start-up: time to the window being mapped and peak memory, against an empty window.
echo "$startup" | awk '
    NR == 1 { bt = $1; bm = $2 } NR == 2 { ct = $1; cm = $2 } NR == 3 { t = $1; m = $2 }
    END {
        tr = t / bt; mr = m / bm
        printf "| start-up time vs empty window | median of 21 | %.1f ms | %.1f ms | %.2fx | <= 1.25x: %s |\n", t / 1000, bt / 1000, tr, tr <= 1.25 ? "holds" : "MISSED"
        printf "| peak memory vs empty window | VmHWM when shown | %.1f MB | %.1f MB | %.2fx | <= 1.25x: %s |\n", m / 1024, bm / 1024, mr, mr <= 1.25 ? "holds" : "MISSED"
        printf "| start-up time vs window with one Chinese label | median of 21 | %.1f ms | %.1f ms | %.2fx | - |\n", t / 1000, ct / 1000, t / ct
        printf "| peak memory vs window with one Chinese label | VmHWM when shown | %.1f MB | %.1f MB | %.2fx | - |\n", m / 1024, cm / 1024, m / cm
    }'

echo
echo "Windows program under Wine $(wine --version 2>/dev/null | sed 's/^wine-//'): Wine's controls, not Windows'."
echo
echo "| benchmark | case | Brevanta | reference | ratio | target |"
echo "|---|---|---:|---:|---:|---|"
echo "$wine_results" | awk -F, '/^[0-9]+,/ {
    speedup = $4 / $3
    target = $1 >= 100000 ? (speedup >= 30 ? ">= 30x: holds" : ">= 30x: MISSED") : ($1 <= 1000 ? ($3 < 16 ? "< 16 ms: holds" : "< 16 ms: MISSED") : "-")
    printf "| click vs whole text set | %d snippets (%.1f MB) | %.1f ms | %.1f ms | %.0fx faster | %s |\n", $1, $2 / 1e6, $3, $4, speedup, target
    printf "| click vs appending to the bare control | %d snippets | %.1f ms | %.1f ms | %.2fx | - |\n", $1, $3, $5, $3 / $5
}'
echo "$wine_results" | awk '/^[0-9]+ [0-9]+$/ { t[++n] = $1; m[n] = $2 }
    END {
        tr = t[2] / t[1]; mr = m[2] / m[1]
        printf "| start-up vs bare window with one Chinese label | median of 21 | %.1f ms | %.1f ms | %.2fx | <= 1.2x: %s |\n", t[2] / 1000, t[1] / 1000, tr, tr <= 1.2 ? "holds" : "MISSED"
        printf "| peak memory vs bare window with one Chinese label | peak working set | %.1f MB | %.1f MB | %.2fx | <= 1.2x: %s |\n", m[2] / 1024, m[1] / 1024, mr, mr <= 1.2 ? "holds" : "MISSED"
    }'
if [ -n "$wine32_results" ]; then
    echo
    echo "The 32-bit program, $wine32_where, in the same run."
    echo
    echo "| benchmark | case | Brevanta | reference | ratio | target |"
    echo "|---|---|---:|---:|---:|---|"
    echo "$wine32_results" | awk -F, '/^[0-9]+,/ {
        speedup = $4 / $3
        target = $1 >= 100000 ? (speedup >= 30 ? ">= 30x: holds" : ">= 30x: MISSED") : ($1 <= 1000 ? ($3 < 16 ? "< 16 ms: holds" : "< 16 ms: MISSED") : "-")
        printf "| 32-bit: click vs whole text set | %d snippets (%.1f MB) | %.1f ms | %.1f ms | %.0fx faster | %s |\n", $1, $2 / 1e6, $3, $4, speedup, target
        printf "| 32-bit: click vs appending to the bare control | %d snippets | %.1f ms | %.1f ms | %.2fx | - |\n", $1, $3, $5, $3 / $5
    }'
    echo "$wine32_results" | awk '/^[0-9]+ [0-9]+$/ { t[++n] = $1; m[n] = $2 }
        END {
            tr = t[2] / t[1]; mr = m[2] / m[1]
            printf "| 32-bit: start-up vs bare window with one Chinese label | median of 21 | %.1f ms | %.1f ms | %.2fx | <= 1.2x: %s |\n", t[2] / 1000, t[1] / 1000, tr, tr <= 1.2 ? "holds" : "MISSED"
            printf "| 32-bit: peak memory vs bare window with one Chinese label | peak working set | %.1f MB | %.1f MB | %.2fx | <= 1.2x: %s |\n", m[2] / 1024, m[1] / 1024, mr, mr <= 1.2 ? "holds" : "MISSED"
        }'
fi
for machine in x86_64 i686; do
    size=$(stat -c %s "$(preset_dir "windows-$machine-bench")/app/windows/brevanta.exe")
    printf '| program size | %s brevanta.exe, static, stripped | %d KB | | | - |\n' "$machine" "$((size / 1024))"
done

for page in "${pages[@]}"; do
    echo
    echo "The page in $(echo "$page" | awk -F, '/^version,/ { print $2 }' | tr / ' '), opened from disk."
    echo
    echo "| benchmark | case | Brevanta | reference | ratio | target |"
    echo "|---|---|---:|---:|---:|---|"
    echo "$page" | awk -F, '
        /^version,/ { engine = $2 }
        /^ready,/ {
            ratio = $2 / $4
            target = engine ~ /^(Chrome|firefox)/ ? (ratio <= 1.15 ? "<= 1.15x: holds" : "<= 1.15x: MISSED") : "-"
            printf "| ready to generate vs the form alone, without the script | median of 21, side by side, from navigation start; the form shows the snippet without the generator | %.1f ms | %.1f ms | %.2fx | %s |\n", $2, $4, ratio, target
            printf "| ready to generate vs bare page with one Chinese label | the same runs | %.1f ms | %.1f ms | %.2fx | - |\n", $2, $3, $2 / $3
        }
        /^[0-9]+,/ {
            speedup = $4 / $3
            target = $1 >= 100000 ? (speedup >= 30 ? ">= 30x: holds" : ">= 30x: MISSED") : ($3 <= 20 ? "about one frame: holds" : "about one frame: MISSED")
            printf "| click and its frame vs textarea value set | %d snippets (%.1f MB) | %.1f ms | %.1f ms | %.0fx faster | %s |\n", $1, $2 / 1e6, $3, $4, speedup, target
        }
        /^size,/ { printf "| page size | brevanta.html, everything inside | %d KB | | | - |\n", $2 / 1024 }'
done
