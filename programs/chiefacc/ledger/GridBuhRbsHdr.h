#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridParProv.h"
#include "GridTools.h"

#include <QtCore/QString>
#include <memory>

class TFltCou;
class TFltDate;

// The budget data documents of one kind (0 limits and assignments of a main spending unit, 1 of
// a spending unit, 3 expense schedules) of the current chart.
class TGridBuhRbsHdr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBuhRbsHdr(QWidget* Parent = nullptr);
  ~TGridBuhRbsHdr() override;

  int Kind = -1;
  TFltDate* FltDateReg = nullptr;
  TFltCou* FltCou = nullptr;
  class TPr_Limit* PrLimit = nullptr;

  void SetKind(int Value);
  void CheckAction(int& Action, const Variant& Key) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void FltSqlValue(QString& Value);

private:
  std::unique_ptr<TFldsRec> FRec;
};

class TGridParProvRbs;

// One budget data document: its header, the limits and the assignments pages and its entries.
class TFormBuhRbsHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBuhRbsHdr(QWidget* Parent = nullptr);
  ~TFormBuhRbsHdr() override;

  TAmbFldRefLookup* EBudCode;
  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  TFldEdit* ESumDoc;
  TAmbFldRefLookup* EZho;
  TAmbFldLookup* EReg;
  TAmbFldLookup* EDebReg;
  TAmbFldLookup* ECreReg;
  TAmbFldRefLookup* EDebLBO;
  TAmbFldRefLookup* ECreLBO;
  TAmbFldRefLookup* EDebBA;
  TAmbFldRefLookup* ECreBA;
  TFldEdit* EComm;
  TFldEdit* EOsnovanie;
  TFldEdit* EOtvIsp;
  TFldEdit* EDol;
  TFldEdit* Etfn;
  QLabel* lPlan;
  TAmbPageControl* PageControl1;

  int SourceKey = 0;
  std::unique_ptr<TFldsRec> SavedHeader;

  // The header's posted fields differ from those of the last posting.
  bool HeaderChanged();
  // The lines of SourceKey, without sums and comments, become this document's.
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  void CopyLines();
  void SetRepost();
  void TakeSavedHeader();

  bool DoOnBeforePageChange(QObject* Form) override;
  void SetRecord(TFldsRec* Rec) override;
  void PageDataChanged(QObject* Form) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  TFormClass GetPageFormClass(int Index) override;
  bool ValidateRecord() override;
  void BindControls() override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void RecordChanged() override;
  void SetChecking(bool Active) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void FormShow() override;

private:
  void EDateRegExit();
  void Remember(TFldEdit* Edit, const char* Key);
  bool FLinesCopied = false;
};

// The lines of one group (0 limits, 1 assignments) of a document.
class TGridBuhRbsLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBuhRbsLst(QWidget* Parent = nullptr);
  ~TGridBuhRbsLst() override;

  int Kind = 0;

  void CheckAction(int& Action, const Variant& Key) override;
  void AfterEditForm(bool Result, int Action) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetMasterRecord(TFldsRec* Rec) override;

private:
  std::unique_ptr<TFldsRec> FRec;
};

// "Содержание операции": one line of a document.
class TFormBuhRbsLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBuhRbsLst(QWidget* Parent = nullptr);
  ~TFormBuhRbsLst() override;

  TFldEdit* ECBC;
  TAmbFldRefLookup* ECOSGU;
  TFldEdit* ESumLst;
  TFldEdit* EComm;
  QLabel* lUserName;
  std::unique_ptr<TFldsRec> SavedLine;

  void SetRecord(TFldsRec* Rec) override;
  bool ValidateRecord() override;
  void BindControls() override;
  void SetChecking(bool Active) override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void FormShow() override;
  void ECBCButtonClick();
};

// The entries page of a document: the header is stored and posted again first when it changed;
// the entries are shown only.
class TGridParProvRbs : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvRbs(QWidget* Parent = nullptr);

  void ShowAgain() override;
  void GetWhere(QString& Text) override;
  int Execute() override;
};

// The remembered executor, position and phone of the documents.
QString& RbsLastOtvIsp();
QString& RbsLastDol();
QString& RbsLastTfn();
