#pragma once
#include "AmbDateTime.h"

#include <QtCore/QString>

class TDBFlt;
class TFltField;
class TFltSelect;
class TMonthYearEdit;
class QGroupBox;
class QWidget;

// What the asset statements share: their filter fields, the conditions they write around the
// filter's own text, the month inputs and the titles.

// The filter fields a statement may have; a statement leaves out what it does not use. Each
// is found by its component name, which is also its key in the saved configuration.
struct TMfFltFields {
  TFltField* FltAccount = nullptr;
  TFltField* FltSbd = nullptr;
  TFltField* FltEmp = nullptr;
  TFltField* FltAnl = nullptr;
  TFltField* FltLos = nullptr;
  TFltField* FltEqp = nullptr;
  TFltField* FltAmr = nullptr;
  TFltField* FltAmrGroup = nullptr;
  TFltSelect* FltPlace = nullptr;
  TFltField* FltCou = nullptr;
  TFltField* FltCBC = nullptr;
  // The card look with its two children.
  TFltField* FltOfcKey = nullptr;
  TFltSelect* FltOfcCode = nullptr;
  TFltField* FltName = nullptr;

  // The eight attribute fields, FltAccount first; null where a statement has none.
  TFltField* Attr(int Index) const;
  static constexpr int AttrCount = 8;
  // The column each attribute field is bound to after the prefix.
  static QString AttrColumn(int Index);
};

// Adds the eight attribute fields at Position (or appended when Position < 0), each on
// Prefix + its column.
void AddMfAttrFields(TDBFlt* Flt, TMfFltFields& Fields, int Position, const QString& Prefix);
// The workplace field on Column: preset to the assets section's workplace, and switched on
// when the section holds one.
TFltSelect* AddMfPlaceFilter(TDBFlt* Flt, TMfFltFields& Fields, int Position, const QString& Column);
TFltField* AddMfCouFilter(TDBFlt* Flt, TMfFltFields& Fields, const QString& Column);
TFltField* AddMfCbcFilter(TDBFlt* Flt, TMfFltFields& Fields, const QString& Column);
// The card look "Карточка" on Prefix: the card chooser ChooserTitle on OfcCode and the name
// substring on Name. LookName and the children's names keep the case the statement gives.
void AddMfCardLook(TDBFlt* Flt, TMfFltFields& Fields, int Position, const QString& Prefix, const QString& LookName,
                   const QString& CodeName, const QString& NameName, const QString& ChooserTitle);
// "Учет прекращен": a yes/no field on Column whose "Нет" selects the assets in use.
TFltField* AddMfFlgExitFilter(TDBFlt* Flt, int Position, const QString& Column);

// Drops a temporary table ("#Name") on a query of its own, hiding errors: the statement's result
// query stays open.
void DropMfTable(const QString& DatabaseName, const QString& Table);

// Moves a field to another column (no prefix of its own).
void BindMfColumn(TFltField* Field, const QString& Column);
// The attribute fields on Prefix + column ("l.", "Mv.Kr", ...); the workplace field too when
// WithPlace.
void BindMfAttrFields(const TMfFltFields& Fields, const QString& Prefix, bool WithPlace);

// The card chooser of the card look: the card file of the current budget within the centres of
// Cou; the chosen card's key, shown as "%d (%s)" of its number and name. Nothing chosen keeps
// the field as it was.
void InstallMfCardChooser(TFltSelect* Field, TFltField* Cou);

// Column + "=" + the current budget code; empty without a current budget.
QString MfBudgetCond(const QString& Column);
// The budget condition (when a budget is chosen) and the chart condition on PlanColumn, joined
// by " AND ".
QString MfStdConditions(const QString& BudgetColumn, const QString& PlanColumn);
// For each attribute field that is on, its Kr column compared by Op with its Db column on the
// line of Alias ("Mov" gives "Mov.KrSbdCode<>Mov.DbSbdCode"); the budget classification code
// through COALESCE with ''. Joined by " AND ".
QString MfAttrChangeConds(const TMfFltFields& Fields, const QString& Alias, const QString& Op);

// "((" + Column + ">=" + From + ") AND (" + Column + "<" + To + "))".
QString MfMonthRange(const QString& Column, TDateTime From, TDateTime To);
TDateTime MfNextMonth(TDateTime Month);
TDateTime MfMonthStart(TDateTime Date);

// A month-year input: genitive names ("Января") for a start month, nominative ("Январь") for
// an end month; its value is the first day of the chosen month.
TMonthYearEdit* NewMfMonthEdit(QWidget* Parent, const char* Name, bool Genitive);
// A period group box Name titled Title: "С" the start month Beg, "По" the end month End; it goes
// first on the filter page Page.
QGroupBox* NewMfPeriodBox(QWidget* Page, const char* Name, const QString& Title, TMonthYearEdit*& Beg, TMonthYearEdit*& End);

// Name + " (" + current budget name + ")" when a budget is chosen.
QString MfCaption(const QString& Name);
// The organisation's name of the enterprise parameters ("Название").
QString MfOrgName();
