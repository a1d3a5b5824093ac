/*
 * Helpers for lists of linked documents: they derive command rights, bracket a generation run with
 * a flag and build the link condition.
 */
#include "LinkedDocLists.h"

#include "FormDataSet.h"
#include "SmBillGen.h"
#include "SqlUtils.h"

void SetLinkCommandRights(TActionSet& Rights, int Generate, int Disconnect) {
  // Both rights are read from a copy, so setting the first cannot influence the second.
  const TActionSet given = Rights;
  Rights.set(Generate, InActionSet(actAdd, given));
  Rights.set(Disconnect, InActionSet(actDelete, given));
}

bool RunGeneration(TFormDataSet& List, QAction* Command, bool& Mode) {
  if (!List.IsCommandAvailable(Command)) return false;
  Mode = true;
  try {
    const bool done = List.ExecuteRecordAction(actAdd);
    Mode = false;
    return done;
  } catch (...) {
    Mode = false;
    throw;
  }
}

QString LinkedFromSourceSql(const TTblLink& Link, const QString& DstKeyExpr) {
  QString sql = QStringLiteral("TTT.SrcTbl=") + SqlStrLiteral(Link.SrcTbl.toLower()) + QStringLiteral(" AND TTT.SrcId=") + SqlIntLiteral(Link.SrcId) +
                QStringLiteral(" AND TTT.DstTbl=") + SqlStrLiteral(Link.DstTbl.toLower()) + QStringLiteral(" AND TTT.DstId=") + DstKeyExpr;
  // Kind 0 adds no condition, so links of any kind match.
  if (Link.Kind != 0) sql += QStringLiteral(" AND TTT.Kind=") + SqlIntLiteral(Link.Kind);
  return sql;
}
