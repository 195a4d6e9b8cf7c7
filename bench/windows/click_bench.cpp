// Prints CSV: the time of one click on the generate button when the output box
// already holds many snippets, its frame included, against setting the whole
// text of a box of the same kind on every click, and against the floor that the
// control itself sets: appending the snippet to such a box and drawing it.
#include "generator.h"
#include "mainwindow.h"

#include <algorithm>
#include <chrono>
#include <commctrl.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::string_view snippet = "btnPlay.addEventListener(MouseEvent.CLICK,onPlay );\r\n"
                                     "function onPlay(event:MouseEvent):void{\r\n"
                                     "play();\r\n"
                                     "}\r\n";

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
    text.reserve(count * snippet.size());
    for (std::size_t i = 0; i < count; ++i) {
        text.append(snippet);
    }
    return text;
}

std::wstring utf16(std::string_view text)
{
    std::wstring result(text.size(), L'\0');
    result.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            static_cast<int>(result.size()))));
    return result;
}

} // namespace

int main()
{
    std::printf("snippets,bytes,click_ms,replace_ms,append_ms\n");
    for (const std::size_t count : {0U, 1'000U, 10'000U, 100'000U}) {
        auto window = brevanta::windows::MainWindow::create(GetModuleHandleW(nullptr));
        ShowWindow(window->handle(), SW_SHOWNORMAL);
        runMessages();
        SetWindowTextW(window->control("编辑框1"), L"btnPlay");
        SetWindowTextW(window->control("编辑框2"), L"onPlay");
        SendMessageW(window->control("组合框1"), CB_SETCURSEL, 1, 0);
        window->showCode(repeated(count));
        runMessages();

        HWND output = window->control("编辑框3");
        HWND generate = window->control("按钮1");
        const double click = medianMs(count >= 100'000 ? 21 : 41, [&] {
            SendMessageW(generate, BM_CLICK, 0, 0);
            UpdateWindow(output);
        });
        const std::size_t bytes = window->code().size();

        // Boxes of the same kind, size and font, holding the same text.
        const auto sameBox = [&] {
            HWND box = CreateWindowExW(
                WS_EX_CLIENTEDGE, WC_EDITW, L"",
                WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_CENTER | WS_VSCROLL, 175,
                10, 386, 293, window->handle(), nullptr, nullptr, nullptr);
            SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
            SendMessageW(box, WM_SETFONT, SendMessageW(output, WM_GETFONT, 0, 0), FALSE);
            SetWindowTextW(box, utf16(window->code()).c_str());
            return box;
        };

        // The straightforward way: the whole text set again on every click.
        std::string exact = window->code();
        HWND full = sameBox();
        const double replace = medianMs(count >= 10'000 ? 3 : 11, [&] {
            exact = *brevanta::generateSnippet("开始", exact, "btnPlay", "onPlay", "");
            SetWindowTextW(full, utf16(exact).c_str());
            UpdateWindow(full);
        });
        DestroyWindow(full);

        HWND plain = sameBox();
        const std::wstring tail = utf16(snippet);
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
