/*
 * Describes one reference table to the program: which columns play which roles, what the user may
 * do with its rows, and the SQL pieces that select or join them. The constructor enlists the
 * object; CreateSteps then creates the record, maps the fields, loads the user's settings and
 * subscribes to the rights, in that order because the mapping needs the record and the settings
 * need the mapping. Values, captions and SQL find their columns through the same role mapping.
 * Rights arrive in RegisterRights as a level or a set, from which GetRights and CheckAccess
 * answer. BeforeDestroy saves the settings and ends the subscription.
 */
#include "CustomRef.h"
#include "AmbContainers.h"
#include "AmbDatabase.h"
#include "AmbSqlIniFile.h"
#include "CustomArm.h"
#include "CustomMainForm.h"
#include "Prompter.h"
#include "SqlUtils.h"

// These defaults are copied into a reference while it is set up, this one in the constructor and
// the other two in CreateSteps; a later change does not reach references that already exist.
bool GlbRefLookupMode = true;
bool GlbRefFltCanSave = true;
bool GlbRefFltAutoRead = true;

namespace {

const QString kRightsGroup = QStringLiteral("Справочники");

// A fixed role has a column only if one is mapped to it; FieldName lets other names stand for a
// column directly.
bool IsFixedRole(const QString& Role) {
  for (const QString& r : {RefRoleType, RefRoleCode, RefRoleShifr, RefRoleName, RefRoleDel, RefRolePath, RefRoleFlgGrp})
    if (r.compare(Role, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The framework's own references, registered before any program registers its own.
void RegisterFrameworkRefs() {
  static const struct {
    int Number;
    const char* Table;
    const char* Caption;
  } refs[] = {
      {5, "Nomenclature", "Номенклатура"},
      {3203, "DragMet", "Драгоценные металлы"},
      {42, "42", "ОКДП"},
      {44, "44", "ОКПД"},
      {43, "43", "Приказ №273. Номенклатура товаров/работ/услуг для нужд заказчиков"},
      {6, "Tax", "Налоги"},
      {8, "OfCard", "Основные средства"},
      {20, "Nds", "НДС"},
      {21, "Akc", "Акциз"},
      {22, "Npr", "Налог с продаж"},
      {7, "Fee", "Начисления"},
      {103, "улицы", "Улицы"},
      {104, "KasNazn", "Целевое назначение"},
      {105, "KASCOMM", "Приложения"},
      {106, "назн-ие", "Типовые назначения"},
      {108, "города", "Населенные пункты"},
      {109, "районы", "Районы"},
      {111, "EPType", "Типы реестров эл.платежей"},
      {112, "EPServic", "Типы услуг эл.платежей"},
      {114, "Пл.Ведом", "Типы платежных ведомостей"},
      {9, "WrkPlace", "Рабочие места"},
      {117, "Документ", "Типы документов"},
      {121, "ед.изм.", "Единицы измерения"},
      {236, "IncPost", "Должности"},
      {242, "zphclnd", "Календари"},
      {300, "RefFirm", "Юридические лица"},
      {302, "RefBAc", "Расчетные счета"},
      {400, "RefNom", "Номенклатура"},
      {401, "RefEI", "Единицы измерения"},
      {402, "RefGOST", "ГОСТ"},
      {708, "SpeCalcs", "Виды расчетов"},
  };
  // The table holds plain char literals with Cyrillic text, so they are converted as UTF-8
  // explicitly.
  for (const auto& r : refs) RefRegList().Register(r.Number, QString::fromUtf8(r.Table), QString::fromUtf8(r.Caption));
}

// Runs at program start, as soon as the reference layer is linked in.
const bool GFrameworkRefsRegistered = (RegisterFrameworkRefs(), true);

}  // namespace

bool RefKeyIsEmpty(const Variant& Key) { return VarIsEmptyOrZero(Key); }

// ---- construction ----

TCustomRef::TCustomRef(TRefListClass* List, const QString& TableName, const QString& Caption) {
  (void)TableName;
  (void)Caption;
  // TableName and Caption take effect in CreateSteps, which must run before the reference has a
  // record, fields or rights.
  LookupModeFromRef = GlbRefLookupMode;
  if (List) List->Add(this);
}

void TCustomRef::CreateSteps(const QString& TableName, const QString& Caption) {
  SetIniSection(TableName);
  FRecord = CreateRecord();
  DefineFields();
  AfterCreate();
  // Without a record the setup ends here: no settings are loaded and no rights handler is
  // registered.
  if (!FRecord) return;
  const TFldRec* shifr = FieldByRole(RefRoleShifr);
  // Tells the lookup to cast the shifr to text before filtering. Booleans are kept out even if
  // they count as an integer type.
  NumericShifr = shifr && IsIntegerFieldType(shifr->DataType()) && shifr->DataType() != ftBoolean;
  LoadIniSettings();
  // The default level is set before SetCaption subscribes RegisterRights, so that a level from the
  // user's rights replaces it and not the other way round.
  SetAccessLevel(GetDefaultAccessLevel());
  SetCaption(Caption);
  FltCanSave = GlbRefFltCanSave;
  FltAutoRead = GlbRefFltAutoRead;
}

TCustomRef::~TCustomRef() {
  // A reference freed outside its list still saves and unregisters (with the base behaviour
  // only: the subclass is gone by now).
  if (!FDestroyed) {
    try {
      TCustomRef::BeforeDestroy();
    } catch (...) {
    }
  }
}

// Meant to run while the object is still whole. The flag is set before the work, so the destructor
// does not save and unsubscribe a second time.
void TCustomRef::BeforeDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  try {
    SaveIniSettings();
  } catch (...) {
    // A settings file that cannot be written must not stop the program's end.
  }
  // The subscription holds a pointer to this object and must not outlive it; it is removed even
  // when saving has failed.
  RemoveRightsHandler();
}

TAmbVirtualDatabase* TCustomRef::GetDatabase() const {
  // The database of the owning list goes before the one of the record; GetDatabaseName follows the
  // same order.
  if (OwnerList() && OwnerList()->Database()) return OwnerList()->Database();
  return FRecord ? FRecord->GetDatabase() : nullptr;
}

QString TCustomRef::GetDatabaseName() const {
  if (OwnerList() && OwnerList()->Database()) return OwnerList()->Database()->DatabaseName;
  return FRecord ? FRecord->DatabaseName() : QString();
}

// ---- roles ----

QString TCustomRef::MappedColumn(const QString& Role) const {
  for (const auto& [role, column] : FRoles)
    if (role.compare(Role, Qt::CaseInsensitive) == 0) return column;
  return {};
}

// The code column is the mapped one, else the counter field, else the first primary field: "ID,
// NUM" gives "ID". Without a mapping and a record it is empty.
QString TCustomRef::GetCodeFieldName() const {
  const QString mapped = MappedColumn(RefRoleCode);
  if (!mapped.isEmpty() || !FRecord) return mapped;
  if (!FRecord->CounterField.isEmpty()) return FRecord->CounterField;
  return FRecord->PrimaryFields().section(QLatin1Char(','), 0, 0).trimmed();
}

// An unmapped fixed role gives an empty name even if a column happens to be called like it. Any
// other name may be the column itself: "INN" gives "INN" when the record has such a field.
QString TCustomRef::FieldName(const QString& Role) const {
  if (Role.compare(RefRoleCode, Qt::CaseInsensitive) == 0) return GetCodeFieldName();
  const QString mapped = MappedColumn(Role);
  if (!mapped.isEmpty() || IsFixedRole(Role)) return mapped;
  return FRecord && !Role.isEmpty() && FRecord->FindField(Role) ? Role : QString();
}

QString TCustomRef::RoleCaption(const QString& Role, const QString& Column) {
  static const std::pair<QString, QString> captions[] = {
      {RefRoleShifr, QStringLiteral("Шифр")},   {RefRoleName, QStringLiteral("Наименование")},
      {RefRoleDel, QStringLiteral("Удаленные")}, {RefRolePath, QStringLiteral("Путь")},
      {RefRoleFlgGrp, QStringLiteral("Группа")},
  };
  for (const auto& [role, caption] : captions)
    if (role.compare(Role, Qt::CaseInsensitive) == 0) return caption;
  // Roles without a caption of their own, such as the code, are labelled with the column name.
  return Column;
}

// An empty column removes the mapping, while an unknown column leaves the old one as it was.
void TCustomRef::MapField(const QString& Role, const QString& Column) {
  const auto unmap = [this, &Role] {
    std::erase_if(FRoles, [&Role](const auto& p) { return p.first.compare(Role, Qt::CaseInsensitive) == 0; });
  };
  if (Column.isEmpty()) {
    unmap();
    return;
  }
  TFldRec* f = FRecord ? FRecord->FindField(Column) : nullptr;
  if (!f) return;
  // The old entry goes first, so a role has one column at most; the name is stored in the field's
  // own spelling, whatever the case of the argument.
  unmap();
  FRoles.emplace_back(Role, f->FieldName());
  // This replaces the field's label, so a caption of one's own has to be set with SetFieldCaption
  // after the mapping.
  f->SetDisplayLabel(RoleCaption(Role, f->FieldName()));
}

TFldRec* TCustomRef::FieldByRole(const QString& Role) const {
  const QString column = FieldName(Role);
  return FRecord && !column.isEmpty() ? FRecord->FindField(column) : nullptr;
}

// The name comes as display text, other roles as the raw value. A role without a field gives the
// number 0 and a null field gives Null, so the two can be told apart.
Variant TCustomRef::GetFieldValue(const QString& Role) const {
  if (Role.compare(RefRoleName, Qt::CaseInsensitive) == 0 && FieldByRole(RefRoleName)) return Variant(GetNameText());
  const TFldRec* f = FieldByRole(Role);
  if (!f) return Variant(0);
  return f->IsNull() ? Variant::Null() : f->Value();
}

Variant TCustomRef::GetEmptyValue(const QString& Role) const {
  Variant v = Variant::Null();
  if (const TFldRec* f = FieldByRole(Role)) f->GetEmptyValue(v);
  return v;
}

void TCustomRef::SetFieldCaption(const QString& Role, const QString& Caption) {
  if (TFldRec* f = FieldByRole(Role)) f->SetDisplayLabel(Caption);
}

QString TCustomRef::GetFieldCaption(const QString& Role) const {
  const TFldRec* f = FieldByRole(Role);
  return f ? f->DisplayLabel() : QString();
}

QString TCustomRef::GetNameText() const {
  const TFldRec* f = FieldByRole(RefRoleName);
  return f ? f->GetDisplayText() : QString();
}

// Prefers the shifr and falls back to the code for references that have none.
QString TCustomRef::CodeText() const {
  if (const TFldRec* f = FieldByRole(RefRoleShifr)) return f->GetAsString();
  const TFldRec* code = FieldByRole(RefRoleCode);
  return code ? code->GetAsString() : QString();
}

// ---- table and database ----

QString TCustomRef::GetTableName() const { return FRecord ? FRecord->GetTableName() : QString(); }

TAmbQuery* TCustomRef::GetQuery() const { return FRecord ? FRecord->Query() : nullptr; }

bool TCustomRef::GetAllowDuplicates() const {
  // With neither shifr nor name there is nothing to recognise a duplicate by, so duplicates are
  // allowed whatever the setting.
  if (!HasShifrField() && FieldName(RefRoleName).isEmpty()) return true;
  return FAllowDuplicates;
}

bool TCustomRef::HasDestroyRight() const { return HasDelField() && FDestroyRight; }

QString TCustomRef::NameSelectItem(const QString& Alias) const {
  return QualifiedName(Alias) + QLatin1Char(' ') + Alias + QStringLiteral("Name");
}

// Cuts the outer part off the left join: "LEFT OUTER JOIN T f" and "LEFT JOIN T f" both become
// "JOIN T f". OUTER is tested second because it moves to the front once LEFT is gone.
QString TCustomRef::GetInnerJoin(const QString& Alias, const QString& KeyExpr) const {
  QString join = GetJoin(Alias, KeyExpr);
  if (join.startsWith(QLatin1String("LEFT "))) join.remove(0, 5);
  if (join.startsWith(QLatin1String("OUTER "))) join.remove(0, 6);
  return join;
}

// Form and mode are handed over through members, which are put back afterwards, also on an
// exception, so a window opened from within another keeps the outer one's values intact. The
// chosen key is not used.
void TCustomRef::OpenWindow(QWidget* Form, int Mode) {
  QWidget* const oldForm = OpenForm;
  const int oldMode = OpenMode;
  OpenForm = Form;
  OpenMode = Mode;
  try {
    Variant key = GetEmptyCode();
    QString text;
    SelectValue(key, text, true, false);
  } catch (...) {
    OpenForm = oldForm;
    OpenMode = oldMode;
    throw;
  }
  OpenForm = oldForm;
  OpenMode = oldMode;
}

int TCustomRef::GetListIndex() const { return OwnerList() ? OwnerList()->IndexOf(this) : -1; }

void TCustomRef::SetListIndex(int Index) {
  if (OwnerList()) OwnerList()->Move(GetListIndex(), Index);
}

void TCustomRef::SetList(TRefListClass* List) {
  if (List == OwnerList()) return;
  if (OwnerList()) OwnerList()->Remove(this);
  if (List) List->Add(this);
}

// ---- rights ----

void TCustomRef::RemoveRightsHandler() {
  // An empty caption means that SetCaption has subscribed nothing.
  if (FCaption.isEmpty()) return;
  if (auto* db = dynamic_cast<TAmbDatabase*>(GetDatabase()))
    db->Rights().RemoveNotify(&RightsNotifyOf<TCustomRef, &TCustomRef::RegisterRights>, this);
}

void TCustomRef::SetCaption(const QString& Caption) {
  if (Caption.compare(FCaption, Qt::CaseInsensitive) == 0) return;
  // Unsubscribing must come before the caption changes, as RemoveRightsHandler looks at the old
  // caption. A change in letter case alone does not get this far.
  RemoveRightsHandler();
  FCaption = Caption;
  if (FCaption.isEmpty()) return;
  if (auto* db = dynamic_cast<TAmbDatabase*>(GetDatabase()))
    db->Rights().AddNotify(&RightsNotifyOf<TCustomRef, &TCustomRef::RegisterRights>, this);
}

// Rights are found by the list caption: for "Налоги" the destroy right is "Налоги(Уничтожать
// удаленные)", or else "Налоги(Уничтожать)". RightsHook gets its turn when there is no entry for
// the list itself and the database works with rights.
void TCustomRef::RegisterRights(TUsrRights& Rights) {
  const QString list = GetListCaption();
  const TUsrRight* destroy = Rights.FindRight(kRightsGroup, list + QStringLiteral("(Уничтожать удаленные)"));
  if (!destroy) destroy = Rights.FindRight(kRightsGroup, list + QStringLiteral("(Уничтожать)"));
  FDestroyRight = destroy && destroy->IsIn(QStringLiteral("Да"));
  if (const TUsrRight* right = Rights.FindRight(kRightsGroup, list)) {
    if (dynamic_cast<const TSetOfRight*>(right)) {
      // Level 255 is a marker, not a high rank: it tells GetRights to take the actions from
      // FRightsSet.
      SetAccessLevel(255);
      RightToAccessSet(right, FRightsSet);
    } else {
      SetAccessLevel(right->GetIntValue());
      FRightsSet.reset();
    }
    return;
  }
  if (const TAmbVirtualDatabase* db = GetDatabase(); db && db->WithRights()) RightsHook(Rights);
}

void TCustomRef::GetDefaultRights(TActionSet& Set) const {
  Set.reset();
  for (int a : {1, 2, 3, 4, 5, 6, 8, 9, 10, 13, 14}) Set.set(size_t(a));
}

// Starts from the full base set and takes actions away by level: level 2 loses 2 and 3 but keeps
// 1, 4 and 8; level 1 also loses 1 and 8; level 0 loses 4 as well.
void TCustomRef::GetRights(TActionSet& Set) const {
  const int level = GetAccessLevel();
  if (level == 255) {
    Set = FRightsSet;
  } else {
    TCustomRef::GetDefaultRights(Set);
    if (level == 0) Set.reset(4);
    if (level < 4) Set.reset(3);
    if (level < 3) Set.reset(2);
    if (level < 2) {
      Set.reset(1);
      Set.reset(8);
    }
  }
  TActionSet allowed;
  // The last step masks the result, a set of rights included, so an override of GetDefaultRights
  // can withhold actions but not add any.
  GetDefaultRights(allowed);
  Set &= allowed;
}

// Mode goes in and out. Modes 1 and 8 are refused below level 2, whereas 2 and 3 are lowered to 4
// when the level falls short: level 2 with Mode 2 returns true with Mode 4. Callers must go on
// with the changed Mode.
bool TCustomRef::CheckAccess(int& Mode) {
  const int level = GetAccessLevel();
  if (level == 255) return true;
  if (level == 0 || ((Mode == 1 || Mode == 8) && level < 2)) {
    ShowMessage(QStringLiteral("Нет доступа!"));
    return false;
  }
  if ((Mode == 2 && level < 3) || (Mode == 3 && level < 4)) Mode = 4;
  return true;
}

// ---- user settings ----

void TCustomRef::LoadIniSettings() {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  Filtered = ini->ReadInteger(FName, QStringLiteral("Filtered"), 0) == 1;
  const QString pathColumn = FieldName(RefRolePath);
  if (!pathColumn.isEmpty()) {
    const QString root = GetRootPath();
    BasePath = ini->ReadString(FName, pathColumn, root);
    // A saved path that does not begin with the root, for instance after the root has changed,
    // falls back to the root. An empty root accepts any path.
    if (!root.isEmpty() && !BasePath.startsWith(root, Qt::CaseInsensitive)) BasePath = root;
  }
  SetFlgZoom(ini->ReadInteger(FName, QStringLiteral("FlgZoom"), 0) != 0);
  ShowTree = ini->ReadInteger(FName, QStringLiteral("ShowTree"), TreePanelClass ? 1 : 0) != 0;
}

// The defaults given here are the same as those LoadIniSettings reads with, the tree's dependence
// on TreePanelClass included; change them in pairs, or a setting may come back with another value.
void TCustomRef::SaveIniSettings() {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini || !FRecord) return;
  ini->WriteIntegerUnlessDefault(FName, QStringLiteral("Filtered"), Filtered ? 1 : 0, 0);
  const QString pathColumn = FieldName(RefRolePath);
  if (!pathColumn.isEmpty()) ini->WriteStringUnlessDefault(FName, pathColumn, BasePath, GetRootPath());
  ini->WriteIntegerUnlessDefault(FName, QStringLiteral("FlgZoom"), Zoomed ? 1 : 0, 0);
  const int treeDefault = TreePanelClass ? 1 : 0;
  ini->WriteIntegerUnlessDefault(FName, QStringLiteral("ShowTree"), ShowTree ? 1 : 0, treeDefault);
}

// ---- SQL fragments ----

QString TCustomRef::QualifyField(const QString& Alias, const QString& Field) const {
  if (Field.isEmpty()) return {};
  return Alias.isEmpty() ? Field : Alias + QLatin1Char('.') + Field;
}

QString TCustomRef::GetTableRef() const {
  if (!FRecord) return {};
  return FAlias.isEmpty() ? GetTableName() : GetTableName() + QLatin1Char(' ') + FAlias;
}

QString TCustomRef::GetNameExpr() const {
  const QString name = FieldName(RefRoleName);
  return name.isEmpty() ? QString() : GetAliasPrefix() + name;
}

QString TCustomRef::NameSelectExpr(const QString& Lead, const QString& Prefix) const {
  return (Lead.isEmpty() ? QString() : Lead + QLatin1Char(' ')) + Prefix + FieldName(RefRoleName);
}

// GetJoin("f", "d.firm") with code column ID joins the table as f on "d.firm=f.ID".
QString TCustomRef::GetJoin(const QString& Alias, const QString& KeyExpr) const {
  return SqlLeftJoin(GetTableName() + QLatin1Char(' ') + Alias,
                     KeyExpr + QLatin1Char('=') + Alias + QLatin1Char('.') + GetCodeFieldName());
}

QString TCustomRef::GetWhere() const {
  QString w = Where;
  if (HasDestroyRight()) {
    const QString cond = QStringLiteral("COALESCE(") + GetAliasPrefix() + FieldName(RefRoleDel) + QStringLiteral(",0) IN (0,1)");
    // RunLookup can store the result of GetWhere back in Where, so the condition may already be
    // part of it and is not added twice.
    if (!w.contains(cond)) AppendAndCond(w, cond);
  }
  return w;
}

QString TCustomRef::GetBaseWhere() const {
  QString w = BaseWhere;
  // COALESCE makes a null mark count as 0, so rows without a mark pass; a plain "<>2" would drop
  // them, since a comparison with null is not true.
  if (HasDelField()) AppendAndCond(w, QStringLiteral("COALESCE(") + GetAliasPrefix() + FieldName(RefRoleDel) + QStringLiteral(",0)<>2"));
  return w;
}

// ---- global routines ----

TRefListClass& CurrentRefList() {
  // The list of the current workstation's database is preferred; the current database serves when
  // there is no workstation.
  if (TVirtualArm* arm = CurrentVirtualArm()) return arm->GetDatabase()->RefList();
  return CurrentDatabase()->RefList();
}

TCustomRef* FindRefByNumber(int Number) {
  TVirtualArm* arm = CurrentVirtualArm();
  return arm ? arm->RefByNumber(Number) : nullptr;
}

// The registry is asked first, so a number can be described without a live reference; after that
// the current workstation's references are tried. On false both output strings are left untouched.
bool GetRefTableAndCaption(int Number, QString& TableName, QString& Caption) {
  if (const TRefRegItem* item = RefRegList().FindByNumber(Number)) {
    TableName = item->TableName;
    Caption = item->Caption;
    return true;
  }
  if (TCustomRef* ref = FindRefByNumber(Number)) {
    TableName = ref->GetName();
    Caption = ref->GetCaption();
    return true;
  }
  return false;
}

// Gives the main form its access to references through function hooks, which expect a reference
// that is not null. Where the library is linked statically, a call to this function also brings in
// this object file and with it the registration at program start.
void InstallRefHooks() {
  (void)GFrameworkRefsRegistered;
  MainFormHooks::RefCaption = [](TCustomRef* Ref) { return Ref->GetCaption(); };
  // Level 255 passes as well, whatever its set of rights holds.
  MainFormHooks::RefAccess = [](TCustomRef* Ref) { return Ref->GetAccessLevel() != 0; };
  MainFormHooks::OpenRefWindow = [](TCustomRef* Ref, QWidget* Parent, bool Modeless) {
    Ref->OpenWindow(Parent, Modeless ? 1 : 0);
  };
}
