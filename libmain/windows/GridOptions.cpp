/*
 * Defines the process-wide switches of the list windows with their starting values; plain globals,
 * they are shared by all windows alike.
 */
#include "GridOptions.h"

bool GlbGridRefreshOnF5 = false;
int GlbGridDblClickAction = 2;
int GlbGridMaxColWidth = 30;
bool GlbGridToolbarFixed = false;
bool GlbGridCopyAllowed = false;
bool GlbGridActionsMenu = false;
bool GlbGridButtonPanel = false;
bool GlbGridMultiSelect = false;
bool GlbGridNumerated = false;
bool GlbGridSaveReport = true;
bool GlbGridCanPrint = true;
bool GlbGridFileMenu = true;
bool GlbGridCellTips = false;
bool GlbGridQuickSearch = false;
bool TabMode = false;
