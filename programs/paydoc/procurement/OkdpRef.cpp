/*
 * Implements the two classifiers whose rows hang by ParentID, with the SQL behind their lists and
 * the writes that move a row or assign a code to nomenclature items. The two concrete classes
 * differ in table, windows, nomenclature column and code width; the rest is shared in
 * TIdTreeRefClass. A choice goes from ChooseOkdpCode or ChooseClassifierCode into SelectValue,
 * which resolves typed text to a key, while PrepareSelectWindow picks the level to open.
 * OkdpOrderPreset is global state that is set only for the length of one such choice.
 */
#include "OkdpRef.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "QueryUtils.h"
#include "DataSet.h"
#include "GridOkdp.h"
#include "LogRecAvto.h"
#include "Ord273Ref.h"
#include "SqlUtils.h"

namespace {

TOkdpRefClass* GOkdp = nullptr;
TOkpdRefClass* GOkpd = nullptr;

const bool GRegistered = [] {
  RegisterRefClass<TOkdpRefClass>(kOkdpRef, QStringLiteral("42"), QStringLiteral("ОКДП"));
  RegisterRefClass<TOkpdRefClass>(kOkpdRef, QStringLiteral("44"), QStringLiteral("ОКПД"));
  return true;
}();

void RunLines(TAmbQuery& Q, const QStringList& Lines) {
  Q.SQL().Assign(Lines);
  Q.ExecSQL();
}

}  // namespace

TIdTreeRefClass::TIdTreeRefClass(TRefListClass* List, const QString& TableName, const QString& Caption,
                                 const QString& Table)
    : TGrpRefClass(List, TableName, Caption), FTable(Table) {
  SetAllowDuplicates(false);
}

std::unique_ptr<TTableRec> TIdTreeRefClass::CreateRecord() {
  return std::make_unique<TLogRecAvto>(FTable, QStringLiteral("Id"), GetDatabaseName());
}

// The base mapping runs first, since the lines after it override roles such as the path.
void TIdTreeRefClass::DefineFields() {
  TGrpRefClass::DefineFields();
  // Groups hang by parent Id here, not by path.
  MapField(RefRolePath, QString());
  MapField(RefRoleCode, QStringLiteral("Id"));
  MapField(RefRoleShifr, QStringLiteral("Shifr"));
  MapField(RefRoleName, QStringLiteral("Name"));
  MapField(RefRoleDel, QStringLiteral("Del"));
  MapField(RefRoleFlgGrp, QStringLiteral("flggrp"));
  SetFieldCaption(RefRoleShifr, QStringLiteral("Код"));
  SetAlias(FTable.compare(QStringLiteral("BuhOKDP"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Okdp")
                                                                                         : QStringLiteral("Okpd"));
}

void TIdTreeRefClass::AfterCreate() {
  TGrpRefClass::AfterCreate();
  Zoomed = true;
  ShowTree = false;
}

bool TIdTreeRefClass::DuplicateExists(const TFldsRec* Rec) { return TRefClass::DuplicateExists(Rec); }

// Typed text is looked up only when no key is given, so an existing key wins over the text. A
// match supplies the key of the found row, which lets the base open the selection on it.
bool TIdTreeRefClass::SelectValue(Variant& Key, QString& Text, bool Full, bool Modal) {
  if (!Text.isEmpty() && (Key.IsEmpty() || Key.IsNull() || Key.ToInt() == 0) && FindByShifr(Text, false))
    Key = Record()->FindField(QStringLiteral("Id"))->Value();
  return TGrpRefClass::SelectValue(Key, Text, Full, Modal);
}

void TIdTreeRefClass::PrepareSelectWindow(QWidget* Window) {
  auto* grid = qobject_cast<TGridIdTree*>(Window);
  // With an order preset the list is narrowed by order, so the window is not moved to one row's
  // level.
  if (!grid || OkdpOrderPreset != 0) return;
  Variant key;
  grid->GetStoredKey(key);
  const int id = key.IsNull() || key.IsEmpty() ? 0 : key.ToInt();
  if (id == 0) return;
  TAmbQuery q;
  q.SetDatabaseName(GetDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT ParentID FROM %1 WHERE Id=%2").arg(FTable, SqlIntLiteral(id))});
  RunQuery(&q, true);
  // A missing row or a null parent counts as 0, the top level. For a stored row 57 with ParentID
  // 12 the window opens on group 12.
  const int parent = q.Eof() || q.Fields(0)->IsNull() ? 0 : q.Fields(0)->AsInteger();
  q.Close();
  grid->SetGroupKey(Variant(parent));
}

TOkdpRefClass::TOkdpRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TIdTreeRefClass(List, TableName, Caption, QStringLiteral("BuhOKDP")) {
  GridClass = &TGridOkdp::staticMetaObject;
  TreePanelClass = &TGridTreeOkdp::staticMetaObject;
  EditFormClass = &TFormOkdp::staticMetaObject;
}

TOkpdRefClass::TOkpdRefClass(TRefListClass* List, const QString& TableName, const QString& Caption)
    : TIdTreeRefClass(List, TableName, Caption, QStringLiteral("BuhOKPD")) {
  GridClass = &TGridOkpd::staticMetaObject;
  TreePanelClass = &TGridTreeOkpd::staticMetaObject;
  EditFormClass = &TFormOkpd::staticMetaObject;
}

TOkdpRefClass* OkdpRef() { return CurrentDatabase()->RefList().GetCachedRef(GOkdp, kOkdpRef); }
TOkpdRefClass* OkpdRef() { return CurrentDatabase()->RefList().GetCachedRef(GOkpd, kOkpdRef); }

// The key starts empty, so SelectValue tries Text as a code first. Code is left untouched when the
// answer is false.
bool ChooseClassifierCode(TIdTreeRefClass* Ref, const QString& Text, QString& Code) {
  Variant key;
  QString text = Text;
  if (!Ref || !Ref->SelectValue(key, text, false, true)) return false;
  Code = Ref->Record()->FindField(QStringLiteral("Shifr"))->GetAsString().trimmed();
  return true;
}

bool ChooseOkdpCode(const QString& Text, const QString& OrderText, QString& Code) {
  bool ok = false;
  // Text that is not wholly a number gives 0, hence no narrowing: " 12 " presets 12, "12a" presets
  // 0.
  const int order = OrderText.trimmed().toInt(&ok);
  OkdpOrderPreset = ok ? order : 0;
  // Clears the preset on every way out, an exception included; a value left behind would narrow
  // the next choice as well.
  struct TReset {
    ~TReset() { OkdpOrderPreset = 0; }
  } reset;
  return ChooseClassifierCode(OkdpRef(), Text, Code);
}

// Codes of one character or none are level 0. Otherwise the trailing zeros are cut and the rest
// counted less one, but a single remaining digit still gives 1: "1100000" gives 1, "1110000" gives
// 2, "1111000" gives 3, and all zeros give 0.
int CodeLevel(const QString& Code) {
  if (Code.size() <= 1) return 0;
  qsizetype n = Code.size();
  while (n > 0 && Code.at(n - 1) == QLatin1Char('0')) --n;
  return n > 1 ? int(n - 1) : int(n);
}

QString IdTreeListSql(const QString& Table, const QString& Alias, bool WithOrd, int Group, bool Zoomed,
                      const QString& Where, const QString& OrderBy) {
  const QString g = SqlIntLiteral(Group);
  const QString a = Alias;
  QString rows;  // which Ids the list holds
  // The brackets keep an OR inside the caller's condition from escaping the AND added below.
  QString filter = Where.trimmed().isEmpty() ? QString() : QLatin1Char('(') + Where + QLatin1Char(')');
  QString cte;
  if (Zoomed) {
    QString children = QStringLiteral("COALESCE(%1.ParentID,0)=%2").arg(a, g);
    if (!filter.isEmpty()) children = filter + QStringLiteral(" AND ") + children;
    // The group's own row stands outside the filter, so it stays visible even when it does not
    // match. At the top, Group 0, COALESCE also takes in rows with a null parent.
    filter = Group ? QStringLiteral("(%1.Id=%2 OR (%3))").arg(a, g, children) : children;
  } else if (Group) {
    // One descent with its path kept, so a parent cycle ends it.
    cte = QStringLiteral(
              "WITH RECURSIVE Sub(Id, Lvl, Trail) AS ("
              " SELECT t.Id, 1, ARRAY[%2, t.Id] FROM %1 t WHERE t.ParentID=%2 AND t.Id<>%2"
              " UNION ALL"
              " SELECT c.Id, s.Lvl+1, s.Trail||c.Id FROM %1 c JOIN Sub s ON c.ParentID=s.Id"
              " WHERE s.Lvl<20 AND NOT c.Id=ANY(s.Trail))\n")
              .arg(Table, g);
    // For group 5 with child 8 and grandchild 9 the trails are {5,8} and {5,8,9}; a row already in
    // its trail is not entered again. Group 0 leaves both this condition and the descent out, so
    // the whole table is listed.
    rows = QStringLiteral("WHERE b.Id=%1 OR b.Id IN (SELECT Id FROM Sub)").arg(g);
  }
  // Items are counted per code before the join, so a classifier row is not multiplied by its
  // items. A code without items has a null count.
  const QString nomCol = WithOrd ? QStringLiteral("OKDP") : QStringLiteral("OKPD");
  QStringList sql;
  sql << cte + QStringLiteral("SELECT %1.* FROM (").arg(a)
      << QStringLiteral(" SELECT b.Id, b.ParentID,%1 b.Shifr, b.Del, b.Name, b.FlgGrp,")
             .arg(WithOrd ? QStringLiteral(" b.Ord,") : QString())
      << QStringLiteral(" CASE WHEN COALESCE(b.ParentID,0)=0 THEN 0 ELSE 1 END AS WithParent, n.NomCnt, b.UserID, b.ChgDate")
      << QStringLiteral(" FROM %1 b").arg(Table)
      << QStringLiteral(" LEFT JOIN (SELECT Nom.%1 AS Shifr, COUNT(Nom.KeyNom)::int AS NomCnt FROM Nomenclature Nom"
                        " WHERE Nom.%1<>'' GROUP BY Nom.%1) n ON n.Shifr=b.Shifr")
             .arg(nomCol);
  if (!rows.isEmpty()) sql << QLatin1Char(' ') + rows;
  sql << QStringLiteral(") %1").arg(a);
  if (!filter.isEmpty()) sql << QStringLiteral("WHERE ") + filter;
  QString order = OrderBy.trimmed();
  // The caller may pass the order with or without the words ORDER BY; they are cut because
  // WithParent must come first.
  if (order.startsWith(QStringLiteral("ORDER BY"), Qt::CaseInsensitive)) order = order.mid(8).trimmed();
  sql << QStringLiteral("ORDER BY %1.WithParent").arg(a) + (order.isEmpty() ? QString() : QStringLiteral(", ") + order);
  return sql.join(QLatin1Char('\n'));
}

// Check and update share one transaction. Starting at Node, the query climbs by ParentID and
// counts how often Id turns up; the trail ends the climb if the stored data already holds a cycle.
bool MoveIntoIdGroup(const QString& DatabaseName, const QString& Table, int Id, int Node) {
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  bool moved = false;
  RunInTransaction(&q, [&] {
    // The row under the lock, then the node's ancestors: the row must not be among them.
    RunLines(q, {QStringLiteral("SELECT Id FROM %1 WHERE Id=%2 FOR UPDATE").arg(Table, SqlIntLiteral(Id))});
    q.SQL().Assign({QStringLiteral("WITH RECURSIVE Up(Id, Trail) AS ("
                                   " SELECT t.Id, ARRAY[t.Id] FROM %1 t WHERE t.Id=%2"
                                   " UNION ALL"
                                   " SELECT p.Id, u.Trail||p.Id FROM %1 c JOIN Up u ON c.Id=u.Id"
                                   " JOIN %1 p ON p.Id=c.ParentID WHERE NOT p.Id=ANY(u.Trail))"
                                   " SELECT COUNT(*) FROM Up WHERE Id=%3")
                        .arg(Table, SqlIntLiteral(Node), SqlIntLiteral(Id))});
    q.Open();
    const bool cycle = Node == Id || q.Fields(0)->AsInteger() > 0;
    q.Close();
    // Leaves only the lambda, before the update, so moved stays false and the caller learns of the
    // refusal.
    if (cycle) return;
    RunLines(q, {QStringLiteral("UPDATE %1 SET ParentID=%2, FlgGrp='*' WHERE Id=%3")
                     .arg(Table, SqlIntLiteral(Node), SqlIntLiteral(Id))});
    moved = true;
  });
  return moved;
}

void SetNomenclatureCode(const QString& DatabaseName, const QString& Column, const QString& Code, const QList<int>& Keys) {
  // An empty list would produce "IN ()", which is not valid SQL.
  if (Keys.isEmpty()) return;
  // Column goes into the statement as a bare name, so only these two names are let through.
  if (Column.compare(QStringLiteral("OKDP"), Qt::CaseInsensitive) != 0 &&
      Column.compare(QStringLiteral("OKPD"), Qt::CaseInsensitive) != 0)
    throw EAmbError(QStringLiteral("Неизвестная колонка ") + Column);
  QStringList keys;
  for (int k : Keys) keys << SqlIntLiteral(k);
  TAmbQuery q;
  q.SetDatabaseName(DatabaseName.isEmpty() ? CurrentDatabaseName() : DatabaseName);
  RunInTransaction(&q, [&] {
    RunLines(q, {QStringLiteral("UPDATE Nomenclature SET %1=%2 WHERE keyNom IN (%3)")
                     .arg(Column, SqlStrLiteral(Code), keys.join(QLatin1Char(',')))});
  });
}
