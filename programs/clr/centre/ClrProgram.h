#pragma once

// What clr's main does between the application object and the main window: the hooks of the
// framework layers and the entry windows behind the main menu.
void InstallClrProgram();
