#pragma once

// What chiefacc's main does between the application object and the main window: the long
// hints, the hooks of the framework layers, the accounting menu's windows and the procurement
// section.
void InstallChiefaccProgram();
