// Identifiers of the program's resources and window commands.
#pragma once

#define IDD_INPUTBOX 100
#define IDC_INPUT_PROMPT 101
#define IDC_INPUT_EDIT 102

#define IDD_START 200
#define IDC_START_DATE 201
#define IDC_START_TIME 202
#define IDC_START_CANCEL 204
#define IDC_START_NOW 205
#define IDC_START_BEVEL 206

// Commands of the line window's menu and shortcuts: the first action's
// command; the others follow in the order the core added them.
#define IDM_FIRST_ACTION 1000

// The choices of an action's submenu: each action has a block of commands
// of its own, the first choice first.
#define IDM_FIRST_CHOICE 2000
#define IDM_CHOICES_PER_ACTION 100
