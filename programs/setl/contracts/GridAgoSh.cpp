/*
 * Shows the template objects of an agreement type in one grid and the guard lines of such an
 * object in another. Both grids write the key of their master record into the SQL text as a
 * number, so the query has to be built again when the master changes. For editing, each creates
 * its own record class; ReadRecordForAction fills a new record from the master's fields and leaves
 * reading an existing one to the base class. The line grid also hands the object's row to its edit
 * form.
 */
#include "GridAgoSh.h"

#include "AgrRecords.h"
#include "AgrSets.h"
#include "AgrSums.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "FldRec.h"
#include "FormAgoSh.h"
#include "FormAgrMns.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "WindowActions.h"
#include "WorkRegime.h"

namespace {

// Col("Тариф", "PlnTrf", 10) gives "Тариф;PlnTrf;10". The title is decoded as UTF-8 because it is
// Cyrillic, while the field name has to stay within Latin-1.
QString Col(const char* Title, const char* Field, int Width) {
  return QString::fromUtf8(Title) + QLatin1Char(';') + QLatin1String(Field) + QLatin1Char(';') + QString::number(Width);
}

int IntOfVariant(const Variant& V) { return V.IsNull() ? 0 : V.ToInt(); }

void SetFormat(TDataSet* DataSet, const char* Name, const QString& Format) {
  if (TField* f = DataSet ? DataSet->FindField(QLatin1String(Name)) : nullptr) f->SetDisplayFormat(Format);
}

TActionSet WithoutCopy(const TActionSet& Set) {
  TActionSet s = Set;
  s.reset(size_t(actCopy));
  return s;
}

}  // namespace

// ---- template objects ----

TGridAgoSh::TGridAgoSh(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridAgoSh"));
  DesignCaption = QStringLiteral("Шаблон квартиры");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrObjSh");
  KeyFields = QStringLiteral("ObjKey");
  EditFormClass = TFormClass::Of<TFormAgoSh>();
  CollectActions();
  resize(700, 300);
}

// Without a master record the key is 0, so BuildQuery asks for agrcode=0 instead of listing the
// objects of every type.
int TGridAgoSh::TypeKey() { return MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("KeyAgrType")) : 0; }

void TGridAgoSh::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List.clear();
  List << Col("Сумма", "LstSum", 10) << Col("Ставка НДС", "TaxRate", 10) << Col("Сумма НДС", "TaxSum", 12) << Col("Оценка", "ObjCost", 10)
       << Col("Тариф", "PlnTrf", 10) << Col("Кол.УУ", "PlnQnt", 7);
}

void TGridAgoSh::BuildQuery() {
  TGridToolBar::BuildQuery();
  // PlnQnt is not stored with the object but summed from its lines: lines with 2 and 3 show 5. An
  // object without lines gets NULL, not 0.
  qSelect->SQL().Assign({QStringLiteral("SELECT Obj.ObjKey, Obj.LstSum, Obj.TaxRate, Obj.TaxSum, Obj.ObjCost, Obj.PlnTrf,"
                                        " (SELECT SUM(Lst.PlnQnt) FROM AgrObjLstSh Lst WHERE Obj.objkey=Lst.objcode) PlnQnt"),
                         QStringLiteral("FROM AgrObjSh Obj WHERE Obj.agrcode=") + SqlIntLiteral(TypeKey()),
                         QStringLiteral("ORDER BY Obj.ObjKey")});
}

void TGridAgoSh::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  SetFormat(DataSet, "PlnQnt", QStringLiteral("#,##0.##"));
  SetTaxFieldFormats(DataSet, QStringLiteral("TaxRate"), QStringLiteral("TaxSum"));
}

// A template flat is never copied: a type has one.
void TGridAgoSh::SetActions(const TActionSet& Set) { TGridToolBar::SetActions(WithoutCopy(Set)); }
void TGridAgoSh::SetRights(const TActionSet& Set) { TGridToolBar::SetRights(WithoutCopy(Set)); }

void TGridAgoSh::GetCommandEnabled(QObject* Control, bool& Enabled) {
  TGridToolBar::GetCommandEnabled(Control, Enabled);
  // The base class decides first and this test can just take the permission away: once the list
  // holds a row, adding is switched off.
  if (Enabled && GetControlAction(Control) == actAdd && HasRecords()) Enabled = false;
}

TFldsRec* TGridAgoSh::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TAgrObjShRec(qSelect->DatabaseName());
}

void TGridAgoSh::ReadRecordForAction(int& Action, const Variant& Key) {
  auto* rec = dynamic_cast<TAgrObjShRec*>(DataRec);
  if (!rec) return;
  if (Action == actAdd) {
    // The add button may still be reached while a template exists (a stale list): ask again.
    TAmbQuery q;
    q.SetDatabaseName(qSelect->DatabaseName());
    RunQueryLines(&q, true, {QStringLiteral("SELECT COUNT(*) FROM AgrObjSh WHERE AgrCode=") + SqlIntLiteral(TypeKey())});
    const bool exists = q.Fields(0)->AsInteger() != 0;
    q.Close();
    if (exists) {
      // Action is passed by reference, so actNone tells the caller that nothing is left to do.
      // Reopening then brings the existing template into the stale list.
      Action = actNone;
      ReopenAtCurrentRow();
      return;
    }
    // Clearing comes first, since it would wipe the type key, the kind and the regime defaults set
    // below. Without a master the kind falls back to 2.
    rec->ClearValues();
    SetFieldOf(rec, QStringLiteral("AgrCode"), Variant(std::int64_t(TypeKey())));
    SetFieldOf(rec, QStringLiteral("Kind"), Variant(std::int64_t(MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("Kind")) : 2)));
    SetFieldOf(rec, QStringLiteral("SqnStat"), Variant(std::int64_t(0)));
    SetNewRegimeDefaults(*rec, AgrSets().DayInMonth, AgrSets().HolInMonth);
    return;
  }
  TGridToolBar::ReadRecordForAction(Action, Key);
}

// ---- template lines ----

TGridAgoShMns::TGridAgoShMns(QWidget* Parent) : TGridToolBar(Parent) {
  setObjectName(QStringLiteral("GridAgoShMns"));
  DesignCaption = QStringLiteral("Ср-ва охраны");
  setWindowTitle(DesignCaption);
  qSelect->SetDatabaseName(CurrentDatabaseName());
  TableName = QStringLiteral("AgrObjLstSh");
  KeyFields = QStringLiteral("LstKey");
  EditFormClass = TFormClass::Of<TFormAgrMns>();
  CollectActions();
  resize(900, 300);
}

void TGridAgoShMns::GetColumns(QStringList& List) {
  TGridToolBar::GetColumns(List);
  List.clear();
  List << Col("Вид охр.", "name", 30) << Col("Сектор", "SectGrd", 15) << Col("Статус", "stname", 9) << Col("Сумма", "lstsum", 10)
       << Col("Вр.дейст.", "tmname", 7) << Col("Часов", "TimeQnt", 7) << Col("Тариф", "TimeTrf", 7) << Col("Сумма повр.", "timesum", 10)
       << Col("Кол.УУ", "PlnQnt", 7) << Col("Сумма по УУ", "plnsum", 10);
}

void TGridAgoShMns::BuildQuery() {
  TGridToolBar::BuildQuery();
  Variant key;
  GetMasterKey(key);
  // The state name depends on the two lowest bits of SqnStat: 6 & 3 is 2 and reads 'приост.',
  // while 3 falls to ELSE and reads 'расторг.'. The outer join keeps a line whose guard kind is
  // not found in the reference. A null master key becomes objcode=0.
  qSelect->SQL().Assign(
      {QStringLiteral("SELECT al.LstKey, al.AgrCode, al.ObjCode, al.MnsCode, al.SqnStat, al.TimeQnt, al.TimeTrf, al.TimeSum, al.PlnQnt,"
                      " al.PlnTrf, al.PlnSum, al.LstSum, mn.name,"),
       QStringLiteral(" CASE al.SqnStat & 3 WHEN 0 THEN 'предв.' WHEN 2 THEN 'приост.' WHEN 1 THEN 'охр.' ELSE 'расторг.' END stname,"),
       QStringLiteral(" CASE COALESCE(al.TimeFlg,0) WHEN 0 THEN 'раб.' WHEN 1 THEN 'н.р.' WHEN 2 THEN 'к/с' ELSE 'в/о' END tmname,"
                      " al.SectGrd"),
       QStringLiteral("FROM agrobjlstsh al LEFT OUTER JOIN reference mn ON mn.code=al.mnscode"),
       QStringLiteral("WHERE al.objcode=") + SqlIntLiteral(IntOfVariant(key)), QStringLiteral("ORDER BY mn.name")});
}

void TGridAgoShMns::SetupFields(TDataSet* DataSet) {
  TGridToolBar::SetupFields(DataSet);
  SetFormat(DataSet, "TimeQnt", QStringLiteral("#,##0.##"));
  SetFormat(DataSet, "PlnQnt", QStringLiteral("#,##0.##"));
}

TFldsRec* TGridAgoShMns::CreateRecordFor(QObject* Owner) {
  (void)Owner;
  return new TAgrLstShRec(qSelect->DatabaseName());
}

void TGridAgoShMns::ReadRecordForAction(int& Action, const Variant& Key) {
  auto* rec = dynamic_cast<TAgrLstShRec*>(DataRec);
  if (!rec) return;
  if (Action == actAdd) {
    rec->ClearValues();
    SetFieldOf(rec, QStringLiteral("AgrCode"), Variant(std::int64_t(MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("AgrCode")) : 0)));
    SetFieldOf(rec, QStringLiteral("ObjCode"), Variant(std::int64_t(MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("ObjKey")) : 0)));
    SetFieldOf(rec, QStringLiteral("SqnStat"), Variant(std::int64_t(0)));
    // A new line starts with the tariff of its object. The master is tested because the grid can
    // be without one, and the codes above then become 0.
    if (MasterRecord) rec->FieldByName(QStringLiteral("PlnTrf"))->SetAsCurrency(MasterRecord->FieldByName(QStringLiteral("PlnTrf"))->GetAsCurrency());
    return;
  }
  TGridToolBar::ReadRecordForAction(Action, Key);
  if (Action == actCopy) {
    // The base class has just read the source line, so its key must go or the copy would still
    // carry it. State and comment are reset for the same reason, which is why this follows the
    // reading.
    rec->FieldByName(QStringLiteral("LstKey"))->Clear();
    SetFieldOf(rec, QStringLiteral("SqnStat"), Variant(std::int64_t(0)));
    SetFieldOf(rec, QStringLiteral("comm"), Variant(QString()));
  }
}

bool TGridAgoShMns::SetupEditForm(int Action, TAmbForm* Form) {
  if (auto* f = qobject_cast<TFormAgrMns*>(Form)) f->SetObjectRow(MasterRecord);
  return TGridToolBar::SetupEditForm(Action, Form);
}
