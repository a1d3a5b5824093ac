/*
 * Moves a legal entity into the table Flat, and checks, reports, removes or updates rows of a
 * reference. The move and the usage check start from AmbDepend, which names the columns that hold
 * a table's keys and the condition marking the relevant rows. ReadMoveDependencies sorts those
 * columns into blocking and repointable ones, and MoveFirmToFlat acts on that split.
 * BuildUsageCheck fills a temporary table, which UsageReport and UnusedCount then read until
 * DropUsageCheck removes it. The remaining functions work on a list of chosen keys.
 */
#include "FirmUtils.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbUtils.h"
#include "CustomRef.h"
#include "DataSet.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QRegularExpression>
#include <memory>

namespace {

// PostgreSQL keeps a temporary table private to its session, so the building, reading and dropping
// functions have to run on the same connection.
const QString kCheckTable = QStringLiteral("tmp_TmpCheck");
constexpr int kCheckBatch = 100;

std::unique_ptr<TAmbQuery> RefQuery(const TCustomRef& Ref) {
  auto q = std::make_unique<TAmbQuery>();
  q->SetDatabaseName(Ref.GetDatabaseName());
  return q;
}

// The brackets keep an OR inside a stored condition from escaping the AND before it: without them,
// K=5 AND A=1 OR B=2 would also take rows with another key.
QString Bracketed(const QString& Cond) { return QLatin1Char('(') + Cond + QLatin1Char(')'); }

bool SameColumn(const TDependItem& A, const TDependItem& B) {
  return A.DstTbl.compare(B.DstTbl, Qt::CaseInsensitive) == 0 && A.DstCol.compare(B.DstCol, Qt::CaseInsensitive) == 0;
}

// Returns the dependencies of SrcTable that pass UsableRefDependItems. ExtWhere stays unset here;
// ReadMoveDependencies fills it for shared columns.
std::vector<TDependItem> Usable(TCustomRef& Ref, const QString& SrcTable) {
  auto q = RefQuery(Ref);
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT DstTbl, DstCol, DstWhere FROM AmbDepend"),
                                QStringLiteral("WHERE upper(SrcTbl) = upper(") + SqlStrLiteral(SrcTable) + QLatin1Char(')'),
                                QStringLiteral("ORDER BY DstTbl, DstCol")});
  std::vector<TRefDependItem> rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back({q->Fields(0)->AsString().trimmed(), q->Fields(1)->AsString().trimmed(), q->Fields(2)->AsString().trimmed()});
  q->Close();
  std::vector<TDependItem> result;
  for (const TRefDependItem& r : UsableRefDependItems(rows, Ref.GetDatabaseName())) {
    TDependItem d;
    d.DstTbl = r.DstTbl;
    d.DstCol = r.DstCol;
    d.DstWhere = r.DstWhere;
    result.push_back(d);
  }
  return result;
}

QString UseLine(const TDependItem& D, int Count) {
  return QStringLiteral("Таблица: ") + D.DstTbl + QStringLiteral(" Поле: ") + D.DstCol + QStringLiteral(" Встречается: ") +
         QString::number(Count) + QStringLiteral(" раз(а)");
}

}  // namespace

// A column listed for both tables can hold either kind of key, so its rows can be repointed to the
// new flat. A column listed only for the legal entities has nowhere to point after the move and
// blocks it; one listed only for Flat is ignored.
TMoveDepends ReadMoveDependencies(TCustomRef& Ref) {
  const std::vector<TDependItem> firm = Usable(Ref, Ref.GetTableName());
  const std::vector<TDependItem> flat = Usable(Ref, QStringLiteral("Flat"));
  TMoveDepends result;
  for (const TDependItem& f : flat) {
    for (const TDependItem& e : firm) {
      if (!SameColumn(f, e)) continue;
      // The copy keeps the flat's condition in DstWhere, the state rows must have after the move,
      // while ExtWhere takes the legal entity's condition, which picks the rows to change.
      TDependItem shared = f;
      shared.ExtWhere = e.DstWhere;
      // The agreements' correspondent cannot be moved: it blocks, counted over the rows that
      // mean a legal entity (the legal entities' condition).
      if (shared.DstTbl.compare(QLatin1String("AgrHdr"), Qt::CaseInsensitive) == 0 &&
          shared.DstCol.compare(QLatin1String("CorCode"), Qt::CaseInsensitive) == 0) {
        // DependCount looks at DstWhere only, so the legal entity's condition has to replace the
        // flat's or the wrong rows would be counted.
        shared.DstWhere = e.DstWhere;
        result.Blocking.push_back(shared);
      } else {
        result.Repoint.push_back(shared);
      }
      // The first match is enough; going on could add the same column twice.
      break;
    }
  }
  for (const TDependItem& e : firm) {
    // The agreements' column is in both lists, so this test keeps it from being added to Blocking
    // a second time.
    const bool shared = std::any_of(flat.begin(), flat.end(), [&](const TDependItem& f) { return SameColumn(f, e); });
    if (!shared) result.Blocking.push_back(e);
  }
  return result;
}

// Turns a condition made of equalities into a SET list: "A=1 AND B=2" becomes "A=1 , B=2". It
// works on the text alone, so it suits only equalities joined by AND.
QString ConditionAsAssignments(const QString& Where) {
  static const QRegularExpression kAnd(QStringLiteral("\\bAND\\b"), QRegularExpression::CaseInsensitiveOption);
  QString s = Where;
  return s.replace(kAnd, QStringLiteral(","));
}

int DependCount(TCustomRef& Ref, const TDependItem& Item, const Variant& Key) {
  auto q = RefQuery(Ref);
  QStringList sql{QStringLiteral("SELECT COUNT(*)"), QStringLiteral("FROM ") + Item.DstTbl,
                  QStringLiteral("WHERE ") + Item.DstCol + QLatin1Char('=') + SqlVarLiteral(Key)};
  if (!Item.DstWhere.trimmed().isEmpty()) sql << QStringLiteral("   AND ") + Bracketed(Item.DstWhere);
  RunQueryLines(q.get(), true, sql);
  return q->Fields(0)->AsInteger();
}

TMoveResult MoveFirmToFlat(TCustomRef& Ref, const TMoveDepends& Depends, const Variant& Key) {
  TMoveResult result;
  for (const TDependItem& d : Depends.Blocking) {
    const int n = DependCount(Ref, d, Key);
    if (n != 0) result.Lines << UseLine(d, n);
  }
  // Every blocking column is counted before this return, so the user sees the full list of uses at
  // once, and nothing has been changed yet.
  if (!result.Lines.isEmpty()) return result;
  if (!Ref.ReadByCode(Key)) throw EAmbError(QStringLiteral("Запись не найдена!"));
  const TTableRec* firm = Ref.Record();
  auto text = [&](const char* c) {
    const TFldRec* f = firm->FindField(QLatin1String(c));
    return f ? f->GetAsString().trimmed() : QString();
  };
  const QString shifr = Ref.HasShifrField() ? Ref.FieldByRole(RefRoleShifr)->GetAsString().trimmed() : QString();
  const QString name = text("name");
  const QString address = text("address");
  // The guid and the texts above are copied out now, because the row is removed before the link
  // record that needs the guid is written.
  const Variant guid = firm->FindField(QStringLiteral("GuidID")) ? firm->FindField(QStringLiteral("GuidID"))->Value() : Variant::Null();

  auto flat = TCustomRef::CreateTableRec<TTableRec>(Ref.GetDatabaseName(), QStringLiteral("Flat"), QStringLiteral("KeyCnt"),
                                                    QStringLiteral("KeyCnt"));
  auto q = RefQuery(Ref);
  // The order matters: the insert yields the key that the updates write, the references leave the
  // old row before it is removed, and the link comes last with both keys.
  RunInTransaction(q.get(), [&] {
    flat->ClearValues();
    auto set = [&](const char* c, const QString& v) {
      if (TFldRec* f = flat->FindField(QLatin1String(c))) f->SetAsString(v);
    };
    set("Path", QStringLiteral("\\"));
    set("FlgGrp", QString());
    set("NumCnt", shifr);
    set("Address", address);
    set("FIO", name);
    // The Patronymic column signals a table with a split name; only then are Family, Name and
    // Patronymic filled besides FIO.
    if (flat->FindField(QStringLiteral("Patronymic"))) {
      QString family, first, patronymic;
      SplitPersonName(name, family, first, patronymic);
      set("Family", family);
      set("Name", first);
      set("Patronymic", patronymic);
    }
    if (!flat->InsertRaising()) throw EAmbError(QStringLiteral("Ошибка"));
    result.NewKey = flat->FieldByName(QStringLiteral("KeyCnt"))->GetAsInteger();
    const QString newKey = QString::number(result.NewKey);
    for (const TDependItem& d : Depends.Repoint) {
      // For example, with column C, new key 57, old key 12, flat condition T=2 and legal entity
      // condition T=1, the statement is UPDATE ... SET C = 57,T=2 WHERE C = 12 AND (T=1).
      QString assign = d.DstCol + QStringLiteral(" = ") + newKey;
      if (!d.DstWhere.trimmed().isEmpty()) assign += QLatin1Char(',') + ConditionAsAssignments(d.DstWhere);
      QStringList sql{QStringLiteral("UPDATE ") + d.DstTbl + QStringLiteral(" SET"), QStringLiteral("  ") + assign,
                      QStringLiteral("WHERE ") + d.DstCol + QStringLiteral(" = ") + SqlVarLiteral(Key)};
      // Old key 12 in this column may also mean a flat with that number; without this condition
      // the flat's references would be repointed too.
      if (!d.ExtWhere.trimmed().isEmpty()) sql << QStringLiteral("  AND ") + Bracketed(d.ExtWhere);
      RunQueryLines(q.get(), false, sql);
    }
    RunQueryLines(q.get(), false, {RefRowRemovalSql(Ref, Key)});
    RunQueryLines(q.get(), false, {TablesLinkInsertSql(Ref, Ref.GetTableName(), Key, guid, QStringLiteral("Flat"), Variant(result.NewKey), Variant::Null())});
  });
  // Set only after the transaction has returned; an exception inside it skips this line.
  result.Moved = true;
  return result;
}

// Builds one row per key with a counter column for each dependency and a total. Cnt0 belongs to
// Depends[0], Cnt1 to Depends[1] and so on, so UsageReport must get the same vector in the same
// order.
bool BuildUsageCheck(TCustomRef& Ref, const std::vector<Variant>& Keys, std::vector<TDependItem>& Depends, int* Batches) {
  Depends = Usable(Ref, Ref.GetTableName());
  if (Batches) *Batches = 0;
  // No table is created in this case, so after false the caller has nothing to report from.
  if (Depends.empty()) return false;
  auto q = RefQuery(Ref);
  QStringList columns{QStringLiteral("ID INTEGER GENERATED BY DEFAULT AS IDENTITY,"), QStringLiteral("Code INTEGER NULL,")};
  for (size_t i = 0; i < Depends.size(); ++i) columns << QStringLiteral("Cnt") + QString::number(i) + QStringLiteral(" INTEGER NULL,");
  columns << QStringLiteral("CntAll INTEGER NULL");
  // The pg_temp prefix limits the drop to this session's temporary table; a permanent table of the
  // same name is not touched.
  RunQueryLines(q.get(), false, {QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + kCheckTable});
  RunQueryLines(q.get(), false, QStringList{QStringLiteral("CREATE TEMP TABLE ") + kCheckTable + QStringLiteral(" (")} + columns + QStringList{QStringLiteral(")")});
  QStringList rows;
  auto flush = [&] {
    if (rows.isEmpty()) return;
    RunQueryLines(q.get(), false, {QStringLiteral("INSERT INTO ") + kCheckTable + QStringLiteral("(Code) VALUES ") + rows.join(QLatin1Char(','))});
    rows.clear();
    if (Batches) ++*Batches;
  };
  for (const Variant& k : Keys) {
    if (RefKeyIsEmpty(k)) continue;
    rows << QLatin1Char('(') + SqlVarLiteral(k) + QLatin1Char(')');
    // The test follows the append, so a full batch holds 101 rows: 250 keys go out as 101, 101 and
    // 48, and Batches ends at 3.
    if (rows.size() > kCheckBatch) flush();
  }
  flush();
  // Grows along with the loop into CntAll = 0 + COALESCE(Cnt0,0) + COALESCE(Cnt1,0) and so on. It
  // runs after the loop because it reads the counters the loop fills.
  QStringList sum{QStringLiteral("UPDATE ") + kCheckTable + QStringLiteral(" SET"), QStringLiteral("  CntAll = 0")};
  for (size_t i = 0; i < Depends.size(); ++i) {
    const TDependItem& d = Depends[i];
    const QString cnt = QStringLiteral("Cnt") + QString::number(i);
    // Counts, for each key in the check table, the matching rows of one dependent column in a
    // single statement instead of one query per key.
    QStringList sql{QStringLiteral("UPDATE ") + kCheckTable + QStringLiteral(" Dst SET"),
                    QStringLiteral("   ") + cnt + QStringLiteral(" = COALESCE((SELECT COUNT(*)"),
                    QStringLiteral("     FROM ") + d.DstTbl, QStringLiteral("     WHERE ") + d.DstCol + QStringLiteral(" = Dst.Code")};
    if (!d.DstWhere.trimmed().isEmpty()) sql << QStringLiteral("     AND ") + Bracketed(d.DstWhere);
    sql << QStringLiteral("   ),0)");
    RunQueryLines(q.get(), false, sql);
    sum << QStringLiteral("  + COALESCE(") + cnt + QStringLiteral(",0)");
  }
  RunQueryLines(q.get(), false, sum);
  return true;
}

void DropUsageCheck(TCustomRef& Ref) {
  auto q = RefQuery(Ref);
  DropTableQuiet(q.get(), kCheckTable);
}

QStringList UsageReport(TCustomRef& Ref, const std::vector<TDependItem>& Depends, int& Count) {
  const QString rule = QStringLiteral("------------------------------------------");
  auto q = RefQuery(Ref);
  // The inner join drops keys that no longer have a row in the reference table, and rows with a
  // zero total are left out. Count therefore gives the entities in use, not the lines of text.
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT"), QStringLiteral("  Frm.") + Ref.FieldName(RefRoleName) + QStringLiteral(" AS FrmName, Tmp.*"),
                                QStringLiteral("FROM ") + kCheckTable + QStringLiteral(" Tmp"),
                                QStringLiteral("JOIN ") + Ref.GetTableName() + QStringLiteral(" Frm ON Frm.") + Ref.FieldName(RefRoleCode) +
                                    QStringLiteral("=Tmp.Code"),
                                QStringLiteral("WHERE COALESCE(Tmp.CntAll,0) <> 0"), QStringLiteral("ORDER BY 1")});
  QStringList lines;
  Count = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    ++Count;
    lines << q->FieldByName(QStringLiteral("FrmName"))->AsString().trimmed() << rule;
    for (size_t i = 0; i < Depends.size(); ++i) {
      const int n = q->FieldByName(QStringLiteral("Cnt") + QString::number(i))->AsInteger();
      if (n != 0) lines << UseLine(Depends[i], n);
    }
    lines << rule << QString();
  }
  return lines;
}

// There is no join here, so a key without a row in the reference table counts as unused as well.
int UnusedCount(TCustomRef& Ref) {
  auto q = RefQuery(Ref);
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT COUNT(*) FROM ") + kCheckTable, QStringLiteral("WHERE COALESCE(CntAll,0) = 0")});
  return q->Fields(0)->AsInteger();
}

void RemoveRefRows(TCustomRef& Ref, const std::vector<Variant>& Keys) {
  std::vector<Variant> keys;
  for (const Variant& k : Keys)
    if (!RefKeyIsEmpty(k)) keys.push_back(k);
  // With nothing but empty keys, no transaction is started.
  if (keys.empty()) return;
  auto q = RefQuery(Ref);
  RunInTransaction(q.get(), [&] {
    for (const Variant& k : keys) {
      // The link record is written first, so the guid is obtained while the row has not yet been
      // removed.
      RunQueryLines(q.get(), false, {TablesLinkInsertSql(Ref, Ref.GetTableName(), k, RefRowGuid(Ref, k), QStringLiteral("Удален"), Variant::Null(),
                                                         Variant::Null())});
      RunQueryLines(q.get(), false, {RefRowRemovalSql(Ref, k)});
    }
  });
}

std::vector<TBankOfRows> BanksOfRows(TCustomRef& Ref, const std::vector<Variant>& KeyList) {
  std::vector<TBankOfRows> banks;
  const QString Keys = KeyListText(KeyList);
  // An empty list would produce IN (), which is a syntax error in SQL; ChangeRowsBank guards
  // against it in the same way.
  if (Keys.isEmpty()) return banks;
  auto q = RefQuery(Ref);
  // Gives one entry per bank name. The two maxima are taken separately, so where rows of one bank
  // differ, MFO and KaBank may come from different rows.
  RunQueryLines(q.get(), true, {QStringLiteral("SELECT NameBank, MAX(MFO) MFO, MAX(KaBank) KaBank"), QStringLiteral("FROM ") + Ref.GetTableName(),
                                QStringLiteral("WHERE ") + Ref.FieldName(RefRoleCode) + QStringLiteral(" IN (") + Keys + QLatin1Char(')'),
                                QStringLiteral("GROUP BY NameBank")});
  for (q->First(); !q->Eof(); q->Next())
    banks.push_back({q->Fields(0)->AsString(), q->Fields(1)->AsString(), q->Fields(2)->AsString()});
  return banks;
}

void ChangeRowsBank(TCustomRef& Ref, const std::vector<Variant>& KeyList, const QString& NameBank, const QString& MFO,
                    const QString& Kabank) {
  const QString Keys = KeyListText(KeyList);
  if (Keys.isEmpty()) return;
  auto q = RefQuery(Ref);
  // All three columns are overwritten in every chosen row, so an empty argument replaces the value
  // that was there.
  RunQueryLines(q.get(), false, {QStringLiteral("UPDATE ") + Ref.GetTableName() + QStringLiteral(" SET "),
                                 QStringLiteral("  NameBank=") + SqlStrLiteral(NameBank) + QLatin1Char(','),
                                 QStringLiteral("  Mfo=") + SqlStrLiteral(MFO) + QLatin1Char(','), QStringLiteral("  KaBank=") + SqlStrLiteral(Kabank),
                                 QStringLiteral("WHERE ") + Ref.FieldName(RefRoleCode) + QStringLiteral(" IN (") + Keys + QLatin1Char(')')});
}
