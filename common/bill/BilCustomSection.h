#pragma once
#include "CustomArm.h"
#include "PrForm.h"
#include "UsrRights.h"

#include <QtCore/QString>
#include <functional>
#include <memory>

class TChildFormAvto;
class TFldsRec;
class TBilCustomSection;

// The settings dialog of a program's bill section, made for that section.
using TBilSettingsFormClass = std::function<std::unique_ptr<TChildFormAvto>(TBilCustomSection* Section)>;

// The workstation section "Bil" of every program that keeps invoices and payments: the
// workplaces and direction of its documents, the defaults of a new invoice and of a new
// payment, the numbering of consecutive new invoices, which optional columns the invoice and
// payment tables have, and the report call point of invoices. The base keeps its options in
// memory only; a program's subclass reads and writes them.
class TBilCustomSection : public TCustomArmSection {
public:
  TBilCustomSection();
  ~TBilCustomSection() override;

  TBilSettingsFormClass SettingsFormClass;
  QString PlaceBill;
  // Comma lists of the workplaces whose invoices, advance invoices and payments lists show.
  QString FltPlaceBill;
  QString FltPlaceBillAvans;
  // 0 outgoing, 1 incoming, other values both.
  int FlgDirBill = 0;
  QString PlacePay;
  QString FltPlacePay;
  int DefPMonth = 0;
  int DefPYear = 0;
  // Written into Post of a new invoice.
  QString DefPost;
  double TaxPayRate = 0;
  double TaxPayRateP = 0;
  int DefPayCodeType = 0;
  int BookBuyByBill = 0;
  TActionSet BillRights;
  TActionSet PayRights;
  bool GisImportRight = false;
  bool AutoProvBill = false;
  bool AutoProvPay = false;
  bool ProvByDocType = false;
  bool PaySrcFinRequired = true;
  bool BilAutoAddBlc = true;

  // The settings dialog in change mode; true when it closed with OK. False without a dialog.
  bool EditSettings() override;
  // The first call runs AfterInit.
  void SetDatabase(TAmbDatabase* Database) override;
  // Registers the report call point.
  bool Open() override;

  // Once, when the section first gets its database: a subclass's own defaults.
  virtual void AfterInit() {}
  virtual void SetBillPlace(const QString& Text) { PlaceBill = Text; }
  virtual void SetPayPlace(const QString& Text) { PlacePay = Text; }
  virtual void SetBillDirection(int N) { FlgDirBill = N; }
  virtual void SetRights(const TActionSet& Set) { BillRights = Set; }
  // The printed form of the print configuration "SchFac"; empty when none is registered.
  virtual TPrTitleFormClass SchFacFormClass();
  // The Excel report call point "BillPoint".
  virtual void RegisterPrintPoints();
  // Defaults of a new invoice of Direction at Place; an empty Place raises "Не определено
  // рабочее место".
  virtual void InitNewDocument(TFldsRec* Rec, int Direction, const QString& Place);
  // After a new invoice was saved: the next one is numbered on from it and takes its period.
  virtual void AfterNewDocument(TFldsRec* Rec);
  virtual void InitNewPayment(TFldsRec* Rec, int Direction, const QString& Place);
  virtual void GetNomCodeCaption(int Kind, QString& Text);

  void SetFltPlaceBill(const QString& Text) { FltPlaceBill = Text; }
  void SetFltPlaceBillAvans(const QString& Text) { FltPlaceBillAvans = Text; }

  // Which optional columns the tables have, each probed once per process.
  bool HasSprCnt();
  bool HasCodVidOper();
  bool HasCorNames();
  bool HasPltNumDate();
  bool HasTaxPay();
  bool HasDateSdActSpr();
  bool HasPayCorNames();
  // Budgets in use and pay has SrcFin.
  bool HasPaySrcFin();

private:
  bool FInitDone = false;
};

// The current workstation's section "Bil"; a missing section raises the workstation's error,
// one of another class an invalid-cast error.
TBilCustomSection* BilSection();
// The same, or null where the workstation has no such section.
TBilCustomSection* BilSectionOrNull();

// Whether budget accounting is switched on (on unless a program switches it off).
extern std::function<bool()> BilBudgetsInUse;

// The numbering state of new invoices, one per process.
QString BilLastNumReg();
int BilLastNumTrb();
// Back to the start: no numbers, the current month and year (tests; the probes are forgotten too).
void ResetBilSectionState();
