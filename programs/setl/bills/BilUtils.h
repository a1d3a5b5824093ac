#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <optional>
#include <vector>

class TAmbDBGrid;
class TAmbQuery;

// Routines the bill windows, bill prints and payment windows of setl share. Those that run SQL
// use the caller's query and close it again.

// The number of the newest of the two newest bills of Direction (highest keys) that has a
// numeric registration number and is not BillKey; 0 when there is none.
int BillGetMaxRegNum(TAmbQuery* Query, int Direction, int BillKey);
// The same over the requirement number.
int BillGetMaxTrbNum(TAmbQuery* Query, int Direction, int BillKey);
// The number of the newest payment of Direction (registration date, then key) at the places of
// PlaceCondition (TBilPlace::GetPlaceCondition), other than PayKey; 0 when it is not numeric or
// there is none.
int PayGetMaxRegNum(TAmbQuery* Query, const QString& PlaceCondition, int Direction, int PayKey);

bool BillHasPayments(TAmbQuery* Query, int BillKey);
// Removes every allocation of the bill; true when done.
bool ClearBillPayments(TAmbQuery* Query, int BillKey);
// Asks, then deletes each marked bill of Grid that has no allocations; a bill with allocations
// stays. True when a deletion statement ran.
bool DeleteMarkedBills(TAmbQuery* Query, TAmbDBGrid* Grid);

// What a bill of Kind is for ("за охрану объектов по договору", "пеня за охрану ..."), as a
// debt when AsDebt.
QString BillServiceText(const QString& Kind, bool AsDebt, const QString& ContractWord);
// The purpose text of a bill: service text, contract number and date, period ("за март 2024г."),
// closed by one "."; PeriodText receives the period part.
QString BillPurposeText(const QString& Kind, bool AsDebt, int Month, int Year, const QString& ContractNumber,
                        TDateTime ContractDate, TDateTime PeriodStart, TDateTime PeriodEnd, const QString& ContractWord,
                        QString& PeriodText);

// "guard" or "flat" (any case).
bool IsGuardPlace(const QString& Kind);
// "errguard" or "errflat" (any case).
bool IsDamagePlace(const QString& Kind);
// "предварит.", "на охране", "приостановл.", "расторгнут" for contract state codes 0..3.
QString AgrStateShortNames(int State);

// The keys of a comma-separated list; none when an item is no whole number.
std::optional<std::vector<int>> ParseBillKeys(const QString& Keys);

// Bill lists show a bill's registration number and date where its requirement number and date
// are empty (setl switches it on).
extern bool BillNumberFallback;
