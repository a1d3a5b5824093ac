#pragma once
#include "XLObjectSimple.h"

#include <QtCore/QPointer>
#include <memory>

class QAction;
class TAmbQuery;
class TFFltInvenForm;

inline const QString kInv3Report = QStringLiteral("Инвентаризационная опись № ИНВ-3");

// "Инвентаризационная опись № ИНВ-3": the lines of the last inventory statement, 25 to a sheet
// from sheet 2 on, with the institution, the order, the commission and the persons responsible.
class TReppInv : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TReppInv(QObject* Owner = nullptr);
  ~TReppInv() override;

  QString Number;
  TDateTime Date;
  // Fill the actual quantities and sums with the accounting ones.
  bool ActualFromAccounting = false;

  // Numbers the statement's sheets and sets the parameters and sources.
  void Prepare();
  void Execute(bool Print, bool Dialog) override;

private:
  std::unique_ptr<TAmbQuery> FNom, FLst, FIt;
};

// The inventory window's handler of the form's item.
class TpInvExc : public QObject {
  Q_OBJECT
public:
  explicit TpInvExc(TFFltInvenForm* Window);
  QPointer<TFFltInvenForm> Window;
  // The item with print, view, settings and template editing, owned by Owner.
  QAction* CreateItem(QObject* Owner);
  // Kind: 1 print, 2 view, 3 and 5 print, 6 settings, 7 template editing.
  void Click(int Kind);
};
