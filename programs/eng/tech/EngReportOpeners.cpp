#include "EngReportOpeners.h"

#include "CustomMainForm.h"
#include "EngMainForm.h"
#include "GridTcoChg.h"

void RegisterEngReportOpeners() {
  RegisterEngOpener(QStringLiteral("nRepStates"), [](QWidget* Main) {
    if (auto* main = qobject_cast<TCustomMainForm*>(Main)) main->OpenWindow<TGridTcoChg>();
  });
}
