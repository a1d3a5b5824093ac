#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridTools.h"
#include "TempTableBuild.h"

#include <QtWidgets/QDialog>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TAmbQuery;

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

// "Фильтр сальдо-оборотной ведомости": registration dates, kinds, place, payer and the cut.
class TFormFltBPSO : public QDialog {
  Q_OBJECT
public:
  explicit TFormFltBPSO(QWidget* Parent = nullptr);

  QDateEdit* eMinDateReg;
  QDateEdit* eMaxDateReg;
  QLineEdit* EBilCodeType;
  QLineEdit* EPayCodeType;
  QComboBox* EPlace;
  QLineEdit* EPayCode;
  QCheckBox* EAnalitic;
  QComboBox* ERazrez;
  QComboBox* ETypeOst;
  QLineEdit* ESumOst;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // The record the window shows and, on OK, gives back.
  TBPSOFilter Record;
  bool Run();

private:
  void ShowRecord();
  void ReadRecord();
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

private:
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

void ShowSaldoTurnover();
