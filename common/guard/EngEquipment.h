#pragma once
// The equipment of guarded objects valued in conventional units: the work desk (HstCode 0),
// its signed snapshots in EngObjApr and the signings in EngObjHst.
#include "AmbDateTime.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;
class TEngObjAprRec;
class TEngObjHstRec;

// Appends (Strings cleared first when Clear) the statements that recompute the units of an
// object's work desk from the device types' rules.
void RecalcEquipmentWeights(QStringList& Strings, bool Clear, int ObjCode);

// The units of one loop as the device window shows them: 0 without length, the base units up
// to the base length, one further step for each started step length beyond it.
double LoopUnits(double LoopLen, double OtherLoopUU, double OtherLoopLen, double BaseLoopUU, double BaseLoopLen);

// The units of an object: of its work desk for HstKey 0, else of that signing.
double ObjectEquipmentTotal(TAmbQuery* Query, int ObjCode, int HstKey);

// Appends the statements that create the temporary table Table (AgrCode, ObjName, AgrNum,
// SgnDate, GrpWgh, Wgh, GaugeCnt, InCtrl) with one row per contract object of the object's
// equipment: of the work desk for HstCode 0, else of that signing. The caller drops it.
void AgreementObjectBreakdown(QStringList& Strings, bool Clear, const QString& Table, int HstCode, int ObjCode);

// Appends the copy of an object's rows of one history code under another, the copies' parents
// re-linked to the copies through UniCode. Apr gives the column list.
void CopyEquipmentRows(QStringList& Strings, bool Clear, TEngObjAprRec& Apr, int SourceHstCode, int TargetHstCode,
                       int ObjCode);

// Signs the work desk of HstRec's object (ObjCode, HstDate, Wgh, CauCode, Comm): the header,
// the snapshot and one row per contract object, in one transaction. The new header's key (also
// mirrored into HstRec), 0 on failure.
int SignEquipment(TAmbQuery* Query, TEngObjAprRec& Apr, TEngObjHstRec& HstRec);

// The object's latest signing header; HstKey 0 when it was never signed. False when the
// statement failed (shown).
bool LastSigning(TAmbQuery* Query, int ObjCode, int& HstKey, TDateTime& HstDate);

// Replaces the object's work desk by a copy of snapshot HstKey, in one transaction.
bool RestoreWorkDesk(TAmbQuery* Query, TEngObjAprRec& Apr, int ObjCode, int HstKey);

// Removes the object's latest signing HstKey and makes its snapshot the work desk again, in one
// transaction; PrevKey and PrevDate: the signing now latest (0 when none). False, with nothing
// changed, when HstKey is not the object's latest signing.
bool UndoLastSigning(TAmbQuery* Query, int ObjCode, int HstKey, int& PrevKey, TDateTime& PrevDate);

// Appends the refresh of an object's work desk from the device types (units per piece, units
// per input) and from the loop parameters of the main agreement parameters.
void RefreshDeskFromNomenclature(QStringList& Strings, int ObjCode);
