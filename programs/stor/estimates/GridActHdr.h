#pragma once
#include "GridSmHdr.h"

class QCheckBox;
class QListWidget;
class TFltBoolean;
class TFltField;

// "Акты": the acts of work, alone, as the estimate window's page, or as the stock write-off's
// chooser. An act whose materials are written off opens only for viewing.
class TGridActHdr : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridActHdr(QWidget* Parent = nullptr);

  TFltField* FltNomCode = nullptr;
  int ActionKey = 0;

  void CreateFilters();
  // "Не списанные", switched on by the stock write-off when it chooses acts.
  TFltBoolean* GetNotWrittenOffFilter();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  TFormClass GetEditFormClass(int Action) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};

// "Акт выполненных работ": as the estimate window, with the act's estimate on page "Смета".
class TFormActHdr : public TFormSmHdr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormActHdr(QWidget* Parent = nullptr);
  ~TFormActHdr() override;

  TSmHdrRec* Estimate() const { return FEstimate.get(); }
  TCustomAgrTypeRC* TextTypeRef() override;
  int DocKind() const override { return 2; }

  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  TFldsRec* GetPageRecord(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;

protected:
  QList<int> SavingPages() const override { return {1, 2, 5}; }

private:
  std::unique_ptr<TSmHdrRec> FEstimate;
  bool FEstimateRead = false;
};

// "Копирование списка работ в акт": the stages of the estimate to copy into the new act.
class TFormCopyToAct : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCopyToAct(QWidget* Parent = nullptr);

  QListWidget* clbParts;
  QCheckBox* cbLst;
  int EstimateKey = 0;

  // The stage list of the estimate, every stage ticked; empty after a failure.
  void LoadStages();
  // The estimate's sections, the lines of the stages listed ("1,3") and, when asked, its
  // calculated values, into the act in one transaction: nothing of it stays after a failure.
  bool CopyEstimateToAct(const QString& StageList);

  void GetModeName(QString& Text) override { Text.clear(); }
  // The act is stored with the ticked stages of its estimate, in one transaction.
  bool InsertRecord(TFldsRec* Rec) override;
};
