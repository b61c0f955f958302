// Control ids of the main window's controls. The out-of-process test driver
// finds the controls by these ids, so they never change.
#pragma once

#define IDC_LAB_PROSM 1001
#define IDC_BEVEL2 1002
#define IDC_BEVEL3 1003
#define IDC_BEVEL1 1004
#define IDC_IMAGE1 1005
#define IDC_LAB_SEC 1006
#define IDC_LAB_MIN 1007
#define IDC_LAB_CLOSE 1008
#define IDC_CB_CLOSE 1009
#define IDC_DLBOX 1010
#define IDC_DCBOX 1011
#define IDC_FLBOX 1012
#define IDC_PAN_CANCEL 1013
#define IDC_PAN_CHANG 1014
#define IDC_PAN_SAVE 1015
#define IDC_CB_CHANGE 1016
#define IDC_CB_HIDE 1017
#define IDC_PAN_HIDE 1018
#define IDC_PAN_CLOSE 1019
#define IDC_RXSPIN_SEC 1020
#define IDC_PAN_HELP 1021
#define IDC_CB_CHANGETIME 1022
#define IDC_RXSPIN_MIN 1023
#define IDC_PAN_APLY 1024
#define IDC_CB_AUTORUN 1025
#define IDC_SBAR1 1026
#define IDC_STEXT_POST 1027
#define IDC_CB_RANDOM 1028
