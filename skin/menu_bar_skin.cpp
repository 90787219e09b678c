#include "skin/menu_bar_skin.h"

bool MenuBarSkin::HandleMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&) { return false; }
