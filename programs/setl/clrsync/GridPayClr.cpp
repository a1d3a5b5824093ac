/*
 * Shows the payments linked to one statement line and fills in new ones from that line. The link
 * methods build the SQL that adds, removes and matches rows of AmbTablesLink; they have to name
 * the line by the same table name and key literal, or a stored link would not be found again. The
 * class hands itself to TFormClrPay during static initialisation, before any window of that type
 * can be opened.
 */
#include "GridPayClr.h"

#include "BilCustomSection.h"
#include "ClrPayGeneration.h"
#include "FldRec.h"
#include "FormClrPay.h"
#include "SessionSettings.h"
#include "SqlUtils.h"

namespace {
// Setl's line window shows the line's payments on its first page.
const bool kPaysPage = (TFormClrPay::PaysPageClass = TFormClass::Of<TGridPayClr>(), true);
}  // namespace

TGridPayClr::TGridPayClr(QWidget* Parent) : TGridPayTTT(Parent) {
  setObjectName(QStringLiteral("GridPayClr"));
  // The centre passes payers' money to the organisation: its payments are incoming.
  SetDirection(0);
}

QString TGridPayClr::LinkTableName() { return QStringLiteral("AmbTablesLink"); }
QString TGridPayClr::MasterTableName() { return ClrPayTableName(); }

QString TGridPayClr::MasterKeyLiteral() { return ClrPayKeyLiteral(MasterKeyValue().ToString()); }

// PayKey goes into the statement unquoted, so it must already be a valid SQL literal. Arm is
// stored here, but LinkCondition does not filter on it.
QStringList TGridPayClr::AddLink(const QString& PayKey) {
  return {QStringLiteral("INSERT INTO ") + LinkTableName() + QStringLiteral("(Arm,SrcTbl,SrcID,DstTbl,DstCode) VALUES(") + SqlStrLiteral(CurArmLabel) +
          QLatin1Char(',') + SqlStrLiteral(MasterTableName()) + QLatin1Char(',') + MasterKeyLiteral() + QLatin1Char(',') +
          SqlStrLiteral(PaymentTableName()) + QLatin1Char(',') + PayKey + QLatin1Char(')')};
}

QStringList TGridPayClr::RemoveLink(const QString& PayKey) {
  // Users do not delete from the link log themselves: the server removes a payment's link only.
  return {QStringLiteral("SELECT AmbRemovePayLink(") + SqlStrLiteral(MasterTableName()) + QLatin1Char(',') + MasterKeyLiteral() + QLatin1Char(',') +
          PayKey + QLatin1Char(')')};
}

// Both sides go through upper(), so a link stored with 'pay' or 'PAY' matches alike. The aliases
// TTT and Pay must exist in the query that takes this condition.
QString TGridPayClr::LinkCondition() {
  return QStringLiteral(" upper(TTT.SrcTbl)=upper(") + SqlStrLiteral(MasterTableName()) + QStringLiteral(") AND TTT.SrcID=") + MasterKeyLiteral() +
         QStringLiteral(" AND upper(TTT.DstTbl)=upper(") + SqlStrLiteral(PaymentTableName()) + QStringLiteral(") AND TTT.DstCode=Pay.KeyPay");
}

// The base class runs first because it receives Action by reference; the test below sees its
// decision. Fields that the payment record lacks are skipped.
void TGridPayClr::CheckAction(int& Action, const Variant& Key) {
  TGridPayTTT::CheckAction(Action, Key);
  if (Action != actAdd || !DataRec || !MasterRecord) return;
  TFldsRec* pay = DataRec;
  TFldsRec* line = MasterRecord;
  auto set = [pay](const char* Name, const Variant& Value) {
    if (pay->FindField(QLatin1String(Name))) SetFieldOf(pay, QLatin1String(Name), Value);
  };
  if (auto* form = qobject_cast<TFormClrPay*>(MasterWindow.data())) {
    set("CodeType", Variant(form->PayType));
    if (TBilCustomSection* section = BilSectionOrNull(); section && section->HasPaySrcFin()) set("SrcFin", Variant(form->SrcFin));
  }
  const QString num = FieldTextOf(line, QStringLiteral("DocNum")).trimmed();
  set("NumReg", Variant(num));
  set("NumRec", Variant(num));
  // A line without a date leaves both payment dates as they were.
  if (const TFldRec* d = line->FindField(QStringLiteral("DocDate")); d && !d->IsNull()) {
    set("DateReg", Variant(d->GetAsDateTime()));
    set("DateRec", Variant(d->GetAsDateTime()));
  }
  const int spr = FieldIntOf(line, QStringLiteral("SprPay"));
  // The line keeps the code as text: " 901 " gives 901, while empty or non-numeric text gives 0.
  const int code = FieldTextOf(line, QStringLiteral("CodePay")).trimmed().toInt();
  set("SprPay", Variant(spr));
  set("SprDst", Variant(spr));
  set("CodePay", Variant(code));
  set("CodeDst", Variant(code));
  if (const TFldRec* s = line->FindField(QStringLiteral("SumAll")))
    if (TFldRec* p = pay->FindField(QStringLiteral("SumPrc"))) p->SetAsCurrency(s->GetAsCurrency());
  if (TFldRec* p = pay->FindField(QStringLiteral("SumPay"))) p->SetAsCurrency(Currency());
  set("KeyGroup", Variant(0));
}
