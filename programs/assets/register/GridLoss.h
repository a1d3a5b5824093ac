#pragma once
#include "GridTools.h"

#include <memory>

class QCheckBox;
class TFltCou;
class TFltField;
class TMFLossRec;

// "Начисленный износ": the snapshots of the monthly run, one row per card and month; inside a
// card's window (a master key) only that card's, without the card columns.
class TGridLoss : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLoss(QWidget* Parent = nullptr);
  ~TGridLoss() override;

  QCheckBox* CBNoZero;
  TFltField* FltOfcCode = nullptr;
  TFltField* FltNoZero = nullptr;
  TFltField* FltMonYear = nullptr;
  TFltField* FltNoMY = nullptr;
  TFltCou* FltCou = nullptr;

  // The workplace column: the snapshot's own where the database keeps one, else the card's.
  static QString PlaceField();
  void SetMasterKey(const Variant& Key) override;
  TFormClass GetEditFormClass(int Action) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  QString ListCaption() const;

private:
  bool FromMainMenu() const;
  int FMasterCard = 0;
  std::unique_ptr<TMFLossRec> FRec;
};

// "Суммарный начисленный износ": per card the charges of the chosen months added up, with the
// wear of its latest snapshot.
class TGridLossAll : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridLossAll(QWidget* Parent = nullptr);

  TFltField* FltCalcMY = nullptr;
  TFltField* FltTmpLoss = nullptr;
  TFltField* FltTmpSum = nullptr;
  TFltCou* FltCou = nullptr;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  QString ListCaption() const;
};
