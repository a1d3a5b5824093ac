#include "CardArchive.h"

#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSql.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "StrUtils.h"
#include "ZipPackage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QXmlStreamReader>
#include <map>

namespace {

const QString kComma = QStringLiteral(",");
// A statement of the load is sent when its text would pass this size.
constexpr int kBatchChars = 35000;

QString L(const QString& S) { return S.toLower(); }

void Exec(TAmbQuery& Q, const QString& Text) {
  Q.Close();
  RunQueryLines(&Q, false, {Text});
}

QStringList Column0(TAmbQuery& Q, const QString& Text) {
  Q.Close();
  RunQueryLines(&Q, true, {Text});
  QStringList out;
  for (Q.First(); !Q.Eof(); Q.Next()) out << Q.Fields(0)->AsString();
  Q.Close();
  return out;
}

bool IsIdentity(TAmbQuery& Q, const QString& Table, const QString& Column) {
  return !Column0(Q, QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema=current_schema() AND table_name=") +
                        SqlStrLiteral(L(Table)) + QStringLiteral(" AND column_name=") + SqlStrLiteral(L(Column)) +
                        QStringLiteral(" AND is_identity='YES'"))
              .isEmpty();
}

QString Unquote(const QString& S, QChar Quote) {
  QString out;
  for (int i = 1; i < S.size() - 1; ++i) {
    if (S[i] == Quote) {
      if (i + 1 < S.size() - 1 && S[i + 1] == Quote) {
        out += Quote;
        ++i;
        continue;
      }
      return QString();  // a lone quote inside: not one literal
    }
    out += S[i];
  }
  return out;
}

bool QuotedWell(const QString& S, QChar Quote) {
  if (S.size() < 2 || S.front() != Quote || S.back() != Quote) return false;
  for (int i = 1; i < S.size() - 1; ++i)
    if (S[i] == Quote) {
      if (i + 1 < S.size() - 1 && S[i + 1] == Quote)
        ++i;
      else
        return false;
    }
  return true;
}

}  // namespace

bool SelectCardArchive(QString& File) {
  static QString last;
  TAmbIniFile* ini = SettingsStore();
  const QString dir = ini ? ini->ReadString(QStringLiteral("Import"), QStringLiteral("ToCouInitialDir"), QString()) : QString();
  File = last;
  if (!SelectFileName(File, QString(), dir, QStringLiteral("zip"), QStringLiteral("Файлы импорта|*.zip"), true)) return false;
  last = File;
  if (ini) ini->WriteString(QStringLiteral("Import"), QStringLiteral("ToCouInitialDir"), QFileInfo(File).absolutePath());
  return true;
}

bool ReadCardArchiveParts(const QString& FileName, TZipParts& Parts) {
  QFile f(FileName);
  Parts.clear();
  try {
    if (f.open(QIODevice::ReadOnly)) Parts = UnzipPackage(f.readAll());
  } catch (const EAmbError&) {
    Parts.clear();
  }
  if (Parts.empty()) ShowMessage(QStringLiteral("Архив пуст"));
  return !Parts.empty();
}

const TArchiveNode* TArchiveNode::Find(const QString& N) const {
  for (const TArchiveNode& c : Children) {
    if (c.Name.compare(N, Qt::CaseInsensitive) == 0) return &c;
    if (const TArchiveNode* d = c.Find(N)) return d;
  }
  return nullptr;
}

const TArchiveNode* TArchiveNode::Child(const QString& N) const {
  for (const TArchiveNode& c : Children)
    if (c.Name.compare(N, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QString TArchiveNode::ChildText(const QString& N) const {
  const TArchiveNode* c = Child(N);
  return c ? c->Text : QString();
}

int TArchiveNode::ChildInt(const QString& N, int Default) const {
  bool ok = false;
  const int v = ChildText(N).trimmed().toInt(&ok);
  return ok ? v : Default;
}

bool ParseArchiveXml(const QByteArray& Data, TArchiveNode& Root) {
  Root = TArchiveNode();
  QXmlStreamReader r(Data);
  std::vector<TArchiveNode*> path;
  bool seenRoot = false;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      TArchiveNode* n;
      if (path.empty()) {
        if (seenRoot) return false;
        seenRoot = true;
        n = &Root;
      } else {
        path.back()->Children.emplace_back();
        n = &path.back()->Children.back();
      }
      n->Name = r.name().toString();
      path.push_back(n);
    } else if (r.isEndElement()) {
      path.pop_back();
    } else if (r.isCharacters() && !path.empty()) {
      path.back()->Text += r.text();
    }
  }
  if (r.hasError() || !seenRoot) {
    Root = TArchiveNode();
    return false;
  }
  return true;
}

QStringList SplitArchiveValues(const QString& Text) {
  QStringList out;
  QString cur;
  QChar quote;
  for (const QChar c : Text) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();  // a doubled quote closes and reopens: same text
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char(',')) {
      out << cur.trimmed();
      cur.clear();
      continue;
    }
    cur += c;
  }
  out << cur.trimmed();
  return out;
}

namespace {

// [-+]digits[.digits][e[-+]digits], at least one digit before the exponent.
bool IsNumberText(const QString& V) {
  int i = 0, n = static_cast<int>(V.size()), digits = 0;
  auto isDigit = [&](int k) { return k < n && V[k] >= QLatin1Char('0') && V[k] <= QLatin1Char('9'); };
  if (i < n && (V[i] == QLatin1Char('-') || V[i] == QLatin1Char('+'))) ++i;
  for (; isDigit(i); ++i) ++digits;
  if (i < n && V[i] == QLatin1Char('.'))
    for (++i; isDigit(i); ++i) ++digits;
  if (digits == 0) return false;
  if (i < n && (V[i] == QLatin1Char('e') || V[i] == QLatin1Char('E'))) {
    ++i;
    if (i < n && (V[i] == QLatin1Char('-') || V[i] == QLatin1Char('+'))) ++i;
    if (!isDigit(i)) return false;
    while (isDigit(i)) ++i;
  }
  return i == n;
}

}  // namespace

bool ArchiveLiteral(const QString& Value, QString& Literal) {
  const QString v = Value.trimmed();
  if (v.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0) {
    Literal = QStringLiteral("NULL");
    return true;
  }
  for (const QChar q : {QLatin1Char('\''), QLatin1Char('"')})
    if (QuotedWell(v, q)) {
      Literal = SqlStrLiteral(Unquote(v, q));
      return true;
    }
  if (IsNumberText(v)) {
    Literal = v.startsWith(QLatin1Char('+')) ? v.mid(1) : v;
    return true;
  }
  return false;
}

void ReadArchiveTable(const TArchiveNode& Element, const QStringList& Columns, TArchiveTable& Table) {
  Table = TArchiveTable();
  Table.Name = Element.Name;
  QStringList fields;
  for (const QString& f : Element.ChildText(QStringLiteral("Fields")).split(kComma)) fields << f.trimmed();
  std::vector<int> kept;
  for (int i = 0; i < fields.size(); ++i)
    if (!fields[i].isEmpty() && (Columns.isEmpty() || Columns.contains(L(fields[i])))) {
      kept.push_back(i);
      Table.Fields << fields[i];
    }
  const int n = static_cast<int>(Element.Children.size()) - 1;
  // Rows are found by name once, not by a walk over the children per row.
  QHash<QString, const TArchiveNode*> byName;
  byName.reserve(n + 1);
  for (const TArchiveNode& c : Element.Children) byName.insert(c.Name.toLower(), &c);
  for (int row = 1; row <= n; ++row) {
    const QString where = QStringLiteral("В таблице ") + Table.Name + QStringLiteral(", строка ") + QString::number(row);
    const TArchiveNode* e = byName.value(QLatin1Char('_') + QString::number(row));
    if (!e) throw EAmbError(where + QStringLiteral(": строка отсутствует"));
    const QStringList values = SplitArchiveValues(e->Text);
    if (values.size() != fields.size())
      throw EAmbError(where + QStringLiteral(": значений ") + QString::number(values.size()) + QStringLiteral(", полей ") +
                      QString::number(fields.size()));
    QStringList literals;
    for (int i = 0; i < fields.size(); ++i) {
      QString lit;
      if (!ArchiveLiteral(values[i], lit))
        throw EAmbError(where + QStringLiteral(", поле ") + fields[i] + QStringLiteral(": недопустимое значение ") + values[i]);
      if (std::find(kept.begin(), kept.end(), i) != kept.end()) literals << lit;
    }
    Table.Rows.push_back(literals);
  }
}

void KeepExistingColumns(const TFldsRec* Rec, QString& Fields, QString& Dropped) {
  QString kept;
  Dropped.clear();
  const QString source = Fields;
  int pos = 1, index = 0;
  while (pos <= source.size()) {
    const QString item = NextToken(source, kComma, pos, true);
    if (Rec && Rec->FindField(item.trimmed()))
      AppendDelimited(kept, kComma, item);
    else
      AppendDelimited(Dropped, kComma, QString::number(index));
    ++index;
  }
  Fields = kept;
}

QString DropValuesAt(const QString& Values, const QString& Dropped) {
  QString result;
  int pos = 1, index = 0;
  while (pos <= Values.size()) {
    const QString item = NextToken(Values, kComma, pos, true);
    if (!TokenInList(Dropped, kComma, QString::number(index))) AppendDelimited(result, kComma, item);
    ++index;
  }
  return result;
}

QStringList TableColumns(TAmbQuery& Q, const QString& Table) {
  return Column0(Q, QStringLiteral("SELECT lower(column_name) FROM information_schema.columns WHERE table_schema=current_schema() "
                                   "AND table_name=") +
                        SqlStrLiteral(L(Table)) + QStringLiteral(" ORDER BY ordinal_position"));
}

void LoadStagingTable(TAmbQuery& Q, const TArchiveTable& Table, const QString& Staging, const QString& KeyField, int Cou) {
  if (Table.Rows.empty()) return;
  const QStringList cols = TableColumns(Q, Staging);
  if (cols.isEmpty()) throw EAmbError(QStringLiteral("SQL-объект \"") + Staging + QStringLiteral("\" не найден"));
  const QString key = L(KeyField);
  // The caller read the table against these columns; Cou and NewCouId are never the archive's.
  QStringList names;
  std::vector<int> pick;
  for (int i = 0; i < Table.Fields.size(); ++i) {
    const QString f = L(Table.Fields[i]);
    if (cols.contains(f) && f != QLatin1String("cou") && f != QLatin1String("newcouid") && !names.contains(f)) {
      names << f;
      pick.push_back(i);
    }
  }
  if (names.isEmpty()) return;
  const int keyAt = static_cast<int>(names.indexOf(key));
  QString head = QStringLiteral("INSERT INTO ") + Staging + QLatin1Char('(') + names.join(kComma) + QStringLiteral(",cou) VALUES");
  QString tail;
  if (keyAt >= 0) {
    // Only the archive's own fields: an older archive with fewer of them keeps the rest as staged.
    QStringList sets;
    for (const QString& c : names)
      if (c != key) sets << c + QStringLiteral("=EXCLUDED.") + c;
    tail = QStringLiteral(" ON CONFLICT (cou,") + key + QStringLiteral(") DO ") +
           (sets.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + sets.join(kComma));
  }
  // A key sent twice in one archive: its last row stands, as a second load would leave it.
  std::vector<const QStringList*> rows;
  if (keyAt >= 0) {
    std::map<QString, size_t> at;
    for (const QStringList& r : Table.Rows) {
      const QString k = r[pick[static_cast<size_t>(keyAt)]];
      auto it = at.find(k);
      if (it == at.end()) {
        at.emplace(k, rows.size());
        rows.push_back(&r);
      } else {
        rows[it->second] = &r;
      }
    }
  } else {
    for (const QStringList& r : Table.Rows) rows.push_back(&r);
  }
  QString batch;
  const QString cou = QLatin1Char(',') + SqlIntLiteral(Cou) + QLatin1Char(')');
  for (const QStringList* r : rows) {
    QStringList vals;
    for (int i : pick) vals << (*r)[i];
    const QString one = QLatin1Char('(') + vals.join(kComma) + cou;
    if (!batch.isEmpty() && head.size() + batch.size() + one.size() + tail.size() > kBatchChars) {
      Exec(Q, head + batch + tail);
      batch.clear();
    }
    if (!batch.isEmpty()) batch += kComma;
    batch += one;
  }
  if (!batch.isEmpty()) Exec(Q, head + batch + tail);
  if (keyAt >= 0)
    Exec(Q, QStringLiteral("SELECT setval(pg_get_serial_sequence(") + SqlStrLiteral(L(Staging)) + kComma + SqlStrLiteral(key) +
                QStringLiteral("),GREATEST(COALESCE(MAX(") + key + QStringLiteral("),0),1)) FROM ") + Staging);
}

void CreateUnmatchedRows(TAmbQuery& Q, const QString& Table, const QString& KeyField, const QString& Condition, int Cou) {
  const QString staging = QStringLiteral("Cou") + Table;
  const QString key = L(KeyField);
  const QString c = SqlIntLiteral(Cou);
  const QStringList keys = Column0(Q, QStringLiteral("SELECT ") + key + QStringLiteral(" FROM ") + staging + QStringLiteral(" WHERE cou=") +
                                          c + QStringLiteral(" AND COALESCE(newcouid,0)=0") +
                                          (Condition.isEmpty() ? QString() : QStringLiteral(" AND ") + Condition) +
                                          QStringLiteral(" ORDER BY ") + key);
  if (keys.isEmpty()) return;
  const QStringList own = TableColumns(Q, Table), staged = TableColumns(Q, staging);
  const bool nomenclature = L(Table) == QLatin1String("nomenclature");
  QStringList names, exprs;
  for (const QString& col : own) {
    if (col == key || !staged.contains(col)) continue;
    names << col;
    if (nomenclature && col == QLatin1String("path"))
      exprs << SqlStrLiteral(QStringLiteral("\\"));
    else if (nomenclature && col == QLatin1String("codeizm"))
      // The branch's unit code means nothing here: take the own unit it was matched or created as.
      exprs << QStringLiteral("CASE WHEN COALESCE(s.codeizm,0)=0 THEN s.codeizm ELSE (SELECT r.newcouid FROM CouReference r WHERE r.cou=") + c +
                   QStringLiteral(" AND r.code=s.codeizm) END");
    else
      exprs << QStringLiteral("s.") + col;
  }
  if (nomenclature && !names.contains(QLatin1String("path")) && own.contains(QLatin1String("path"))) {
    names << QStringLiteral("path");
    exprs << SqlStrLiteral(QStringLiteral("\\"));
  }
  const bool identity = IsIdentity(Q, Table, key);
  if (!identity) Exec(Q, QStringLiteral("SELECT AmbSerialize(") + SqlStrLiteral(L(Table)) + QStringLiteral(")"));
  for (const QString& k : keys) {
    const QString from = QStringLiteral(" FROM ") + staging + QStringLiteral(" s WHERE s.cou=") + c + QStringLiteral(" AND s.") + key +
                         QLatin1Char('=') + SqlIntLiteral(k.toInt());
    const QString insert =
        identity ? QStringLiteral("INSERT INTO ") + Table + QLatin1Char('(') + names.join(kComma) + QStringLiteral(") SELECT ") +
                       exprs.join(kComma) + from + QStringLiteral(" RETURNING ") + key
                 : QStringLiteral("INSERT INTO ") + Table + QLatin1Char('(') + key + kComma + names.join(kComma) +
                       QStringLiteral(") SELECT (SELECT COALESCE(MAX(") + key + QStringLiteral("),0)+1 FROM ") + Table + QStringLiteral("),") +
                       exprs.join(kComma) + from + QStringLiteral(" RETURNING ") + key;
    const QStringList made = Column0(Q, insert);
    if (made.isEmpty()) continue;
    Exec(Q, QStringLiteral("UPDATE ") + staging + QStringLiteral(" SET newcouid=") + SqlIntLiteral(made.front().toInt()) +
                QStringLiteral(" WHERE cou=") + c + QStringLiteral(" AND ") + key + QLatin1Char('=') + SqlIntLiteral(k.toInt()));
  }
}

namespace {

void Match(TAmbQuery& Q, const QString& Staging, const QString& Own, const QString& Key, const QString& Cond, int Cou) {
  Exec(Q, QStringLiteral("UPDATE ") + Staging + QStringLiteral(" Dst SET newcouid=Src.") + Key + QStringLiteral(" FROM ") + Own +
              QStringLiteral(" Src WHERE ") + Cond + QStringLiteral(" AND COALESCE(Dst.newcouid,0)=0 AND Dst.cou=") + SqlIntLiteral(Cou));
}

}  // namespace

void MatchStagedReferences(TAmbQuery& Q, int Cou, bool Assets) {
  const QString c = SqlIntLiteral(Cou);
  Match(Q, QStringLiteral("CouReference"), QStringLiteral("reference"), QStringLiteral("code"),
        QStringLiteral("Dst.name=Src.name AND Dst.type=Src.type"), Cou);
  CreateUnmatchedRows(Q, QStringLiteral("Reference"), QStringLiteral("code"), QStringLiteral("type=") + SqlStrLiteral(QStringLiteral("ед.изм.")),
                      Cou);
  if (Assets)
    CreateUnmatchedRows(Q, QStringLiteral("Reference"), QStringLiteral("code"), QStringLiteral("type=") + SqlStrLiteral(QStringLiteral("DragMet")),
                        Cou);
  Match(Q, QStringLiteral("CouNomenclature"), QStringLiteral("Nomenclature"), QStringLiteral("keynom"),
        QStringLiteral("Dst.name=Src.name AND COALESCE(Dst.codeizm,0)=COALESCE(Src.codeizm,0)"), Cou);
  Match(Q, QStringLiteral("CouNomenclature"), QStringLiteral("Nomenclature"), QStringLiteral("keynom"),
        QStringLiteral("Dst.name=Src.name AND EXISTS (SELECT 1 FROM CouReference Ref WHERE Ref.code=Dst.codeizm AND Ref.cou=") + c +
            QStringLiteral(" AND Ref.newcouid<>0 AND Ref.newcouid=COALESCE(Src.codeizm,0))"),
        Cou);
  CreateUnmatchedRows(Q, QStringLiteral("Nomenclature"), QStringLiteral("keynom"), QString(), Cou);
  Match(Q, QStringLiteral("Cousubdivision"), QStringLiteral("subdivision"), QStringLiteral("ikey"), QStringLiteral("Dst.name=Src.name"), Cou);
  Match(Q, QStringLiteral("CouBuhSrcFin"), QStringLiteral("BuhSrcFin"), QStringLiteral("id"), QStringLiteral("Dst.name=Src.name"), Cou);
  Match(Q, QStringLiteral("CouEmployee"), QStringLiteral("Employee"), QStringLiteral("keyemp"),
        QStringLiteral("Dst.family IS NOT DISTINCT FROM Src.family AND Dst.name IS NOT DISTINCT FROM Src.name AND Dst.patronymic IS NOT "
                       "DISTINCT FROM Src.patronymic"),
        Cou);
  Match(Q, QStringLiteral("Coubuhplan"), QStringLiteral("buhplan"), QStringLiteral("code"),
        QStringLiteral("Dst.path=Src.path AND Dst.name=Src.name AND ") + PlanIdCondSql(QStringLiteral("Src.Plan_Id")), Cou);
  if (!Assets)
    Match(Q, QStringLiteral("Coustorcarddef"), QStringLiteral("storcarddef"), QStringLiteral("keycard"), QStringLiteral("Dst.name=Src.name"),
          Cou);
}
