#pragma once
#include "GridParProv.h"
#include "GridTools.h"
#include "MoveRules.h"

#include <memory>

class TFltCou;
class TFltField;
class TFltSelect;
class TMFMoveRec;

// "Перемещения": movement lines, all of them from the main menu, those of one card on its
// window's page "Движение", or those of one document in the document window. Changes and
// deletes are allowed only on the latest line of a card without later charges; "Откатить..."
// rolls marked lines back.
class TGridMove : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMove(QWidget* Parent = nullptr);
  ~TGridMove() override;

  // 0 none, 1 a card, 2 a movement document.
  int MasterKind = 0;
  // A condition an owner window adds (the revaluation sets the lines it shows).
  QString ExtraCondition;
  TFltCou* FltCou = nullptr;
  TFltField* FltFlgDir = nullptr;
  // The card of the lines, chosen in the card file.
  TFltSelect* FltOfcCode = nullptr;
  QAction* BtnUndo;
  QMenu* NUtils;
  QAction* NFlgNoOborOn;
  QAction* NFlgNoOborOff;
  QAction* nGridStyle;
  QAction* BtnMakeProv;
  QMenu* MakeProvMenu;
  QAction* nMakePrvAll;
  QAction* nMakePrvSel;
  QAction* BtnPrv;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  TFormClass GetEditFormClass(int Action) override;
  // The card file as a chooser for the card filter: the current budget, the list's centre field
  // and the master document's workplace (else the workstation's); false when nothing was chosen.
  bool FltOfcCodeSelect(Variant& Code, QString& Text);
  void GetRecordActions(TActionSet& Set) override;
  void SetActions(const TActionSet& Set) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  void TakeMasterKey(TFldsRec* Row) override;
  // The document's own kinds of line need it stored too; a copy of cards and the receipt from
  // written-off cards write their lines without a window, so only add, transfer and write-off
  // wait for their line's save.
  bool NeedsStoredMaster(int Action) const override;
  bool AddsRowInWindow(int Action) const override;
  bool ExecuteAction(int Action) override;
  int KeyToAction(int Key, Qt::KeyboardModifiers Shift) override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  void RefreshActionControls() override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;

  // The master's key (document or card), 0 without one.
  int MasterKeyValue() const;
  // "Откатить...".
  void NUndoClick();
  // The turnover flag of the marked rows (the current one when none is marked).
  void SetFlgNoObor(bool On);
  // Toggles the turnover flag of the current row.
  void ToggleFlgNoObor();
  // Action 8 under a document: copies of the current receipt line's card.
  void CopyCards();
  void nGridStyleClick();
  // "Создать проводки": all rows or the marked ones through the dialog "Формирование проводок".
  void nMakePrvClick(bool Marked);
  // "Проводки": the entries of every listed line.
  void BtnPrvClick();
  // The keys of the listed lines in list order.
  QList<int> ListedKeys();
  // True while the list reports entries written for its lines: the lines themselves are as they were.
  bool ReportsEntriesOnly() const { return FEntriesOnly; }

private:
  int RowInt(const char* Field) const;
  std::unique_ptr<TMFMoveRec> FRec;
  bool FEntriesOnly = false;
};

// The entries of a set of movement lines.
class TSomeDocsPorvs : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TSomeDocsPorvs(QWidget* Parent = nullptr);
  // Joined by ","; "-1" for none.
  QString KeyList = QStringLiteral("-1");
  void GetWhere(QString& Text) override;
};

// "Проводки" of the line window: the line's entries, its budget by the line's kind.
class TGridMfMoveProv_ : public TGridParProv {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridMfMoveProv_(QWidget* Parent = nullptr);
  int GetBudCode() override;
};

// Fills the hooks through which the main window and the card window reach the movement windows.
void InstallMoveWindows();
