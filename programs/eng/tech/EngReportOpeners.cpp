#include "EngReportOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "GridFlatJournal.h"
#include "GridTcoChg.h"

void RegisterEngReportOpeners() {
  RegisterEngOpener(QStringLiteral("nRepStates"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridTcoChg>();
  });
  RegisterEngOpener(QStringLiteral("nFlatJrn"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridFlatJournal>();
  });
}
