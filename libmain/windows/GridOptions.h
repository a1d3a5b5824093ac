#pragma once

// Process-wide switches of the list windows. A program may change them at its start, before
// any list window is made; the windows read them when they are created or shown.
extern bool GlbGridRefreshOnF5;     // F5 refreshes the list (off)
extern int GlbGridDblClickAction;   // the action of a double click on a list with rows (2)
extern int GlbGridMaxColWidth;      // characters an auto-width column may take at most (30)
extern bool GlbGridToolbarFixed;    // the action toolbar cannot float (off)
extern bool GlbGridCopyAllowed;     // cells may be copied without the export right (off)
extern bool GlbGridActionsMenu;     // the menu bar shows "Действия" (off)
extern bool GlbGridButtonPanel;     // Select and Close are buttons on a bottom panel (off)
extern bool GlbGridMultiSelect;     // grids use their own multi-selection (off)
extern bool GlbGridNumerated;       // grids number their rows (off)
extern bool GlbGridSaveReport;      // the save commands are offered (on)
extern bool GlbGridCanPrint;        // print commands may be shown (on)
extern bool GlbGridFileMenu;        // the "Файл" menu is shown (on)
extern bool GlbGridCellTips;        // tips for truncated cells (off)
extern bool GlbGridQuickSearch;     // the quick-search box and filter by cell text (off)
// The tab-mode switch: off in every program of the suite; here it only makes the record-count
// button show the number of rows.
extern bool TabMode;
