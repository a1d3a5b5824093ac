#pragma once
#include "AmbDateTime.h"
#include "FormFltBase.h"
#include "GridPrint.h"

class QCheckBox;

// The appendix's own parameters, kept for the program run.
int& PrilZhoCode();
QString& PrilZhoShifr();
bool& PrilByDay();
bool& PrilAccTotals();
void ResetPrilParams();

// "Фильтр" of the appendix to the journal of operations.
class TFormFltJO0511802Pril : public TFormFltAccCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFltJO0511802Pril(QWidget* Parent = nullptr);

  TAmbFldRefLookup* EZho = nullptr;
  QCheckBox* EByDay = nullptr;
  QCheckBox* EAccWithAll = nullptr;

  void SetZhoCode(int Value);
  int ZhoCode() const;
};

// "Приложение к журналу операций": the debit and credit turnovers of the accounts per journal,
// each account optionally followed by its correspondents, with day, account, journal and grand
// totals; a figure opens the entries behind it.
class TGridJO0511802Pril : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridJO0511802Pril(QWidget* Parent = nullptr);
  ~TGridJO0511802Pril() override;

  int CouNo = 0;

  bool EditFilter() override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void RebuildColumns() override;
  void AfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  void GridDblClick() override;

  // The text of the "Номер счета" column for the current row.
  QString AccText() const;

  static QStringList WorkTables();

private:
  QString SideWhere(bool Debit);
};
