#pragma once
// The contract department's reports on the main menu, each a list over a work table built on
// every refresh and dropped once the list has read it: privileges of flat owners, the
// differences between pending edits and the signed list, and operations on objects.
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class TAmbQuery;
class TFltDate;
class TFltDateSimple;
class TFltSelectValue;

// The base of the three: filter and sort only, the filter titled after the window, the work
// table filled by FillStatements and read by the list query.
class TAgrReportGrid : public TGridTools {
  Q_OBJECT
public:
  explicit TAgrReportGrid(QWidget* Parent, const QString& TmpTable);
  ~TAgrReportGrid() override;

  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  virtual QStringList FillStatements() = 0;

protected:
  void SetFilterTitle();
  virtual void AfterBuild() {}
  std::unique_ptr<TAmbQuery> QTmp;
  QString FTmp;

private:
  TTempTableBuild FTmpBuild;
};

// "Список договоров с льготами по оплате".
class TgVedPrvlg : public TAgrReportGrid {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TgVedPrvlg(QWidget* Parent = nullptr);

  TFltDateSimple* FltSgnDate = nullptr;

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  QStringList FillStatements() override;

protected:
  void AfterBuild() override;
};

// "Справка о расхождениях раб.стол/подписанный перечень".
class TGridDiffWO : public TAgrReportGrid {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDiffWO(QWidget* Parent = nullptr);

  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  QStringList FillStatements() override;
};

// "Операции над объектами": acceptances, removals, suspensions or resumptions in a period.
class TVedChgObj : public TAgrReportGrid {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVedChgObj(QWidget* Parent = nullptr);

  TFltSelectValue* FltKind = nullptr;
  TFltDate* FltDate = nullptr;
  TFltSelectValue* FltOper = nullptr;

  // 0 acceptance, 1 removal, 2 suspension, 3 resumption.
  int ChangeKind() const;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool EditFilter() override;
  QStringList FillStatements() override;

protected:
  void AfterBuild() override;
};
