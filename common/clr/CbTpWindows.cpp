#include "CbTpWindows.h"

#include "AccrualKind.h"
#include "AmbFldLookup.h"

QString PayerAccountCode(int CodeCou, int CodePay) {
  return QStringLiteral("%1").arg(CodeCou, 3, 10, QLatin1Char('0')) + QString::number(CodePay);
}

void AddServiceKindItem(const QString& Kind, QStringList& List) { List << AccrualKindShortName(Kind) + QLatin1Char(';') + Kind; }

QStringList ServiceKindLines() {
  QStringList lines;
  AddServiceKindItem(QStringLiteral("flat"), lines);
  AddServiceKindItem(QStringLiteral("errflat"), lines);
  return lines;
}

void FillServiceKindLookup(TAmbFldLookup* Lookup) {
  if (!Lookup) return;
  const QStringList lines = ServiceKindLines();
  Lookup->SetDropDownStrings(lines);
  Lookup->DropDownCount = int(lines.size());
}
