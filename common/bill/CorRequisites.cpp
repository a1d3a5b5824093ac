/*
 * Opens one SELECT on the table of the correspondent's kind and lets callers read its columns by
 * name. The columns differ by kind and, for firms, by what the reference's record contains, so
 * RequisiteText answers with an empty string for a column that was not selected.
 */
#include "CorRequisites.h"

#include "AmbQuery.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "FldRec.h"

#include "SqlUtils.h"

namespace {

QString NameExpr(int SprNum, const QString& Fallback) {
  TCustomRef* ref = FindRefByNumber(SprNum);
  const QString e = ref ? ref->GetNameExpr() : QString();
  return e.isEmpty() ? Fallback : e;
}

bool FirmHas(const QString& Column) {
  TCustomRef* ref = FindRefByNumber(1);
  // Without a registered reference or its record the column counts as present, so the query then
  // depends on the table having it.
  if (ref && ref->Record()) return ref->Record()->FindField(Column) != nullptr;
  return true;
}

}  // namespace

void CorrespondentRequisitesQuery(TAmbQuery* Query, int SprNum, int Code) {
  if (Code == 0 || SprNum < 1 || SprNum > 3) return;
  Query->Close();
  QStringList sql;
  if (SprNum == 1) {
    QString cols = QStringLiteral("SELECT Cor.Name, Cor.Address,Cor.Phone, Cor.City,Cor.Inn,Cor.KPP,Cor.Okonh,Cor.Okpo,Cor.Account,Cor.mfo,"
                                  " Cor.NameBank,Cor.Kabank, Cor.FIO,Cor.FIO_R,Cor.Post,Cor.Post_R");
    if (FirmHas(QStringLiteral("BranchBank"))) cols += QStringLiteral(",Cor.BranchBank");
    if (FirmHas(QStringLiteral("BankManager"))) cols += QStringLiteral(",Cor.BankManager");
    // FullName stays in the result even when the record lacks it, as an empty text, while the
    // other optional columns drop out.
    cols += FirmHas(QStringLiteral("FullName")) ? QStringLiteral(",Cor.FullName") : QStringLiteral(",'' FullName");
    if (FirmHas(QStringLiteral("Okato"))) cols += QStringLiteral(",Cor.Okato");
    if (FirmHas(QStringLiteral("Oktmo"))) cols += QStringLiteral(",Cor.Oktmo");
    sql << cols << QStringLiteral("FROM Firm Cor WHERE Cor.Code=") + SqlIntLiteral(Code);
  } else if (SprNum == 2) {
    sql << QStringLiteral("SELECT ") + NameExpr(2, QStringLiteral("FIO")) + QStringLiteral(" AS Name, Address,Phone,Passport FROM Flat WHERE KeyCnt=") +
               SqlIntLiteral(Code);
  } else {
    sql << QStringLiteral("SELECT ") + EmployeeNameSql(QStringLiteral("Employee")) + QStringLiteral(" AS Name, Phone,Passport FROM Employee WHERE KeyEmp=") +
               SqlIntLiteral(Code);
  }
  Query->SetParamCheck(false);
  RunQueryLines(Query, true, sql);
}

QString EmployeeNameSql(const QString& A) {
  // concat_ws skips NULL parts but not empty ones, and the outer btrim removes the blank those
  // leave at the ends: family 'Ivanov ', a NULL name and an empty patronymic give 'Ivanov'.
  return QStringLiteral("btrim(concat_ws(' ',btrim(") + A + QStringLiteral(".family),btrim(") + A + QStringLiteral(".Name),btrim(") + A +
         QStringLiteral(".Patronymic)))");
}

QString RequisiteText(TAmbQuery* Query, const char* Field) {
  // The pointer and the open state are tested before Eof, which then covers a query that found no
  // row.
  if (!Query || !Query->Active() || Query->Eof()) return {};
  TField* f = Query->FindField(QLatin1String(Field));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}
