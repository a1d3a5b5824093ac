#pragma once
#include "TableRec.h"

// The records of the bills for payment. Their sums are kept by the database; the records never
// write them and read them back after a write.

// A bill for payment; its delete goes through BfpDelDoc, which takes its blocks and lines.
class TBfpBillRec : public TTableRec {
public:
  explicit TBfpBillRec(const QString& DatabaseName = QString());
  void BuildSql(int Kind, QStringList& Lines) override;
};

class TBfpBlcRec : public TTableRec {
public:
  explicit TBfpBlcRec(const QString& DatabaseName = QString());
};

class TBfpLsnRec : public TTableRec {
public:
  explicit TBfpLsnRec(const QString& DatabaseName = QString());
};

class TBfpLsfRec : public TTableRec {
public:
  explicit TBfpLsfRec(const QString& DatabaseName = QString());
};

class TBfpLstRec : public TTableRec {
public:
  explicit TBfpLstRec(const QString& DatabaseName = QString());
};

// Lets the database recompute the bill's total and reads it into BillRec's SumAll.
void RecalcBfpBillSum(TBfpBillRec& BillRec);
