#pragma once
// The program's two business-function library managers: the installed
// libraries ("Q2DC1A/") and those delivered with the catalogue ("Q2Ctlg/").
#include "core/DllMetier.h"

extern CDllGestMetier& g_GestMetier;
extern CDllGestMetier& g_GestMetierCtlg;

// Start-up, after the libraries and the catalogue's folder are in place:
// scans and registers the installed business functions, drops those the
// simulated firmware cannot run, then scans the catalogue's.
void ScanAllMetiers();
