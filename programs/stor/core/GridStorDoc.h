#pragma once
#include "GridTools.h"
#include "GroupReport.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <memory>

class TDBFlt;
class TStorDocRec;
class TGridDocReestr_;
class TStorDocType;

// The journal of the stock documents of one document type: add, change, delete and view open
// the document window; rows of another centre, handed to an accountable person or accepted
// elsewhere stay read-only.
class TGridStorDoc : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridStorDoc(QWidget* Parent = nullptr);
  ~TGridStorDoc() override;

  // Binds the journal to a type; nothing when the key is the bound one.
  void SetDocType(int TypeKey);
  int DocTypeKey() const { return FTypeKey; }
  TStorDocType* DocType() const;
  // Invoices linked to the document.
  static bool HasBills(int DocKey);
  // 1 ">", 2 "<", 3 "><", anything else blank.
  static QString NoticeText(int Value);

  QAction* NBud = nullptr;
  QAction* BtnStorno = nullptr;
  QAction* BtnBill = nullptr;
  QAction* BtnToRsp = nullptr;
  QAction* BtnProc = nullptr;
  // "Извещения": made only when the user sees notices and the database keeps them.
  QMenu* NNotices = nullptr;
  QAction* NNoticeCreate = nullptr;
  QAction* NNoticeAttach = nullptr;
  QAction* NNoticesSrc = nullptr;
  QAction* NNoticesDst = nullptr;
  QAction* NReestr = nullptr;
  QMenu* NUtil = nullptr;
  QAction* NToAssets = nullptr;
  QAction* NPrintDoc = nullptr;
  QAction* NPrintSelDocs = nullptr;
  // The report point "DocPoint" for the current document and for every marked one.
  QAction* NXLReport = nullptr;
  QAction* NMultiReport = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  // A copy is stored as a bare header first and then opened in copy mode.
  TAmbForm* CreateEditForm(int Action) override;
  bool ShowEditForm(int Action, TAmbForm* Form) override;
  int Execute() override;

  // Not empty: the journal picks a document to accept, on this condition instead of its filter.
  QString SelectCondition;
  int IncomingSourceType = 0;
  int IncomingSourceKey = 0;
  // The type of a document waiting for this journal's type to accept it; 0 when none waits.
  int FindIncomingDoc();
  // The waiting document the clerk picks in the source type's journal; 0 when none.
  int SelectIncomingDoc();
  // The record becomes the stored accepting document of SourceKey, lines copied; false when the
  // source cannot be read.
  bool BuildAcceptingDoc(int SourceKey);
  void AfterEditForm(bool Result, int Action) override;

  void NBudClick();
  // The current document, with the variant the clicked entry carries.
  void NPrintDocClick(QAction* Item);
  // Each marked document in turn; the first of the series asks, the first failure stops.
  void NPrintSelDocsClick(QAction* Item);
  // "Сторно": the date and number asked, the period checked, the cancelling document written.
  void BtnStornoClick();
  // The invoices of the current document, shown modally; the row's mark follows them.
  void BtnBillClick();
  // "В подотчет": the document joins an advance report of its accountable person; "С подотчета"
  // takes it back, refused while a payment refers to the registration.
  void BtnToRspClick();
  // The type's own procedure on the document: only a function the database knows taking one
  // integer, called with the document's key.
  void BtnProcClick();
  void NNoticeCreateClick();
  void NNoticeAttachClick();
  void NNoticesSrcClick();
  void NNoticesDstClick();
  // "Мульти-отчет": the point's report for each marked document (the current one too), with
  // the process lines shown at the end.
  void NMultiReportClick();
  // "Реестр документов": the register of the journal's type, one per journal.
  void NReestrClick();
  // "Утилиты" → the marked documents (the current one too) become fixed-asset cards, one per
  // unit; a document done is unmarked, one refused or failed stays marked.
  void NToAssetsClick();
  TGridDocReestr_* Register() const { return FRegister; }
  // The schema-qualified, quoted name of the function ProcName that takes one integer; empty
  // when the database has none of that name.
  static QString DocProcedureName(const QString& ProcName);

private:
  TDBFlt* Filter();
  bool Uses(const char* Attr) const;
  void BuildFilter();
  void UpdateCaption();
  bool RowEditable();
  // The clerk may run a report of the documents' call point.
  bool HasDocReports() const;
  QString NumSort() const;
  void UpdateRspCaption();
  // The current document read into a record of its own; null when the row has none.
  std::unique_ptr<TStorDocRec> ReadCurrentDoc();
  int FTypeKey = 0;
  TStorDocType* FType = nullptr;
  QPointer<TGridDocReestr_> FRegister;
  std::unique_ptr<TStorDocRec> FReportDoc;
  bool FPointBound = false;
  QObject* FReportControl = nullptr;
};

// The register of the documents of one type: each document's full sum and the sums of its
// entries per pair of accounts, grouped by date and number through the group-report engine,
// a date or number equal to the previous row's left blank.
class TGridDocReestr_ : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDocReestr_(QWidget* Parent = nullptr);
  ~TGridDocReestr_() override;

  // Binds the type and its caption; the filter is made once.
  void SetDocType(TStorDocType* Type);
  TStorDocType* DocType() const { return FType; }

  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;

  TQGroups Groups;
  // The register's rows before grouping: one per document and one per pair of accounts.
  QString BaseRowsSql();

private:
  void BuildFilter();
  TStorDocType* FType = nullptr;
};

// A main-menu item bound to one document type; opens its journal on first click and keeps it.
class TMIDoc_ : public QAction {
  Q_OBJECT
public:
  TMIDoc_(int TypeKey, const QString& Caption, QObject* Parent = nullptr);
  ~TMIDoc_() override;
  TGridStorDoc* Grid() const { return FGrid; }
  void Click();

private:
  int FTypeKey;
  QPointer<TGridStorDoc> FGrid;
};

// Opens (or shows again) the journal of a document type.
TGridStorDoc* OpenStorDocJournal(int TypeKey);
