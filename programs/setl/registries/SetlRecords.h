#pragma once
#include "TableRec.h"

#include <QtCore/QString>

// The records of the four e-payment registry tables. Each takes its table's structure from the
// database, so a column some databases lack (ReeNum, SysKind, Place, DatePay, NumPay) is known by
// looking the field up. The key i_key is an identity column.

// A header of a payment-system registry (AgrBnkHdr).
class TSetlHdrRec : public TTableRec {
public:
  explicit TSetlHdrRec(const QString& DatabaseName = QString());
};

// A line of a payment-system registry (AgrBnk).
class TSetlRec : public TTableRec {
public:
  explicit TSetlRec(const QString& DatabaseName = QString());
};

// A header of a contract e-payment registry (AgrElPayHdr).
class TAgrElPayHdrRec : public TTableRec {
public:
  explicit TAgrElPayHdrRec(const QString& DatabaseName = QString());
};

// A line of a contract e-payment registry (AgrElPayLst).
class TAgrElPayLstRec : public TTableRec {
public:
  explicit TAgrElPayLstRec(const QString& DatabaseName = QString());
};
