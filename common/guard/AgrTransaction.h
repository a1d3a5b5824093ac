#pragma once
// The transaction every contract operation runs in, and the column lists its copies use.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

class EQueryException;
class TAmbQuery;

// The server cancelled a transaction for a conflict with another workstation (SQLSTATE 40001,
// 40P01): run from the start, it may pass. Attempts at the most.
bool IsServerConflict(const EQueryException& e);
constexpr int kConflictAttempts = 8;

// Runs Body on the query's connection in a transaction of its own, retried from the start when
// the server cancels it for a serialization failure or a deadlock (SQLSTATE 40001, 40P01); inside
// a caller's open transaction Body joins it and the caller decides. Any failure rolls the own
// transaction back and is raised again: nothing of the operation stays written.
void RunAgrTransaction(TAmbQuery* Query, const std::function<void()>& Body);

// The columns of Table in their order, lower-cased, without the Excluded ones, joined by ",".
// Copies of step rows take them from the catalogue, so a column added later travels along.
QString AgrColumnsExcept(TAmbQuery* Query, const QString& Table, const QStringList& Excluded);
// "a,b" with Prefix "s." gives "s.a,s.b".
QString AgrPrefixColumns(const QString& Columns, const QString& Prefix);
