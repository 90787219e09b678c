#pragma once
// The kernel's runs without a script: on the screen when there is one, else the scripted
// demonstration, headless.

#include <string>

// Shows the start window through GTK and runs the GLib main loop until the component asks the
// kernel to end or no window of it is left on the screen. With a `screenshot` file, it ends
// instead once the window is shown and its pages have loaded, leaving a PNG of the screen
// there. False from the start (returning nothing) when there is no screen; otherwise the exit
// status.
bool RunOnScreen(int& status, const std::string& screenshot = {});

// Plays the demonstration script on virtual time, headless, and names the screenshot of the
// start window that it takes. Returns the exit status.
int RunHeadlessDemo();
