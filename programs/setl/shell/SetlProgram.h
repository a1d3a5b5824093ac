#pragma once

// What setl's main does between the application object and the main window: the hooks of the
// framework layers and the bill configuration of setl.
void InstallSetlProgram();
