#pragma once

// Fills every hook through which the lower layers reach the windows, filters and dialogs of the
// references layer. A program calls it once at start, before its main window is made.
void InstallLibMainHooks();
