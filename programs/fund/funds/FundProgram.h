#pragma once

// What fund's main does between the application object and the main window: the grid options
// and the hooks of the framework layers.
void InstallFundProgram();
