/*
 * Loads the parameter definitions behind the templates and breaks a template's table into rows
 * that can be filled. Load runs the query of PrepareQuery and then sorts the items' positions into
 * lists by pType; LoadTypeParams can append a type's plain parameters afterwards. ScanTable turns
 * table rows into RowTemplates through ParseCell, and FindRowTemplate picks one of them for a data
 * row. RowTemplates holds one table at a time, so a table has to be finished before the next is
 * scanned.
 */
#include "WParList.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "DocxTemplate.h"
#include "Prompter.h"
#include "QueryCloser.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtGui/QGuiApplication>

const char* const ParamKindNames[8] = {"Простой", "Таблица", "Колонка", "Составной", "Тип", "Поле", "Область", "Поле области"};

namespace {

int IntOf(const TField* F) { return !F || F->IsNull() ? 0 : F->AsInteger(); }
QString TextOf(const TField* F) { return !F || F->IsNull() ? QString() : F->AsString(); }

}  // namespace

// ---- TWPar ----

QString TWPar::MakePath() const {
  const QStringList parts = Name.trimmed().split(QLatin1Char('_'));
  QString path = QStringLiteral("\\");
  for (int i = 0; i + 1 < parts.size(); ++i) path += parts[i] + QLatin1Char('\\');
  return path;
}

void TWPar::LoadFromFields(const std::vector<TField*>& F) {
  auto at = [&F](size_t i) -> const TField* { return i < F.size() ? F[i] : nullptr; };
  Name = TextOf(at(0));
  FieldName = TextOf(at(1));
  Comm = TextOf(at(2));
  MainName = TextOf(at(3));
  Sql = TextOf(at(4));
  Kind = IntOf(at(5));
  FFlg = IntOf(at(6));
  pType = IntOf(at(7));
  // The stored path counts only when the ninth field really is Path; otherwise it is worked out
  // from Name, which is therefore read first.
  if (const TField* p = at(8); p && p->FieldName().compare(QStringLiteral("Path"), Qt::CaseInsensitive) == 0) {
    Path = TextOf(p).trimmed();
    if (Path.isEmpty()) Path = QStringLiteral("\\");
  } else {
    Path = MakePath();
  }
}

// ---- TWTblTypes ----

TWTblRow* TWTblTypes::Add() {
  FItems.push_back(std::make_unique<TWTblRow>());
  return FItems.back().get();
}

TWTblRow* TWTblTypes::FindByRowType(int Value) const {
  for (const auto& r : FItems)
    if (r->RowType == Value) return r.get();
  return nullptr;
}

// ---- TWParList ----

TWParList::TWParList(const QString& DatabaseName) : TDataCollection([] { return std::make_unique<TWPar>(); }) {
  // Items keep the order of their rows: the template window shows them so.
  Sorted = false;
  for (TIntList* l : {&Compounds, &Tables, &Fields, &Areas, &AreaFields}) l->Unique = false;
  const QString db = DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName;
  Query().SetDatabaseName(db);
  HasPathColumn = ColumnExists(db, QStringLiteral("AgrDefPar"), QStringLiteral("Path"));
  HasBodyKind = ColumnExists(db, QStringLiteral("AgrBody"), QStringLiteral("Kind"));
  FieldListText = QStringLiteral("Name;FieldName;Comm;MainName;Sql;Kind;FFlg;pType");
  if (HasPathColumn) FieldListText += QStringLiteral(";Path");
  FieldNames = FieldListText;
}

int TWParList::IndexOfName(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Name.compare(Name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Goes from the end, since a deletion shifts the items after it. The positions kept by Classify
// can be out of date afterwards.
void TWParList::DeleteKind(int K) {
  for (int i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->Kind == K) Delete(i);
}

void TWParList::PrepareQuery() {
  QStringList sql;
  sql << QStringLiteral("SELECT p.Name,p.FName AS FieldName,p.Comm,p.MainName,b.Body AS Sql,p.Kind,p.FFlg,p.pType") +
             (HasPathColumn ? QStringLiteral(",p.Path") : QString());
  sql << QStringLiteral("FROM AgrDefPar p");
  sql << QStringLiteral("LEFT OUTER JOIN AgrBody b ON (p.AgrID=b.AgrID AND p.Name=b.ParName") +
             (HasBodyKind ? QStringLiteral(" AND COALESCE(p.Kind,0)=COALESCE(b.Kind,0)") : QString()) + QLatin1Char(')');
  QString where = QStringLiteral("WHERE p.AgrID=") + SqlIntLiteral(AgrId);
  // Kind 2 gives IN (0,2), that is the common parameters and those of kind 2; Kind 0 gives the
  // common ones alone, and -1 adds no condition.
  if (Kind > 0)
    where += QStringLiteral(" AND COALESCE(p.Kind,0) IN (0,") + SqlIntLiteral(Kind) + QLatin1Char(')');
  else if (Kind == 0)
    where += QStringLiteral(" AND COALESCE(p.Kind,0) = 0");
  sql << where;
  sql << QStringLiteral("ORDER BY ") + (HasPathColumn ? QStringLiteral("p.Path,") : QString()) + QStringLiteral("p.Name");
  Query().SQL().Assign(sql);
}

bool TWParList::Load() {
  const bool ok = TDataCollection::Load();
  if (ok) Classify();
  return ok;
}

// The lists hold positions, not items, so they are valid only while the order of the items stands.
// A fresh TIntList comes with its own Unique setting, hence the second loop.
void TWParList::Classify() {
  for (TIntList* l : {&Compounds, &Tables, &Fields, &Areas, &AreaFields}) *l = TIntList{};
  for (TIntList* l : {&Compounds, &Tables, &Fields, &Areas, &AreaFields}) l->Unique = false;
  for (int i = 0; i < Count(); ++i) {
    TWPar* p = GetItem(i);
    switch (p->pType) {
      case 3: Compounds.Add(i); break;
      case 1: Tables.Add(i); break;
      case 5: Fields.Add(i); break;
      case 6: Areas.Add(i); break;
      case 7: AreaFields.Add(i); break;
      case 4: p->Linked = IndexOfName(p->MainName) >= 0; break;
      default: break;
    }
  }
}

// The SELECT imitates the columns of FieldListText so that LoadFromFields can read it. Kind -1
// sets these items apart for DeleteKind, and the constant path keeps them at the top: without it a
// name like A_B would land in the folder \A\.
void TWParList::LoadTypeParams(int TypeCode) {
  TAmbQuery& q = Query();
  q.Close();
  TQueryCloser closer(q);
  q.SQL().Assign({QStringLiteral("SELECT Name,'' AS FieldName,Comm,'' AS MainName,"),
                  QStringLiteral("'' AS Sql,-1 AS Kind,0 AS FFlg,0 AS pType, '\\' AS Path"),
                  QStringLiteral("FROM AgrParm WHERE AgrTypeCode=") + SqlIntLiteral(TypeCode)});
  RunQuery(&q, true);
  QString names = FieldListText;
  if (!names.endsWith(QStringLiteral(";Path"), Qt::CaseInsensitive)) names += QStringLiteral(";Path");
  const std::vector<TField*> fields = q.GetFieldList(names);
  LastIndex = -1;
  for (q.First(); !q.Eof(); q.Next()) {
    auto item = std::make_unique<TWPar>();
    item->LoadFromFields(fields);
    Add(std::move(item));
  }
}

// A cell adds one entry to Texts and one to Codes even without markers, so both stay in step with
// the cell index. A column's code is its position plus 1, because 0 stands for [№]: with Sum at
// position 4 the cell "[№] [Sum]" gives "0,5". Columns of other tables and unknown names are left
// out, and a "[" without "]" ends the scan.
void TWParList::ParseCell(TWTblRow& Row, const QString& CellText, const QString& TableName) {
  QStringList codes;
  QString rest = CellText;
  for (;;) {
    const int open = static_cast<int>(rest.indexOf(QLatin1Char('[')));
    if (open < 0) break;
    rest = rest.mid(open + 1);
    const int close = static_cast<int>(rest.indexOf(QLatin1Char(']')));
    if (close < 0) break;
    const QString name = rest.left(close);
    rest = rest.mid(close + 1);
    const int i = IndexOfName(name);
    if (i >= 0 && GetItem(i)->pType == 4) {
      Row.RowType = GetItem(i)->FFlg;
      codes << QString::number(-i);
    } else if (i >= 0 && GetItem(i)->pType == 2 && GetItem(i)->MainName.compare(TableName, Qt::CaseInsensitive) == 0) {
      codes << QString::number(i + 1);
    } else if (i < 0 && name == QStringLiteral("№")) {
      codes << QStringLiteral("0");
    }
  }
  Row.Texts << CellText;
  Row.Codes << codes.join(QLatin1Char(','));
}

bool TWParList::ScanTable(TDocxTemplate& Doc, TDocxMarker& Marker, const QString& TableName, TDocxTable& Table) {
  RowTemplates.Clear();
  try {
    // The table is found through the marker, so the marker may be cut only after that.
    Table = Doc.TableAfter(Marker);
    Doc.Replace(Marker, QString());
    if (!Table.Valid()) return true;
    // Rows above the first "[" stay out: in a table of 3 rows with the first marker in row 1, rows
    // 1 and 2 become templates, the latter even without a marker. No table or no marker leaves
    // RowTemplates empty and is no error.
    int first = -1;
    for (int r = 0; r < Table.RowCount() && first < 0; ++r)
      for (int c = 0; c < Table.CellCount(r); ++c)
        if (Table.CellText(r, c).contains(QLatin1Char('['))) {
          first = r;
          break;
        }
    if (first < 0) return true;
    for (int r = first; r < Table.RowCount(); ++r) {
      TWTblRow* row = RowTemplates.Add();
      row->Start = row->End = r;
      for (int c = 0; c < Table.CellCount(r); ++c) ParseCell(*row, Table.CellText(r, c), TableName);
    }
    return true;
  } catch (const EAmbError& e) {
    AppMessageBox(QStringLiteral("Ошибка при работе с Microsoft Word\r\n") + e.Message(), QGuiApplication::applicationDisplayName(),
                  MB_OK | MB_ICONERROR);
    return false;
  }
}

// A data row without the field, or with NULL in it, counts as type 0, the RowType of template rows
// that hold no row type marker. Null when no template row fits.
TWTblRow* TWParList::FindRowTemplate(TDataSet& DataSet, const TWPar& TablePar) const {
  int value = 0;
  if (!TablePar.FieldName.isEmpty())
    if (const TField* f = DataSet.FindField(TablePar.FieldName)) value = IntOf(f);
  return RowTemplates.FindByRowType(value);
}
