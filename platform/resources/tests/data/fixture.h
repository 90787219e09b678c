// Identifiers of the test resource library. Like any C header, only its directives count.
#pragma once

#define IDS_ZERO 0
#define IDS_UMLAUTS 20
#define IDS_ESCAPES (IDS_UMLAUTS + 1)
#define IDS_EMPTY 22
#define IDS_CUT 23
#define IDS_TITLE 40006

#define IDR_MAIN 128
#define IDD_ABOUT 100
#define IDC_TEXT 1000
#define IDC_TAB 1001
#define IDC_BROWSER 1002
#define IDC_EDIT 1003
#define IDC_CHECK 1004

#define ID_OPEN 100
#define ID_RECENT_ONE 101
#define ID_RECENT_TWO 102
#define ID_EXIT 103
#define ID_HELP 104

int ignoredByTheResourceCompiler(void);
