#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <memory>

class TAmbFldRefLookup;
class TFldEdit;
class TFltCou;
class TFltString;
class TBuhOstRec;

// "Выбор удаляемого периода": the closing dates of the current chart, oldest first; "Удалить"
// chooses one.
class TGridDateClose : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDateClose(QWidget* Parent = nullptr);
  // The row the list opens on.
  TDateTime StartDate;
  void AfterFirstOpen() override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
};

// "Остатки по счетам": the stored balances of one closing date of the current chart (and budget,
// when one is chosen), the latest date to begin with.
class TGridBalance : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBalance(QWidget* Parent = nullptr);
  ~TGridBalance() override;

  TFltString* FltDateClose = nullptr;
  TFltCou* FltCou = nullptr;

  // The closing dates of the chart, latest first, as the filter's drop-down shows them.
  QStringList CloseDates();
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;

private:
  std::unique_ptr<TBuhOstRec> FRec;
};

// "Остаток по счету": one stored balance.
class TFormDateOst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDateOst(QWidget* Parent = nullptr);
  TAmbFldRefLookup* EPath;
  TFldEdit* EDebBeg;
  TFldEdit* ECreBeg;
};

// "История закрытия плана счетов": every closing and its taking back, who and when.
class TGridPlanHstExist : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlanHstExist(QWidget* Parent = nullptr);
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};

// The text of a history row's operation: 1 "Закрытие", 3 "Откат", else empty.
QString PlanHstOperationText(int Del);
