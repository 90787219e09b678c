#pragma once
// The component's window classes, registered once per process under names generated from the
// component's own address, so that two copies of the component never share a class:
//   main window: no class style, window-colour background, icons from resource 128;
//   client window and splash window: redraw on resize and double clicks, window-colour
//   background.
// The platform has no cursors, so the arrow cursor is left to it.

// False when a class cannot be registered. Takes the module's lock.
bool RegisterWindowClasses();
// Before the component unloads: its procedures go with it. Fails quietly for a class that
// still has windows.
void UnregisterWindowClasses();

const char* MainWindowClass();
const char* ClientWindowClass();
const char* SplashWindowClass();
