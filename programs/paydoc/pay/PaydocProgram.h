#pragma once

// What paydoc's main does between the application object and the main window: the grid
// options, the hooks of the framework layers and the contract choice of invoices.
void InstallPaydocProgram();
