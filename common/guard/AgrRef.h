#pragma once
#include "AmbControlEventer.h"
#include "Firm.h"
#include "GrpRefClass.h"
#include "SprRef.h"
#include "Workplace.h"

class QMetaObject;
class TSelectPanel;

// The small references of the contract side and the technical part, by number.
inline constexpr int kCallSignRef = 602;
inline constexpr int kSiteRef = 603;
inline constexpr int kTriggerCauseRef = 604;
inline constexpr int kLampStateRef = 605;
inline constexpr int kTriggerZoneRef = 606;
inline constexpr int kMeasureTakenRef = 607;
inline constexpr int kCauseRef = 608;
inline constexpr int kControlPointRef = 609;
inline constexpr int kPcnRef = 610;
inline constexpr int kFrontierRef = 611;
inline constexpr int kWorkReglRef = 612;
inline constexpr int kAtsRef = 613;
inline constexpr int kRackRef = 614;
inline constexpr int kInspectActTypeRef = 615;
inline constexpr int kSignalSourceRef = 616;
inline constexpr int kDeptPropertyRef = 617;
inline constexpr int kMeasureRef = 3001;
inline constexpr int kPrivilegeRef = 119;
inline constexpr int kClaimTypeRef = 122;
inline constexpr int kSuitTypeRef = 123;
inline constexpr int kAgrTypeRef = 506;
inline constexpr int kWhoSrvRef = 3500;

// The workplace-marks switch: setl turns it on at its start; eng leaves it off, and its
// workplaces window is then the common one.
extern bool AgrWrpMarksOn;
// Edit windows that later units bind: the privilege, the marked workplace and the guard-kind
// windows (null: the common reference edit window).
extern const QMetaObject* GlbPrivFormClass;
extern const QMetaObject* GlbAgrWrpFormClass;
extern const QMetaObject* GlbAgrMnsFormClass;

// 612 "Регламентные работы" and 3001 "Замер": plain rows of the common table, with selection
// tables.
class TAgrWorkReglRefClass : public TSpr {
public:
  TAgrWorkReglRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
};

class TAgrZamerRefClass : public TSpr {
public:
  TAgrZamerRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
};

// 617 "Свойства объектов": a group tree over PaxProperty.
class TPrpRefClass : public TGrpRefClass {
public:
  TPrpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
};

// 119 "Льготы": privileges with their per cent, codes unique.
class TPrivRefClass : public TRefClass {
public:
  TPrivRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  std::unique_ptr<TTableRec> CreateRecord() override;
  void DefineFields() override;
  const QMetaObject* GetEditFormClass() const override;
};

// 118 "Виды охраны" with the unit of measure of each kind in its list.
class TAgrMnsRef : public TSprRef {
public:
  TAgrMnsRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  const QMetaObject* GetEditFormClass() const override;
};

// 3500 "Обслуживающие организации": the legal entities that have a row in EngWhoSrv; no tree.
class TWhoSrvRefClass : public TFirmRefClass {
public:
  TWhoSrvRefClass(TRefListClass* List, const QString& TableName, const QString& Caption);
  bool IsTreeRef() const override { return false; }
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// Lookups of 3500 offer service organisations only.
class TWhoSrvEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  explicit TWhoSrvEventer(QObject* Owner = nullptr);
  void AdjustSqlClause(const QString& Clause, QString& Sql) override;
};

// 9 "Рабочие места" with the marks of the workplaces while the switch is on.
class TAgrWrpRefClass : public TWrpRefClass {
public:
  using TWrpRefClass::TWrpRefClass;
  void DefineFields() override;
};

// The cached reference objects of the current reference list.
TCustomRef* CallSignRef();
TCustomRef* SiteRef();
TCustomRef* TriggerCauseRef();
TCustomRef* LampStateRef();
TCustomRef* TriggerZoneRef();
TCustomRef* MeasureTakenRef();
TCustomRef* CauseRef();
TCustomRef* ControlPointRef();
TCustomRef* PcnRef();
TCustomRef* FrontierRef();
TAgrWorkReglRefClass* WorkReglRef();
TCustomRef* AtsRef();
TCustomRef* RackRef();
TCustomRef* InspectActTypeRef();
TCustomRef* SignalSourceRef();
TCustomRef* DeptPropertyRef();
TAgrZamerRefClass* MeasureRef();
TCustomRef* PrivilegeRef();
TCustomRef* WhoSrvRef();
// Forgets the cached objects (tests).
void ResetAgrRefState();

// The key and control-point windows' panels: when the panel is bound to a record that has the
// panel's code field (its fifth field name), the row of Ref with that code is shown in it.
void ShowPanelRefEntry(TSelectPanel* Panel, TCustomRef* Ref);
