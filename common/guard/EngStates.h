#pragma once
// The state history of guarded objects and their keys (EngHst): the state at a date, the
// operations on a whole object, the state columns of list tables and the state names.
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;

// State codes (the state sits in the high nibble) and operation codes of EngHst.Oper.
enum : int { EngStatePrelim = 0, EngStateOnGuard = 16, EngStateSuspended = 32, EngStateRemoved = 48 };
enum : int { EngOperTake = 0, EngOperResume = 1, EngOperSuspend = 2, EngOperRemove = 3 };

// ObjStat of the object's latest own row not after Date (latest date, then highest key); 0
// when there is none.
int ObjectStateAt(TAmbQuery* Query, int ObjCode, TDateTime Date);

// The state an operation leads to from State; -1 when the operation is not allowed there.
int ObjectStateAfter(int State, int Oper);

// One operation on a whole object and on those of its keys whose state allows it, in one
// transaction with the object's row locked, so that two workstations never apply one change
// twice. A date before the object's latest history row or a transition the state does not
// allow writes nothing (no message). True when the rows were written; a statement failure is
// shown and answers false.
bool ChangeObjectState(TAmbQuery* Query, int ObjCode, int CauCode, int Oper, const QString& Comm, TDateTime Date);

// Sets CodeField (state code) and NameField (short name) of every object of the temporary table
// Table (object key in KeyField) to its state at Date, or its latest state for a zero Date.
void FillObjectStates(TAmbQuery* Query, const QString& Table, const QString& KeyField, TDateTime Date,
                      const QString& NameField, const QString& CodeField);

// The same as statements appended to Strings (started anew when Run) for a caller's batch.
void SetCurrentObjectState(QStringList& Strings, bool Run, const QString& Table, TDateTime Date,
                           const QString& KeyField, const QString& CodeField, const QString& NameField);

// CASE expressions over a column: the short state names of lists ("на охр." …, "предв." else),
// the state names of key lists and cards ("На охране" …, "Предварит." else), the operation
// names 0-3 (NULL else) and, for agreement histories, 0-4.
QString ObjectStateShortNameSql(const QString& Column);
QString KeyStateTextExpr(const QString& Column);
QString EngOperNameSql(const QString& Column);
QString AgrHistoryOperNameSql(const QString& Column);

// The four state names indexed by state / 16 ("предварит.", "на охране", "приостановл.",
// "расторгнут").
QString EngStateIndexName(int State);
