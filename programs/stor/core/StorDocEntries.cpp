/*
 * Rebuilds a stock document's accounting entries through the database function
 * StorDocBuildEntries. A static initializer installs the rebuild in StorHooks at load time, and
 * the hook passes the document's own query.
 */
#include "StorRec.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhPosting.h"
#include "BuhRecords.h"
#include "BuhSection.h"
#include "SqlUtils.h"

bool BuildStorDocEntries(TAmbQuery* Query, TStorDocRec& Doc) {
  bool exe = false, log = false;
  {
    // The probe record only shows which optional columns the posting table has. Without the file
    // id field the function's third argument is NULL; without the change-log fields the user is 0
    // and the last argument false.
    TProvRec probe(BuhDatabaseName());
    exe = HasExeIdField(probe);
    log = HasChangeLogFields(probe);
  }
  TAmbDatabase* db = FindAmbDatabase(Doc.DatabaseName());
  const int key = FieldIntOf(*Doc.FldsSav(), Doc.PrimaryFields());
  Query->Close();
  // The rebuild runs in the document's write transaction: closing a period waits for it.
  RunQueryLines(Query, false,
                {ChartLockSql(false) + QLatin1Char(';'),
                 QStringLiteral("SELECT StorDocBuildEntries(%1,%2,%3,%4,%5);")
                     .arg(SqlIntLiteral(key), SqlStrLiteral(CurrentPlanId()),
                          exe ? SqlIntLiteral(SettingsStore() ? SettingsStore()->FileId() : 0) : QStringLiteral("NULL"),
                          SqlIntLiteral(log && db ? db->GetUserCode() : 0), log ? QStringLiteral("true") : QStringLiteral("false"))});
  Query->Close();
  return true;
}

void InstallStorDocEntriesHook() {
  StorHooks::BuildStorDocEntries = [](TStorDocRec& Doc) { return BuildStorDocEntries(Doc.Query(), Doc); };
}

namespace {
const bool GRegistered = [] {
  InstallStorDocEntriesHook();
  return true;
}();
}  // namespace
