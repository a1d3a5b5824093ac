/*
 * Lists text templates in two shapes, chosen by General: all those of the reference's family
 * joined with their types, or those of its current type. TypeRef is shared state: CheckAction
 * moves it to the type of the template in hand, and the edit form set up afterwards works with
 * that type. General and TypeRef must therefore be set before the list is run, as the two
 * functions at the end do.
 */
#include "GridMaket.h"

#include "AgrRecords.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "CustomAgrTypeRC.h"
#include "FldRec.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "WordForm.h"

TGridMaket::TGridMaket(QWidget* Parent) : TGridTools(Parent) {
  setObjectName(QStringLiteral("GridMaket"));
  DesignCaption = QStringLiteral("Шаблоны");
  setWindowTitle(DesignCaption);
  SetStoreColumns(true);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  KeyFields = QStringLiteral("KeyMkt");
  DefaultOrder = QStringLiteral("AgrTypeCode, Name");
  SetActions(MakeActionSet({actAdd, actChange, actDelete, actView, actCopy}));
}

// A null reference is stored but leaves the caption and rights as they were.
void TGridMaket::SetTypeRef(TCustomAgrTypeRC* Ref) {
  TypeRef = Ref;
  if (!Ref) return;
  setWindowTitle(Ref->GetTemplatesCaption());
  DesignCaption = windowTitle();
  TActionSet rights;
  Ref->GetRights(rights);
  SetRights(rights);
}

TFldsRec* TGridMaket::CreateRecord() { return new TWMaketRec(qSelect->DatabaseName()); }

// The alias t exists only in the General query of BuildQuery, while m is in both, so these
// conditions and that SQL must change together.
void TGridMaket::GetWhere(QString& Text) {
  TGridTools::GetWhere(Text);
  if (!TypeRef) return;
  if (General)
    AppendAndCond(Text, QStringLiteral("COALESCE(t.Agr_Id,0)=") + SqlIntLiteral(TypeRef->AgrId));
  else
    AppendAndCond(Text, QStringLiteral("m.AgrTypeCode=") + SqlIntLiteral(TypeRef->CurrentCode()));
}

// In the General query the filter stands inside the derived table l and can use m and t. The order
// stands outside, where Name is no longer ambiguous between the two tables and the computed
// TypeName and Kind can be sorted by.
void TGridMaket::BuildQuery() {
  TGridTools::BuildQuery();
  QString where, order;
  GetWhereClause(where);
  GetOrderByClause(order);
  qSelect->SQL().Clear();
  if (!General) {
    qSelect->SQL().Assign({QStringLiteral("SELECT m.KeyMkt, m.AgrTypeCode, m.Name FROM AgrMaket m"), where, order});
    return;
  }
  // Templates of a type that is gone have no family but 0: they show in that list only.
  qSelect->SQL().Assign({QStringLiteral("SELECT * FROM (SELECT m.KeyMkt, m.AgrTypeCode, m.Name, t.Name AS TypeName,"),
                         QStringLiteral("CASE t.Kind WHEN 1 THEN 'Юр.лица' WHEN 2 THEN 'Физ.Лица' END AS Kind"),
                         QStringLiteral("FROM AgrMaket m LEFT JOIN AgrType t ON t.KeyAgrType=m.AgrTypeCode"), where + QStringLiteral(") l"),
                         order});
}

void TGridMaket::GetColumns(QStringList& List) {
  List << QStringLiteral("Название;Name;30");
  if (!General) return;
  List << (TypeRef ? TypeRef->GetTypeCaption() : QStringLiteral("Тип договора")) + QStringLiteral(";TypeName;30")
       << QStringLiteral("Вид;Kind;10");
}

TFormClass TGridMaket::GetEditFormClass(int Action) {
  (void)Action;
  return TFormClass::Of<TMaketForm>();
}

// Setting Action to 0 cancels it. In the General list the reference is first moved to the chosen
// type, or to the current row's type for the other actions, because CurrentCode() is used right
// after.
void TGridMaket::CheckAction(int& Action, const Variant& Key) {
  TGridTools::CheckAction(Action, Key);
  if (!TypeRef || Action == 0) return;
  if (General) {
    if (Action == actAdd || Action == actCopy) {
      // The clerk names the type of the new template first.
      Variant type(TypeRef->CurrentCode());
      QString text;
      if (!TypeRef->SelectValue(type, text, false, true)) {
        Action = 0;
        return;
      }
      TypeRef->ReadByCode(type);
    } else if (TDataSet* ds = GetDataSet(); ds && ds->Active()) {
      if (const TField* f = ds->FindField(QStringLiteral("AgrTypeCode"))) TypeRef->ReadByCode(f->Value());
    }
  }
  // The new record gets its type here, after the choice above has settled it.
  if ((Action == actAdd || Action == actCopy) && DataRec)
    if (TFldRec* f = DataRec->FindField(QStringLiteral("AgrTypeCode"))) f->SetAsInteger(TypeRef->CurrentCode());
}

bool TGridMaket::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* form = qobject_cast<TMaketForm*>(Form)) {
    form->SetAgrType(TypeRef);
    Variant key;
    if (Action == actCopy) {
      // For a copy the form receives the source's key, or 0 when there is none, and the record
      // loses its own keys so that it does not carry those of the source.
      GetCurrentKey(key);
      form->SourceKey = key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
      if (DataRec)
        for (const char* name : {"KeyMkt", "Mkt_id"})
          if (TFldRec* f = DataRec->FindField(QLatin1String(name))) f->SetValue(Variant());
    }
  }
  return TGridTools::SetupEditForm(Action, Form);
}

void ShowTextTemplates(TCustomAgrTypeRC* TypeRef) {
  TGridMaket list;
  list.General = true;
  list.SetTypeRef(TypeRef);
  // The subtypes differ by use: for a reference with number 3 this list gets "3" and the chooser
  // below gets "Sel3".
  list.SetSubType(QString::number(TypeRef ? TypeRef->GetNumber() : 0));
  list.Execute();
}

// KeyMkt is both the starting row and the result. When nothing is chosen, KeyMkt and Name keep the
// caller's values.
bool SelectTextTemplate(TCustomAgrTypeRC* TypeRef, int& KeyMkt, QString& Name) {
  TGridMaket list;
  list.SetTypeRef(TypeRef);
  list.SetSubType(QStringLiteral("Sel") + QString::number(TypeRef ? TypeRef->GetNumber() : 0));
  // Selecting is added to the actions already set, and the list is then told to start on the
  // passed key.
  list.SetActions(list.Actions | MakeActionSet({actSelect}));
  list.StoredKey = Variant(KeyMkt);
  list.LocatePending = true;
  Variant key;
  if (!list.ExecuteSelect(key)) return false;
  KeyMkt = key.ToInt();
  Name = TextTemplateName(KeyMkt);
  return true;
}

QString TextTemplateName(int KeyMkt) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  RunQueryLines(&q, true, {QStringLiteral("SELECT Name FROM AgrMaket WHERE KeyMkt=") + SqlIntLiteral(KeyMkt)});
  const QString name = q.RecordCount() == 1 ? q.Fields(0)->AsString() : QString();
  q.Close();
  return name;
}
