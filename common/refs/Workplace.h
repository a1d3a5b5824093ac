#pragma once
#include "AmbControlEventer.h"
#include "FltSelect.h"
#include "RefClass.h"
#include "SprRef.h"
#include "TableRec.h"

#include <QtCore/QString>

class TDBFlt;

inline constexpr int kWorkplaceRef = 9;
inline constexpr int kStreetRef = 103;
inline constexpr int kSettlementRef = 108;
inline constexpr int kRegionRef = 109;

// The group of workplaces this reference holds.
QString WorkplaceGroup();

// Reference 109, "Районы".
class TRegionRef : public TSprRef {
public:
  using TSprRef::TSprRef;
};

// A row of wrkplace.
class TRecPlc : public TTableRec {};

// Reference 9, "Рабочие места": the workplaces of the group "СЧЕТА".
class TWrpRefClass : public TRefClass {
public:
  TWrpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  QObject* CreateFieldEventer(QObject* Owner) override;
  // Another row with the same place in the same group, ignoring case.
  bool DuplicateExists(const TFldsRec* Rec) override;
};

// Workplace lookups: keyed, edited and stored by the place code, showing the name.
class TAmbFldWrpEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  using TAmbFldRefEventer::TAmbFldRefEventer;
  void SetControl(QObject* Control) override;
};

TCustomRef* RegionRef();
TCustomRef* SettlementRef();
TCustomRef* StreetRef();
TCustomRef* WorkplaceRef();

// FieldName = 'A' or FieldName IN ('A','B') over the non-empty items of the comma list.
QString PlaceListCondition(const QString& FieldName, const QString& Places);
// A stored condition on places ("= 01", "IN ('01','02')", "<> 03") turned into the comma list
// of existing places it selects; a plain comma list comes back as it is.
QString ResolvePlaceList(const QString& Condition);

// A workplace filter field by code that may carry a fixed list of places.
class TFltWrpPlace : public TFltSelect {
  Q_OBJECT
public:
  explicit TFltWrpPlace(QObject* Owner = nullptr);
  const QString& Places() const { return FPlaces; }
  void SetPlaces(const QString& Text);
  QString GetFixSQL() const override;

private:
  QString FPlaces;
};

TFltSelect* AddWorkplaceFilter(TDBFlt* Filter, const QString& FieldName);

// Forgets the cached references (tests).
void ResetWorkplaceState();
