/*
 * Finds the district code with one query, takes the row's values into locals and closes the query
 * before deciding, so the errors raised below leave it closed too.
 */
#include "BranchRegion.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "QueryUtils.h"

int BranchRegionCode(TAmbQuery* Q) {
  // One statement: the setting, the row it names and the rows there are.
  Q->Close();
  // The inner select gives one row even without a setting, since max over no rows is NULL; NULLIF
  // makes a blank setting NULL as well. Codes compare as text, so a setting that is not a number
  // matches no row instead of failing a conversion.
  RunQueryLines(Q, true,
                {QStringLiteral("SELECT s.Value, (SELECT r.Code FROM ClrRegion r WHERE r.Code::text = s.Value LIMIT 1),"),
                 QStringLiteral(" (SELECT count(*) FROM ClrRegion), (SELECT min(Code) FROM ClrRegion)"),
                 QStringLiteral("FROM (SELECT NULLIF(trim((SELECT max(Value) FROM AmbIniFile"),
                 QStringLiteral("  WHERE Section='Invoice' AND Name='Branch')), '') AS Value) s")});
  const bool set = !Q->Fields(0)->IsNull();
  const bool named = !Q->Fields(1)->IsNull();
  const int named_code = Q->Fields(1)->AsInteger();
  const int rows = Q->Fields(2)->AsInteger();
  const int only = Q->Fields(3)->AsInteger();
  Q->Close();
  const QString undefined = QStringLiteral("Не определен ЦОУ в таблице ClrRegion");
  if (set) {
    if (!named) throw EAmbError(undefined);
    return named_code;
  }
  if (rows == 0) throw EAmbError(undefined);
  if (rows > 1)
    throw EAmbError(QStringLiteral("Много ЦОУ в таблице ClrRegion: укажите район в параметре \"Branch\" раздела \"Invoice\""));
  // With exactly one row, min(Code) is that row's code.
  return only;
}
