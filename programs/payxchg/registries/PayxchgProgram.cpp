/*
 * Sets program-wide state before the main window is built: the application name, the grid
 * selection flag and the hooks the framework layers call.
 */
#include "PayxchgProgram.h"

#include "DbToolsHooks.h"
#include "GridOptions.h"
#include "LibMainHooks.h"
#include "PrnGridStruct.h"
#include "Prompter.h"

#include <QtWidgets/QApplication>

void InstallPayxchgProgram() {
  QApplication::setApplicationName(QStringLiteral("Обмен реестрами со Сбербанком"));
  // List grids select rows by their own marks.
  GlbGridMultiSelect = true;
  InstallPrompterHooks();
  InstallLibMainHooks();
  InstallDbToolsHooks();
  InstallPrintHooks();
}
