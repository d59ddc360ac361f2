#pragma once
// The colour theme of the parameter, configuration, module-choice and
// diagnostic dialogs: two brushes made once and shared by every themed
// window, which never owns them.
#include "gdi/Objects.h"

constexpr COLORREF THEME_PAGE_COLOR = 0x9C6531;    // pages, sheets, tab items
constexpr COLORREF THEME_PANEL_COLOR = 0xE0BF9F;   // headers, highlighted list column

const CBrush& GetThemePageBrush();
const CBrush& GetThemePanelBrush();
