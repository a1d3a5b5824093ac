#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridTools.h"

#include <QtGui/QColor>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TAccGetText;
class TAmbPageControl;
class TChildFormAvto;
class TDataSet;
class TField;
class TFldRec;

// The action "По шаблону" of the entries of a document.
inline constexpr int actByTemplate = 100;

// "Проводки": the entries (BUHPROV) of one document on a page of its edit window. Document
// windows derive a small subclass to supply their values; the owner sets the table names, ids,
// field names and defaults before the page is first shown. Entries are added, changed, copied,
// viewed and deleted through the entry window, posted from operation templates, and kept in
// step with the document's number, dates and sum. Every read goes through a temporary copy of
// the document's entries (tmp_ProvByDoc) made and dropped around the read.
class TGridParProv : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridParProv(QWidget* Parent = nullptr);
  ~TGridParProv() override;

  QAction* BtnAddOper;
  QLabel* LAllSumProv;
  QMenu* nUtil;
  QAction* nShowGroup;

  // ---- properties ----
  QString HTableId;
  QString TableId;
  int HDocId = 0;
  QString NumField;
  QString DateField;
  QString SumField;
  QString EntryDateField;
  QString SrcFinField = QStringLiteral("SrcFin");
  QString DefaultNumDoc;
  TDateTime DefaultDate;
  QString DefaultDeb;
  QString DefaultCre;
  QString SumAccounts;
  bool CopyFromCurrent = true;
  bool ShowAccountSums = true;
  bool AllCentres = false;
  // The sum of the document's entries found by the last refresh.
  Currency EntriesTotal;

  // The key of the row that owns the entries (the list's master key).
  int DocId();

  // ---- virtual operations ----
  virtual void SetDocTable(int DocId);
  // Posts the templates marked in Templates (columns HCode and SumDoc) dated EntryDate; the
  // rows are taken out as they are posted.
  virtual void AddEntriesByTemplate(TDataSet* Templates, TDateTime EntryDate);
  virtual int GetRegCode();
  virtual int GetSrcFinCode();
  virtual int GetBudCode();
  virtual QString GetCreCbc();
  virtual QString GetDebCbc();
  virtual QString GetSrcFinText();
  virtual bool UsesOperations() { return false; }
  // Posts a template once for each entry chosen from the book of entries; the book's selector
  // is installed by that window (SelectEntriesHook).
  virtual bool SelectTemplate();
  virtual bool ApplyTemplate();
  virtual void CreateTempTable();
  virtual void FillTempTable();
  virtual void DropTempTable();
  virtual QString GetExtraWhere() { return {}; }

  // ---- public operations ----
  void SetHTableId(const QString& Name);
  void SetTableId(const QString& Name);
  void SetHDocId(int Id);
  // Rewrites the document's entries after its number, date or sum changed; a failure changes
  // no entry.
  void UpdateEntriesFromDoc(bool RecalcSums);
  Currency EntriesSum();
  bool HasEntries();
  void DeleteEntries();
  int PostTemplate(int Template, bool Check, Currency Sum, TDateTime Date);
  bool UpdateNumDoc();
  void UpdateDateDoc();
  void UpdateEntryDates();
  // 0 sound; 3 an account missing from the chart, 2 an account with sub-accounts (the list
  // stays on that row; OnDebit tells the side); 1 an account of another source of finance.
  int CheckEntries(bool& OnDebit);
  // "Показать сгруппированные".
  void ShowGrouped();
  // The colour of a debit or credit cell of the current row; invalid for none.
  QColor EntryCellColor(const QString& Side);

  // The statement condition of the document's entries.
  QString DocCondition();
  // The document's values as the page reads them.
  QString DocNumber();
  TDateTime DocDate();
  TDateTime DocEntryDate();
  Currency DocSum();

  // ---- overrides ----
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetQueryActive(bool Active) override;
  void GetWhere(QString& Text) override;
  void SetRights(const TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;
  void GetRecordActions(TActionSet& Set) override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool RunEditForm(int Action, Variant& Key) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  void SetupFields(TDataSet* DataSet) override;
  void FormShow() override;

protected:
  // A field of the document record, or null.
  TFldRec* DocField(const QString& Name);

private:
  // The line above the grid; "Суммы выделенного" (ShowTotals) stays the framework's.
  void ShowEntriesSum();
  Currency AccountSum();
  QString SumAccountsCond();
  void ReopenOnKey(const Variant& Key);
  std::unique_ptr<TAccGetText> FDebText;
  std::unique_ptr<TAccGetText> FCreText;
};

// The choice of entries of the book of entries that SelectTemplate posts a template for, filled
// by the book's window: the entries' keys, empty when cancelled.
extern std::function<bool(TGridParProv* List, int BudCode, std::vector<int>& Keys)> SelectEntriesHook;

// The page control of a document's edit window holding its one page "Проводки" (PGProv), opened
// with the window.
TAmbPageControl* AddEntriesPageControl(TChildFormAvto* Form);
