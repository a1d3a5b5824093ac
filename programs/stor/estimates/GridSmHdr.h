#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridTools.h"

#include <QtCore/QSet>

#include <memory>

class QLabel;
class QPushButton;
class TAmbFldCorRef;
class TAmbFldRefLookup;
class TCustomAgrTypeRC;
class TFldEdit;
class TFormSoder;
class TSelectPanel;
class TSmCntRec;
class TSmHdrRec;

// The owner and correspondent name of a header row: legal entities, individuals and the two
// application references, as a SQL expression over the kind and code columns.
QString CorrespondentNameSql(const QString& SprExpr, const QString& CodeExpr);
// The owner's and contract correspondent's names of a header Hdr joined with its contract Cnt;
// its sections' wages and its invoices' count and sums.
QString HeaderNamesSql();
QString HeaderWagesAndBillsSql();
class TDBFlt;
// The conditions of a journal's filter fields that test the statement's computed columns.
QString OuterCondition(TDBFlt* Flt);
// The cross join that names a journal row's invoice totals Bil for the invoice filters.
QString BillTotalsAlias();
// A journal of headers: the header's own columns, then Columns, its wages and invoices, its type
// and contract joined; Where inside, Outer over the computed columns, in Order.
QStringList HeaderJournalSql(const QStringList& Columns, const QString& Where, const QString& Outer, const QString& Order);

// "Сметы": the estimates, alone or as the page of one contract.
class TGridSmHdr : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmHdr(QWidget* Parent = nullptr);

  QAction* TemplBtn;
  int FixedContract = 0;
  Currency OldAllSum;
  int ActionKey = 0;

  // The page of a contract window: its estimates only, the contract filter fixed.
  void SetContract(int ContractKey);
  void TemplBtnClick();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void AfterEditForm(bool Result, int Action) override;
  void UpdateCommands() override;
  void RefreshActionControls() override;
  bool ExecuteAction(int Action) override;

  static constexpr int actTempl = 100;
};

// "Смета" (and, through the act window, "Акт выполненных работ"): the header, its contents,
// acts, bills, texts and parameter values.
class TFormSmHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSmHdr(QWidget* Parent = nullptr);
  ~TFormSmHdr() override;

  TAmbPageControl* PageControl1;
  TFldEdit* ERegNum;
  TFldEdit* eRegDate;
  TFldEdit* eCloseDate;
  TAmbFldRefLookup* ETypeCode;
  TFldEdit* eObjName;
  TFldEdit* eComm;
  TFldEdit* EBClasCode;
  TFldEdit* eAllSum;
  TSelectPanel* spCnt;
  QLabel* LCntDates;
  QLabel* LCntCor;
  QPushButton* BtnCalc;
  QPushButton* BtnMakeTempl = nullptr;
  int CopySource = 0;
  int OpenedAs = 0;
  int OwnerKind = 0;
  QSet<int> OpenedPages;

  TSmCntRec* Contract() const { return FCnt.get(); }
  TFormSoder* Contents();
  virtual TCustomAgrTypeRC* TextTypeRef();
  // The header kind of the window: 1 estimate, 2 act.
  virtual int DocKind() const { return 1; }

  // The contract CntKey read and shown; false when it cannot be read.
  bool ShowContract();
  bool spCntSelect();
  void BtnCalcClick();
  void BtnMakeTemplClick();
  void EOwnSprUpdateRecord();
  void EBClasCodeButtonClick();

  void BindControls() override;
  void ApplyModeToControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  bool CheckBeforeSave() override;
  void PageChanging(QObject* Sender, bool& AllowChange) override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  void ActivateCurrentPage() override;
  void RecordChanged() override;
  void PageDataChanged(QObject* Form) override;
  void DoClosed() override;

protected:
  TFormSmHdr(QWidget* Parent, int Kind);
  // The pages whose opening stores the header first.
  virtual QList<int> SavingPages() const { return {1, 2, 5, 6}; }
  // False when the sections and lines could not be copied.
  virtual bool CopyContent(TSmHdrRec& Target, int SourceKey);
  std::unique_ptr<TSmCntRec> FCnt;
  TAmbFldCorRef* EOwnSpr;
  TAmbFldRefLookup* EOwnCode;

private:
  void Build(int Kind);
};
