/*
 * Extends the inherited workstation start with the two e-payment sections and two settings read
 * from AmbIniFile. Start runs the base start first, since the sections are looked up by name
 * afterwards, and a failed base start leaves the fields at their defaults.
 */
#include "SetlArm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "SetlSection.h"
#include "SqlUtils.h"

namespace {

// The trimmed value of one row of AmbIniFile; false when there is none.
bool ReadIniValue(const QString& Database, const QString& Section, const QString& Name, QString& Value) {
  TAmbQuery q;
  q.SetDatabaseName(Database);
  q.SetParamCheck(false);
  RunQueryLines(&q, true, {QStringLiteral("SELECT Value FROM AmbIniFile WHERE Name=") + SqlStrLiteral(Name) +
                               QStringLiteral(" AND Section=") + SqlStrLiteral(Section)});
  const bool found = !q.IsEmpty();
  if (found) Value = q.Fields(0)->AsString().trimmed();
  q.Close();
  return found;
}

}  // namespace

TSetlArm::TSetlArm(QObject* Owner) : TSetlArmBase(Owner) {}

bool TSetlArm::Start() {
  if (!TSetlArmBase::Start()) return false;
  ReadSetlParameters();
  return true;
}

void TSetlArm::ReadSetlParameters() {
  FSetlSection = dynamic_cast<TSetlSection*>(SectionByName(kSetlSectionName));
  FAllSetlSection = dynamic_cast<TSetlSection*>(SectionByName(kAllSetlSectionName));
  // Reset before the table check, so a repeated call on a database without AmbIniFile doesn't keep
  // the values of the previous one.
  FFGUPBase = false;
  FBranch = 0;
  const QString db = CurrentDatabaseName();
  if (!::TableExists(QStringLiteral("AmbIniFile"), db)) return;
  QString value;
  FFGUPBase = ReadIniValue(db, QStringLiteral("Setl"), QStringLiteral("FGUPBase"), value) && value == QStringLiteral("1");
  if (ReadIniValue(db, QStringLiteral("Invoice"), QStringLiteral("Branch"), value)) {
    // Text that isn't a whole number counts as not set: "12" gives 12, "12a" gives 0.
    bool ok = false;
    const int n = value.toInt(&ok);
    FBranch = ok ? n : 0;
  }
}

TSetlArm* CurrentSetlArm() { return dynamic_cast<TSetlArm*>(CurrentArm()); }
