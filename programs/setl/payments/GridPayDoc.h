#pragma once
#include "AmbDateTime.h"
#include "Currency.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class QLabel;
class TAmbDBGrid;
class TAmbQuery;
class TBilPlace;

// What a new payment of a packet takes from the window that embeds the list.
struct TPayDocDefaults {
  int PayerRef = 0;
  int PayerCode = 0;
  QString Comm;
  TDateTime DateReg;
  QString NumRec;
  TDateTime DateRec;
  int RecipientRef = 0;
  int RecipientCode = 0;
};

// The payments of one packet: the master key is the packet (empty, "0" and "-1" are none). A
// new payment gets the packet, the place and what remains of the master's sum; the footer shows
// the count and sums of the listed payments.
class TGridPayDoc : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridPayDoc(QWidget* Parent = nullptr);
  ~TGridPayDoc() override;

  // The place, direction, payment type and payer reference of the list's payments.
  TBilPlace* Place() const { return FPlace.get(); }
  // The master's field the packet's payments should reach; empty for none.
  QString MasterSumField;
  // Fills the defaults of a new payment; without it the organisation is one side.
  std::function<void(TGridPayDoc* Window, TPayDocDefaults& Defaults)> OnDefaults;

  QLabel* LAllSum = nullptr;
  QAction* NMarkAll = nullptr;
  QAction* NInvertMarks = nullptr;

  // The packet of the master; empty for none.
  QString PacketKey();
  // The master's sum less the listed payments' amounts; 0 without a sum field.
  Currency Remainder();
  int PayCount() const { return FCount; }
  Currency SumPrc() const { return FSumPrc; }
  Currency SumPay() const { return FSumPay; }
  Currency SumStr() const { return FSumStr; }
  QString FooterText();

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterOpen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  bool ExecuteAction(int Action) override;
  void GetCommandEnabled(QObject* Control, bool& Enabled) override;

private:
  void ReadTotals();
  void FillNewPayment(TFldsRec* Pay);
  std::unique_ptr<TBilPlace> FPlace;
  std::unique_ptr<TFldsRec> FRec;
  // The list's condition, for the totals of the footer.
  QString FTotalsCondition;
  int FCount = 0;
  Currency FSumPrc, FSumPay, FSumStr;
};

// The window's packet has payments; false for no packet.
bool PayDocHasPayments(TGridPayDoc* Window);

// Asks, then deletes each marked payment of Grid that has no allocations; allocated ones are
// kept and counted in the closing message. True when one was deleted.
bool DeleteMarkedPayments(TAmbQuery* Query, TAmbDBGrid* Grid);
