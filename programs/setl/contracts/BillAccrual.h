#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TAmbQuery;

// The monthly accrual of bills for signed contracts. The caller lists the contracts in a table
// made by CreateBillListTable ("#Name", on the caller's connection) with AgrKey and the numbers
// the bill gets (AgrNum its registration number, NumTrb its demand number); MakeMonthlyBills
// bills every contract of the list for Month/Year and sets KeyBill of each billed row. A contract
// still preliminary, one whose bill comes out as zero and a flat contract whose object has no day
// model keep KeyBill NULL (the last ones are reported). Everything is computed set-based in
// tmp_ work tables on Query's connection, dropped on every path; the bills and their lines are
// written in one transaction (the caller's own when it has one open).
void CreateBillListTable(TAmbQuery* Query, const QString& Name);
void MakeMonthlyBills(TAmbQuery* Query, const QString& ListTable, bool IsFlat, int Month, int Year, TDateTime DateReg, TDateTime DateTrb,
                      const QString& Packet, bool WithOperKind);

// Fills the accrual of the contract bill list (places "guard" and "flat").
void InstallBillAccrualHook();
