#pragma once

// Fills the tree windows' hooks: export to a workbook, column totals with the print parameters'
// totals format, and the reports folder for text files.
void InstallTreeWindowHooks();
