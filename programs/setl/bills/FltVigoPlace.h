#pragma once
#include "FltFlags.h"
#include "FltSelect.h"

#include <QtCore/QPointer>

class TDBFlt;

// The filter field of a bill or payment list that chooses one billing place: always on, with
// the first place taken again when the user switches it off. A linked payer filter follows
// the payer reference of the chosen place.
class TFltVigoPlace : public TFltSelectValue {
  Q_OBJECT
public:
  explicit TFltVigoPlace(QObject* Owner = nullptr);

  // Lines "caption=Id": every visible place for PayerRef 0, else every place of that payer
  // reference, visible or not.
  void FillPlaces(int PayerRef);
  // Links the payer filter and brings it into line at once.
  void SetPayerFilter(TFltSelect* Filter);
  TFltSelect* PayerFilter() const { return FPayerFilter; }

  // Switching off takes the first place and stays on.
  void SetIsOn(bool On) override;
  void DoChange() override;

private:
  void SyncPayerFilter();
  QPointer<TFltSelect> FPayerFilter;
  bool FInChange = false;
};

// A new place field "Раб.место" (key "FltPlace") over FieldName at Index of Parent.
TFltVigoPlace* AddVigoPlaceFilter(TDBFlt* Filter, TFltField* Parent, int Index, const QString& FieldName);
