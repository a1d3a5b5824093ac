/*
 * Wraps a body in a transaction, repeats it after a server conflict and settles whether a failure
 * is shown or thrown on.
 */
#include "EngTransaction.h"

#include "AgrTransaction.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "TableRec.h"


bool RunEngTransaction(TAmbQuery* Query, const std::function<bool()>& Body) {
  // Asked before the transaction starts; later the answer would be yes in either case.
  const bool own = !QueryInTransaction(Query);
  for (int attempt = 1;; ++attempt) {
    try {
      return RunInTransaction(Query, Body);
    } catch (const EAbort&) {
      if (!own || RaiseRecordErrors) throw;
      return false;
    } catch (const EQueryException& e) {
      // A joined transaction cannot be repeated from here, as the caller's earlier statements are
      // cancelled with it.
      if (!own) throw;
      // The server cancelled the transaction for a conflict with another workstation: run it again.
      if (IsServerConflict(e) && attempt < kConflictAttempts) continue;
      if (RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    } catch (const EAmbError& e) {
      if (!own || RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    }
  }
}
