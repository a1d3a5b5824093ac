#include "EngTransaction.h"

#include "AgrTransaction.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryException.h"
#include "QueryUtils.h"
#include "TableRec.h"

#include <libpq-fe.h>

namespace {

void Rollback(TAmbQuery* Query) {
  Query->Close();
  TAmbVirtualDatabase* db = Query->Connection();
  if (db && db->Handle() && PQstatus(db->Handle()) == CONNECTION_OK && PQtransactionStatus(db->Handle()) != PQTRANS_IDLE)
    PQclear(PQexec(db->Handle(), "ROLLBACK"));
}

}  // namespace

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
      Rollback(Query);
      if (RaiseRecordErrors) throw;
      return false;
    } catch (const EQueryException& e) {
      if (!own) throw;
      Rollback(Query);
      // The server cancelled the transaction for a conflict with another workstation: run it again.
      if (IsServerConflict(e) && attempt < kConflictAttempts) continue;
      if (RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    } catch (const EAmbError& e) {
      if (!own) throw;
      Rollback(Query);
      if (RaiseRecordErrors) throw;
      ShowQueryError(e);
      return false;
    } catch (...) {
      if (own) Rollback(Query);
      throw;
    }
  }
}
