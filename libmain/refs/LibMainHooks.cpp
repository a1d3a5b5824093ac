/*
 * Connects list windows, filters, styles, the legend and the small dialogs to the layers below by
 * running one installer for each area in turn; nothing is returned, so the caller gets no report.
 */
#include "LibMainHooks.h"

#include "AboutBox.h"
#include "CustomRef.h"
#include "DBFlt.h"
#include "FormAmbStyle.h"
#include "FormLegend.h"
#include "FormString.h"
#include "FltConfig.h"
#include "FltForm.h"
#include "FormDataSet.h"
#include "GridSpr.h"
#include "GridWindows.h"
#include "gridStrings.h"
#include "RefDialogs.h"

void InstallLibMainHooks() {
  InstallListWindowHooks();
  InstallWindowListHook();
  InstallRefHooks();
  InstallRefWindowHooks();
  InstallRefDialogHooks();
  InstallFilterHooks();
  InstallFltConfigHooks();
  InstallFltFormHooks();
  InstallStyleWindowHooks();
  InstallWorkGroupHooks();
  InstallLegendHook();
  InstallAboutBoxHook();
  InstallInputQueryHook();
}
