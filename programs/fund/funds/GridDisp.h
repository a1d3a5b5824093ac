#pragma once
#include "ChildFormAvto.h"
#include "Disp.h"
#include "EditorsFwd.h"
#include "GridDBGridView.h"
#include "GridTools.h"
#include "MTable.h"

#include <memory>

class TFltBoolean;
class TFltField;
class TFltSelect;

// The list of distribution documents of one direction (0 income, 1 expense).
class TGridDisp : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDisp(QWidget* Parent = nullptr);
  TFltField* FltRegDate = nullptr;
  TFltSelect* FltParCode = nullptr;
  TFltBoolean* FltIsNeBud = nullptr;
  TFltBoolean* FltIsKass = nullptr;

  int Direction() const { return FDirection; }
  // A new direction becomes the settings sub-type: income and expense keep their own settings.
  void SetDirection(int Direction);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;

private:
  // The document a copy is made of.
  int FCopiedKey = 0;
  // The date's and the article's captions in the list and its filter: an income's own words.
  QString DateCaption() const;
  QString ArticleCaption() const;
  int FDirection = -1;
};

class TFormDisp;

// The distribution table of an expense document: a row per department, a column per analytics
// code of the document's article, each cell the amount, typed in place.
class TGridDispLst : public TGridDBGridView {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridDispLst(QWidget* Parent = nullptr);
  ~TGridDispLst() override;

  TMTable Table;
  // The analytics columns: key and code, in the order of the table's An_ columns.
  QList<int> AnalyticIds;
  QStringList AnalyticShifrs;
  // Rebuilds the table from the stored lines of document Key under article ParCode.
  void Load(int Key, int ParCode);
  int LoadedArticle() const { return FArticle; }
  bool Loaded() const { return FLoaded; }
  // Stores the typed text of an analytics cell and recalculates; false (and the message) for
  // text that is no amount.
  bool SetCellText(TField* Field, const QString& Text);
  // Row totals, the number of non-zero cells and the document's total.
  void Recalculate();
  int LineCount() const { return FLineCount; }
  Currency Total() const { return FTotal; }
  QList<TDispLine> Lines();
  // Told after each recalculation.
  std::function<void()> OnTotalsChanged;

  void PrepareQuery() override;
  // The in-memory rows stay when the list reopens: they are the document's unsaved cells.
  void SetQueryActive(bool Active) override;
  void GetColumns(QStringList& List) override;
  void RebuildColumnsIfNeeded() override;

private:
  int FArticle = -1;
  bool FLoaded = false;
  int FLineCount = 0;
  Currency FTotal;
};

// The edit window of a distribution document: its header and, for an expense, the page
// "Содержание" with the distribution table.
class TFormDisp : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormDisp(QWidget* Parent = nullptr);
  ~TFormDisp() override;

  TAmbPageControl* Pages;
  TDateEdit* EDateReg;
  TAmbFldRefLookup* EParCode;
  QLabel* LParCode;
  TFldEdit* ESumAll;
  TFldEdit* EComm;
  QLabel* LNPlt;
  TFldEdit* ENPlt;
  TFldCheckBox* EIsNeBud;
  TFldCheckBox* EIsKass;
  QLabel* LUser;
  int LineCount = 0;
  // A copy carries the lines of this document.
  int LinesFrom = 0;

  bool IsIncome() const;
  TGridDispLst* LinesPage() { return qobject_cast<TGridDispLst*>(GetPageForm(1)); }

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void SetChecking(bool Active) override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  // The distribution table has no commands of its own.
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void ActivateCurrentPage() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;

private:
  void CountLines();
  // The lines page over the document's own lines, or a copy's source's, read once.
  void LoadLines(TGridDispLst* Lines, int Article);
  std::unique_ptr<TTableRec> FOpened;
  // The lines as read from the database, and whether they are being read just now.
  QList<TDispLine> FLoadedLines;
  bool FLoadingLines = false;
};
