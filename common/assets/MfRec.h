#pragma once
#include "TableRec.h"

class QObject;

// The records of the asset tables. Each opens its table on creation and learns its columns
// from it, so columns no window names are written back unchanged.

// An asset card. Other tables refer to a card by OfcKey, which equals the row's identity: the
// record copies the identity into its key after an insert, and the database's trigger stores
// it (also for rows inserted with OfcKey 0 by stock and the chart move).
class TMFCardRec : public TDblKeyRec {
public:
  explicit TMFCardRec(QObject* Owner = nullptr);
};

// A line of the short individual description of a card.
class TMFCardLstRec : public TTableRec {
public:
  TMFCardLstRec(QObject* Owner, const QString& DatabaseName);
};

class TMFMoveRec : public TTableRec {
public:
  explicit TMFMoveRec(QObject* Owner = nullptr);
};

class TMFMoveDocRec : public TTableRec {
public:
  explicit TMFMoveDocRec(QObject* Owner = nullptr);
};

class TMFLossRec : public TTableRec {
public:
  explicit TMFLossRec(QObject* Owner = nullptr);
};

class TShzHdrRec : public TTableRec {
public:
  explicit TShzHdrRec(QObject* Owner = nullptr);
};

class TShzLstRec : public TTableRec {
public:
  explicit TShzLstRec(QObject* Owner = nullptr);
};

// A precious metal of a card; its weight is shown with 7 decimals.
class TMFDragMetRec : public TTableRec {
public:
  TMFDragMetRec(QObject* Owner, const QString& DatabaseName);
};
