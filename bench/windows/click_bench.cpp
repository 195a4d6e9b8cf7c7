// Prints CSV: the time of one click on the generate button when the output box
// already holds many snippets, its frame included, against setting the whole
// text of a box of the same kind on every click, and against the floor that the
// control itself sets: appending the snippet to such a box and drawing it.
#include "expectations.h"
#include "generator.h"
#include "mainwindow.h"
#include "text.h"

#include <algorithm>
#include <chrono>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using brevanta::windows::utf16;

// Every click makes the snippet of the table's "start" case.
const expectations::Case &start = expectations::table().find("start");

void runMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

template <typename F> double medianMs(int runs, F &&run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        runMessages();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

std::string repeated(std::size_t count)
{
    std::string text;
    text.reserve(count * start.code.size());
    for (std::size_t i = 0; i < count; ++i) {
        text.append(start.code);
    }
    return text;
}

} // namespace

// Usage: click_bench [MOST], the most snippets to measure at (100000): under
// emulation the reference at 100000 takes many minutes.
int main(int argc, char **argv)
{
    const std::size_t most = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100'000;
    std::printf("snippets,bytes,click_ms,replace_ms,append_ms\n");
    for (const std::size_t count : {0U, 1'000U, 10'000U, 100'000U}) {
        if (count > most) {
            break;
        }
        auto window = brevanta::windows::MainWindow::create(GetModuleHandleW(nullptr));
        ShowWindow(window->hwnd(), SW_SHOWNORMAL);
        runMessages();
        SetWindowTextW(window->control("编辑框1"), utf16(start.button).c_str());
        SetWindowTextW(window->control("编辑框2"), utf16(start.function).c_str());
        SendMessageW(window->control("组合框1"), CB_SETCURSEL,
                     static_cast<WPARAM>(expectations::table().itemIndex(start.items.front())), 0);
        window->codeView().setCode(repeated(count));
        runMessages();

        HWND output = window->control("编辑框3");
        HWND generate = window->control("按钮1");
        const double click = medianMs(count >= 100'000 ? 21 : 41, [&] {
            SendMessageW(generate, BM_CLICK, 0, 0);
            UpdateWindow(output);
        });
        const std::size_t bytes = window->codeView().code().size();

        // Boxes of the same kind, place, size and font, holding the same text.
        const auto sameBox = [&] {
            RECT place{};
            GetWindowRect(output, &place);
            MapWindowPoints(nullptr, window->hwnd(), reinterpret_cast<POINT *>(&place), 2);
            HWND box = CreateWindowExW(
                WS_EX_CLIENTEDGE, WC_EDITW, L"",
                WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_CENTER | WS_VSCROLL,
                place.left, place.top, place.right - place.left, place.bottom - place.top,
                window->hwnd(), nullptr, nullptr, nullptr);
            SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
            SendMessageW(box, WM_SETFONT, SendMessageW(output, WM_GETFONT, 0, 0), FALSE);
            SetWindowTextW(box, utf16(window->codeView().code()).c_str());
            return box;
        };

        // The straightforward way: the whole text set again on every click.
        std::string exact = window->codeView().code();
        HWND full = sameBox();
        const double replace = medianMs(count >= 10'000 ? 3 : 11, [&] {
            exact = *brevanta::generateSnippet(start.items.front(), exact, start.button,
                                               start.function, start.scene);
            SetWindowTextW(full, utf16(exact).c_str());
            UpdateWindow(full);
        });
        DestroyWindow(full);

        HWND plain = sameBox();
        const std::wstring tail = utf16(start.code);
        const double append = medianMs(count >= 100'000 ? 21 : 41, [&] {
            const int length = GetWindowTextLengthW(plain);
            SendMessageW(plain, EM_SETSEL, static_cast<WPARAM>(length), length);
            SendMessageW(plain, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(tail.c_str()));
            UpdateWindow(plain);
        });
        std::printf("%zu,%zu,%.3f,%.1f,%.3f\n", count, bytes, click, replace, append);
        std::fflush(stdout);
    }
    return 0;
}
