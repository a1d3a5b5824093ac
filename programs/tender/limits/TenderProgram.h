#pragma once

// What tender's main does between the application object and the main window: the long hints
// and the hooks of the framework layers with the entry windows behind "Проводки".
void InstallTenderProgram();
