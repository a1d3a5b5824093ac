#include "ActSides.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "BillPrint.h"
#include "DataSet.h"
#include "MfSection.h"
#include "PrintBands.h"
#include "XLReport.h"

#include <QtCore/QStringList>

namespace {

void Set(TXLReport& R, const QString& Name, const QString& Value) { R.SetParam(Name, Variant(Value)); }

}  // namespace

QString OS1bCaption() { return QStringLiteral("Акт о приеме-передаче групп объектов ОС (кроме зданий, сооружений) (ОС-1b)"); }

QString InnKppText(const QString& Inn, const QString& Kpp) {
  QStringList parts;
  if (!Inn.isEmpty()) parts << Inn;
  if (!Kpp.isEmpty()) parts << Kpp;
  return parts.isEmpty() ? QString() : QStringLiteral("ИНН/КПП ") + parts.join(QStringLiteral(" / "));
}

QString CorrField(TDataSet* Query, const QString& Field) {
  if (!Query || !Query->Active() || Query->IsEmpty()) return QString();
  const TField* f = Query->FindField(Field);
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

void AddActSideParams(TXLReport& Report, const QString& Prefix, const QString& NameParam, int Kind, int Code) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  OpenCorrespondentQuery(&q, Kind, Code);
  Set(Report, Prefix + QStringLiteral("Post"), CorrField(&q, QStringLiteral("Post")));
  Set(Report, Prefix + QStringLiteral("FIO"), PersonInitials(CorrField(&q, QStringLiteral("FIO"))));
  Set(Report, Prefix + QStringLiteral("OKPO"), CorrField(&q, QStringLiteral("OKPO")));
  Set(Report, NameParam, CorrField(&q, QStringLiteral("Name")));
  const QString phone = CorrField(&q, QStringLiteral("Phone"));
  Set(Report, Prefix + QStringLiteral("Adr"), CorrField(&q, QStringLiteral("Address")) + (phone.isEmpty() ? QString() : QStringLiteral(", тел.") + phone));
  const QString bank = q.Active() && !q.IsEmpty() && q.FindField(QStringLiteral("MFO"))
                           ? BankRequisitesText(&q, QStringLiteral("MFO"), QStringLiteral("NameBank"), QStringLiteral("KaBank"))
                           : QString();
  QStringList parts;
  for (const QString& s : {bank, InnKppText(CorrField(&q, QStringLiteral("INN")), CorrField(&q, QStringLiteral("KPP")))})
    if (!s.isEmpty()) parts << s;
  Set(Report, Prefix + QStringLiteral("Bank"), parts.join(QStringLiteral(", ")));
}

void AddActCommissionParams(TXLReport& Report) {
  TMfRepCfg* sign = MfRepCfg();
  Set(Report, QStringLiteral("MainDol"), sign->MainDol());
  Set(Report, QStringLiteral("FirstDol"), sign->MemberDol(1));
  Set(Report, QStringLiteral("SecondDol"), sign->MemberDol(2));
  Set(Report, QStringLiteral("MainFIO"), prband::Slashed(sign->MainFIO()));
  Set(Report, QStringLiteral("FirstFIO"), prband::Slashed(sign->MemberFIO(1)));
  Set(Report, QStringLiteral("SecondFIO"), prband::Slashed(sign->MemberFIO(2)));
}
