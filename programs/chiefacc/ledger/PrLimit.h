#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <functional>
#include <memory>

class QAction;
class QWidget;
class TAccGetText;
class TFldsRec;
class TXLAmbQuery;

// The report name of a budget data document kind (the name of its template).
QString BudDataKindName(int Kind);

namespace PrLimitHooks {
// The notice settings of budget obligations asked before an expense schedule prints; false
// when the user cancelled.
extern std::function<bool(TFldsRec* Settings)> EditSettings;
}  // namespace PrLimitHooks

// One budget data document filled into the template of its kind: "Hdr" the header, for kinds 0
// and 1 "BA" one row per line group with "Lst" the entries of the group's lines, for kind 3
// "BA" and "LBO" the lines of each group.
class TRepLimit : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TRepLimit(QObject* Owner = nullptr);
  ~TRepLimit() override;

  int DocKey = 0;
  int Kind = -1;
  // The expense schedule's settings (the notice settings of budget obligations).
  TFldsRec* Settings = nullptr;

  void SetKind(int Value);
  // False when there is nothing to print (a document of kinds 0 and 1 without lines).
  bool Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TXLAmbQuery> FHdr, FBA, FLbo, FLst;
  std::unique_ptr<TAccGetText> FDebText, FCreText;
};

// The report menu of a budget data list or document window.
class TPr_Limit : public QObject {
  Q_OBJECT
public:
  explicit TPr_Limit(QObject* Owner = nullptr);

  int Kind = 0;
  QWidget* OwnerWindow = nullptr;

  QAction* CreateReportMenuItem(int AKind, const QList<int>& Kinds);
  void ReportMenuClick(int K);
};

// Demo templates of the three kinds.
QByteArray LimitDemoTemplate(int Kind);
