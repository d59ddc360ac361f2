/*
 * Hands out shared theme brushes, each built on its first call.
 */
#include "controls/IhmCtrlTheme.h"

const CBrush& GetThemePageBrush()
{
    static const CBrush brush(THEME_PAGE_COLOR);
    return brush;
}

const CBrush& GetThemePanelBrush()
{
    static const CBrush brush(THEME_PANEL_COLOR);
    return brush;
}
