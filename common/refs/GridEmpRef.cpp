/*
 * Builds the employee list from whatever optional columns the bound table has. SetRef works out
 * the subdivision flags first; the columns, select fields, joins and filters then repeat the same
 * tests, so that a column shown under a joined name always has its expression and its join in the
 * query. Rights are applied in two places: GetCommandEnabled narrows the commands by the current
 * row, and SetupEditForm picks the kind of a new person by who may be added. In the
 * responsible-person view the flag filter is read from the settings when the filter is built and
 * written back by ShowSettings.
 */
#include "GridEmpRef.h"

#include "AmbIniFile.h"
#include "AmbDatabase.h"
#include "QueryUtils.h"
#include "AmbQuery.h"
#include "ChildFormAvto.h"
#include "DBFlt.h"
#include "DataSet.h"
#include "Employee.h"
#include "FltFlags.h"
#include "FltSelect.h"
#include "FltString.h"
#include "GridTemplate.h"
#include "ShellSettings.h"
#include "SqlUtils.h"
#include "Subdivision.h"
#include "TableRec.h"
#include "WindowActions.h"

namespace {

const QString kFlgRspSection = QStringLiteral("FltFlgRsp");

// Appends a yes/no filter field that starts switched off. The cast is unchecked, so the class
// named in the string has to stay TFltBoolean or a descendant of it.
TFltBoolean* AddYesNo(TDBFlt* Filter, const QString& Name, const QString& Title, const QString& Prefix,
                      const QString& FieldName) {
  auto* f = static_cast<TFltBoolean*>(CreateFltField(QStringLiteral("TFltBoolean"), Filter, nullptr, FieldName, Prefix,
                                                     Title, Name, FltFieldCount(Filter, nullptr)));
  f->SetIsOn(false);
  return f;
}

}  // namespace

TGridEmpRef::TGridEmpRef(QWidget* Parent) : TGridSpr(Parent) {
  GridTemplate->Version = 2;
  DataSource->OnDataChange = [this](TDataSource&, TField* Field) {
    // A notice that names a field is an edit inside the row and is ignored; only one without a
    // field counts as a move to another row.
    if (!Field) RowChanged();
  };
}

TGridEmpRef::~TGridEmpRef() {
  // The handler captures this, so it is taken off before the record is released and the base parts
  // are destroyed; a late notice would otherwise call into a half-destroyed window.
  DataSource->OnDataChange = nullptr;
  SetRecord(nullptr);
}

TEmpRefClass* TGridEmpRef::EmpRef() const { return dynamic_cast<TEmpRefClass*>(RefOrNull()); }

void TGridEmpRef::SetRef(TCustomRef* Ref) {
  // Looks at the parameter and not at EmpRef(), because the base has not bound the new reference
  // yet. The flags are set before that binding, so anything the base builds during it sees the
  // right ones. A reference of another class leaves both false.
  const auto* emp = dynamic_cast<const TEmpRefClass*>(Ref);
  HasSbdCode = emp && emp->HasColumn(QStringLiteral("SbdCode"));
  HasSubDiv = emp && emp->HasColumn(QStringLiteral("SubDiv"));
  TGridSpr::SetRef(Ref);
}

void TGridEmpRef::ApplyRefRights() { SetRights(GetEmployeeRights(this)); }

void TGridEmpRef::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  // The base call takes Action by reference and may change it, so the test comes after. A copy is
  // renumbered like a new row, or two employees would share one personnel number.
  if ((Action != actAdd && Action != actCopy) || TabnumIsShifr || !DataRec || !EmpRef()) return;
  TFldRec* tabnum = DataRec->FindField(QStringLiteral("tabnum"));
  if (!tabnum) return;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  tabnum->SetAsString(QString::number(SelectNextNumber(&q, EmpRef()->EmpTableName(), QStringLiteral("tabnum"), QString(), QString(), true, true)));
}

int TGridEmpRef::RowInteger(const QString& Column) const {
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
  TField* f = ds->FindField(Column);
  // An absent column, a null and a stored 0 all give 0, so callers cannot tell them apart.
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

TActionSet TGridEmpRef::RowActions() {
  TEmpRefClass* emp = EmpRef();
  TActionSet set;
  if (!emp) return set;
  set = emp->HasWhoseType && RowInteger(QStringLiteral("WhoseType")) == 1 ? emp->ExternalRights : GetEmployeeRights(this);
  return set & Actions;
}

void TGridEmpRef::RowChanged() {
  if (WatchesRows()) RefreshActionControls();
}

bool TGridEmpRef::WatchesRows() {
  TEmpRefClass* emp = EmpRef();
  return emp && emp->HasWhoseType;
}

void TGridEmpRef::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridSpr::GetCommandEnabled(Control, Enabled);
  TEmpRefClass* emp = EmpRef();
  // Only narrows: a command the base switched off stays off. Example: the window may delete, but
  // the row has WhoseType 1 and ExternalRights lacks actDelete, so the command is off on this row
  // and available again on a row with WhoseType 0.
  if (!Enabled || !emp || !emp->HasWhoseType || !HasRecords()) return;
  const int action = TagAction(ControlTag(Control));
  if (action == actChange || action == actDelete) Enabled = RowActions().test(size_t(action));
}

// ==== columns and query ====

void TGridEmpRef::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  TEmpRefClass* emp = EmpRef();
  if (!emp) return;
  AddRefColumn(List, QStringLiteral("Address"), 25, true, QStringLiteral("Адрес"));
  AddRefColumn(List, QStringLiteral("Passport"), 15, true, QStringLiteral("Документ"));
  // SbdCode wins when the table has both columns. SbdName is not a table column; it comes from
  // GetSelectFields and the Sbd join, which test the same flag.
  if (HasSbdCode) List << QStringLiteral("Подразделение;SbdName;15");
  else if (HasSubDiv) AddRefColumn(List, QStringLiteral("SubDiv"), 0, true, QStringLiteral("Подразделение"));
  AddRefColumn(List, QStringLiteral("Phone"), 12, true, QStringLiteral("Телефон"));
  // Mode 0 adds neither column, mode 1 only the organisation, and a mode above 1 both.
  if (emp->HasWhoseType) {
    if (emp->WhoseTypeMode > 1) List << QStringLiteral("Сторонний;WhoseTypeStr;6");
    if (emp->WhoseTypeMode != 0) List << QStringLiteral("Организация;OwnName;15");
  }
  // Has to remain the last entry: TGridEmpCou inserts its own column one place before the end.
  List << QStringLiteral("Код;") + emp->QualifyField(emp->Alias(), emp->FieldName(RefRoleCode)) + QStringLiteral(";6;v");
}

QString TGridEmpRef::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  TEmpRefClass* emp = EmpRef();
  if (!emp) return list;
  const QString a = emp->GetAliasPrefix();
  // FlgRsp and Reg have no column in this list; TGridEmpCou reads Reg from the current row through
  // RowInteger.
  AddSelectFields(list, QStringLiteral("Address;Passport;Phone;SubDiv;FlgRsp;Reg"), QStringLiteral(";"));
  if (HasSbdCode) {
    AddSelectField(list, QStringLiteral("SbdCode"));
    list += QLatin1Char(',') + SubdivisionRef()->QualifiedName(QStringLiteral("Sbd")) + QStringLiteral(" SbdName");
  }
  if (emp->HasWhoseType) {
    // RowActions reads WhoseType from the row. Without it here RowInteger would return 0 and
    // outside employees would get the window's ordinary rights.
    AddSelectFields(list, QStringLiteral("WhoseType;OwnCode"), QStringLiteral(";"));
    if (emp->WhoseTypeMode > 1)
      list += QStringLiteral(",CASE COALESCE(") + a + QStringLiteral("WhoseType,0) WHEN ") + SqlIntLiteral(1) +
              QStringLiteral(" THEN 'Да' ELSE '' END WhoseTypeStr");
    if (emp->WhoseTypeMode != 0)
      if (TCustomRef* own = CurrentRefList().FindOrCreate(emp->OwnRefNo))
        list += QLatin1Char(',') + own->QualifiedName(QStringLiteral("Own")) + QStringLiteral(" OwnName");
  }
  return list;
}

void TGridEmpRef::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  TEmpRefClass* emp = EmpRef();
  if (!emp) return;
  const QString a = emp->GetAliasPrefix();
  if (HasSbdCode) Sql << SubdivisionRef()->GetJoin(QStringLiteral("Sbd"), a + QStringLiteral("SbdCode"));
  // The same conditions as for OwnName in GetSelectFields; if they drift apart, the query names
  // the alias Own without joining it.
  if (emp->HasWhoseType && emp->WhoseTypeMode != 0)
    if (TCustomRef* own = CurrentRefList().FindOrCreate(emp->OwnRefNo))
      Sql << own->GetJoin(QStringLiteral("Own"), a + QStringLiteral("OwnCode"));
}

// ==== filter ====

void TGridEmpRef::EnsureFilterFields() {
  TDBFlt* flt = DBFlt();
  // The fields are built once; a second call must not add them again or reset what the user has
  // set.
  if (flt->GetFieldCount() > 0) return;
  TGridSpr::EnsureFilterFields();
  TEmpRefClass* emp = EmpRef();
  if (!emp) return;
  const QString alias = emp->Alias();
  const TFltStrOptions anywhere = FltOpt(fsoAstAsLike) | FltOpt(fsoUpCase) | FltOpt(fsoSubMStr);
  const auto text = [&](const QString& Column, const QString& Title) {
    if (emp->HasColumn(Column))
      AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Flt") + Column, Title, alias, Column,
                   anywhere);
  };
  text(QStringLiteral("Address"), QStringLiteral("Адрес"));
  text(QStringLiteral("Passport"), QStringLiteral("Документ"));
  if (HasSbdCode)
    AddSubdivisionFilter(flt, nullptr, -1, emp->GetAliasPrefix() + QStringLiteral("SbdCode"), QStringLiteral("FltSbdCode"));
  else
    text(QStringLiteral("SubDiv"), QStringLiteral("Подразделение"));
  text(QStringLiteral("Phone"), QStringLiteral("Телефон"));
  if (emp->HasFlgRsp) {
    auto* f = AddYesNo(flt, QStringLiteral("FltFlgRsp"), MolCaption(), alias, QStringLiteral("FlgRsp"));
    FltFlgRsp = f;
    if (emp->IsMol) {
      // With no settings store, or nothing saved in it yet, the filter starts switched on with the
      // value true.
      TAmbIniFile* ini = ShellSettingsStore();
      f->Value = ini ? ini->ReadBool(kFlgRspSection, QStringLiteral("Value"), true) : true;
      f->SetIsOn(ini ? ini->ReadBool(kFlgRspSection, QStringLiteral("IsOn"), true) : true);
    }
  }
  if (emp->HasWhoseType) {
    if (emp->WhoseTypeMode > 1) AddYesNo(flt, QStringLiteral("FltWhoseType"), QStringLiteral("Сторонние"), alias, QStringLiteral("WhoseType"));
    if (emp->WhoseTypeMode != 0)
      AddFltSelect(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("FltOwnCode"), QStringLiteral("Организация"),
                   QString(), emp->GetAliasPrefix() + QStringLiteral("OwnCode"), emp->OwnRefNo, true);
  }
  if (FltDel) {
    // Moves the field behind those added so far: with eight fields in the filter it gets index 7.
    // The key filter is created later and so follows it.
    FltDel->SetIndex(FltFieldCount(flt, nullptr) - 1);
    if (emp->IsMol) {
      // The responsible-person view starts with every row; the user may still narrow it.
      if (auto* del = qobject_cast<TFltBoolean*>(FltDel)) del->Value = false;
      FltDel->SetIsOn(false);
      FltDel->SetUsrEdit(true);
    }
  }
  // Digits typed and compared as text, so that lists and "*" patterns of keys work too.
  const QString code = emp->FieldName(RefRoleCode);
  TFltString* key = AddFltString(flt, nullptr, FltFieldCount(flt, nullptr), QStringLiteral("Flt") + code, QStringLiteral("Код"),
                                 QString(), QStringLiteral("CAST(") + emp->QualifyField(alias, code) + QStringLiteral(" AS TEXT)"), 0);
  key->IsNumeric = true;
}

bool TGridEmpRef::ShowSettings(int Page) {
  const bool ok = TGridSpr::ShowSettings(Page);
  TEmpRefClass* emp = EmpRef();
  auto* flg = qobject_cast<TFltBoolean*>(FltFlgRsp);
  if (ok && emp && emp->IsMol && flg)
    if (TAmbIniFile* ini = ShellSettingsStore()) {
      // The section and both key names must match those read in EnsureFilterFields.
      ini->WriteBool(kFlgRspSection, QStringLiteral("Value"), flg->Value);
      ini->WriteBool(kFlgRspSection, QStringLiteral("IsOn"), flg->GetIsOn());
    }
  return ok;
}

// ==== new rows ====

bool TGridEmpRef::SetupEditForm(int Action, TAmbForm* Form) {
  const bool result = TGridSpr::SetupEditForm(Action, Form);
  auto* edit = qobject_cast<TChildFormAvto*>(Form);
  TFldsRec* rec = edit ? edit->GetRecord() : nullptr;
  TEmpRefClass* emp = EmpRef();
  if (!rec || !emp || (Action != actAdd && Action != actCopy)) return result;
  // Only a new row is flagged here; a copy keeps the flag of its source.
  if (Action == actAdd && emp->IsMol)
    if (TFldRec* f = rec->FindField(QStringLiteral("FlgRsp"))) f->SetAsInteger(1);
  TFldRec* whose = emp->HasWhoseType ? rec->FindField(QStringLiteral("WhoseType")) : nullptr;
  if (!whose) return result;
  // Modes 0 and 1 are themselves the kind to store; a mode above 1 allows both kinds and starts
  // with 0.
  if (Action == actAdd) whose->SetAsInteger(emp->WhoseTypeMode > 1 ? 0 : emp->WhoseTypeMode);
  TActionSet own;
  emp->GetRights(own);
  // A person is only made where the user may add: the kind follows the rights.
  const bool outside = !whose->IsNull() && whose->GetAsInteger() == 1;
  // Example: in mode 2 a new row starts with 0; if the own rights lack actAdd, it becomes 1. In
  // mode 1 it starts with 1 and goes back to 0 when ExternalRights lacks actAdd. A copy is tested
  // in the same way, by the kind it took from its source.
  if (outside && !emp->ExternalRights.test(actAdd)) whose->SetAsInteger(0);
  else if (!outside && !own.test(actAdd)) whose->SetAsInteger(1);
  return result;
}
