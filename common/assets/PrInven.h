#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "PrForm.h"
#include "ReportConfig.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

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

// The two programs print the same statement on pages of their own: stock lines by material,
// price and place, or assets by name, year, inventory and serial number.
enum class TInvenLayout { Stock, Assets };

// What the caller hands the statement and its title page, read once when they are made.
struct TInvenFormTexts {
  TInvenLayout Layout = TInvenLayout::Stock;
  // The temporary table of the lines ("#Inven", "#MFCard"), read in the order of its n.
  QString Table;
  QString Number;
  TDateTime Date;
  // Stock: the warehouse of the title page and the heading.
  QString Warehouse;
  // The only responsible person (assets) or the accountable person (stock).
  QString Person;
  QString Account;
  QString Subdivision;
  bool Budget = false;
  QString BudgetName;
  bool PrintCurDate = false;
  bool PrintFilter = false;
  QString FilterCaption;
  // Assets: the enterprise's name; stock reads the current legal entity.
  QString FirmName;
  // Position and name of the chairman and of members 1 to 5.
  QString Head;
  QStringList Members;
  QString Osn;
  QString Nalich;
  QString Mesto;
};

// "Инвентаризационная опись и сличительная ведомость": the lines of the last statement with page
// totals, totals in words and the commission.
class TPrInvenForm : public TPrDetailForm {
public:
  explicit TPrInvenForm(const TInvenFormTexts& Texts);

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
  // The custodian who agrees with the results: the person the statement was made for.
  TprLabel* LCustodian = nullptr;
  QList<TprLabel*> LMembers;

  // Assets: the line under the heading (budget, filter), hidden when empty.
  TprLabel* LSubHeading = nullptr;
  TprLabel* LLastPage = nullptr;
  TprLabel* LLastLines = nullptr;

private:
  void BuildStock();
  void BuildAssets();
  int StatementPage();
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
  int FFirstPage = -1;
  TInvenFormTexts FTexts;
};

// Its title page: the institution, the statement, the commission and the pledge of the
// accountable person.
class TPrInventTitleForm : public TPrTitleForm {
public:
  explicit TPrInventTitleForm(const TInvenFormTexts& Texts);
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
  // Assets: today's date (with "Печатать текущую дату") and the subdivision.
  TprLabel* LCurDate = nullptr;
  TprLabel* LSbdCaption = nullptr;
  TprLabel* LSbd = nullptr;

private:
  void BuildStock();
  void BuildAssets();
  void TitleBeforePrint();
  TInvenFormTexts FTexts;
};

// The statement of Texts, its title page first when WithTitle, as one preview (Preview) or one
// print job; the printer's preview mode is as before afterwards.
void RunInventoryStatement(const TInvenFormTexts& Texts, bool WithTitle, bool Preview);
