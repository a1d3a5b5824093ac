#pragma once
#include "AmbDateTime.h"
#include "GridTools.h"

#include <functional>
#include <memory>

class QLabel;
class TAmbQuery;
class TFltBoolean;
class TFltReal;
class TFltSelectValue;

// "Неоплаченные начисления": the outgoing bills not paid in full with the VAT inside the billed,
// paid and remaining sums, bill by bill (kind 0), per payer (1) or per contract (2), the kind
// being the window's sub-type. Its two working tables live as long as the window, under names
// of its own (windows share the connection), and each refresh empties and refills them.
class TGridBilNoPay : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBilNoPay(QWidget* Parent = nullptr);
  ~TGridBilNoPay() override;

  TFltSelectValue* FltGrpType = nullptr;
  TFltReal* FltBilRest = nullptr;
  TFltBoolean* FltNdsExist = nullptr;
  QLabel* EShowCount = nullptr;
  QLabel* ESumPrc = nullptr;
  QLabel* ESumTax = nullptr;
  QLabel* ESumPay = nullptr;
  QLabel* ESumPayTax = nullptr;
  QLabel* ESumRest = nullptr;
  QLabel* ESumRestTax = nullptr;
  QAction* NFormPacket = nullptr;
  // The registration date of a packet; false when cancelled (tests replace it).
  std::function<bool(TDateTime& Date)> AskRegDate;
  // Shows the numbered packet (tests replace it to read the set before it is dropped).
  std::function<void(bool Mode)> ShowPacket;

  // The grouping kind the filter asks for.
  int Kind() const;
  QString BillTable() const { return FBillTable; }
  QString GroupTable() const { return FGroupTable; }
  // The table the list of the kind reads.
  QString KindTable() const;
  // The two working tables, made when missing.
  QStringList CreateSql() const;
  // The statements of one refresh, in order.
  QStringList RefreshSql();
  // "Пакетная печать пл.документов по юр.лицам": the remainders of legal entities as a packet.
  void FormUnpaidPacket();

  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
  void AfterReopen() override;

private:
  // Keeps the layout of the kind left and takes up the new kind's.
  void ApplyKind();
  void UpdateTotals();
  std::unique_ptr<TAmbQuery> QTmp;
  QString FBillTable;
  QString FGroupTable;
};

void ShowBilNoPay();
