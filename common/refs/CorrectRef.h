#pragma once
#include "AmbVariant.h"
#include "ChildFormAvto.h"
#include "GridTools.h"
#include "RefDepend.h"
#include "TableRec.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;
class QLabel;
class QMenu;
class QSplitter;
class QTableWidget;
class QToolButton;
class TAmbFldRefLookup;
class TCustomRef;
class TFltBoolean;
class TFormMergeRef;
class TGridRefDst;
class TGridSpr;

// One usable dependency of a reference: a column of another table that holds its keys.
struct TDependItem : TRefDependItem {
  // The legal entities' condition of a column they share with individuals.
  QString ExtWhere;
};

// ---- the statements of the merge ----

// The temporary table of candidate keys of Ref: "#TmpID" + the reference's table.
QString CandidateTableName(const TCustomRef& Ref);
// Made empty (again) on the reference's connection, with an unnamed index on ID.
void CreateCandidateTable(TCustomRef& Ref);
void DropCandidateTable(TCustomRef& Ref);
// The candidates become the keys of the rows Where selects ("WHERE ..."; empty: every row).
void FillCandidates(TCustomRef& Ref, const QString& Where);
// Adds the keys in one statement; nothing for none.
void AddCandidates(TCustomRef& Ref, const std::vector<Variant>& Keys);
void RemoveCandidate(TCustomRef& Ref, const Variant& Key);
// The catalogue rows of the reference's table whose table and column the database has, by
// table and column.
std::vector<TDependItem> ReadMergeDependencies(TCustomRef& Ref);
// The log row of a row that went (Src) and the row that took its place (Dst; DstTable
// "Удален" and a null key for a removal without replacement).
QString TablesLinkInsertSql(const TCustomRef& Ref, const QString& SrcTable, const Variant& SrcKey, const Variant& SrcGuid, const QString& DstTable,
                            const Variant& DstKey, const Variant& DstGuid);
// Removes the row Key of the reference: del = 2 with a del column, else DELETE.
QString RefRowRemovalSql(TCustomRef& Ref, const Variant& Key);
// Merges row Key into ReceiverKey in one transaction: every dependency re-pointed, the row
// removed and the merge logged. Any failure leaves the row and all its references as they were
// and is raised.
void MergeRefRow(TCustomRef& Ref, const std::vector<TDependItem>& Depends, const Variant& Key, const Variant& Guid,
                 const Variant& ReceiverKey, const Variant& ReceiverGuid);
// The receiver takes each listed column from the row of the paired key, in one transaction.
void CopyMergeFields(TCustomRef& Ref, const Variant& ReceiverKey, const std::vector<std::pair<QString, Variant>>& Sources);
// The GuidID of the reference's row Key; null without the column or the row.
Variant RefRowGuid(TCustomRef& Ref, const Variant& Key);

// The keys of a list window's marked rows in row order, or of its current row when none is
// marked and CurrentWhenNone; empty for an empty list.
std::vector<Variant> ListWindowKeys(TGridCustomDataSet* List, const QString& KeyField, bool CurrentWhenNone);
// "1,2,3".
QString KeyListText(const std::vector<Variant>& Keys);
// A comma list of keys as it may enter SQL: its integer items only, rewritten.
QString IntegerKeyList(const QString& Keys);

// The reference's rows have the column.
bool RefHasColumn(const TCustomRef* Ref, const char* Column);
// A criteria record's integer value of the column; 0 without it.
int CriterionValue(const TFldsRec* Criteria, const char* Column);
// A row's text of the column; empty without it.
QString RowColumnText(const TFldsRec& Row, const char* Column);

// The tables a correction works with, AmbDepend and AmbTablesLink, both exist; false when the
// question fails.
bool CorrectionTablesExist();

// ---- the correction window ----

// "Сведение справочника": the whole reference on the left, the candidates and the receiver on
// the right; merges the marked candidates into the receiver. A subclass gives the list
// classes, the search criteria and the field-merge dialog of its reference.
class TFormCorrectRef : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormCorrectRef(QWidget* Parent = nullptr);
  ~TFormCorrectRef() override;

  QSplitter* pSplit;
  QWidget* pSrc;
  QWidget* pDst;
  QWidget* pSel;
  QLabel* LSelCode;
  TAmbFldRefLookup* eSelCode;
  QToolButton* BtnDo;

  TCustomRef* Ref = nullptr;
  bool HasGuid = false;
  QString CodeField;
  QString CandidateTable;
  TTableRec Criteria;
  std::vector<TDependItem> Depends;
  QString SourceCodes;
  QPointer<TGridSpr> SourceList;
  QPointer<TGridRefDst> CandidateList;
  Variant ReceiverGuid;
  bool Merged = false;
  bool ClearOnReopen = false;

  // ---- the subclass's part ----
  virtual const QMetaObject* GetGridClass(bool IsSource) { (void)IsSource; return nullptr; }
  virtual void CreateSourceList();
  virtual void CreateCandidateList();
  virtual TChildFormAvto* CreateFindForm() { return nullptr; }
  virtual TFormMergeRef* CreateMergeForm() { return nullptr; }
  virtual void GetFindCondition(QString& Where) { Where.clear(); }
  virtual void DeclareCriteria() {}
  // The source list's current row, read whole into the reference's record (the list shows only
  // some of its columns); false for an empty list or a row gone.
  bool ReadSourceRow();

  void SetRef(TCustomRef* ARef);
  Variant ReceiverKey() const;
  void SetReceiver(const Variant& Key);
  void FindSimilar();
  void CandidateSelected();
  void CandidatesReopened();
  void BtnDoClick();
  void eSelCodeUpdateRecord();
  void MergeOne(const Variant& Key, const Variant& Guid);

  void FormShow() override;

protected:
  void FormClose(TCloseAction& Action) override;
  void GetCancelCaption(QString& Text) override { Text = QStringLiteral("Выход"); }

private:
  TTableRec FSelRec;
  bool FShown = false;
};

// The source list of a correction window: it may keep to the rows of the keys it was given,
// under its filter field "Внешней список". Mixed into a reference's list class.
class TRefSourceCodes {
public:
  TRefSourceCodes(TGridSpr* List, QMenu* Utils) : FList(List), FUtils(Utils) {}
  virtual ~TRefSourceCodes() = default;

  QString Keys;
  TFltBoolean* FltCodes = nullptr;
  // A comma list of keys (its integer items only); the filter is on while there are any.
  void SetSourceCodes(const QString& AKeys);
  // As the correction window shows it: keyed, without the utilities menu, reopened when open.
  void ShowSourceCodes(const QString& AKeys);

protected:
  // From the list's EnsureFilterFields, after its own fields.
  void AddCodesFilter();
  // From the list's GetWhere: the rows of the keys while the filter is on.
  void AppendCodesCond(QString& Text) const;

private:
  TGridSpr* FList;
  QMenu* FUtils;
};

// The search criteria dialog of a correction window: it edits the window's criteria record,
// integer columns (1: the criterion is used), and answers "Найти".
class TFormFindRef : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormFindRef(QWidget* Parent = nullptr);
  ~TFormFindRef() override;

protected:
  // How a name matches: the radio buttons "Слева", "Справа", "Подстрока", "Равенство" of Box, ids 0 to 3.
  QButtonGroup* AddMatchOptions(QWidget* Box);
  // On the edited record, where it has the criterion.
  void SetCriterion(const char* Column, int Value);
  // "Необходимо задействовать один из критериев", with Control focused: false.
  bool NoCriterion(QWidget* Control);
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Найти"); }
};

// The candidate list of the correction window: the reference's rows whose keys the candidate
// table holds; its select action sets the receiver.
class TGridRefDst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridRefDst(QWidget* Parent = nullptr);
  ~TGridRefDst() override;

  TCustomRef* Ref = nullptr;
  QString CandidateTable;
  QString NameField;
  // The correction window it belongs to.
  QPointer<TFormCorrectRef> Owner;

  virtual void SetRef(TCustomRef* ARef);
  virtual void GetSelectList(QString& List);
  virtual void AddJoins(QStringList& Sql) { (void)Sql; }
  virtual void AddFieldColumn(QStringList& Columns, const QString& Field, bool Visible, const QString& Title);
  virtual TGridSpr* CreateSelectWindow();

  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  bool ExecuteAction(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
};

// "Объединение": which row each compared column of the receiver is taken from; exactly one
// band is checked per column.
class TFormMergeRef : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormMergeRef(QWidget* Parent = nullptr);
  ~TFormMergeRef() override;

  QWidget* pMonth;
  TAmbFldRefLookup* eSelCode;
  QWidget* pGrid;
  QTableWidget* Grid;

  TCustomRef* Ref = nullptr;
  QString CodeField;
  QStringList Captions;

  // The compared columns: lines "column=caption".
  virtual void GetFieldCaptions(QStringList& List) { List.clear(); }

  void SetRef(TCustomRef* ARef);
  // The candidates in mark order, with their shifr texts for the band captions.
  void SetCandidateList(const std::vector<Variant>& Keys, const QStringList& ShifrTexts);
  void SetReceiver(const Variant& Key);

  // One row per compared column; the source band: 0 the receiver, n the n-th candidate.
  int RowCount() const { return int(FRows.size()); }
  QString RowField(int Row) const { return FRows.at(size_t(Row)).Field; }
  QString RowValue(int Row, int Band) const;
  int RowSource(int Row) const { return FRows.at(size_t(Row)).Source; }
  // Ticking a band's box makes it the row's source; clearing the receiver's ticks it again.
  void SetCheck(int Row, int Band, bool Checked);
  int BandCount() const { return 1 + int(FKeys.size()); }

protected:
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Объединить"); }

private:
  struct TRow {
    QString Field;
    QString Caption;
    QStringList Values;  // per band
    int Source = 0;
  };
  void Fill();
  void ShowRows();
  std::vector<Variant> FKeys;
  QStringList FShifr;
  Variant FReceiver;
  std::vector<TRow> FRows;
  TTableRec FSelRec;
  bool FFilling = false;
};
