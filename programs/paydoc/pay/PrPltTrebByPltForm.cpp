/*
 * Supplies the query and the printed form of a payment demand. PltPrintSql first asks PltHasColumn
 * which optional columns exist, and the form's constructor takes the variant without tax
 * requisites.
 */
#include "PrPltTrebByPltForm.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "PaySection.h"
#include "PlpRec.h"

bool PltHasColumn(const char* Column) {
  // The section's record answers when it exists; otherwise a temporary one on the current database
  // does.
  if (TPltRec* rec = PaySectionPltRec()) return rec->FindField(QString::fromLatin1(Column)) != nullptr;
  TPltRec own(CurrentDatabaseName());
  return own.FindField(QString::fromLatin1(Column)) != nullptr;
}

QStringList PltPrintSql(bool IncPor) {
  // Whichever column is used, it is returned as Fix, so the form need not know the difference.
  const QString fix = PltHasColumn("FixText") ? QStringLiteral("FixText") : QStringLiteral("Fix");
  QStringList sql{QStringLiteral("Select"),
                  QStringLiteral("p.") + fix + QStringLiteral(" Fix, p.SumDoc, p.NumDoc, p.NumDoc NumReg, p.DateReg,p.PayCond,p.AcceptDay,"),
                  QStringLiteral("p.OperPay,p.FixPay,p.DatePay,p.TurnPay,p.NgBank,p.Post,") +
                      (PltHasColumn("RezField") ? QStringLiteral("p.RezField,") : QStringLiteral("NULL RezField,")) +
                      (PltHasColumn("DateSend") ? QStringLiteral("p.DateSend DateSend,") : QStringLiteral("NULL::timestamp DateSend,"))};
  // Asked for only by the collection order.
  if (IncPor)
    sql << QStringLiteral("p.SenderStatus,p.BClasCode,p.MOBCode,p.PayOsn,") << QStringLiteral("p.TaxPeriod,p.TrbNum,p.TrbDate,p.PayType,");
  // Outer joins keep a demand whose receiver (f1) or payer (f) is not in the reference.
  sql << QStringLiteral("f1.inn InnRec, f1.KPP KppRec,f1.name NameRec, f1.account AccountRec,")
      << QStringLiteral("f1.namebank NameBankRec, f1.mfo MfoRec, f1.kabank KaBankRec,")
      << QStringLiteral("f.name NamePay, f.account AccountPay,") << QStringLiteral("f.namebank NameBankPay, f.kabank KaBankPay,")
      << QStringLiteral("f.mfo MfoPay, f.inn InnPay,f.Kpp KppPay") << QStringLiteral("from Plt p")
      << QStringLiteral("left outer join firm f1 on f1.code=p.CodeRec") << QStringLiteral("left outer join firm f on f.code=p.CodePay");
  return sql;
}

TPrPltTrebByPltForm::TPrPltTrebByPltForm() {
  KeyFieldName = QStringLiteral("KeyPlt");
  RepCfgName = QStringLiteral("PltTreb");
  TitleQR->SQL().Assign(PltPrintSql(false));
}
