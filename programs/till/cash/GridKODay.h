#pragma once
#include "EditorsFwd.h"
#include "GridKasBook.h"
#include "GridKasOrd.h"
#include "TableRec.h"

class TRecSource;

// "Кассовые ордера за день": the journal restricted to one document date, the budget and the
// sources chosen on the window, with the day's opening, turnover and closing balance below.
class TGridKODay : public TGridKasOrd {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKODay(QWidget* Parent = nullptr);
  ~TGridKODay() override;

  TDateEdit* EDateDoc;
  TAmbFldRefLookup* EBudCode;
  QCheckBox* ESrcFin1;
  QCheckBox* ESrcFin2;
  QCheckBox* ESrcFin3;
  TKasTotalsPanel* PTotals;
  QAction* NKassRep;
  QAction* NFond;
  TKasTotals Totals;
  int DayFondMode = 0;

  TDateTime Day() const;
  void SetDay(TDateTime Value);
  QList<int> TickedSources() const;
  // "Отчет кассира" of the day; the report is run by Execute unless a test takes it.
  void NKassRepClick();
  void NFondClick();
  static inline std::function<void(TGridKasBook*)> RunReportHook;

  void SetupChildWindow(TGridKasOrd* Child) override;
  void AfterFillTemp() override;
  int GetDefaultSrcFin() override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterReopen() override;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  QString DayCondition(const QString& Prefix) const;
  QString DayCouCondition(const QString& Expr) const;
  void Changed();
  TTableRec FBudRec;
  TRecSource* FBudSource = nullptr;
  TDateTime FShownDay;
  bool FReopening = false;
};
