#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridTools.h"
#include "TableRec.h"
#include "TempTableBuild.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TAmbFldRefLookup;
class TAmbQuery;
class TDateEdit;

// The filter of the saldo-turnover statement.
struct TBPSOFilter {
  TDateTime MinDateReg;
  TDateTime MaxDateReg;
  int BilCodeType = 0;
  int PayCodeType = 0;
  QString Place;
  int PaySpr = 0;
  int PayCode = 0;
  int Analitic = 0;
  // 0 by document, 1 by day, 2 by correspondent.
  int Razrez = 2;
  Currency SumOst;
  // 0 "Не учитывать", 1 "Больше", 2 "Меньше".
  int TypeOst = 0;
};

// One document kind of a side in the statement with "Аналитика": its column and title.
struct TBPSOKind {
  int CodeType = 0;
  int Side = 0;  // 0 debit, 1 credit
  QString FldName;
  QString FldLabel;
};

// "Фильтр сальдо-оборотной ведомости": registration dates, kinds, place, payer and the cut, an
// edit window over a record of its own; the payer's reference is always the place's.
class TFormFltBPSO : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormFltBPSO(QWidget* Parent = nullptr);
  ~TFormFltBPSO() override;

  TDateEdit* eMinDateReg;
  TDateEdit* eMaxDateReg;
  TAmbFldRefLookup* EBilCodeType;
  TAmbFldRefLookup* EPayCodeType;
  QComboBox* EPlace;
  TAmbFldRefLookup* EPayCode;
  QCheckBox* EAnalitic;
  QComboBox* ERazrez;
  QComboBox* ETypeOst;
  QLineEdit* ESumOst;

  // The filter last confirmed (the defaults before the first OK).
  TBPSOFilter Record;
  TTableRec& FilterRecord() { return FRec; }
  // Shows Record in change mode; OK takes the window's values into it, Cancel leaves it and
  // the window's record as they were.
  bool Run();

  TFldsRec* GetShowRecord() override { return &FRec; }
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  bool CheckBeforeSave() override;
  void SetChecking(bool Active) override;
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Применить"); }
  void GetModeName(QString& Text) override { Text.clear(); }

private:
  void RecordToFields();
  void ShowFilterRecord();
  void PostFilterRecord();
  // The place becomes current: PaySpr its payer reference, a payer of another one dropped.
  void SetPlace(const QString& Place);
  TTableRec FRec;
};

// Shows the filter window of the run (made on first use) over Record; true on OK.
bool ShowSaldoTurnoverFilter(TBPSOFilter& Record);

// "Сальдо-оборотная": bills and payments of one place over registration dates as debit and
// credit turnovers with opening and closing saldo, by document, day or correspondent. Each
// opening builds tmp_fltdoc and tmp_report on the list's connection and drops both.
class TGridBPSO : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBPSO(QWidget* Parent = nullptr);
  ~TGridBPSO() override;

  TBPSOFilter Filter;
  std::vector<TBPSOKind> Kinds;
  // The correspondent's text when one is chosen.
  QString CorText;

  // The statements that fill tmp_report, the kinds read first (with "Аналитика").
  QStringList BuildSql();
  void ReadKinds();

  bool EditFilter() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  // The totals window sums the data rows: the statement's own total and saldo rows stay out.
  QObject* CreateTotals() override;

private:
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

void ShowSaldoTurnover();
