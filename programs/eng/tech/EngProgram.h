#pragma once

// What eng's main does between the application object and the main window: the hooks of the
// framework layers and the print configurations of the contract workstation.
void InstallEngProgram();
