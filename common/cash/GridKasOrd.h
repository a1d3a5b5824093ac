#pragma once
#include "GridTools.h"
#include "XLObjectSimple.h"

#include <QtGui/QColor>
#include <functional>
#include <memory>

class QMenu;
class TAmbQuery;
class TFltBoolean;
class TFltCou;
class TFltDate;
class TFltField;
class TFltString;
class TGridKasOrd;
class TKasOrdRec;

// Action 100 of the journal: add an expense order.
inline constexpr int actAddExpense = 100;

// What the journal calls but the advance library owns.
namespace KasOrdJournalHooks {
// "В подотчет": the advance reports of the order's person as a selector under the journal;
// true with the chosen report's id in ReportId.
inline std::function<bool(TGridKasOrd& Journal, TFldsRec& Order, int& ReportId)> SelectAdvanceReport;
}  // namespace KasOrdJournalHooks

// Puts the advance reports list behind "В подотчет" and this journal behind the advance
// documents' "Из кассы"; the programs that carry both call it at start.
void InstallKasOrdJournalHooks();

// The journal of cash orders. Each opening computes the orders of the restriction into the
// temporary table tmp_Ord, with the number and total of each order's entries and a flag for
// entries on accounts of another source of finance, then lists it (mismatches painted green)
// and drops it. Embedded in a document's window it lists the orders made from that document.
class TGridKasOrd : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridKasOrd(QWidget* Parent = nullptr);
  ~TGridKasOrd() override;

  // ---- state ----
  TFltBoolean* StatFilter = nullptr;
  int FondMode = -1;
  QString SrcTbl;
  int SrcId = 0;
  QString SrcHTbl;
  int SrcHId = 0;
  // When set, the whole restriction of the list.
  QString FixedWhere;
  bool ChangedByChild = false;

  // ---- filter fields ----
  TFltDate* FltDateReg = nullptr;
  TFltField* FltDeb = nullptr;
  TFltField* FltCre = nullptr;
  TFltCou* FltCou = nullptr;
  TFltBoolean* FltChkSumPrv = nullptr;
  TFltBoolean* FltPrvExist = nullptr;
  TFltString* FltSrcTbl = nullptr;
  TFltBoolean* FltBadSrcFin = nullptr;

  // ---- controls ----
  QAction* BtnAddOut = nullptr;
  QAction* BtnAcc = nullptr;
  QMenu* NBudMenu = nullptr;
  QAction* NBudget = nullptr;
  QMenu* nUtil = nullptr;
  QAction* NChgMarked = nullptr;
  QAction* NUnposted = nullptr;
  QAction* NPrintOrder = nullptr;
  QAction* NPrintNoDate = nullptr;
  QAction* NPrintKO3 = nullptr;

  // ---- state modes ----
  void SetStateMode(int Mode);
  int GetStateMode() const;
  void SetFondMode(int Mode) { FondMode = Mode; }

  // ---- virtual operations of the journal ----
  virtual void SetupChildWindow(TGridKasOrd* Child) { (void)Child; }
  virtual void AfterFillTemp() {}
  virtual int GetDefaultSrcFin() { return 0; }
  virtual void UpdateUnpostedButton();

  // The working table and its steps (create, fill, flag, link, delete by the window's own
  // filters); KO-3 builds it the same way.
  static QString WorkTable();
  // The orders' entries summed for one build of the working table.
  static QString EntriesTable();
  void BuildWorkTable(TAmbQuery* Query);
  void DropWorkTable(TAmbQuery* Query);
  // The orders have a master document: the list keeps those made from it.
  bool HasMasterLink() const { return SrcId != 0 && !SrcTbl.isEmpty(); }
  void UpdateCaption();

  // ---- commands ----
  void AddExpenseClick();
  void BtnAccClick();
  void ChangeMarked();
  void NUnpostedClick();
  void NBudgetClick();
  // Kind: 1 print, 2 preview, 6 settings; WithoutDate the form without date.
  void PrintOrder(int Kind, bool WithoutDate);
  // Kind: 1 print, 2 preview, 6 settings, 8 template.
  void PrintKO3(int Kind);

  // ---- overrides ----
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetWhere(QString& Text) override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetDefaultSortFields(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void UpdateCommands() override;
  TKasOrdRec* OrderRec();

private:
  void CreateFilters();
  void EnsureRecord();
  void DrawCell(class TAmbDBGrid* G, int Col, int Row, class QPainter* P, const QRect& R, unsigned State);
  void InitNewOrder(TFldsRec* Rec);
  QString BoolCond(TFltField* Field) const;
  std::unique_ptr<TAmbQuery> QTmp;
  std::unique_ptr<TFldsRec> FOwnRec;
  bool FBuilding = false;
  bool FExpense = false;
};

// "КО-3", the register of receipt and expense orders of the journal's filter: the n-th receipt
// and the n-th expense of the period, each in date and number order, share a line of "Lst".
class TRepPrintOrder : public TXLObjectSimple {
public:
  explicit TRepPrintOrder(TGridKasOrd* Journal, QObject* Owner = nullptr);
  ~TRepPrintOrder() override;

  TGridKasOrd* Journal;
  std::unique_ptr<TAmbQuery> QLst;

  // Builds the work tables and opens "Lst" with the parameters set; the caller runs the report
  // and then Finish drops the tables.
  void Prepare();
  void Finish();
};

// The demo template of "КО-3": the parameters in the head, the line of "Lst" in "Lst_range".
QByteArray KO3DemoTemplate();
