#pragma once

// What advance's main does between the application object and the main window: the hooks of the
// framework layers, the entry windows and the cash order journal behind the main menu.
void InstallAdvanceProgram();
