#pragma once
// The packet print set: tmp_PltTp of the current connection, one row per requirement that goes
// to the bank, numbered 1, 2, 3 … in the order the rows were put in.
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;

inline const char* const kPacketTable = "tmp_PltTp";

// The CREATE TABLE text of the set into Strings (emptied first when Clear); the caller runs it.
void CreatePacketTable(QStringList& Strings, bool Clear);
// Drops the rows of key 0 and numbers the rest by their insertion order; runs at once.
void NumberPacketRows(TAmbQuery* Query);
// Drops the set on the current database; nothing when it is not there.
void DropPacketTable();
// The set made afresh on Query's connection, filled by Fill and numbered, then Use run on it; the
// set is dropped after, whatever happens.
void WithPacketSet(TAmbQuery* Query, const std::function<void()>& Fill, const std::function<void()>& Use);
// The registration date of the packet being formed; today at program start.
TDateTime& PacketRegDate();

// Fills the set with the bills of Keys that have an unpaid rest (rest, its VAT share, the date
// RegDate, the place Place); payers that pay through a correspondent firm get its bank when the
// legal entities carry one.
void FillPacketSet(TAmbQuery* Query, const QList<int>& Keys, TDateTime RegDate, const QString& Place);
// Turns every row into a rest row: key 9999, the highest registration number among the bills of
// the same recipient, payer and place.
void MakeRestRows(TAmbQuery* Query);
