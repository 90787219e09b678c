#pragma once
// Dialogs: windows of the class "#32770" made from dialog templates, with the Windows
// messages, styles and answers.
//
// A template's sizes are dialog units: x units are baseX / 4 pixels, y units baseY / 8, where
// the base units are 8 x 16 unless a setting chooses others (setDialogBaseUnits: 10 x 20 is the
// large-font case). The template's size is the client area's; the window grows by the frame
// its styles imply. A dialog stands at its template's place in its owner's client coordinates,
// or centred over the owner (the work area without one) with DS_CENTER.
//
// The dialog procedure sees every message first and returns TRUE for those it handled; the
// rest get the dialog's default handling. WM_INITDIALOG (wParam: the first control with
// WS_TABSTOP, lParam: the creation parameter) comes after the controls exist; TRUE gives that
// control the focus.
//
// A modal dialog disables its owner's top-level window and runs its own loop until endDialog;
// isDialogMessage gives the keys their dialog meaning: Tab and Shift+Tab move through the
// controls with WS_TABSTOP, the arrows through the group of the focused control, Enter
// clicks the focused push button or else the default one (DM_GETDEFID), Escape sends IDCANCEL.
// Like the message box's, the loop sends WM_ENTERIDLE (MSGF_DIALOGBOX) to the owner when it
// has nothing to do, and on the headless display ends as cancelled when nothing comes then.

#include <functional>
#include <string>

#include "platform/resources/resources.h"
#include "platform/system/library.h"
#include "platform/user/types.h"

constexpr const char* WC_DIALOG = "#32770";

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT DM_GETDEFID = 0x0400;  // WM_USER: returns MAKELONG(id, DC_HASDEFID)
constexpr UINT DM_SETDEFID = 0x0401;
constexpr WORD DC_HASDEFID = 0x534B;

constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr DWORD DS_CENTER = 0x00000800;

// The window long where a dialog procedure leaves a message's result.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_USER = static_cast<int>(2 * sizeof(LONG_PTR));

namespace platform::user {

// Pixels per 4 x units and per 8 y units.
SIZE dialogBaseUnits();
void setDialogBaseUnits(SIZE units);
// Dialog units to pixels.
RECT mapDialogRect(const RECT& units);

// A modeless dialog, shown when its template has WS_VISIBLE; 0 when it cannot be made or its
// procedure ends it in WM_INITDIALOG.
HWND createDialogIndirect(const resources::DialogTemplate& dialog, HWND owner, DLGPROC proc,
                          LPARAM param = 0);
HWND createDialog(const Library& library, const resources::ResourceId& id, HWND owner, DLGPROC proc,
                  LPARAM param = 0);
// A modal dialog: the value given to endDialog; -1 when it cannot be made, IDCANCEL when it
// ends unanswered.
INT_PTR dialogBoxIndirect(const resources::DialogTemplate& dialog, HWND owner, DLGPROC proc,
                          LPARAM param = 0);
INT_PTR dialogBox(const Library& library, const resources::ResourceId& id, HWND owner, DLGPROC proc,
                  LPARAM param = 0);
// Ends a modal dialog once its procedure returns; a modeless one is destroyed.
bool endDialog(HWND dialog, INT_PTR result);
// True once endDialog was called for it, or when it is gone.
bool dialogEnded(HWND dialog);
// Keys for the dialog's navigation; true when the message was taken (dispatched or used).
bool isDialogMessage(HWND dialog, MSG* msg);
// The next or previous control with WS_TABSTOP after `control` (0: from the start).
HWND nextTabItem(HWND dialog, HWND control, bool previous);

// Called when a modal dialog has opened, before its loop starts; for hosts that drive dialogs
// themselves (a scripted kernel). Process-wide; returns the hook it replaces.
using DialogOpenedHook = std::function<void(HWND dialog)>;
DialogOpenedHook setDialogOpenedHook(DialogOpenedHook hook);

}  // namespace platform::user
