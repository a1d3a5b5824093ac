/*
 * Finds the display names of many stored codes with one SQL batch. The collection creates a
 * temporary table, adds one INSERT for each item that is not empty, reads the table back and drops
 * it. An item's position in the collection travels through the table as column no and leads the
 * returned row back to it. Resolve fills the items and Apply then writes them to the controls, so
 * Apply comes second. The derived item takes its source, code field and name expression from a
 * reference object and can also search by shifr.
 */
#include "CodeRefs.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "CustomRef.h"
#include "SelectPanel.h"
#include "SqlUtils.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

const QString kTable = QStringLiteral("tmp_CodeRefs");

}  // namespace

// ---- TCodeItem ----

TCodeItem::TCodeItem(TCodeItems* Owner) : FOwner(Owner) {}
TCodeItem::~TCodeItem() = default;

// Found by a linear search on the pointer; -1 until Add has stored the item. Resolve passes the
// same number back to Item().
int TCodeItem::Index() const {
  for (int i = 0; i < FOwner->Count(); ++i)
    if (FOwner->Item(i) == this) return i;
  return -1;
}

QString TCodeItem::AddColumns() const { return QStringLiteral("no,name"); }
QString TCodeItem::AddSelect() const { return SqlIntLiteral(Index()) + QLatin1Char(',') + GetNameExpr(); }
QString TCodeItem::AddFrom() const { return GetSource(); }
QString TCodeItem::AddWhere() const { return GetCodeField() + QLatin1Char('=') + SqlIntLiteral(GetCode()); }

// With index 2, code 15, source S, code field S.id and name S.title the four lines are INSERT INTO
// tmp_CodeRefs(no,name), SELECT 2,S.title, FROM S and WHERE S.id=15; with the semicolon on
// whichever line comes last.
QStringList TCodeItem::AddInsert(const QString& Table) const {
  QStringList lines{QStringLiteral("INSERT INTO ") + Table + QLatin1Char('(') + AddColumns() + QLatin1Char(')'),
                    QStringLiteral("SELECT ") + AddSelect()};
  // A keyword with nothing after it is left out.
  if (const QString from = AddFrom(); !from.isEmpty()) lines << QStringLiteral("FROM ") + from;
  if (const QString where = AddWhere(); !where.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  lines.last() += QLatin1Char(';');
  return lines;
}

void TCodeItem::ReadRow(TDataSet& Row) {
  Name = Row.FieldByName(QStringLiteral("name"))->AsString().trimmed();
  ExtraValues.clear();
  for (const QString& column : FOwner->Columns) {
    const QString name = column.section(QLatin1Char('='), 0, 0).trimmed();
    // A column named in Columns but absent from the result is skipped; "price=numeric" with the
    // value 5 is kept as "price=5".
    if (TField* f = Row.FindField(name)) ExtraValues << name + QLatin1Char('=') + f->AsString();
  }
}

bool TCodeItem::IsEmpty() const { return GetCode() == 0 || GetSource().isEmpty(); }
void TCodeItem::Clear() { Name.clear(); }

void TCodeItem::Apply() {
  if (auto* label = qobject_cast<QLabel*>(Control)) label->setText(Name);
  else if (auto* edit = qobject_cast<QLineEdit*>(Control)) edit->setText(Name);
}

// ---- TCodeRef ----

TCodeRef::TCodeRef(TCodeItems* Owner, TCustomRef* ARef) : TCodeItem(Owner), Ref(ARef) {}

QString TCodeRef::GetShifrField() const {
  return Ref && Ref->HasShifrField() ? Ref->QualifyField(Ref->Alias(), Ref->FieldName(RefRoleShifr)) : QString();
}

bool TCodeRef::IsForeign() const {
  if (!Ref) return false;
  const QString db = Ref->GetDatabaseName();
  return !db.isEmpty() && db.compare(CurrentDatabaseName(), Qt::CaseInsensitive) != 0;
}

QString TCodeRef::GetSource() const { return Ref ? Ref->GetTableRef() : QString(); }
QString TCodeRef::GetCodeField() const {
  return Ref ? Ref->QualifyField(Ref->Alias(), Ref->GetCodeFieldName()) : QString();
}
// An empty expression becomes the SQL literal '' so that the SELECT list keeps as many values as
// AddColumns names.
QString TCodeRef::GetNameExpr() const {
  const QString e = Ref ? Ref->GetNameExpr() : QString();
  return e.isEmpty() ? QStringLiteral("''") : e;
}

QString TCodeRef::AddColumns() const { return TCodeItem::AddColumns() + QStringLiteral(",Shifr"); }

// A shifr such as "12*" without a code is a pattern, not one row. It is inserted as a constant row
// with an empty name and no FROM or WHERE, so the shifr survives the round trip.
static bool IsPatternShifr(const TCodeRef& R) { return R.Code == 0 && R.Shifr.endsWith(QLatin1Char('*')); }

QString TCodeRef::AddSelect() const {
  if (IsPatternShifr(*this)) return SqlIntLiteral(Index()) + QStringLiteral(",''::text,") + SqlStrLiteral(Shifr);
  QString shifr = GetShifrField();
  if (shifr.isEmpty()) shifr = QStringLiteral("NULL");
  else if (Ref->NumericShifr) shifr = QStringLiteral("CAST(") + shifr + QStringLiteral(" AS VARCHAR(10))");
  return TCodeItem::AddSelect() + QLatin1Char(',') + shifr;
}

QString TCodeRef::AddFrom() const { return IsPatternShifr(*this) ? QString() : GetSource(); }

// Code takes precedence over Shifr. Ref is used unchecked, so a null Ref must have been excluded
// by IsEmpty, as BatchLines does.
QString TCodeRef::AddWhere() const {
  if (IsPatternShifr(*this)) return {};
  if (Code != 0) return GetCodeField() + QLatin1Char('=') + SqlIntLiteral(Code);
  QString where;
  Ref->GetSearchCondition(true, Shifr, where, true, true);
  return where;
}

void TCodeRef::ReadRow(TDataSet& Row) {
  TCodeItem::ReadRow(Row);
  Shifr = Row.FieldByName(QStringLiteral("shifr"))->AsString().trimmed();
}

bool TCodeRef::IsEmpty() const { return !Ref || (Code == 0 && Shifr.isEmpty()) || IsForeign(); }

// When Code is 0 the shifr is the search key and has to survive until the batch is built; with a
// code it is a result and is cleared like the name.
void TCodeRef::Clear() {
  Name.clear();
  if (Code != 0) Shifr.clear();
}

void TCodeRef::ReadFromRef() {
  if (!Ref) return;
  bool found = false;
  if (Code != 0) found = Ref->ReadByCode(Variant(Code));
  else if (!Shifr.isEmpty() && !Shifr.contains(QLatin1Char('*'))) found = Ref->FindByShifr(Shifr, true);
  if (!found) return;
  Name = Ref->GetNameText().trimmed();
  if (Ref->HasShifrField()) Shifr = Ref->GetFieldValue(RefRoleShifr).ToString().trimmed();
}

void TCodeRef::Apply() {
  if (Panel && Ref) {
    QString shortName = Ref->GetName();
    if (shortName.isEmpty()) shortName = Panel->SprShf();
    if (shortName.isEmpty()) shortName = Panel->DefaultSprName;
    Panel->SetValues(Ref->GetName().isEmpty() ? Ref->GetNumber() : 0, shortName, Name, Shifr, Code);
    return;
  }
  TCodeItem::Apply();
}

// ---- TCodeItems ----

TCodeItems::~TCodeItems() = default;

TCodeItem* TCodeItems::Add(std::unique_ptr<TCodeItem> Item) {
  FItems.push_back(std::move(Item));
  return FItems.back().get();
}

QString TCodeItems::ExtraTableColumns() const {
  QString text;
  for (const QString& c : Columns)
    text += QStringLiteral(", ") + c.section(QLatin1Char('='), 0, 0).trimmed() + QLatin1Char(' ') +
            c.section(QLatin1Char('='), 1).trimmed();
  return text;
}

QStringList TCodeItems::BatchLines() {
  QStringList lines{QStringLiteral("CREATE TEMPORARY TABLE ") + kTable + QStringLiteral("(no int NULL,name varchar(") +
                    QString::number(NameWidth) + QStringLiteral(") NULL") + ExtraTableColumns() + QStringLiteral(");")};
  // Empty items add no INSERT but keep their place, so the other numbers still match: of three
  // items with the middle one empty, the table holds 0 and 2.
  for (auto& item : FItems)
    if (!item->IsEmpty()) lines << item->AddInsert(kTable);
  lines << QStringLiteral("SELECT * FROM ") + kTable + QLatin1Char(';') << QStringLiteral("DROP TABLE ") + kTable + QLatin1Char(';');
  return lines;
}

bool TCodeItems::Resolve() {
  bool any = false;
  for (auto& item : FItems) {
    // Clearing comes before the batch, so an item without a returned row, or a failed batch,
    // leaves an empty name and not an old one.
    item->Clear();
    any = any || !item->IsEmpty();
  }
  if (!any) return true;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.AllResults = true;
  q.SQL().Assign(BatchLines());
  // The whole text is one implicit transaction and one round trip; the table goes with it.
  if (!TryRunQuery(&q, true)) return false;
  // A search by shifr may return several rows with the same no; the last one read wins.
  for (q.First(); !q.Eof(); q.Next()) {
    const int no = q.FieldByName(QStringLiteral("no"))->AsInteger();
    if (no >= 0 && no < Count()) Item(no)->ReadRow(q);
  }
  q.Close();
  return true;
}

void TCodeItems::Apply() {
  for (auto& item : FItems) item->Apply();
}

// ---- TCodeRefs ----

TCodeRef* TCodeRefs::AddRef(TCustomRef* Ref, int Code, const QString& Shifr, TSelectPanel* Panel) {
  auto item = std::make_unique<TCodeRef>(this, Ref);
  item->Code = Code;
  item->Shifr = Shifr;
  item->Panel = Panel;
  item->Control = Panel;
  return static_cast<TCodeRef*>(Add(std::move(item)));
}

QString TCodeRefs::ExtraTableColumns() const {
  return QStringLiteral(",shifr varchar(") + QString::number(ShifrWidth) + QStringLiteral(") NULL") +
         TCodeItems::ExtraTableColumns();
}

// ShifrWidth only grows here, to the widest string shifr field among the references: 10 becomes 12
// for a field of size 12. It must be settled before the base builds CREATE TABLE, which reads it
// through ExtraTableColumns.
QStringList TCodeRefs::BatchLines() {
  for (auto& item : FItems)
    if (auto* r = dynamic_cast<TCodeRef*>(item.get()); r && r->Ref && r->Ref->HasShifrField())
      if (auto* f = dynamic_cast<TFldString*>(r->Ref->FieldByRole(RefRoleShifr)); f && f->Size() > ShifrWidth) ShifrWidth = f->Size();
  return TCodeItems::BatchLines();
}

bool TCodeRefs::Resolve() {
  // References of another database are read one by one through themselves.
  for (auto& item : FItems)
    if (auto* r = dynamic_cast<TCodeRef*>(item.get()); r && r->IsForeign()) {
      r->Clear();
      r->ReadFromRef();
    }
  return TCodeItems::Resolve();
}

// ---- panels ----

bool ResolvePanelsWithRefs(const std::vector<TSelectPanel*>& Panels, const std::vector<TCustomRef*>& Refs) {
  TCodeRefs refs;
  for (size_t i = 0; i < Panels.size(); ++i) {
    TSelectPanel* p = Panels[i];
    if (!p) continue;
    // Refs is matched by panel position although null panels get no item: for panels A, null, B
    // the panel B is item 1 but takes Refs[2]. A missing or null entry falls back to the panel's
    // own reference.
    TCustomRef* ref = i < Refs.size() && Refs[i] ? Refs[i] : p->Ref();
    refs.AddRef(ref, p->SelectedCode(), p->Shifr(), p);
  }
  if (!refs.Resolve()) return false;
  refs.Apply();
  return true;
}

bool ResolvePanels(const std::vector<TSelectPanel*>& Panels) { return ResolvePanelsWithRefs(Panels, {}); }
