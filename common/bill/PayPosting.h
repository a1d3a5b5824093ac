#pragma once
#include <QtCore/QStringList>

class TAmbQuery;

// The entries of payment allocations, generated from the account rules of payment kinds
// (debit) and invoice block kinds (credit). The work table tmp_PayProv is seeded by the caller
// with the payments to process (stage 0); FillPayProv spreads each allocation over the blocks
// of its invoice in proportion to their sums. Every routine runs its text on the given query
// at once; the temporary table lives on that query's connection.

void CreatePayProvTable(TAmbQuery* Query);
void FillPayProv(TAmbQuery* Query);
// Removes every entry of every allocation in the table, typed by hand or generated.
void DeletePayProvEntries(TAmbQuery* Query);
void InsertPayProvEntries(TAmbQuery* Query);
void DropPayProvTable(TAmbQuery* Query);

// The seed of one payment.
QStringList PayProvSeedSql(int KeyPay);

// Create, seed, fill, delete and insert in one transaction (joining the connection's open one),
// so that a failure leaves the old entries in place; the table is dropped in every case.
void GeneratePayProvEntries(TAmbQuery* Query, const QStringList& Seed);
