#pragma once
#include "GridTools.h"

class TFltField;

// "Журнал списания": every tie of an act line to the stock line that wrote it off, with the act,
// its line, the stock line and its document. The rows pass through a temporary table of the
// window's own; the contract and address filters narrow that table after it is filled.
class TGridStorWri : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorWri(QWidget* Parent = nullptr);
  ~TGridStorWri() override;

  TFltField* FltCntRegDate = nullptr;
  TFltField* FltCntRegNum = nullptr;
  TFltField* FltAddress = nullptr;

  const QString& TmpName() const { return FTmp; }
  // The create, fill (with the filter-driven delete) and drop statements of the temporary table.
  void DeclareTmp(QStringList& Sql) const;
  void FillTmp(QStringList& Sql);
  void DropTmp(QStringList& Sql) const;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  // "Нет акта", "Невозможно прочитать акт", else the act window.
  void ShowAct();

private:
  QString FTmp;
};

TGridStorWri* OpenStorWri();
