#include "mainwindow.h"

#include <objbase.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show)
{
    // Screen readers reach the fields' accessible objects through COM.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    auto window = brevanta::windows::MainWindow::create(instance);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window->hwnd(), show);

    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The dialog manager gives the window Tab, Enter and Esc.
        if (window->hwnd() == nullptr || !IsDialogMessageW(window->hwnd(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
