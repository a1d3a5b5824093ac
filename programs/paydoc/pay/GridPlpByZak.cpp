#include "GridPlpByZak.h"

#include "FldRec.h"
#include "FormZakHdr.h"
#include "SqlUtils.h"

namespace {

const bool GRegistered = [] {
  ZakPlpPageClass = TFormClass::Of<TGridPlpByZak>();
  return true;
}();

QString Text(TFldsRec* Rec, const char* Name) {
  const TFldRec* f = Rec ? Rec->FindField(QLatin1String(Name)) : nullptr;
  return f && !f->IsNull() ? f->GetAsString().trimmed() : QString();
}

}  // namespace

QString PlpByZakCondition(int ZakCode, const QString& Cbc, const QString& Cosgu) {
  return QStringLiteral("COALESCE(Plp.FlgExec,0)<>0\n"
                        "AND ((COALESCE(Plp.BCCFix,'')=%1 AND COALESCE(Plp.Cosgu,'')=%2)\n"
                        " OR COALESCE(Plp.BCCFix,'')=%3)\n"
                        "AND EXISTS (SELECT 1\nFROM ZakContracts Cnt\nWHERE Cnt.ZakCode=%4 AND Plp.CntCode=Cnt.KeyCnt)")
      .arg(SqlStrLiteral(Cbc), SqlStrLiteral(Cosgu), SqlStrLiteral(Cbc + Cosgu), SqlIntLiteral(ZakCode));
}

TGridPlpByZak::TGridPlpByZak(QWidget* Parent) : TGridPlp(Parent) {
  (void)GRegistered;
  setObjectName(QStringLiteral("GridPlpByZak"));
  AskFilter = false;
  if (BtnRemove) BtnRemove->setVisible(false);
  if (nSetBO) nSetBO->setVisible(false);
}

void TGridPlpByZak::GetWhere(QString& Text) {
  const TFldRec* id = MasterRecord ? MasterRecord->FindField(QStringLiteral("Id")) : nullptr;
  Text = PlpByZakCondition(id && !id->IsNull() ? id->GetAsInteger() : 0, ::Text(MasterRecord, "Cbc"), ::Text(MasterRecord, "COSGU"));
}

void TGridPlpByZak::RefreshActionControls() {
  TGridPlp::RefreshActionControls();
  if (BtnRemove) BtnRemove->setVisible(false);
  if (nSetBO) nSetBO->setVisible(false);
}
