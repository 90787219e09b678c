#pragma once
// Where the main window's WM_COMMAND goes: clicks of bar buttons, menu entries and page links,
// the window's shortcuts and the internal commands. The identifier is the low word of wParam,
// the notification the high word; lParam is the control, or a command key text made with
// MakePostedText, which the router takes over.

#include <string>

#include "platform/user/types.h"

class MainWindow;

class CommandRouter {
public:
    explicit CommandRouter(MainWindow& window) : window_(window) {}

    void Route(WPARAM wParam, LPARAM lParam);

private:
    void RouteMenuEntry(UINT id);
    void RunInternal(UINT id);
    // Help: the help page of the suite, or the "OfflineHelp" command when none is installed.
    void ShowHelp();
    void ToggleAutoDialer();

    MainWindow& window_;
};
