#include "EngTransaction.h"

#include "AgrTransaction.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "TableRec.h"


bool RunEngTransaction(TAmbQuery* Query, const std::function<bool()>& Body) {
  const bool own = !QueryInTransaction(Query);
  for (int attempt = 1;; ++attempt) {
    try {
      if (own) {
        Query->Close();
        RunQueryLines(Query, false, {QStringLiteral("BEGIN")});
      }
      const bool done = Body();
      Query->Close();
      if (own) RunQueryLines(Query, false, {done ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")});
      Query->Close();
      return done;
    } catch (const EAbort&) {
      if (!own) throw;
      RollbackOpenTransaction(Query);
      if (RaiseRecordErrors) throw;
      return false;
    } catch (const EQueryException& e) {
      if (!own) throw;
      RollbackOpenTransaction(Query);
      // The server cancelled the transaction for a conflict with another workstation: run it again.
      if (IsServerConflict(e) && attempt < kConflictAttempts) continue;
      if (RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    } catch (const EAmbError& e) {
      if (!own) throw;
      RollbackOpenTransaction(Query);
      if (RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    } catch (...) {
      if (own) RollbackOpenTransaction(Query);
      throw;
    }
  }
}
