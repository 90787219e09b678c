#pragma once
// The built-in "BUTTON" class: push buttons, check boxes, radio buttons, group boxes and
// owner-drawn buttons, with the Windows styles, messages and notifications.
//
// A click (the left button pressed and released over the button, the space key pressed and
// released while it has the focus, or BM_CLICK) sends the parent WM_COMMAND with the
// identifier in the low word, BN_CLICKED in the high word and the button as lParam; automatic
// check boxes toggle and automatic radio buttons check themselves and uncheck the other radio
// buttons of their group (the siblings from the nearest WS_GROUP window back to the next one)
// first. While the left button is held the button shows pushed only with the pointer over it;
// released elsewhere it sends nothing. BS_OWNERDRAW buttons are drawn by the parent through
// WM_DRAWITEM (ODT_BUTTON); the others paint themselves on the background that the parent
// gives with WM_CTLCOLORBTN (push buttons) or WM_CTLCOLORSTATIC (the rest).

#include "platform/user/types.h"

constexpr const char* WC_BUTTON = "Button";

// Button types: the low four bits of the style.
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_CHECKBOX = 0x00000002;
constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;
constexpr DWORD BS_RADIOBUTTON = 0x00000004;
constexpr DWORD BS_3STATE = 0x00000005;
constexpr DWORD BS_AUTO3STATE = 0x00000006;
constexpr DWORD BS_GROUPBOX = 0x00000007;
constexpr DWORD BS_USERBUTTON = 0x00000008;
constexpr DWORD BS_AUTORADIOBUTTON = 0x00000009;
constexpr DWORD BS_PUSHBOX = 0x0000000A;
constexpr DWORD BS_OWNERDRAW = 0x0000000B;
constexpr DWORD BS_TYPEMASK = 0x0000000F;
constexpr DWORD BS_LEFTTEXT = 0x00000020;
constexpr DWORD BS_TEXT = 0x00000000;
constexpr DWORD BS_LEFT = 0x00000100;
constexpr DWORD BS_RIGHT = 0x00000200;
constexpr DWORD BS_CENTER = 0x00000300;
constexpr DWORD BS_TOP = 0x00000400;
constexpr DWORD BS_BOTTOM = 0x00000800;
constexpr DWORD BS_VCENTER = 0x00000C00;
constexpr DWORD BS_MULTILINE = 0x00002000;
constexpr DWORD BS_NOTIFY = 0x00004000;
constexpr DWORD BS_FLAT = 0x00008000;

// Messages.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;  // wParam: BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;  // wParam: pushed or not
constexpr UINT BM_SETSTYLE = 0x00F4;  // wParam: the style, lParam: repaint
constexpr UINT BM_CLICK = 0x00F5;

// Check and state values.
constexpr LRESULT BST_UNCHECKED = 0x0000;
constexpr LRESULT BST_CHECKED = 0x0001;
constexpr LRESULT BST_INDETERMINATE = 0x0002;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// Notifications in the high word of WM_COMMAND's wParam (the focus ones only with BS_NOTIFY).
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr WORD BN_DBLCLK = BN_DOUBLECLICKED;
constexpr WORD BN_SETFOCUS = 6;
constexpr WORD BN_KILLFOCUS = 7;
