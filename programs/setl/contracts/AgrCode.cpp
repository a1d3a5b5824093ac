#include "AgrCode.h"

#include "DataSet.h"
#include "StrUtils.h"

QString TAgrCode::GetName() const {
  const QString name = TCodeItem::GetName();
  if (SgnDate.IsZero()) return name;
  return QStringLiteral("Дог.№ ") + name.trimmed() + QStringLiteral(" от ") + DateToStrDmy(SgnDate);
}

QString TAgrCode::AddColumns() const { return TCodeItem::AddColumns() + QStringLiteral(",SgnDate"); }

QString TAgrCode::AddSelect() const { return TCodeItem::AddSelect() + QStringLiteral(",SgnDate"); }

void TAgrCode::ReadRow(TDataSet* Row) {
  TCodeItem::ReadRow(Row);
  TField* f = Row->FindField(QStringLiteral("SgnDate"));
  SgnDate = f && !f->IsNull() ? f->AsDateTime() : TDateTime();
}

void TAgrCode::Create() {
  TCodeItem::Create();
  if (Owner()) Owner()->AddColumn(QStringLiteral("SgnDate"), QStringLiteral("TIMESTAMP(0) NULL"));
}

void TAgrCode::Clear() {
  TCodeItem::Clear();
  SgnDate = TDateTime();
}
