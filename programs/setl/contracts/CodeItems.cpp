/*
 * Turns stored codes into display names in one batch: non-empty items each add an INSERT into a
 * shared temporary table, and a single SELECT reads the rows back. The column no carries an item's
 * position, which leads a row back to its item whatever order the rows arrive in. Resolve changes
 * only the items; Apply must follow it to bring the names into the controls.
 */
#include "CodeItems.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

const QString kTable = QStringLiteral("tmp_tmp");

}  // namespace

// ---- TCodeItem ----

TCodeItem::TCodeItem(TCodeItems* Owner) : FOwner(Owner) {}

// Without an owner, or once outside its collection, an item has position -1, which Resolve would
// skip when reading back.
int TCodeItem::Index() const { return FOwner ? FOwner->IndexOf(this) : -1; }

QString TCodeItem::AddColumns() const { return QStringLiteral("no,name"); }

// The values must stand in the order of AddColumns: the third item with the name expression
// "t.name" gives "2,t.name".
QString TCodeItem::AddSelect() const { return QString::number(Index()) + QLatin1Char(',') + GetNameExpr(); }

QString TCodeItem::AddWhere() const { return GetCodeField() + QLatin1Char('=') + QString::number(GetCode()); }

QString TCodeItem::AddInsert(const QString& Table) const {
  QStringList lines{QStringLiteral("INSERT INTO ") + Table + QLatin1Char('(') + AddColumns() + QLatin1Char(')')};
  const QString select = AddSelect();
  if (!select.isEmpty()) lines << QStringLiteral("SELECT ") + select;
  const QString from = AddFrom();
  if (!from.isEmpty()) lines << QStringLiteral("FROM ") + from;
  const QString where = AddWhere();
  // With no source the condition is dropped too, leaving a plain SELECT of constants.
  if (!where.isEmpty() && !from.isEmpty()) lines << QStringLiteral("WHERE ") + where;
  return lines.join(QLatin1Char('\n'));
}

void TCodeItem::ReadRow(TDataSet* Row) {
  TField* f = Row->FindField(QStringLiteral("name"));
  Name = f && !f->IsNull() ? f->AsString() : QString();
}

void TCodeItem::Apply() {
  if (auto* label = qobject_cast<QLabel*>(FControl)) label->setText(GetName());
  else if (auto* edit = qobject_cast<QLineEdit*>(FControl)) edit->setText(GetName());
}

// ---- TCodeItems ----

int TCodeItems::IndexOf(const TCodeItem* Item) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == Item) return int(i);
  return -1;
}

void TCodeItems::AddColumn(const QString& Name, const QString& Type) {
  // Names are compared without case and without the type, so the first declared type of a column
  // wins.
  for (const QString& c : Columns)
    if (c.section(QLatin1Char('='), 0, 0).compare(Name, Qt::CaseInsensitive) == 0) return;
  Columns << Name + QLatin1Char('=') + Type;
}

QString TCodeItems::TableColumns() const {
  QString s = QStringLiteral("no int NULL,name varchar(%1) NULL").arg(NameWidth);
  for (const QString& c : Columns)
    s += QStringLiteral(", ") + c.section(QLatin1Char('='), 0, 0) + QLatin1Char(' ') + c.section(QLatin1Char('='), 1);
  return s;
}

bool TCodeItems::Resolve() {
  // Clearing comes first, so a code that finds no row shows an empty name instead of the previous
  // one.
  for (auto& item : FItems) item->Clear();
  QStringList inserts;
  for (auto& item : FItems)
    if (!item->IsEmpty()) inserts << item->AddInsert(kTable);
  if (inserts.isEmpty()) return true;

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The table name is fixed, so a table left on this connection would make CREATE fail.
  q.SQL().Assign({QStringLiteral("DROP TABLE IF EXISTS ") + kTable + QLatin1Char(';'),
                  QStringLiteral("CREATE TEMP TABLE ") + kTable + QLatin1Char('(') + TableColumns() +
                      QStringLiteral(");"),
                  inserts.join(QStringLiteral(";\n")) + QLatin1Char(';')});
  bool ok = TryRunQuery(&q, false);
  if (ok) {
    q.SQL().SetText(QStringLiteral("SELECT * FROM ") + kTable);
    ok = TryRunQuery(&q, true);
    if (ok) {
      for (q.First(); !q.Eof(); q.Next()) {
        TField* no = q.FindField(QStringLiteral("no"));
        const int i = no && !no->IsNull() ? no->AsInteger() : -1;
        // A NULL or out-of-range position is ignored rather than used as an index.
        if (i >= 0 && i < Count()) FItems[size_t(i)]->ReadRow(&q);
      }
    }
    q.Close();
  }
  // The table goes on every path.
  q.SQL().SetText(QStringLiteral("DROP TABLE IF EXISTS ") + kTable);
  // The result of the drop is ignored; the answer tells about the batch and the read.
  TryRunQuery(&q, false);
  return ok;
}

void TCodeItems::Apply() {
  for (auto& item : FItems) item->Apply();
}
