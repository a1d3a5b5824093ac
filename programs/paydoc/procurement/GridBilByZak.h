#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TFltDate;
class TFltSelect;
class TFltWrpPlace;
class TFltCou;
class TGridBilNoZak;

// The rows both bill lists show (the table tmp_ZakBil): the bills of Where, then the totals row
// (IsAll 1) that is there even without bills; ordered by IsAll and then Order.
QStringList ZakBillRowsSql(const QString& From, const QString& Where);
QStringList ZakBillListSql(const QString& Order);

// What both bill lists share: the table bill with its window and saved columns, bill records,
// the rows of ZakBillListSql in the order chosen or the default one, and the bill columns.
class TGridZakBills : public TGridTools {
  Q_OBJECT
public:
  explicit TGridZakBills(QWidget* Parent);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
};

// The page "СФ" of a procurement: the received bills attached to it with a totals row.
// "Присоединить" attaches a bill chosen in the selector, "Отсоединить" detaches the marked ones,
// "В спецификации" copies the current bill's nomenclature lines into the procurement's item lines.
class TGridBilByZak : public TGridZakBills {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilByZak(QWidget* Parent = nullptr);
  ~TGridBilByZak() override;

  // The procurement of the page: the master record's Id.
  int ZakCode() const;
  // The keys of the marked bills in list order; the current one alone when none is marked.
  QList<int> MarkedKeys();
  // The selector's choice is attached; answers true when a bill was attached.
  bool AttachBill(Variant& Key);
  bool CopyToItemLines();
  bool DetachBills();
  // Runs before the selector is shown (tests drive it there).
  std::function<void(TGridBilNoZak& Selector)> OnSelector;

  void SetActions(const TActionSet& Set) override;
  void PrepareQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  bool RunEditForm(int Action, Variant& Key) override;
  void GetNewRecordKey(Variant& Key) override;

private:
  bool OnTotalsRow() const;
  int FAttached = 0;
};

// "СФ": the received bills no procurement holds yet, under the shared bill filters.
class TGridBilNoZak : public TGridZakBills {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilNoZak(QWidget* Parent = nullptr);
  ~TGridBilNoZak() override;

  TFltDate* FltDateReg = nullptr;
  TFltSelect* FltCodeRec = nullptr;
  TFltWrpPlace* FltBilPlace = nullptr;
  TFltCou* FltCou = nullptr;

  // The presets of an attach: the dates and the supplier of the procurement, each switched on
  // only when given, none restored from the saved filter.
  void Preset(TDateTime DateBeg, TDateTime DateEnd, int SupCode);

  void SetActions(const TActionSet& Set) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void SetupFields(TDataSet* DataSet) override;
};
