#!/usr/bin/env bash
# Installs what is missing, builds, runs the three benchmarks (generator, click,
# start-up) and prints one Markdown table, with the machine it ran on.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_missing "${BUILD_PACKAGES[@]}" "${RUN_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
build -DBUILD_TESTING=OFF -DBREVANTA_BENCHMARKS=ON "$@" >/dev/null
bench=$BUILD_DIR/bench

generator=$("$bench/generator_bench" --benchmark_format=csv --benchmark_min_time=0.5 2>/dev/null)
clicks=$(QT_QPA_PLATFORM=offscreen "$bench/click_bench" 2>/dev/null)
startup=$(xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash -c "
    '$ROOT/bench/startup.sh' Bare 21 '$bench/bare_window'
    '$ROOT/bench/startup.sh' Bare 21 '$bench/bare_window' --chinese
    '$ROOT/bench/startup.sh' Brevanta 21 '$BUILD_DIR/app/qt/brevanta'")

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
