#pragma once
#include <QtCore/QStringList>

namespace amb::pg {
class PgConnection;
}

// The suite's schema scripts (db/schema/NNN_name.sql), carried in the program as resources.
namespace AmbSchema {

// Names of the scripts in the order they are applied.
QStringList ScriptNames();
// Applies the scripts not yet recorded in AmbSchemaVersion, in order, each whole in one
// transaction with its version row, under a session advisory lock so that two programs
// upgrading at once apply each script once. Returns the names applied now.
QStringList Apply(amb::pg::PgConnection& conn);
// Names of the scripts not yet recorded in AmbSchemaVersion (all of them in an empty database).
QStringList PendingScripts(amb::pg::PgConnection& conn);
// Names of the demo scripts (db/demo/*.sql) in the order they run.
QStringList DemoScriptNames();
// The text of the demo script db/demo/<name> as it runs: each :'templates/<file>' in it stands
// for the bytes of db/demo/templates/<file> (a workbook kept as a file, so it opens in a
// spreadsheet program). Throws EAmbError when the script or a file it names is missing.
QString DemoScript(const QString& name);
// Runs the demo scripts (db/demo/*.sql) not yet recorded in AmbDemoScript, each whole in one
// transaction with its record row.
void ApplyDemo(amb::pg::PgConnection& conn);
// For a demo database made earlier: runs the demo scripts added since, so a program whose
// tables arrived with this upgrade (schemaAppliedNow) finds its demo rows too.
void ApplyNewDemo(amb::pg::PgConnection& conn, const QStringList& schemaAppliedNow);

}  // namespace AmbSchema
