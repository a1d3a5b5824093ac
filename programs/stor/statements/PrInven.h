#pragma once
#include "Currency.h"
#include "PrForm.h"
#include "ReportConfig.h"

#include <QtCore/QList>

class TprLabel;

inline const QString kInvenVedCfg = QStringLiteral("InvenVed");

// The print settings of the inventory statement: a left margin of 10 mm to begin with.
class TRepCfgInvVed : public TRepCfg {
public:
  TRepCfgInvVed() { LMargin = 1000; }
  // A margin never saved stays the preset one.
  bool Load() override;
};

// Its settings window: copies and orientation are not the statement's to choose.
class TFormRepCfgInvVed : public TFormRepCfg {
  Q_OBJECT
public:
  explicit TFormRepCfgInvVed(QWidget* Parent = nullptr);
};

// Registers "InvenVed" unless registered.
void RegisterInvenVedCfg();

// "Инвентаризационная опись и сличительная ведомость": the lines of the last statement with page
// totals, totals in words and the commission.
class TPrInvenForm : public TPrDetailForm {
public:
  TPrInvenForm();

  TprLabel* LHeading;
  TprLabel* LPage;
  TprLabel* LPageLines;
  TprLabel* LPageCnt;
  TprLabel* LPageSum;
  TprLabel* LTotalLines;
  TprLabel* LLastCnt;
  TprLabel* LLastSum;
  TprLabel* LTotalCnt;
  TprLabel* LTotalSum;
  TprLabel* LBoss;
  QList<TprLabel*> LMembers;

private:
  void PageHeaderBeforePrint();
  void DetailBeforePrint();
  void PageFooterBeforePrint();
  void PageFooterAfterPrint();
  void FooterBeforePrint();
  QList<TprLabel*> FCells;
  QList<QWidget*> FPageFooterControls;
  int FPageLines = 0;
  int FTotalLines = 0;
  Currency FPageSum, FTotalSum;
  double FPageCnt = 0, FTotalCnt = 0;
  bool FSummaryPrinted = false;
};

// Its title page: the institution, the statement, the commission and the pledge of the
// accountable person.
class TPrInventTitleForm : public TPrTitleForm {
public:
  TPrInventTitleForm();
  TprLabel* LFirm;
  // The form's name with the statement's number.
  TprLabel* LNumber;
  TprLabel* LDate;
  TprLabel* LSkladCaption;
  TprLabel* LSklad;
  TprLabel* LPerson;
  TprLabel* LAccountCaption;
  TprLabel* LAccount;
  TprLabel* LBudCaption;
  TprLabel* LBud;
  QList<TprLabel*> LCommission;
  QList<TprLabel*> LOsn;
  TprLabel* LNalich;
  TprLabel* LMesto;

private:
  void TitleBeforePrint();
};

// The band statement from the result window's print menu: Kind 1 prints, 2 previews, 6 sets up
// "InvenVed"; the print asks for the commission first and, WithTitle, begins with the title page.
void PrintInvenStatement(int Kind, bool WithTitle);
