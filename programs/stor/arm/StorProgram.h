#pragma once

// What stor's main does between the application object and the main window: the hooks of the
// framework layers and the windows of the stock core behind the main menu.
void InstallStorProgram();
