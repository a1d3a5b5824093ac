#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;
class TFltDateSimple;
class TFltReal;
class TFltVigoPlace;

// "Список дебиторов" (mode 0) and "Список кредиторов" (mode 1): each correspondent's billed and
// paid totals at one place up to a date, the remainder (creditors: with its sign turned), the
// telephones and the last payment, and the total row "Итого:" always last. Each refresh builds
// tmp_Ost from set-based statements on the list's own connection and drops its tables on
// every path.
class TGridCreDeb : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridCreDeb(QWidget* Parent = nullptr);
  ~TGridCreDeb() override;

  TFltVigoPlace* FltPlace;
  TFltDateSimple* FltDate;
  TFltReal* FltOst;

  int Mode() const { return FMode; }
  // 0 debtors, 1 creditors; names the filter window after the list.
  void SetMode(int Mode);
  // The statements of one refresh that fill tmp_Ost, in order (the tables made, filled and the
  // work tables dropped).
  QStringList RefreshSql();

  void Reopen() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  QString ListTitle() const;
  int FMode = 0;
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

// The list of Mode as the main window opens it: one window per mode, asked its filter first.
void OpenCreDebList(int Mode);
