#pragma once
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridParProv.h"
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

// "Содержание" of a notice: its nomenclature lines.
class TGridNoticeLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNoticeLst(QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void AfterEditForm(bool Result, int Action) override;
  void SetupFields(TDataSet* DataSet) override;
};

// "Номенклатура": a line of a notice; every typed amount recalculates the others.
class TFormNoticeLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNoticeLst(QWidget* Parent = nullptr);

  TAmbFldRefLookup* ENomCode;
  TFldEdit* EDescr;
  TFldEdit* EQuantity;
  TAmbFldRefLookup* EEdIzm;
  TFldEdit* ECost;
  TFldEdit* ESumBase;
  TFldEdit* EPrcNDS;
  TFldCheckBox* EUsrNDS;
  TFldEdit* ESumNDS;
  TFldEdit* ESumAll;

  void BindControls() override;
  // Recalculates the line after a change of mode 3..6 and shows the amounts.
  void Recalc(int Mode);

private:
  void ENomCodeUpdateRecord();
  void ShowVatEditable();
};

// The sender's entries posted on the notice itself.
class TGridParProvNoticeSrc : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvNoticeSrc(QWidget* Parent = nullptr);
};

// The sender's entries of an asset movement document: those of its movement rows.
class TGridParProvMoveDocSrc : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvMoveDocSrc(QWidget* Parent = nullptr);
  void GetWhere(QString& Text) override;
};

// The recipient's entries: those on the notice for the recipient and those of the documents
// attached to it, gathered through the per-build table tmp_noticedst.
class TGridParProvNoticeDst : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProvNoticeDst(QWidget* Parent = nullptr);
  void GetWhere(QString& Text) override;
  void FillTempTable() override;
};

// "Документы получателя": the recipient's documents attached to the notice; "Отцепить" only.
class TGridNoticeDstDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNoticeDstDoc(QWidget* Parent = nullptr);
  ~TGridNoticeDstDoc() override;

  void SetActions(const TActionSet& Set) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  bool RunEditForm(int Action, Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;

private:
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

// "Извещение": the notice with its lines, the entries of both sides and the recipient's
// documents. The sender's centre edits the notice; the recipient's only its own entries.
class TFormNotice : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNotice(QWidget* Parent = nullptr);

  enum { PgLst, PgSrcPrv, PgDstPrv, PgDstDoc };

  TFldEdit* ENumReg;
  TDateEdit* EDateReg;
  TFldEdit* ESumAll;
  TFldEdit* ENumBil;
  TDateEdit* EDateBil;
  TMonthYearEdit* EMY;
  TAmbFldRefLookup* ECodeType;
  TAmbFldRefLookup* EPlace;
  TFldEdit* EComm;
  TAmbFldLookup* ESrcReg;
  TAmbFldLookup* EDstReg;
  QWidget* PBudget;
  TAmbFldRefLookup* EBudCode;
  TFldComboBox* ESrcFin;
  TFldEdit* EBClasCode;
  QLabel* LChange;
  TAmbPageControl* Pages;

  // The pages' actions as the own centre's place in the notice allows: PageIndex -1 for the
  // window's own controls (true: editable).
  static TActionSet AllowedPageActions(int PageIndex, const TActionSet& Requested, int SrcReg, int DstReg, int OwnCou,
                                       const QString& TableId);

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  bool CheckBeforeSave() override;
  bool DoOnBeforePageChange(QObject* Form) override;
  void GetLockComment(TFldsRec* Rec, QString& Text) override;
  void ApplyModeToControls() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

  // The closed-period check: false (with the message, the focus on the date) when the notice has
  // entries and its date lies in the closed period.
  bool CheckDateOpen();
  // Rewrites the number, date and header of the entries of both sides, sums untouched.
  void BringEntriesUpToDate();

private:
  int Int(const char* Name);
  QString FEnterNum;
  TDateTime FEnterDate;
  std::unique_ptr<TFldsRec> FReceived;
};
