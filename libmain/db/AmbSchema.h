#pragma once
#include <QtCore/QStringList>

namespace amb::pg {
class PgConnection;
}

// The suite's schema scripts, carried in the program as resources: the versioned scripts
// (db/schema/NNN_name.sql: tables, columns, data moves), each run once, and the repeatable files
// (db/schema/{functions,views,triggers,policies}/<subsystem>/<name>.sql: one routine, view,
// trigger or table's policies each), run again whenever their text changes.
namespace AmbSchema {

// The versioned scripts in the order they are applied.
QStringList VersionedScripts();
// The repeatable files (paths under db/schema) in their stated order: functions, views,
// triggers, policies; within each, by subsystem folder and file name.
QStringList RepeatableFiles();
// Every name AmbSchemaVersion records: the versioned scripts, then the repeatable files.
QStringList ScriptNames();
// Under a session advisory lock, so that two programs upgrading at once apply each script once:
// applies the versioned scripts not yet recorded in AmbSchemaVersion, in order, each whole in one
// transaction with its version row; then, in one transaction, the repeatable files whose text
// differs from the checksum recorded beside their name (all of them the first time), in the
// stated order (a file that needs an object a later one makes is run again after it). Returns
// the names applied now.
QStringList Apply(amb::pg::PgConnection& conn);
// Names of the versioned scripts not yet recorded and of the repeatable files whose recorded
// checksum differs (all of them in an empty database).
QStringList PendingScripts(amb::pg::PgConnection& conn);
// Names of the demo scripts (db/demo/*.sql) in the order they run.
QStringList DemoScriptNames();
// The text of the demo script db/demo/<name> as it runs: each :'templates/<file>' in it stands
// for the bytes of db/demo/templates/<file> (a workbook kept as a file, so it opens in a
// spreadsheet program). Throws EAmbError when the script or a file it names is missing.
QString DemoScript(const QString& name);
// The year the demo scripts are written in. A demo database is dated in the year it is made:
// its scripts run with every year they name moved by that year less this one.
constexpr int kDemoYear = 2026;
// Text with the years of its dates moved by Years: quoted ISO dates ('2026-03-01'), dates
// written for a reader (01.03.2026), "2026 г." and a month and year pair of a row (", 3, 2026,").
QString ShiftDemoYears(const QString& text, int Years);
// Runs the demo scripts (db/demo/*.sql) not yet recorded in AmbDemoScript, each whole in one
// transaction with its record row.
void ApplyDemo(amb::pg::PgConnection& conn);
// For a demo database made earlier: runs the demo scripts added since, so a program whose
// tables arrived with this upgrade (schemaAppliedNow) finds its demo rows too.
void ApplyNewDemo(amb::pg::PgConnection& conn, const QStringList& schemaAppliedNow);

}  // namespace AmbSchema
