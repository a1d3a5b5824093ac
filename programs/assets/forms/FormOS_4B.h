#pragma once
#include "CommissionActForm.h"
#include "MfDocReport.h"

class TAmbQuery;
class TField;

// The write-off acts: OS-4 (one row per line, the characteristics apart), OS-4a (a vehicle:
// the first line and the first two groups of entries) and OS-4b (a group: one row per
// characteristic of each line).
class TMfOS_4 : public TMfDocReport {
  Q_OBJECT
public:
  explicit TMfOS_4(QObject* Owner = nullptr);
  void Prepare() override;

  // Field texts of the line sources: NN the row's number, Month the service term of a written-off
  // card, OfType the kind of asset.
  virtual void HookLineFields(TDataSet* DataSet);
  static void LineFieldText(TField& Field, QString& Text, bool OnlyFirstRowOfCard);

protected:
  TMfOS_4(const QString& ReportName, const QString& Title, QObject* Owner);
  // The heading, the own legal entity, the difference and the commission.
  void PrepareCommon(bool WithComm, bool Vehicle);
  virtual void PrepareLines();
};

class TMfOS_4A : public TMfOS_4 {
  Q_OBJECT
public:
  explicit TMfOS_4A(QObject* Owner = nullptr);
  void Prepare() override;
  void HookLineFields(TDataSet* DataSet) override;

protected:
  void PrepareLines() override;
};

class TMfOS_4B : public TMfOS_4 {
  Q_OBJECT
public:
  explicit TMfOS_4B(QObject* Owner = nullptr);
  void Prepare() override;
  void HookLineFields(TDataSet* DataSet) override;

protected:
  void PrepareLines() override;
};

// "Акт о списании групп объектов основных средств (ОС-4б)": the act texts and a commission of
// five.
class TFormOS_4B : public TFormCommissionAct {
  Q_OBJECT
public:
  explicit TFormOS_4B(QWidget* Parent = nullptr);

  QLineEdit* EDol5;
  QLineEdit* EFIO5;

protected:
  TMfActRepCfg* ActCfg() const override;
};

// GroupFlag: OS-4b; else VehicleFlag: OS-4a; else OS-4.
void PrintActOS4(bool GroupFlag, bool VehicleFlag, int DocKey, int Kind);
