#include "AgoWrite.h"

#include "AgrRecords.h"
#include "AgrTransaction.h"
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
          Sch.FieldByName(QStringLiteral("objcode"))->SetAsInteger(ObjKey->GetAsInteger());
          Sch.InsertRaising();
          break;
        case 2:
          Obj.UpdateRaising();
          Sch.UpdateRaising();
          break;
        case 3:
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
