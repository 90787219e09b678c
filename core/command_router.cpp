#include "core/command_router.h"

void CommandRouter::Route(HWND, WPARAM, LPARAM) {}
