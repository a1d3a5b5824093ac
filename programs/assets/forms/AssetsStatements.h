#pragma once

// Puts the statements of this library into the main window's "Ведомости" menu.
void InstallAssetsStatements();
