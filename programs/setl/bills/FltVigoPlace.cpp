/*
 * Offers billing places as a filter choice and keeps one chosen as long as the list has lines. A
 * refill ends in DoChange, which restores a missing choice, brings the linked payer filter into
 * line and then passes the change to the base class; FInChange keeps that work from re-entering
 * itself.
 */
#include "FltVigoPlace.h"

#include "BilPlace.h"
#include "FltSelect.h"

namespace {

// Exists for its side effect: static initialization registers the class under the name
// AddVigoPlaceFilter creates it by.
const bool GRegistered = [] {
  FltClassRegistry().emplace(QStringLiteral("TFltVigoPlace"),
                             [](QObject* Owner) -> TFltField* { return new TFltVigoPlace(Owner); });
  return true;
}();

QString PlaceIdOf(const QString& Line) {
  const qsizetype eq = Line.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : Line.mid(eq + 1);
}

}  // namespace

TFltVigoPlace::TFltVigoPlace(QObject* Owner) : TFltSelectValue(Owner) {
  SQLType = vtpString;
  FillPlaces(0);
}

void TFltVigoPlace::FillPlaces(int PayerRef) {
  QStringList lines;
  const TPlaceList& list = PlaceList();
  for (int i = 0; i < list.Count(); ++i) {
    TBilPlace* p = list.Places(i);
    if (PayerRef == 0 ? p->Visible() : p->PayerRef() == PayerRef) lines << p->Caption() + QLatin1Char('=') + p->Id();
  }
  // Mutes DoChange until Value fits the new lines. It is lowered on an exception too, or the field
  // would stop reacting to changes.
  FInChange = true;
  try {
    SetStrings(lines);
  } catch (...) {
    FInChange = false;
    throw;
  }
  FInChange = false;
  Value = Strings().isEmpty() ? Variant(QString()) : Variant(PlaceIdOf(Strings().first()));
  FIsOn = !Strings().isEmpty();
  DoChange();
}

void TFltVigoPlace::SetPayerFilter(TFltSelect* Filter) {
  FPayerFilter = Filter;
  SyncPayerFilter();
}

void TFltVigoPlace::SetIsOn(bool On) {
  if (!On && !Strings().isEmpty()) {
    Value = Variant(PlaceIdOf(Strings().first()));
    On = true;
  }
  TFltSelectValue::SetIsOn(On);
}

void TFltVigoPlace::DoChange() {
  if (FInChange) return;
  FInChange = true;
  try {
    // One place is always chosen: switched off, the field takes the first place again.
    if (!FIsOn && !Strings().isEmpty()) {
      Value = Variant(PlaceIdOf(Strings().first()));
      SetIsOn(true);
    }
    SyncPayerFilter();
  } catch (...) {
    FInChange = false;
    throw;
  }
  FInChange = false;
  TFltSelectValue::DoChange();
}

void TFltVigoPlace::SyncPayerFilter() {
  if (!FPayerFilter) return;
  const int ref = PayerRefOfPlace(Value.ToString());
  // Leaving early keeps the chosen payer when the new place has the same reference; otherwise the
  // old value is cleared, as it belongs to another reference.
  if (ref == FPayerFilter->SprNum()) return;
  FPayerFilter->SetValue(Variant(0));
  FPayerFilter->ChangeSprNum(ref);
  FPayerFilter->SetIsOn(false);
}

TFltVigoPlace* AddVigoPlaceFilter(TDBFlt* Filter, TFltField* Parent, int Index, const QString& FieldName) {
  return static_cast<TFltVigoPlace*>(CreateFltField(QStringLiteral("TFltVigoPlace"), Filter, Parent, FieldName, QString(),
                                                    QStringLiteral("Раб.место"), QStringLiteral("FltPlace"), Index));
}
