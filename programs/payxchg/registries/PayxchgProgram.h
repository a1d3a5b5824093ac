#pragma once

// What payxchg's main does between the application object and the main window: the program's
// name and grid marks, and the hooks of the framework layers.
void InstallPayxchgProgram();
