#pragma once
#include "GridTools.h"
#include "TempTableBuild.h"

#include <memory>

class QLabel;
class TAmbQuery;
class TFltBoolean;
class TFltDate;
class TFltIntSimple;
class TFltPacket;
class TFltReal;
class TFltSelect;
class TFltString;
class TFltVigoPlace;
class TBillListPrint;

// "Требования": the bills of one billing place. The main window opens one per place; the list
// always shows incoming bills (direction 0), its totals come from one statement over the list's
// condition, and the payer's bank filters go through the work table tmp_TmpFirm when legal
// entities carry correspondent firms (a firm with one is found only when it and its
// correspondent both match, with the correspondent's BIC and branch).
class TGridBil : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBil(QWidget* Parent = nullptr);
  ~TGridBil() override;

  // ---- filter fields, in the order of the filter ----
  TFltBoolean* Fltflgdir;
  TFltDate* Fltdatereg;
  TFltString* Fltnumreg;
  TFltSelect* Fltcodetype;
  TFltString* Fltnumtrb;
  TFltString* Fltnumdem;
  TFltSelect* FltEmpCode;
  TFltSelect* FltPayFromSpr;
  TFltString* FltMFO;
  TFltString* FltBranchBank;
  TFltIntSimple* Fltpmonth;
  TFltIntSimple* Fltpyear;
  TFltString* Fltcomm;
  TFltReal* FltSumRest;
  TFltPacket* Fltpacket;
  TFltBoolean* Fltflgvar;
  TFltSelect* FltCodePay;
  TFltSelect* FltCodeRec;
  TFltSelect* FltCodeDst;
  TFltSelect* FltCodeSrc;
  TFltVigoPlace* FltPlace;
  TFltDate* FltDateTrb;
  TFltString* FltNumTrb;
  TFltDate* FltDateSdActSpr = nullptr;
  TFltSelect* FltBudCode = nullptr;
  TFltBoolean* FltAgrEmail;

  QLabel* LAllSum;
  QMenu* nUtils;
  QAction* nRenum;
  QAction* nPacket;
  QAction* nRests;
  QAction* nFineLst;
  QAction* nFineHst;
  QAction* nSetCargo;
  QAction* nActSprDate = nullptr;
  QAction* nDelMarked;
  QAction* BtnStorno;
  QAction* nBudget;
  QAction* nExcelPrint;
  QAction* nExcelSep;
  // "Рассылка": the current bill or the marked ones as e-mail packets.
  QMenu* nMail;
  QAction* nMailCur;
  QAction* nMailSel;
  // The print menu "Печать" of the bills.
  TBillListPrint* Print = nullptr;

  // The window's place: its settings, the place filter and the payer reference follow it.
  void SetPlace(const QString& Id);
  const QString& Place() const { return FPlace; }
  // The reference number of the payer filter (1 legal entities, 2 individuals).
  int PayerRef() const;
  bool IsFine() const;
  // A contract's list (the master key is the contract).
  bool HasMaster() const;
  // " Кол-во требований : … на сумму : … разнесено : … остаток : …" of the last opening.
  QString TotalsText() const;
  // The FROM and WHERE of the totals statement of the last opening.
  QString TotalsFrom() const;
  // The condition of the BIC-list filter as it enters SQL, empty when it adds none.
  QString BicListSql();
  // The statements that fill tmp_TmpFirm under BankWhere ("" for all firms).
  static QStringList TmpFirmStatements(const QString& BankWhere, bool HasBranchBank);

  // ---- overrides ----
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;
  TFormClass GetEditFormClass(int Action) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetupFields(TDataSet* DataSet) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetRights(const TActionSet& Set) override;
  void GetOrderBy(QString& Text) override;
  void AddColumn(QStringList& List, const QString& Title, const QString& FieldName) override;
  void UpdateCommands() override;
  void Reopen() override;
  void AfterReopen() override;
  bool RunEditForm(int Action, Variant& Key) override;
  int Execute() override;
  void PrepareQuery() override;
  void SetQueryActive(bool Active) override;
  void AfterOpen() override;

protected:
  friend class TBillListPrint;
  void closeEvent(QCloseEvent* Event) override;

  // The handlers of the utilities, the storno button and the budget item.
  void Storno();
  void Renumber();
  // The packet print set of every listed bill (or its rests) in the packet window.
  void PacketPrint(bool Rests);
  void StampActSprDate();
  void ChangeBudget();

private:
  void RefreshTotals();
  void ShowFineHistory();
  void ShowFineLines();
  void SetRecipients();
  QList<int> AllRowKeys();
  QString FPlace;
  QString FFromWhere;
  QString FTotalsFrom;
  QStringList FTmpFirmSql;
  bool FUseTmpFirm = false;
  bool FHasCorFirm = false;
  bool FHasBranchBank = false;
  bool FBranchEditable = true;
  std::unique_ptr<TAmbQuery> QTmp;
  TTempTableBuild FTmpBuild;
};

// Opens (or brings up) the list of the place at Index of PlaceList.
void OpenBillList(QWidget* Main, int Index);
// Opens the penalty history, filtered to one penalty requirement and without actions when
// KeyFine is given.
void OpenFineHistory(int KeyFine = 0);
