#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "XLObjectSimple.h"

#include <QtCore/QObject>
#include <memory>
#include <vector>

class QAction;
class TAmbQuery;
class TGridZakPlanHdr;

// The three plan-schedule workbooks of the plan list's print menu.
enum class TPlanZakKind { PlanGraphRazm, PlanGraph, FormPlan };

QString PlanZakReportName(TPlanZakKind Kind);
// The approval date of a title: «5» марта 2026 года; the blank form without a date.
QString PlanZakDateUtvText(TDateTime Date);
// The year of a title: the region phrase, " на " and the year, then " год", or for the plan form
// the year with its two planning years.
QString PlanZakYearText(const QString& Region, int Year, bool PlanningPeriod);
// The region phrase of the titles: the installation setting boot/ZakPlanRegion.
QString PlanZakRegion();
// A money parameter's text: "###0.00000" with the decimal comma; 0 gives an empty text.
QString PlanZakMoneyText(Currency Value);

// The base of the three reports: the workstation's templates, the listed items of the plan list
// in its order, the title parameters.
class TReport_ : public TXLObjectSimple {
  Q_OBJECT
public:
  explicit TReport_(QObject* Owner = nullptr);
  ~TReport_() override;

  TGridZakPlanHdr* PlanList = nullptr;

  void AddTextParam(const QString& Name, const QString& Text);
  void AddMoneyParam(const QString& Name, Currency Value);
  // The list's items, their sources and parameters, then the framework's filling.
  void BuildReport(bool Show, const QString& FileName, bool Print, bool Dialog) override;
  // Fills the work table of the listed items and opens the report's sources on it; the table
  // stays until DropItems.
  void Prepare();
  void DropItems();
  // The keys of the list's items in list order, the totals row left out.
  QList<int> ListedKeys() const;
  TAmbQuery* Source(const QString& Alias) const;

protected:
  // The report's own sources and parameters over the work table tmp_PlanInc.
  virtual void AddSources() = 0;
  virtual bool PlanningPeriod() const { return false; }
  TAmbQuery* AddSource(const QString& Alias, const QStringList& Sql);
  // One row of sums read as money, one value per column.
  std::vector<Currency> Totals(const QStringList& Sql);

private:
  std::vector<std::pair<QString, std::unique_ptr<TAmbQuery>>> FSources;
};

class TPlanGraphRazmZakReport : public TReport_ {
  Q_OBJECT
public:
  explicit TPlanGraphRazmZakReport(QObject* Owner = nullptr);

protected:
  void AddSources() override;
};

class TPlanGraphZakReport : public TReport_ {
  Q_OBJECT
public:
  explicit TPlanGraphZakReport(QObject* Owner = nullptr);

protected:
  void AddSources() override;
};

class TFormPlanZakReport : public TReport_ {
  Q_OBJECT
public:
  explicit TFormPlanZakReport(QObject* Owner = nullptr);

protected:
  void AddSources() override;
  bool PlanningPeriod() const override { return true; }
};

std::unique_ptr<TReport_> CreatePlanZakReport(TPlanZakKind Kind);

// The menu item of one report in the plan list's print menu.
class TMenu_ : public QObject {
  Q_OBJECT
public:
  TMenu_(TGridZakPlanHdr* List, TPlanZakKind Kind);
  TGridZakPlanHdr* PlanList;
  TPlanZakKind Kind;
  QAction* Item = nullptr;

  // The item with the kinds 1 print, 2 preview, 6 settings, 7 template.
  QAction* CreateMenuItem();
  void MenuClick(int PrintKind);
};

// The demo template of a report: every source's range and the title parameters on one sheet.
QByteArray PlanZakDemoTemplate(TPlanZakKind Kind);
