/*
 * Wraps Click in a handler that ignores any sender other than a TRepMenuItem and lets exceptions
 * other than EAbort through to the caller.
 */
#include "XLReportItem.h"

#include "AmbError.h"
#include "ReportConfig.h"
#include "XLObject.h"

TRepMenuItem* CreateXLReportItem(QObject* Owner, const QString& Caption, const QList<int>& Kinds, const std::function<void(int)>& Click) {
  if (!XLReportTablesExist()) return nullptr;
  return RepCfgList().CreateMenuItem(
      Owner, Caption,
      [Click](QObject* Sender) {
        auto* i = dynamic_cast<TRepMenuItem*>(Sender);
        if (!i) return;
        try {
          Click(i->Kind);
        } catch (const EAbort&) {
        }
      },
      Kinds);
}
