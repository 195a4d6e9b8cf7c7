// Start-up of a Windows program: from starting the process to its window being
// shown and idle, and its peak working set at that moment; the median of RUNS.
// Prints "microseconds kilobytes".
// Usage: startup_bench PROGRAM TITLE RUNS [ARGUMENT]..., the arguments for PROGRAM
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <psapi.h>
#include <string>
#include <vector>

namespace {

// Takes the values by copy because nth_element reorders them. There must be at least one; an even
// count gives the upper of the middle two, so four values give the one at index 2 in sorted order.
template <typename T> T median(std::vector<T> values)
{
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_bench PROGRAM TITLE RUNS [ARGUMENT]...\n");
        return 2;
    }
    const std::wstring program = argv[1];
    const wchar_t *title = argv[2];
    const int runs = _wtoi(argv[3]);
    LARGE_INTEGER frequency{};
    // The counter's frequency is fixed while the system runs, so one query serves every run.
    QueryPerformanceFrequency(&frequency);

    std::vector<double> times;
    std::vector<SIZE_T> peaks;
    for (int run = 0; run < runs; ++run) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // Built anew for each run, since CreateProcessW may write to the buffer it is given. The
        // quotes keep a path or argument with spaces in one piece.
        std::wstring commandLine = L"\"" + program + L"\"";
        for (int i = 4; i < argc; ++i) {
            commandLine += L" \"" + std::wstring(argv[i]) + L"\"";
        }
        // The clock starts after the command line is ready, so only the launch itself is timed.
        LARGE_INTEGER start{};
        QueryPerformanceCounter(&start);
        if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &process)) {
            std::fprintf(stderr, "cannot start the program\n");
            return 1;
        }
        HWND window = nullptr;
        // A window can be found before it is visible, so both are waited for. The pause of at
        // least a millisecond between looks limits how finely the time is measured.
        while (window == nullptr || !IsWindowVisible(window)) {
            window = FindWindowW(nullptr, title);
            // A wait of zero only asks whether the process has ended; without it a program that
            // exits early would keep this loop running for ever.
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
                std::fprintf(stderr, "the program ended before showing its window\n");
                return 1;
            }
            Sleep(1);
        }
        // Returns once the program waits for input, or after ten seconds at most.
        WaitForInputIdle(process.hProcess, 10'000);
        LARGE_INTEGER end{};
        QueryPerformanceCounter(&end);
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory);
        // Ticks to microseconds: at 10,000,000 ticks a second, 250,000 ticks are 25,000
        // microseconds.
        times.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                        static_cast<double>(frequency.QuadPart));
        peaks.push_back(memory.PeakWorkingSetSize / 1024);
        // The window is found by title alone, so this one should be gone before the next run looks
        // for its own; the wait gives up after ten seconds.
        PostMessageW(window, WM_CLOSE, 0, 0);
        WaitForSingleObject(process.hProcess, 10'000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    std::printf("%.0f %zu\n", median(times), static_cast<std::size_t>(median(peaks)));
    return 0;
}
