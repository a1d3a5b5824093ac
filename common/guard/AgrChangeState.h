#pragma once
// State changes of a signed contract, the roll-back of its last step, the rebuilding of its
// pending copy from a step, the object state of the pending copy and the check of other
// sessions' locks before mass actions. Each runs in one transaction (AgrTransaction.h) and
// raises its failure.
#include "AmbDateTime.h"

#include <QtCore/QString>

class TAmbQuery;

// Operation 1 resume, 2 suspend, 3 terminate: a new step copying the current one with the new
// state; the pending copy is not touched. Any other operation does nothing. The new step's key,
// 0 when nothing was written.
int ChangeContractState(TAmbQuery* Query, int AgrCode, int Operation, const QString& Comm, int CauCode, TDateTime Date);

// Deletes the latest step (by SgnDate, then HstKey) and makes the one before it current; the only
// step rolled back leaves a preliminary contract whose objects and lines stay as pending rows.
// False when the contract has no step.
bool RollBackLastStep(TAmbQuery* Query, int AgrCode);

// Rebuilds the pending copy from step Step (-1 or 0: the latest step); nothing without a step.
// False when there was nothing to rebuild from.
bool RestorePendingFromStep(TAmbQuery* Query, int AgrCode, int Step);

// The object bits (4, 8, 12) of the object's rows in the step, through AgrSetObjStat.
void SetObjectStateProc(TAmbQuery* Query, int ObjKey, int HstCode, int Value);

// True when a live session other than the query's own holds a document lock on a contract of the
// kind; locks of sessions that have ended do not count.
bool ContractsLockedByLiveSessions(TAmbQuery* Query, int Kind);

// Shown by mass actions when ContractsLockedByLiveSessions answers true.
QString ContractsLockedMessage();
