#pragma once
#include "CommissionActForm.h"
#include "MfDocReport.h"

#include <QtCore/QStringList>

class TAmbQuery;

// The acceptance-transfer act OS-1 (and OS-1a, the building act, on the same data): the
// values of the first card and its characteristics.
class TMfOS_1 : public TMfDocReport {
  Q_OBJECT
public:
  explicit TMfOS_1(QObject* Owner = nullptr);
  TMfOS_1(const QString& ReportName, const QString& Title, QObject* Owner = nullptr);

  // The distinct values of a card column over the document's lines, in card-number order:
  // Source "MFCard" (the card), "SbdRef" (its subdivision), "EmpRef" (its responsible person).
  QStringList CardsValues(const QString& Field, const QString& Source);
  // The first of them for OS-1; all, joined with ",", for OS-1b.
  virtual QString GetCardsValue(const QString& Field, const QString& Source);
  // InSbd, InEmp, InTabNum from the lines' debit side; OutSbd, OutEmp, OutTabNum from the credit side.
  void AddInOutSbdMolParams();
  void Prepare() override;

protected:
  // The act's parameters common to both forms; the document's row stays open in FDoc.
  void PrepareCommon(bool Group);
  TAmbQuery* FDoc = nullptr;
};

// OS-1b, the act of a group of assets: every line and every distinct card value.
class TMfOS_1b : public TMfOS_1 {
  Q_OBJECT
public:
  explicit TMfOS_1b(QObject* Owner = nullptr);
  QString GetCardsValue(const QString& Field, const QString& Source) override;
  void Prepare() override;
};

// "Акт приемки-передачи объектов основных средств (ОС-1)": the act texts and the commission.
class TFormOS_1 : public TFormCommissionAct {
  Q_OBJECT
public:
  explicit TFormOS_1(QWidget* Parent = nullptr);

protected:
  TMfActRepCfg* ActCfg() const override;
};

// GroupFlag: OS-1b; a ReportName (OS_1a) replaces the name and Title the title.
void PrintActOS1(bool GroupFlag, int Kind, const QString& Title, const QString& ReportName, int DocKey);
