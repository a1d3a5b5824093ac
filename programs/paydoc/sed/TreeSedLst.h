#pragma once
#include "SedBooks.h"
#include "TableRec.h"
#include "TreeTools.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class TAmbForm;
class TSedLstRec;

// The edit windows of the tree's levels live in the libraries above; they fill these when they
// load. Unset, the level has no window.
namespace SedTreeHooks {
// The received document window, told the key of the document's payment order (0 for none).
extern std::function<TAmbForm*(QWidget* Owner, int PlpKey)> SedDocumentEditHook;
// The bank statement document window, told the accounting service centre of the document.
extern std::function<TAmbForm*(QWidget* Owner, int RegCode)> BankDocumentFormHook;
// The payment order window.
extern std::function<TAmbForm*(QWidget* Owner)> PlpFormHook;
}  // namespace SedTreeHooks

// One row of the tree as the commands read it.
struct TSedTreeRow {
  int Ord = 0;
  int LstID = 0, BnkID = 0, PlpID = 0;
  int PayCode = 0, RecCode = 0, RegCode = 0;
  int PrvCnt = 0, PayCnt = 0, CLRCnt = 0, LstCnt = 0;
  QString ImpCode;
  // A document with a statement document, without an order, with both correspondents.
  bool EligibleForPlp() const { return Ord == 1 && BnkID != 0 && PlpID == 0 && PayCode != 0 && RecCode != 0; }
};

// "Выписки": the received documents of one statement day in one direction, each with the bank
// statement document made from it and that one's payment order, found by the document's GUID.
// The day window puts one on each of its direction pages; it stands on its own given the day.
class TTreeSedLst : public TTreeTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TTreeSedLst(QWidget* Parent = nullptr);
  ~TTreeSedLst() override;

  QAction* BtnExport;
  QAction* BtnExportSel;
  QMenu* PopupPlp;
  QAction* BtnCur;
  QAction* BtnSel;
  QAction* BtnAll;
  QAction* BtnCont;
  QAction* BtnCLR;
  QMenu* nUtils;
  QAction* nUnsetPlp;

  // The day (AmbSedHdr.ID), the page's direction (1 incoming, 2 outgoing) and whether the day
  // window found the page exported.
  void SetDay(int HdrCode, int Direction, bool Exported);
  int HdrCode() const { return FHdrCode; }
  int Direction() const { return FDirection; }
  bool Exported() const { return FExported; }

  // The legal entity chosen for "Смена корреспондента", with its account; false when cancelled.
  std::function<bool(int& Code, QString& Account)> ChooseFirm;
  // Runs "Генерация/Привязка ПП" for the scope; true after OK.
  std::function<bool(int Scope)> RunSetPlp;

  // The rows "Генерация/Привязка ПП" works on: 1 the current one, 2 the selected ones in order
  // of selection, 3 every eligible document.
  QList<TSedPlpSource> PlpSources(int Scope);
  TSedTreeRow CurrentRow();
  TSedTreeRow RowOfNode(int Node);

  // ---- overrides ----
  void InitTree() override;
  void Reopen() override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetOrderBy(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void UpdateCommands() override;
  void CheckAction(int& Action, const Variant& Key) override;
  TAmbForm* CreateEditForm(int Action) override;
  void GetNewRecordKey(Variant& Key) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;

  // ---- commands ----
  void BtnExportClick();
  void BtnExportSelClick();
  void BtnCurClick(int Kind);
  void BtnContClick();
  void BtnCLRClick();
  void nUnsetPlpClick();

private:
  TSedTreeRow RowAt(int DataRow);
  bool CellData(int Row, int Column, int Role, QVariant& Value);
  void ReopenOnCurrent();
  QList<int> SelectedDataRows();
  void BuildFilter();
  std::unique_ptr<TSedLstRec> FLstRec;
  std::unique_ptr<TTableRec> FBnkRec;
  std::unique_ptr<TTableRec> FPlpRec;
  int FHdrCode = 0;
  int FDirection = 0;
  int FDayCorr = 0;
  bool FExported = false;
};
