#pragma once

// Puts the export into eng: the items "Экспорт" and "Настройка экспорта" of the main window and
// "Экспорт отмеченных" of the objects list.
void InstallEngExport();
