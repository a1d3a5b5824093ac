/*
 * Builds the SQL and columns of the nomenclature list, fills its edit window and narrows its group
 * tree. The list methods each call the base first and then add their own part, so column names,
 * select aliases and the nom1 join must agree with one another. The extension record belongs to
 * the reference, and list and window share it: CheckAction clears it or loads it for a copy before
 * the window opens, and SetRef reads it for a row that is changed, viewed or deleted. Most
 * optional columns are tested against the record, because tables differ in what they hold.
 */
#include "GridNom.h"

#include "AmbFldRefLookup.h"
#include "DBFlt.h"
#include "GridTemplate.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "FltString.h"
#include "Nomenclature.h"
#include "SqlUtils.h"
#include "TableRec.h"
#include "WindowActions.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

// The pointers themselves are not const, so other classes can be put in their place at run time;
// the Q_INVOKABLE constructors let the meta-object create the windows.
const QMetaObject* GlbNomGridClass = &TGridNom::staticMetaObject;
const QMetaObject* GlbNomFormClass = &TFormNom::staticMetaObject;

// ---- list ----

TGridNom::TGridNom(QWidget* Parent) : TGridSpr(Parent) {
  // Layouts saved under an older column set are not applied to this one.
  GridTemplate->Version = 3;
}

// Null when no reference is set or when it is of another class, so callers test the result before
// touching the extension record.
TNomRefClass* TGridNom::NomRef() const { return dynamic_cast<TNomRefClass*>(RefOrNull()); }

// The extra columns go in after the second visible one. With one hidden line ending in ";v"
// followed by code and name, the loop stops at 3 and the extras take places 3, 4 and 5. A list
// with fewer than two visible columns gets them at its end.
void TGridNom::GetColumns(QStringList& List) {
  TGridSpr::GetColumns(List);
  // Unit, price and the currency mark come third to fifth, after the visible code and name.
  QStringList extra;
  AddRefColumn(extra, QStringLiteral("edizm"), 8, true, QStringLiteral("Единицы"));
  AddRefColumn(extra, QStringLiteral("cost"), 12, true, QStringLiteral("Цена"));
  if (Ref()->Record()->FindField(QStringLiteral("flgval"))) extra << QStringLiteral("$;FlgValStr;2");
  int at = 0, visible = 0;
  while (at < List.size() && visible < 2) {
    if (!List.at(at).endsWith(QLatin1String(";v"))) ++visible;
    ++at;
  }
  // Moving the place on after each insert keeps the extras in their own order.
  for (const QString& line : extra) List.insert(at++, line);
  AddRefColumn(List, QStringLiteral("Classifier"), 15, true, QStringLiteral("Классификатор"));
  AddRefColumn(List, QStringLiteral("OKDP"), 15, true, QStringLiteral("ОКДП"));
}

// FlgValStr is computed here under the same flgval test that GetColumns uses for the "$" column,
// so the column is never shown without its select field. A NULL flgval counts as 0 and gives a
// blank.
QString TGridNom::GetSelectFields() {
  QString list = TGridSpr::GetSelectFields();
  for (const QString& column : {QStringLiteral("edizm"), QStringLiteral("cost"), QStringLiteral("flgval"),
                                QStringLiteral("Classifier"), QStringLiteral("nomtype"), QStringLiteral("OKDP")})
    AddSelectField(list, column);
  // The currency mark: "*" for a price in foreign currency.
  if (Ref()->Record()->FindField(QStringLiteral("flgval")))
    list += QStringLiteral(",CAST(CASE WHEN COALESCE(") + Ref()->GetAliasPrefix() +
            QStringLiteral("flgval,0)<>0 THEN '*' ELSE ' ' END AS VARCHAR(10)) FlgValStr");
  return list;
}

void TGridNom::AddJoins(QStringList& Sql) {
  TGridSpr::AddJoins(Sql);
  TNomRefClass* ref = NomRef();
  TTableRec* ext = ref ? ref->ExtRecord() : nullptr;
  if (!ext) return;
  // An outer join keeps nomenclature rows that have no extension row. The primary fields are a
  // comma-separated list, and only the first one is joined: "A,B" gives "A".
  Sql << QStringLiteral("LEFT OUTER JOIN ") + ext->GetTableName() + QStringLiteral(" nom1") + QStringLiteral(" ON ") +
             ref->GetAliasPrefix() + QStringLiteral("keyNom=nom1.") + ext->PrimaryFields().section(QLatin1Char(','), 0, 0);
}

void TGridNom::EnsureFilterFields() {
  // Taken before the base call, which can add fields itself and would make the count nonzero. On
  // later calls the filters already exist and are not added again.
  const bool fresh = DBFlt()->GetFieldCount() == 0;
  TGridSpr::EnsureFilterFields();
  if (!fresh) return;
  TDBFlt* flt = DBFlt();
  const QString alias = Ref()->Alias();
  // Two places before the end of the list.
  auto place = [flt] { return qMax(0, FltFieldCount(flt, nullptr) - 2); };
  if (Ref()->Record()->FindField(QStringLiteral("Classifier")))
    FltClassifier = AddFltString(flt, nullptr, place(), QStringLiteral("FltClassifier"), QStringLiteral("Классификатор"),
                                 alias, QStringLiteral("Classifier"), FltOpt(fsoUpCase) | FltOpt(fsoSubLStr));
  if (Ref()->Record()->FindField(QStringLiteral("OKDP")))
    FltOKDP = AddFltString(flt, nullptr, place() + (FltClassifier ? 1 : 0), QStringLiteral("FltOKDP"),
                           QStringLiteral("ОКДП"), alias, QStringLiteral("OKDP"), FltOpt(fsoUpCase) | FltOpt(fsoSubMStr));
}

// The extension values are cleared before anything else, so those of the row opened last do not
// carry over into a new one. Action is passed by reference and the base may change it, hence the
// test for a copy comes after the base call.
void TGridNom::CheckAction(int& Action, const Variant& Key) {
  TNomRefClass* ref = NomRef();
  if (TTableRec* ext = ref ? ref->ExtRecord() : nullptr) ext->ClearValues();
  TGridSpr::CheckAction(Action, Key);
  // A copy takes the extension of the row it copies, as a new one.
  if (Action == actCopy && ref && ref->ExtRecord()) {
    // The order matters: reading by the source key fills the extension, and only then is its key
    // zeroed so that the copy does not point at the source's extension row.
    ref->ReadExt(Key);
    ref->ExtRecord()->FieldByName(NomExtKeyField(ref->ExtRecord()))->SetAsInteger(0);
    if (auto* rec = dynamic_cast<TNomRec*>(ref->Record())) rec->ExtExists = false;
  }
}

// ---- edit window ----

TFormNom::TFormNom(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Номенклатура");
  ECodeIzm = AddRefFormLookup(this, QStringLiteral("Ед.измерения"), QStringLiteral("ECodeIzm"), QStringLiteral("CodeIzm"));
  // Runs ECodeIzmUpdateDisplayControl when the lookup refreshes its display, which is how the unit
  // text follows the chosen unit.
  ECodeIzm->OnUpdateDisplayControl = [this](QObject*) { ECodeIzmUpdateDisplayControl(); };
  eCost = AddRefFormEdit(this, QStringLiteral("Цена"), QStringLiteral("eCost"), QStringLiteral("cost"));
  EFlgVal = new TFldCheckBox(RefFormLine(eCost));
  EFlgVal->setObjectName(QStringLiteral("EFlgVal"));
  EFlgVal->setText(QStringLiteral("Валюта"));
  EFlgVal->SetFieldName(QStringLiteral("flgval"));
  // The check box shares the price line, so hiding that line hides it too.
  if (auto* row = qobject_cast<QBoxLayout*>(RefFormLine(eCost)->layout())) row->addWidget(EFlgVal);
  eClass = AddRefFormEdit(this, QStringLiteral("Классифик-р"), QStringLiteral("eClass"), QStringLiteral("Classifier"));
  eOKDP = AddRefFormEdit(this, QStringLiteral("ОКДП"), QStringLiteral("eOKDP"), QStringLiteral("OKDP"));
}

// FOwnRefs is a member and is destroyed right after this body, while child widgets live until the
// base destructor. Unbinding here keeps the lookup from holding a reference out of that list.
TFormNom::~TFormNom() { ECodeIzm->SetRef(nullptr); }

void TFormNom::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  if (!Ref) return;
  BindRefFormLookup(ECodeIzm, FOwnRefs.Ref(kUnitRef));
  // A copy is left out of the modes below because CheckAction has already loaded its extension and
  // zeroed the key; reading again would undo that.
  auto* nom = dynamic_cast<TNomRefClass*>(Ref);
  if (!nom || !nom->ExtRecord() || !GetRecord()) return;
  // The extension row of a changed or viewed row; a missing one is written as new.
  if (ModeIn(Mode, {actChange, actView, actDelete}))
    if (const TFldRec* key = GetRecord()->FindField(QStringLiteral("keyNom"))) nom->ReadExt(key->Value());
}

void TFormNom::SetRecord(TFldsRec* Rec) {
  TFormRef::SetRecord(Rec);
  if (!Rec) return;
  const struct {
    QWidget* Editor;
    const char* Column;
  } optional[] = {{ECodeIzm, "CodeIzm"}, {eCost, "cost"}, {eClass, "Classifier"}, {eOKDP, "OKDP"}};
  // The whole line is hidden, label included, when the record lacks the column.
  for (const auto& o : optional) RefFormLine(o.Editor)->setVisible(Rec->FindField(QLatin1String(o.Column)));
  EFlgVal->setVisible(Rec->FindField(QStringLiteral("flgval")));
}

// Works only while editing, and an empty unit key leaves the stored text alone. A symbol "кг " is
// written as "кг"; with a blank symbol and the code "166" the text becomes "166". If both are
// blank the old text stays.
void TFormNom::ECodeIzmUpdateDisplayControl() {
  TFldsRec* rec = GetRecord();
  TFldRec* edizm = rec ? rec->FindField(QStringLiteral("Edizm")) : nullptr;
  TCustomRef* unit = ECodeIzm->Ref();
  if (!edizm || !unit || !IsEditMode(Mode)) return;
  const Variant key = ECodeIzm->GetKeyValue();
  if (RefKeyIsEmpty(key)) return;
  // The unit text is what the forms print: the unit's symbol where it has one, else its code.
  const TFldRec* symbol = unit->FieldByRole(QStringLiteral("StdName"));
  QString text = symbol && !symbol->IsNull() ? symbol->GetAsString().trimmed() : QString();
  if (text.isEmpty()) text = unit->GetFieldValue(RefRoleShifr).ToString().trimmed();
  if (!text.isEmpty() && edizm->GetAsString() != text) edizm->SetAsString(text);
}

// ---- group tree ----

TGridTreeNom::TGridTreeNom(QWidget* Parent) : TGridTreePath(Parent) {}

// Kind 3 adds " AND nomtype=3" to the base condition, and kind 0 means no limit. The added text
// starts with AND, so it needs a base condition to continue.
QString TGridTreeNom::GetGroupCondition() {
  QString cond = TGridTreePath::GetGroupCondition();
  auto* nom = dynamic_cast<TNomRefClass*>(Ref());
  if (nom && nom->NomType != 0)
    cond += QStringLiteral(" AND nomtype=") + SqlIntLiteral(nom->NomType);
  return cond;
}
