#pragma once
#include "ChildFormAvto.h"
#include "GridStorWri.h"
#include "GroupReport.h"

class TAmbPageControl;
class TDBFlt;
class TFltForm;
class TQGrpEdtForm;

// "Ведомость списания": the write-off journal's rows grouped and summed in the layout the clerk
// chooses; the journal's filter and table feed the group report.
class TVedStorWri : public TGridStorWri {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVedStorWri(QWidget* Parent = nullptr);

  TQGroups Groups;

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void RebuildColumnsIfNeeded() override;
  void AfterOpen() override;
  bool EditFilter() override;

private:
  void AlignPrices();
};

// "Фильтр списания": the statement's filter and its layout on two pages; "Применить" keeps both,
// cancelling puts both back as they were.
class TVedStorWriFlt : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TVedStorWriFlt(QWidget* Parent = nullptr);
  ~TVedStorWriFlt() override;

  TAmbPageControl* PageControl1;
  QWidget* PgFlt;
  QWidget* PgGrp;
  TFltForm* FltForm = nullptr;
  TQGrpEdtForm* GrpEdtForm = nullptr;

  void GetOkCaption(QString& Text) override;
  void Bind(TDBFlt* Filter, TQGroups* Groups);
  // True when the clerk pressed "Применить".
  bool Run();
};

TVedStorWri* OpenVedStorWri();
