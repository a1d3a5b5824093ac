#pragma once

// Fills the database layer's hooks with the windows of this library: the SQL monitor's
// recording, the server notices, the database error window, the login dialog's Alt+M and its
// alias choice, and the main window's Alt+key inspectors.
// A program calls it once at start, beside InstallLibMainHooks.
void InstallDbToolsHooks();
