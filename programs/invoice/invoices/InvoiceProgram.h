#pragma once

// What invoice's main does between the application object and the main window: the hooks of the
// framework layers, the entry windows and the payment list and window behind the main menu.
void InstallInvoiceProgram();
