/*
 * Hangs a text handler on the listed fields of a query, so that they display the contract state in
 * words while the non-display text stays the field's own.
 */
#include "AgrStatGetText.h"

#include "AgrStates.h"
#include "DataSet.h"

#include <QtCore/QStringList>

TAgrStatGetText::~TAgrStatGetText() { Hook(false); }

void TAgrStatGetText::SetQuery(TDataSet* Query) {
  Hook(false);
  FQuery = Query;
  Hook(true);
}

void TAgrStatGetText::Refresh() { Hook(true); }

QString TAgrStatGetText::StateText(int Value) {
  switch (Value & 48) {
    case 16: return ShortStateText(1);
    case 32: return ShortStateText(2);
    case 48: return ShortStateText(3);
    default: return ShortStateText(0);
  }
}

void TAgrStatGetText::Hook(bool On) {
  if (!FQuery) return;
  for (const QString& name : Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    TField* f = FQuery->FindField(name.trimmed());
    if (!f) continue;
    if (!On) {
      f->OnGetText = nullptr;
      continue;
    }
    f->OnGetText = [](TField& F, QString& Text, bool Display) {
      // A NULL state is shown like 0, as preliminary. The object and line bits do not matter: 37
      // is 32+4+1 and shows the suspended text.
      Text = Display ? StateText(F.IsNull() ? 0 : F.AsInteger()) : F.DefaultText(false);
    };
  }
}
