/*
 * Writes contract objects with their history rows, and the properties attached to objects. The
 * object and history writes share one transaction, whose failure is caught here, shown to the user
 * and turned into false; a property is a single insert that leaves duplicates to the table's
 * unique key.
 */
#include "AgoWrite.h"

#include "AgrRecords.h"
#include "AgrTransaction.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbHooks.h"
#include "AmbQuery.h"
#include "FldRec.h"

bool WriteObjectWithHistory(int Mode, TAgrObjRec& Obj, TObjSchRec& Sch) {
  TAmbQuery q;
  q.SetDatabaseName(Obj.DatabaseName());
  TFldRec* ObjKey = Obj.FieldByName(QStringLiteral("objkey"));
  const int KeptKey = ObjKey->GetAsInteger();
  try {
    RunAgrTransaction(&q, [&]() {
      switch (Mode) {
        case 1:
          ObjKey->SetAsInteger(KeptKey);
          Obj.InsertRaising();
          // The object goes first because its key is final only after the insert.
          Sch.FieldByName(QStringLiteral("objcode"))->SetAsInteger(ObjKey->GetAsInteger());
          Sch.InsertRaising();
          break;
        case 2:
          Obj.UpdateRaising();
          Sch.UpdateRaising();
          break;
        case 3:
          // Delete reports failure by its result, so it is turned into an exception to make the
          // transaction roll back.
          if (!Obj.Delete() || !Sch.Delete()) throw EAmbError(QStringLiteral("Не удалось удалить объект"));
          break;
        default:
          break;
      }
    });
  } catch (const std::exception& E) {
    // The rolled-back insert must not leave its key behind.
    if (Mode == 1) ObjKey->SetAsInteger(KeptKey);
    if (AmbHooks::ShowMessage) AmbHooks::ShowMessage(QString::fromUtf8(E.what()));
    return false;
  }
  return true;
}

int AddObjectProperty(int AgrCode, int ObjCode, int PrpCode) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true,
                {QStringLiteral("INSERT INTO AgrObjPrp (AgrCode, ObjCode, PrpCode) VALUES (%1, %2, %3)").arg(AgrCode).arg(ObjCode).arg(PrpCode),
                 QStringLiteral("ON CONFLICT (ObjCode, PrpCode) DO NOTHING RETURNING AOPKey")});
  // On a conflict RETURNING yields no row, hence 0.
  const int Key = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  return Key;
}
