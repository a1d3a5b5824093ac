#include "ReportKind.h"

#include "Prompter.h"
#include "XLObjectSimple.h"

#include <algorithm>

bool ReportKindGoesOn(TXLObjectSimple& Report, int Kind, std::initializer_list<int> Kinds) {
  const bool has = Report.LoadTemplate();
  if (RunXLSetupKind(Report, Kind, has)) return false;
  if (std::find(Kinds.begin(), Kinds.end(), Kind) == Kinds.end()) return false;
  if (!has) {
    ShowMessage(QStringLiteral("Нет шаблона"));
    return false;
  }
  return true;
}
