#pragma once
// Accelerator tables: keys that stand for commands, with the Windows layout and flags.
//
// translateAccelerator looks at a key-down (WM_KEYDOWN, WM_SYSKEYDOWN) or character (WM_CHAR,
// WM_SYSCHAR) message. An entry with FVIRTKEY matches a key-down of its virtual key when Shift,
// Ctrl and Alt are held exactly as its FSHIFT, FCONTROL and FALT say (as they were when the
// key was pressed); an entry without it matches the character (Alt as FALT says). The first
// matching entry sends WM_COMMAND (MAKEWPARAM(command, 1), 0) to the window and the message
// counts as translated: the caller must not dispatch it. A command that the window's menu
// shows greyed or disabled is not sent, but the key is still taken.

#include <span>

#include "platform/resources/resources.h"
#include "platform/system/library.h"
#include "platform/user/types.h"

struct HACCEL__;
using HACCEL = HACCEL__*;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
};

namespace platform::user {

// Null for an empty list.
HACCEL createAcceleratorTable(std::span<const ACCEL> entries);
// An accelerator table of a resource library; null when the library does not hold it.
HACCEL loadAccelerators(const Library& library, const resources::ResourceId& id);
bool destroyAcceleratorTable(HACCEL table);
// Copies up to out.size() entries; returns the table's entry count (0 for a dead table).
int copyAcceleratorTable(HACCEL table, std::span<ACCEL> out);

bool translateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);

}  // namespace platform::user
