#pragma once
#include "GridTools.h"

#include <functional>

class TFltBoolean;
class TFltCou;
class TFltExist;
class TFltField;
class TFltBits;
class TFltDate;
class TDopMenu;

// The list of payment orders: its query over plp with the receiver, payer, CBC and obligation
// joins, its filters, the strike-out of withdrawn orders, and the defaults a new or copied
// order takes.
class TGridPlp : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPlp(QWidget* Parent = nullptr);
  ~TGridPlp() override;

  // When set it is the whole WHERE condition (the limit reports open the list on it).
  QString FixedCondition;
  // 1 or 2: only the orders found in imported treasury statement lines of that side.
  int StatementSide() const { return FStatementSide; }
  void SetStatementSide(int Side);
  // The status filter off and out of the user's reach ("Входящие П/П").
  void LockStatusFilter();
  QString LastExpDir;
  int ExportCounter = 0;

  TFltDate* FltDateReg = nullptr;
  TFltBoolean* FltFlgExec = nullptr;
  TFltField* FltSumDoc = nullptr;
  TFltExist* FltDateSend = nullptr;
  TFltCou* FltCou = nullptr;
  TFltField* FltPay = nullptr;
  TFltField* FltRec = nullptr;
  TFltBits* FltCurStat = nullptr;
  TFltBoolean* FltFlgErr = nullptr;
  TFltBoolean* FltFlgRemoved = nullptr;
  // "Утилиты": the treasury exports.
  QMenu* nUtils = nullptr;
  // Exports the marked orders (the current one when none is marked) in the format of Item.
  void nExpSelClick(QAction* Item);
  // The export's folder dialog; answers false when cancelled.
  std::function<bool(QString& Dir)> ChooseExportFolder;
  QAction* nCopyTo = nullptr;
  QAction* nChangeDateReg = nullptr;
  QAction* nReplace = nullptr;
  QAction* NPrnPlt = nullptr;
  QAction* nSetCou = nullptr;
  QAction* nChgCosgu = nullptr;
  void nSetCouClick();
  // "Установить БО" / "Снять БО" on the current order.
  void nSetBOClick();
  void nChgCosguClick();
  void nRemoveClick();
  void nCopyToClick();
  void nChangeDateRegClick();
  void nReplaceClick();
  void NPrnPltClick();
  // The keys of the marked rows in list order; the current key alone when fewer than Min rows
  // are marked.
  QList<int> MarkedKeys(int Min = 1);
  int CurrentKey();
  // Re-reads the list and puts the cursor on Key.
  void RefreshAt(int Key);
  // Marks the rows of Keys (a re-read list has lost its marks).
  void MarkKeys(const QList<int>& Keys);
  QAction* BtnRemove = nullptr;
  // The register "Реестр платежных поручений" of the "Печать" menu.
  TDopMenu* DopMenu = nullptr;
  QAction* nSetBO = nullptr;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void DoAfterReopen() override;
  void SetupFields(TDataSet* DataSet) override;
  void RefreshActionControls() override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  // The window's caption for the current main date filter.
  QString ListCaption() const;
  // The total of SumDoc over the rows of the current condition, read in one query.
  QString TotalSumText();

private:
  void AddExportMenu();
  void AddCommandItems();
  bool Has(const char* Column);
  bool FirmHas(const char* Column);
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  int FStatementSide = 0;
};

// List as a chooser of orders: the user's order rights (all without a payment section) and
// choosing.
void PreparePlpChooser(TGridPlp& List);
