#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QStringList>

class QCheckBox;
class TAmbFldRefLookup;
class TFldEdit;

// "Карточка": the incoming attributes the line list writes into its marked lines and their
// cards, each ticked with its value edited in the caller's line record.
class TFormAssetsCardChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAssetsCardChg(QWidget* Parent = nullptr);

  QCheckBox *LKrAccount, *LKrEmpCode, *LKrLosCode, *LKrSbdCode, *LKrCbc, *LKrAccLoss;
  TAmbFldRefLookup *EKrAccount, *EKrEmpCode, *EKrLosCode, *EKrSbdCode, *EKrAccLoss;
  TFldEdit* EKrCbc;

  void GetModeName(QString& Text) override { Text.clear(); }
  void RecordChanged() override;
  bool CheckBeforeSave() override;
  // Each editor is mandatory exactly while its box is ticked.
  void SetChecking(bool Active) override;
  void EKrCbcButtonClick();
  // The line columns of the ticked boxes.
  QStringList TickedColumns() const;

private:
  QList<std::pair<QCheckBox*, QWidget*>> FTicks;
  bool FRefsBound = false;
};

// Whether a change of ticked columns names any; "Нет отмеченных" is said when it names none.
bool AnyColumnTicked(const QStringList& Columns);
