#pragma once

// What assets' main does between the application object and the main window: the hooks of the
// framework layers and of the accounting windows.
void InstallAssetsProgram();
