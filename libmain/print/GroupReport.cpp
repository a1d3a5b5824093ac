#include "GroupReport.h"

#include "AmbEditCustom.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateTexts.h"
#include "DisplayFormats.h"
#include "FormString.h"
#include "LogRecCustom.h"
#include "QueryUtils.h"
#include "SqlUtils.h"

#include <QtCore/QDataStream>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <algorithm>

namespace {

const QString kGrpLineFormat = QStringLiteral("title;field[;alias][;selalias][;width]");
const QString kSumLineFormat = QStringLiteral("title;field;alias[;format]");
constexpr quint32 kStreamMagic = 0x51475246;  // "QGRF"

[[noreturn]] void RaiseLineError(const QString& Format) {
  throw EGroupsError(QStringLiteral("TQGroups: Ошибка в формате строки.\nДолжно быть:") + Format);
}

// The items of a column line: split at ";" from the left, the last item keeps the rest.
QStringList SplitLine(const QString& Line, int MaxItems) {
  QStringList items;
  int start = 0;
  while (items.size() < MaxItems - 1) {
    const int pos = Line.indexOf(QLatin1Char(';'), start);
    if (pos < 0) break;
    items << Line.mid(start, pos - start);
    start = pos + 1;
  }
  items << Line.mid(start);
  return items;
}

QString Item(const QStringList& Items, int Index) { return Index < Items.size() ? Items[Index] : QString(); }

bool IsTextType(TFieldType T) { return IsStringFieldType(T); }

// The names of a column list, split at the commas outside quotes.
QStringList SplitNames(const QString& Names) {
  QStringList out;
  QString current;
  bool quoted = false;
  for (const QChar c : Names) {
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (c == QLatin1Char(',') && !quoted) {
      out << current.trimmed();
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.trimmed().isEmpty() || !out.isEmpty()) out << current.trimmed();
  return out;
}

// A column name as the server tells names apart: quoted as written, plain in lower case.
QString NameKey(const QString& Name) {
  if (Name.size() >= 2 && Name.startsWith(QLatin1Char('"')) && Name.endsWith(QLatin1Char('"')))
    return Name.mid(1, Name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
  return Name.toLower();
}

QString StagedGroupName(int Index) { return QStringLiteral("_g%1").arg(Index); }
QString StagedKeyName(int Index) { return QStringLiteral("_u%1").arg(Index); }

void WriteBase(QDataStream& S, const TQGrpField& F) {
  S << F.Alias << F.FieldName << F.Title << F.Visible << F.DisplayFormat << qint32(F.DefaultWidth);
}

void ReadBase(QDataStream& S, TQGrpField& F) {
  qint32 width = 0;
  S >> F.Alias >> F.FieldName >> F.Title >> F.Visible >> F.DisplayFormat >> width;
  F.DefaultWidth = width;
}

QDataStream& CheckedStream(QDataStream& S) {
  if (S.status() != QDataStream::Ok) throw EGroupsError(QStringLiteral("TQGroups: поток столбцов поврежден"));
  return S;
}

}  // namespace

// ---- collections ----

void TSummedFields::LoadFromStrings(const QStringList& List) {
  TSummedFields loaded;
  for (const QString& line : List) {
    const QStringList items = SplitLine(line, 4);
    if (Item(items, 0).isEmpty() || Item(items, 1).isEmpty()) RaiseLineError(kSumLineFormat);
    TQSummed* s = loaded.Add();
    s->Title = items[0];
    s->FieldName = items[1];
    s->Alias = Item(items, 2).trimmed();
    if (s->Alias.isEmpty()) s->Alias = s->FieldName;
    s->DisplayFormat = Item(items, 3);
  }
  Assign(loaded);
}

void TSummedFields::SaveToStream(QIODevice& Stream) const {
  QDataStream s(&Stream);
  s << kStreamMagic << qint32(Count());
  for (int i = 0; i < Count(); ++i) {
    WriteBase(s, *Items(i));
    s << Items(i)->IsCurrency;
  }
}

void TSummedFields::LoadFromStream(QIODevice& Stream) {
  QDataStream s(&Stream);
  quint32 magic = 0;
  qint32 count = 0;
  CheckedStream(s >> magic >> count);
  if (magic != kStreamMagic || count < 0) throw EGroupsError(QStringLiteral("TQGroups: поток столбцов поврежден"));
  TSummedFields loaded;
  for (int i = 0; i < count; ++i) {
    TQSummed* item = loaded.Add();
    ReadBase(s, *item);
    CheckedStream(s >> item->IsCurrency);
  }
  Assign(loaded);
}

void TGroupedFields::LoadFromStrings(const QStringList& List) {
  TGroupedFields loaded;
  for (const QString& line : List) {
    const QStringList items = SplitLine(line, 5);
    if (Item(items, 0).isEmpty() || Item(items, 1).isEmpty()) RaiseLineError(kGrpLineFormat);
    TQGrouped* g = loaded.Add();
    g->Title = items[0];
    g->FieldName = items[1];
    g->Alias = Item(items, 2).trimmed();
    if (g->Alias.isEmpty()) g->Alias = g->FieldName;
    g->SelectAlias = Item(items, 3).trimmed();
    const QString width = Item(items, 4).trimmed();
    if (!g->SelectAlias.isEmpty() && !width.isEmpty()) {
      bool ok = false;
      g->DefaultWidth = width.toInt(&ok);
      if (!ok) RaiseLineError(kGrpLineFormat);
    }
  }
  Assign(loaded);
}

void TGroupedFields::SaveToStream(QIODevice& Stream) const {
  QDataStream s(&Stream);
  s << kStreamMagic << qint32(Count());
  for (int i = 0; i < Count(); ++i) {
    const TQGrouped& g = *Items(i);
    WriteBase(s, g);
    s << g.SelectAlias << g.SelectOnly << g.IsString << g.KeepType << g.SqlType << qint32(g.DataType);
  }
}

void TGroupedFields::LoadFromStream(QIODevice& Stream) {
  QDataStream s(&Stream);
  quint32 magic = 0;
  qint32 count = 0;
  CheckedStream(s >> magic >> count);
  if (magic != kStreamMagic || count < 0) throw EGroupsError(QStringLiteral("TQGroups: поток столбцов поврежден"));
  TGroupedFields loaded;
  for (int i = 0; i < count; ++i) {
    TQGrouped* g = loaded.Add();
    ReadBase(s, *g);
    qint32 type = 0;
    CheckedStream(s >> g->SelectAlias >> g->SelectOnly >> g->IsString >> g->KeepType >> g->SqlType >> type);
    g->DataType = static_cast<TFieldType>(type);
  }
  Assign(loaded);
}

TQGrouped* TGroupedFields::FieldByName(const QString& Name) const {
  TQGrouped* g = FindByFieldName(Name);
  if (!g) throw EGroupsError(QStringLiteral("Поле \"") + Name + QStringLiteral("\" не найдено"));
  return g;
}

// ---- SQL builder ----

void TGroupsSql::AddJoinLines(QStringList& Lines) {
  const TGroupedFields& grp = Groups.GrpFields();
  for (int i = 0; i < grp.VisibleCount(); ++i)
    if (!grp.VisibleItem(i)->SelectAlias.isEmpty()) Lines << grp.VisibleItem(i)->SelectAlias;
}

QString TGroupsSql::SubtotalColumns(int Level) {
  Q_UNUSED(Level);
  QStringList names;
  for (int i = 0; i < Groups.SumFields().VisibleCount(); ++i)
    names << TQGroups::AliasSql(Groups.SumFields().VisibleItem(i)->Alias);
  return names.join(QLatin1Char(','));
}

QString TGroupsSql::SubtotalValues(int Level) {
  Q_UNUSED(Level);
  QStringList values;
  for (int i = 0; i < Groups.SumFields().VisibleCount(); ++i)
    values << QStringLiteral("SUM(") + TQGroups::AliasSql(Groups.SumFields().VisibleItem(i)->Alias) + QLatin1Char(')');
  return values.join(QLatin1Char(','));
}

QString TGroupsSql::TotalColumns() {
  QStringList names{QStringLiteral("tmp_type")};
  for (int i = 0; i < Groups.SumFields().VisibleCount(); ++i)
    names << TQGroups::AliasSql(Groups.SumFields().VisibleItem(i)->Alias);
  return names.join(QLatin1Char(','));
}

QString TGroupsSql::TotalValues() {
  QStringList values{QStringLiteral("2")};
  for (int i = 0; i < Groups.SumFields().VisibleCount(); ++i)
    values << TotalSumExpr(TQGroups::AliasSql(Groups.SumFields().VisibleItem(i)->Alias));
  return values.join(QLatin1Char(','));
}

QString TGroupsSql::TotalSumExpr(const QString& Name) { return QStringLiteral("SUM(") + Name + QLatin1Char(')'); }

QString TGroupsSql::OrderByList() {
  // The reports always listed empty groups first. The detail rows are ordered over the
  // pre-summed base rows, whose group columns are _g0, _g1, ... and whose case-free keys,
  // worked out once per summed row, are _u0, _u1, ...
  QStringList items;
  for (int i = 0; i < Groups.GrpFields().VisibleCount(); ++i) {
    TQGrouped staged = *Groups.GrpFields().VisibleItem(i);
    staged.FieldName = StagedGroupName(i);
    items << (TQGroups::IsCaseFreeText(staged) ? StagedKeyName(i) : GroupOrderExpr(staged)) + QStringLiteral(" NULLS FIRST");
  }
  return items.join(QLatin1Char(','));
}

QString TGroupsSql::GroupOrderExpr(const TQGrouped& Column) {
  const QString f = TQGroups::FieldSql(Column.FieldName);
  return TQGroups::IsCaseFreeText(Column) ? QStringLiteral("upper(") + f + QLatin1Char(')') : f;
}

bool TGroupsSql::KeepSubtotalLevel(const TQGrouped& Column) {
  Q_UNUSED(Column);
  return true;
}

void TGroupsSql::BuildScript(QStringList& Lines) {
  const TGroupedFields& grp = Groups.GrpFields();
  const TSummedFields& sum = Groups.SumFields();
  const int nG = grp.VisibleCount();
  const int nS = sum.VisibleCount();
  const QString step = QString::number(nG + 1);
  auto g = [&](int i) -> const TQGrouped& { return *grp.VisibleItem(i); };
  auto gAlias = [&](int i) { return TQGroups::AliasSql(g(i).Alias); };
  // A summed column's type in the result: its detail rows are rounded to it, and every
  // subtotal sums the rows as rounded, so that it adds up to the rows it shows.
  auto sumType = [&](int i) { return sum.VisibleItem(i)->IsCurrency ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("NUMERIC(28,3)"); };

  // The result's columns and their types: every part of the result casts its rows to them, the
  // parts' columns matched by name, so that the subtotals and the total a report writes of its
  // own read as the detail rows do.
  struct TColumn {
    QString Name;
    QString Type;
  };
  QList<TColumn> columns{{QStringLiteral("tmp_id"), QStringLiteral("INT")},
                         {QStringLiteral("tmp_level"), QStringLiteral("INT")},
                         {QStringLiteral("tmp_min"), QStringLiteral("INT")},
                         {QStringLiteral("tmp_type"), QStringLiteral("SMALLINT")}};
  for (int i = 0; i < nG; ++i) columns.push_back({gAlias(i), g(i).KeepType ? g(i).SqlType : QStringLiteral("VARCHAR(80)")});
  for (int i = 0; i < nS; ++i) columns.push_back({TQGroups::AliasSql(sum.VisibleItem(i)->Alias), sumType(i)});
  if (nG == 0 && nS == 0) columns.push_back({QStringLiteral("\"Пусто\""), QStringLiteral("TEXT")});
  // Rows of the result: Values named by Names over From, each column of the result cast to its
  // type, NULL where Names has none.
  const auto rowsOf = [&](const QString& Names, const QString& Values, const QString& From) {
    const QStringList named = SplitNames(Names);
    QStringList keys;
    for (const QString& n : named) keys << NameKey(n);
    QStringList select;
    for (const TColumn& c : columns) {
      const qsizetype at = keys.indexOf(NameKey(c.Name));
      select << QStringLiteral("CAST(") + (at < 0 ? QStringLiteral("NULL") : QStringLiteral("_v.") + named[at]) + QStringLiteral(" AS ") +
                    c.Type + QStringLiteral(") ") + c.Name;
    }
    for (const QString& k : keys) {
      const bool known = std::any_of(columns.cbegin(), columns.cend(), [&](const TColumn& c) { return NameKey(c.Name) == k; });
      if (!known) throw EGroupsError(QStringLiteral("TQGroups: в отчете нет столбца ") + k);
    }
    return QStringLiteral("SELECT ") + select.join(QLatin1Char(',')) + QStringLiteral("\nFROM (SELECT ") + Values + QLatin1Char('\n') + From +
           QStringLiteral(") _v(") + named.join(QLatin1Char(',')) + QLatin1Char(')');
  };

  QStringList insertCols{QStringLiteral("tmp_id"), QStringLiteral("tmp_type"), QStringLiteral("tmp_level")};
  for (int i = 0; i < nG; ++i) insertCols << gAlias(i);
  for (int i = 0; i < nS; ++i) insertCols << TQGroups::AliasSql(sum.VisibleItem(i)->Alias);
  // One statement gives the whole result, read through a held cursor as a list's rows are.
  QStringList insert;
  const bool total = Groups.ShowSums && nG > 0 && nS > 0;
  if (nG > 0) {
    // One statement's rows, from the exact rows (Exact) or from those grouped by their case-free
    // names, its CTEs named with P: their lines go to Cte, the parts of its rows are returned.
    const auto grouped = [&](bool Exact, const QString& P, QStringList& cte) -> QString {
      const int lastCmp = Exact ? nG - 1 : nG - 2;
      // The base rows are summed by their exact values first and only those few rows by the
      // case-free keys: upper() and MIN() on every base row cost more than the whole grouping.
      // The summed rows come in the window's order, so the second grouping and the window share
      // that one sort whatever the planner guesses of the groups' count.
      QStringList inner, rawKeys, outer, outerNames, outerKeys, having, same;
      // The keys whose text tells two values apart exactly as the values themselves are told apart.
      QList<bool> textKey;
      int numericKeys = 0;
      for (int i = 0; i < nG; ++i) {
        const QString f = TQGroups::FieldSql(g(i).FieldName);
        const QString name = StagedGroupName(i);
        inner << f + QLatin1Char(' ') + name;
        // Any order of the keys gives the same groups; the sort compares the keys that are not text
        // first, cheaper than collated text.
        if (IsTextType(g(i).DataType)) rawKeys << f;
        else rawKeys.insert(numericKeys++, f);
        TQGrouped staged = g(i);
        staged.FieldName = name;
        // An exact row is a group of its own: its names as they are, with no MIN().
        TQGrouped plain = staged;
        plain.IsString = false;
        const QString shown = Groups.GroupSelectExpr(Exact ? plain : staged, false);
        outer << shown + QLatin1Char(' ') + gAlias(i);
        outerNames << gAlias(i);
        const bool caseFree = TQGroups::IsCaseFreeText(staged);
        if (caseFree) inner << GroupOrderExpr(g(i)) + QLatin1Char(' ') + StagedKeyName(i);
        outerKeys << (caseFree ? StagedKeyName(i) : name);
        // The subtotals group the shown names, cut to the working column; a case-free key goes on
        // as a column of its own, upper() costing more than the grouping. A text of no more bytes
        // than the column's characters fits it: most names' characters are never counted.
        const QString key = !caseFree || staged.KeepType
                                ? (caseFree ? outerKeys.last() : shown)
                                : QStringLiteral("CASE WHEN octet_length(%1)>80 AND length(%1)>80 THEN upper(")
                                          .arg(Exact ? name : QStringLiteral("MIN(") + name + QLatin1Char(')')) +
                                      shown +
                                      QStringLiteral(") ELSE ") + outerKeys.last() + QStringLiteral(" END");
        if (caseFree && i <= nG - 2) {
          outer << key + QStringLiteral(" _k%1").arg(i);
          outerNames << QStringLiteral("_k%1").arg(i);
        }
        same << key;
        const TFieldType type = g(i).DataType;
        textKey << (caseFree || IsTextType(type) || type == ftSmallint || type == ftInteger || type == ftWord || type == ftAutoInc ||
                    type == ftLargeint || type == ftBoolean || type == ftDate);
      }
      for (int i = 0; i < nS; ++i) {
        const QString name = QStringLiteral("_s%1").arg(i);
        inner << QStringLiteral("SUM(") + TQGroups::FieldSql(sum.VisibleItem(i)->FieldName) + QStringLiteral(") ") + name;
        outer << (Exact ? name : QStringLiteral("SUM(") + name + QLatin1Char(')')) + QStringLiteral("::") + sumType(i) + QLatin1Char(' ') +
                     TQGroups::AliasSql(sum.VisibleItem(i)->Alias);
        outerNames << TQGroups::AliasSql(sum.VisibleItem(i)->Alias);
        having << QStringLiteral("SUM(") + name + QStringLiteral(")<>0");
      }
      // The subtotals' keys: a case-free text's own column, any other the shown value.
      auto sKey = [&](int i) { return TQGroups::IsCaseFreeText(g(i)) ? QStringLiteral("_k%1").arg(i) : gAlias(i); };
      const bool clear = Groups.ClearSameGroup && nG > 1;
      // The window reads each neighbour's keys once, the keys that compare as text in one array a
      // side and the rest a call each; the level above compares them.
      outer << QStringLiteral("ROW_NUMBER() OVER w _rn");
      QStringList top{QStringLiteral("(_rn-1)*") + step + QStringLiteral("+1 tmp_id")};
      if (nG > 1) {
        // How many leading keys a row shares with the row before it: it lies inside the range of
        // every subtotal whose keys are among them, and is not that range's first row. With the
        // row after it, it is not that range's last row.
        QStringList texts;
        QList<int> at;
        for (int i = 0; i <= lastCmp; ++i) {
          if (textKey[i]) texts << QLatin1Char('(') + same[i] + QStringLiteral(")::text");
          else outer << same[i] + QStringLiteral(" _c%1").arg(i);
          at << (textKey[i] ? int(texts.size()) : 0);
        }
        if (!texts.isEmpty()) {
          const QString array = QStringLiteral("ARRAY[") + texts.join(QLatin1Char(',')) + QLatin1Char(']');
          outer << array + QStringLiteral(" _a") << QStringLiteral("LAG(") + array + QStringLiteral(") OVER w _pa")
                << QStringLiteral("LEAD(") + array + QStringLiteral(") OVER w _na");
        }
        outer << QStringLiteral("LEAD(1) OVER w _nx");
        QString count = QStringLiteral("CASE WHEN _rn=1 THEN 0");
        QString next = QStringLiteral("CASE WHEN _nx IS NULL THEN 0");
        for (int i = 0; i <= lastCmp; ++i) {
          if (!at[i]) outer << QStringLiteral("LAG(%2) OVER w _pc%1,LEAD(%2) OVER w _nc%1").arg(i).arg(same[i]);
          const auto test = [&](const QLatin1String Side) {
            return at[i] ? QStringLiteral(" WHEN _a[%1] IS DISTINCT FROM _%2a[%1] THEN %3").arg(at[i]).arg(Side).arg(i)
                         : QStringLiteral(" WHEN _c%1 IS DISTINCT FROM _%2c%1 THEN %1").arg(i).arg(Side);
          };
          count += test(QLatin1String("p"));
          next += test(QLatin1String("n"));
        }
        // First in the row: the levels' passes test them on every row and read the rest of few.
        top << count + QStringLiteral(" ELSE %1 END _same").arg(lastCmp + 1) << next + QStringLiteral(" ELSE %1 END _next").arg(lastCmp + 1);
      }
      top << outerNames;
      // The detail rows in row order with every name, read once by each statement of subtotals
      // and written with their repeated names blanked.
      cte << P + QStringLiteral("d AS (SELECT ") + top.join(QLatin1Char(',')) << QStringLiteral("FROM (SELECT ") + outer.join(QLatin1Char(','))
             << QStringLiteral("FROM (SELECT ") + inner.join(QLatin1Char(',')) << QStringLiteral("FROM ") + Groups.BaseTableSql();
      AddJoinLines(cte);
      cte << QStringLiteral("GROUP BY ") + rawKeys.join(QLatin1Char(',')) << QStringLiteral("ORDER BY ") + OrderByList() + QStringLiteral(") _base");
      if (!Exact) {
        cte << QStringLiteral("GROUP BY ") + outerKeys.join(QLatin1Char(','));
        if (!Groups.DisplayNulls && nS > 0) cte << QStringLiteral("HAVING ") + having.join(QStringLiteral(" OR "));
      }
      cte << QStringLiteral("WINDOW w AS (ORDER BY ") + OrderByList() + QStringLiteral(")")
             << QStringLiteral("ORDER BY ") + OrderByList() + QStringLiteral(") _w)");

      // Subtotals: a row right after the last detail row of every group with more than one row.
      // A group's rows lie next to each other in row order, so a row belongs to such a group of a
      // level when it shares that level's keys with the row before or after it: each level sums
      // only those rows, most of a year's detail rows being alone in their deeper groups. Names cut
      // to the working column may group rows that lie apart; with any of them every row is summed.
      // The rows come sorted to each level's grouping: a hash of a year's groups outgrows memory.
      // The first column's few groups hold every row: the server may hash them rather than sort.
      // A level the builder drops still blanks the names of its range. One pass over the rows
      // finds the deepest level any row shares with a neighbour: the statements of the levels
      // below it read nothing and are not run, each pass over a year's rows costing as much as a
      // small level's grouping.
      QStringList cutTests;
      for (int i = 0; i <= nG - 2; ++i)
        if (!g(i).KeepType)
          cutTests << QStringLiteral("octet_length(%1)>=80 AND length(%1)>=80").arg(gAlias(i));
      // The exact rows are the report's rows when no two of them fall in one case-free group, none
      // is dropped as empty and no name is cut; else the rows grouped by case-free names are read.
      QString okTest;
      if (Exact) {
        QStringList ok{QStringLiteral("_same<%1").arg(nG)};
        for (int i = 0; i < nG; ++i)
          if (TQGroups::IsCaseFreeText(g(i)) && !g(i).KeepType)
            ok << QStringLiteral("NOT COALESCE(octet_length(%1)>=80 AND length(%1)>=80,FALSE)").arg(gAlias(i));
        if (!Groups.DisplayNulls && nS > 0) {
          QStringList nonZero;
          for (int i = 0; i < nS; ++i) nonZero << TQGroups::AliasSql(sum.VisibleItem(i)->Alias) + QStringLiteral("<>0");
          ok << QStringLiteral("COALESCE(") + nonZero.join(QStringLiteral(" OR ")) + QStringLiteral(",FALSE)");
        }
        okTest = QStringLiteral(",COALESCE(bool_and(") + ok.join(QStringLiteral(" AND ")) + QStringLiteral("),TRUE) ok");
      }
      // The same pass gives the rows' last number and, where the total is the plain sum of the
      // rows, that total: a year's rows are read once for both.
      QStringList sumNames, plainSums, xSums;
      for (int i = 0; i < nS; ++i) {
        sumNames << TQGroups::AliasSql(sum.VisibleItem(i)->Alias);
        plainSums << QStringLiteral("SUM(") + sumNames.last() + QLatin1Char(')');
        xSums << plainSums.last() + QLatin1Char(' ') + sumNames.last();
      }
      const QString totalCols = total ? TotalColumns() : QString(), totalValues = total ? TotalValues() : QString();
      const bool totalInX = total && nG > 1 && totalCols == QStringLiteral("tmp_type,") + sumNames.join(QLatin1Char(',')) &&
                            totalValues == QStringLiteral("2,") + plainSums.join(QLatin1Char(','));
      if (nG > 1)
        cte << QLatin1Char(',') + P + QStringLiteral("x AS (SELECT MAX(GREATEST(_same,_next)) deep,MAX(tmp_id) last") + okTest +
                      (cutTests.isEmpty() ? QString() : QStringLiteral(",COALESCE(bool_or(") + cutTests.join(QStringLiteral(" OR ")) +
                                                            QStringLiteral("),FALSE) cut")) +
                      (totalInX ? QLatin1Char(',') + xSums.join(QLatin1Char(',')) : QString()) + QStringLiteral(" FROM ") + P + QStringLiteral("d)");
      int statement = 0;
      for (int a = 1; a <= nG - 1; ++a) {
        const int col = nG - a - 1;
        if (g(col).SelectOnly || !KeepSubtotalLevel(g(col))) continue;
        const QString cols = SubtotalColumns(a);
        const QString values = SubtotalValues(a);
        QStringList keys;
        for (int i = 0; i <= col; ++i) keys << sKey(i);
        const QString v = TQGroups::IsCaseFreeText(g(col)) ? QStringLiteral("MIN(") + gAlias(col) + QLatin1Char(')') : gAlias(col);
        QString where = QStringLiteral("WHERE (_same>=%1 OR _next>=%1").arg(col + 1);
        if (!cutTests.isEmpty()) where += QStringLiteral(" OR (SELECT cut FROM ") + P + QStringLiteral("x)");
        where += QStringLiteral(") AND (SELECT deep>=%1").arg(col + 1) + (cutTests.isEmpty() ? QString() : QStringLiteral(" OR cut")) +
                 QStringLiteral(" FROM ") + P + QStringLiteral("x)");
        cte << QLatin1Char(',') + P + QStringLiteral("t%1 AS (").arg(++statement) +
                      rowsOf(QStringLiteral("tmp_type,tmp_level,tmp_id,tmp_min,") + gAlias(col) + (cols.isEmpty() ? QString() : QLatin1Char(',') + cols),
                             QStringLiteral("1,%1,MAX(tmp_id)+%1,MIN(tmp_id),").arg(a) + v + (values.isEmpty() ? QString() : QLatin1Char(',') + values),
                             QStringLiteral("FROM (SELECT * FROM ") + P + QStringLiteral("d _d ") + where +
                                 (col == 0 ? QString() : QStringLiteral(" ORDER BY ") + keys.join(QLatin1Char(','))) +
                                 QStringLiteral(") _d\nGROUP BY ") + keys.join(QLatin1Char(',')) + QStringLiteral(" HAVING COUNT(*)>1")) +
                      QLatin1Char(')');
      }

      // The detail rows as they are shown, each column under its own name: the total adds them up.
      QStringList rowValues{QStringLiteral("tmp_id"), QStringLiteral("0"), QStringLiteral("0")};
      QStringList written{QStringLiteral("tmp_id")};
      QString writtenFrom = P + QStringLiteral("d _d");
      if (clear) {
        // A detail row inside a subtotal's range, not its first, shows none of the group columns
        // from the first to that subtotal's own; the innermost such subtotal whose own column the
        // row still has decides.
        QStringList pick;
        for (int a = 1; a <= nG - 1; ++a)
          if (!g(nG - a - 1).SelectOnly)
            pick << QStringLiteral("WHEN _same>=%1 AND ").arg(nG - a) + gAlias(nG - a - 1) + QStringLiteral(" IS NOT NULL THEN %1").arg(a);
        for (int i = 0; i < nG; ++i) {
          const QString v = i <= nG - 2 && !pick.isEmpty()
                                ? QStringLiteral("CASE WHEN _lvl<=%1 THEN NULL ELSE ").arg(nG - 1 - i) + gAlias(i) + QStringLiteral(" END")
                                : gAlias(i);
          rowValues << v;
          written << v + QLatin1Char(' ') + gAlias(i);
        }
        writtenFrom = QStringLiteral("(SELECT _d.*,") +
                      (pick.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("CASE ") + pick.join(QLatin1Char(' ')) + QStringLiteral(" END")) +
                      QStringLiteral(" _lvl FROM ") + P + QStringLiteral("d _d) _d");
      } else {
        for (int i = 0; i < nG; ++i) {
          rowValues << gAlias(i);
          written << gAlias(i);
        }
      }
      for (int i = 0; i < nS; ++i) {
        rowValues << TQGroups::AliasSql(sum.VisibleItem(i)->Alias);
        written << TQGroups::AliasSql(sum.VisibleItem(i)->Alias);
      }
      if (total) {
        // The total takes the next row number after every detail and subtotal row.
        QStringList last{nG > 1 ? QStringLiteral("(SELECT last FROM ") + P + QStringLiteral("x)") : QStringLiteral("(SELECT MAX(tmp_id) FROM ") + P + QStringLiteral("d)")};
        for (int n = 1; n <= statement; ++n) last << QStringLiteral("(SELECT MAX(tmp_id) FROM ") + P + QStringLiteral("t%1)").arg(n);
        const QString id = QStringLiteral("COALESCE(GREATEST(") + last.join(QLatin1Char(',')) + QStringLiteral("),0)+") + step;
        cte << QLatin1Char(',') + P + QStringLiteral("total AS (") +
                      (totalInX ? rowsOf(QStringLiteral("tmp_id,") + totalCols, id + QStringLiteral(",2,") + sumNames.join(QLatin1Char(',')),
                                         QStringLiteral("FROM ") + P + QLatin1Char('x'))
                                : rowsOf(QStringLiteral("tmp_id,") + totalCols, id + QLatin1Char(',') + totalValues,
                                         QStringLiteral("FROM (SELECT ") + written.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + writtenFrom +
                                             QStringLiteral(") _d"))) +
                      QLatin1Char(')');
      }
      QStringList parts{rowsOf(insertCols.join(QLatin1Char(',')), rowValues.join(QLatin1Char(',')), QStringLiteral("FROM ") + writtenFrom)};
      for (int n = 1; n <= statement; ++n) parts << QStringLiteral("SELECT * FROM ") + P + QStringLiteral("t%1").arg(n);
      if (total) parts << QStringLiteral("SELECT * FROM ") + P + QStringLiteral("total");
      return parts.join(QStringLiteral("\nUNION ALL "));
    };
    QStringList full;
    const QString fullRows = grouped(false, QStringLiteral("_"), full);
    if (nG > 1) {
      // Names spelled two ways are rare: the exact rows are read first and only when they hold
      // such names are the rows grouped by case-free names read instead, the second grouping of a
      // year's rows costing more than the test.
      QStringList exact;
      const QString exactRows = grouped(true, QStringLiteral("_e"), exact);
      insert << QStringLiteral("WITH ") + exact.join(QLatin1Char('\n')) << QLatin1Char(',') + full.join(QLatin1Char('\n'))
             << QStringLiteral("SELECT * FROM (") + exactRows + QStringLiteral(") _r WHERE (SELECT ok FROM _ex)")
             << QStringLiteral("UNION ALL SELECT * FROM (") + fullRows + QStringLiteral(") _r WHERE NOT (SELECT ok FROM _ex) ORDER BY tmp_id");
    } else {
      insert << QStringLiteral("WITH ") + full.join(QLatin1Char('\n'))
             << QStringLiteral("SELECT * FROM (") + fullRows + QStringLiteral(") _r ORDER BY tmp_id");
    }
  } else {
    QStringList from{QStringLiteral("FROM ") + Groups.BaseTableSql()};
    AddJoinLines(from);
    if (!Groups.DisplayNulls && nS > 0) {
      QStringList conds;
      for (int i = 0; i < nS; ++i)
        conds << QStringLiteral("SUM(") + TQGroups::FieldSql(sum.VisibleItem(i)->FieldName) + QStringLiteral(")<>0");
      from << QStringLiteral("HAVING ") + conds.join(QStringLiteral(" OR "));
    }
    insert << rowsOf(insertCols.join(QLatin1Char(',')), QStringLiteral("1,0,") + Groups.SelectList(false), from.join(QLatin1Char('\n')));
  }

  if (Groups.IsGo && nG > 1) Lines << QStringLiteral("GO");
  Lines << insert;
}

// ---- engine ----

TQGroups::TQGroups() = default;
TQGroups::~TQGroups() = default;

void TQGroups::SetReportId(const QString& Value) {
  FReportId = Value;
  LayoutName.clear();
}

void TQGroups::SetAutoSave(bool Value) {
  if (CanAutoRead) FAutoSave = Value;
}

QString TQGroups::BaseTableSql() const {
  static const QRegularExpression re(
      QStringLiteral("^\\s*(#?[A-Za-z_][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)?)"
                     "(?:\\s+(?:[Aa][Ss]\\s+)?([A-Za-z_][A-Za-z0-9_]*))?\\s*$"));
  const auto m = re.match(BaseTable);
  if (!m.hasMatch())
    throw EGroupsError(QStringLiteral("TQGroups: недопустимая базовая таблица \"") + BaseTable + QLatin1Char('"'));
  const QString table = m.captured(1);
  QString sql;
  if (table.startsWith(QLatin1Char('#')))
    sql = QStringLiteral("pg_temp.") + QuoteSqlIdent(TempTableName(table), 0);
  else
    sql = FieldSql(table);
  if (!m.captured(2).isEmpty()) sql += QLatin1Char(' ') + QuoteSqlIdent(m.captured(2), 0);
  return sql;
}

QString TQGroups::FieldSql(const QString& FieldName) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
  const QString name = FieldName.trimmed();
  if (!plain.match(name).hasMatch()) return FieldName;
  // Constants that look like names stay what they are.
  static const QStringList constants{QStringLiteral("NULL"), QStringLiteral("TRUE"), QStringLiteral("FALSE"),
                                     QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIMESTAMP"),
                                     QStringLiteral("LOCALTIMESTAMP")};
  if (constants.contains(name, Qt::CaseInsensitive)) return FieldName;
  QStringList parts = name.split(QLatin1Char('.'));
  for (QString& p : parts) p = QuoteSqlIdent(p, 0);
  return parts.join(QLatin1Char('.'));
}

QString TQGroups::AliasSql(const QString& Alias) { return QuoteSqlIdent(Alias.trimmed(), 0); }

bool TQGroups::IsCaseFreeText(const TQGrouped& Column) { return Column.IsString && IsTextType(Column.DataType); }

QString TQGroups::GroupSelectExpr(const TQGrouped& Column, bool Probe) const {
  const QString f = FieldSql(Column.FieldName);
  // The probe learns every column's own type, also of those grouped as text, so that their
  // numbers can be shown as numbers.
  if (Probe) return f;
  // Detail rows: a text group shows one spelling of its case-free key; text longer than the
  // working column is cut, as it always was.
  const QString value = IsCaseFreeText(Column) ? QStringLiteral("MIN(") + f + QLatin1Char(')') : f;
  return Column.KeepType ? value : QStringLiteral("CAST(") + value + QStringLiteral(" AS VARCHAR(80))");
}

QString TQGroups::SelectList(bool Probe) const {
  QStringList items{QStringLiteral("0")};
  for (int i = 0; i < FGrpFields.VisibleCount(); ++i) {
    const TQGrouped& g = *FGrpFields.VisibleItem(i);
    items << GroupSelectExpr(g, Probe) + QLatin1Char(' ') + AliasSql(g.Alias);
  }
  for (int i = 0; i < FSumFields.VisibleCount(); ++i) {
    const TQSummed& s = *FSumFields.VisibleItem(i);
    const QString f = FieldSql(s.FieldName);
    items << (Probe ? f : QStringLiteral("SUM(") + f + QLatin1Char(')')) + QLatin1Char(' ') + AliasSql(s.Alias);
  }
  return items.join(QLatin1Char(','));
}

void TQGroups::BuildQuery(TAmbQuery& Query) {
  // The caller's own handler still runs, once, however often the query is built.
  if (FHookedQuery != &Query) {
    FHookedQuery = &Query;
    FCallerAfterOpen = Query.AfterOpen;
  }
  Query.AfterOpen = [this](TDataSet& DataSet) {
    if (FCallerAfterOpen) FCallerAfterOpen(DataSet);
    FieldsCreated(DataSet);
  };

  TAmbQuery probe;
  probe.SetDatabaseName(Query.DatabaseName());
  QStringList lines = Query.SQL().Lines();
  TrimTrailingEmptyLines(lines);
  if (!lines.isEmpty()) lines << QStringLiteral("GO");
  lines << QStringLiteral("SELECT") << SelectList(true) << QStringLiteral("FROM ") + BaseTableSql();
  {
    TGroupsSql joins(*this);
    joins.AddJoinLines(lines);
  }
  lines << QStringLiteral("WHERE 1=0");
  probe.SQL().Assign(lines);
  RunQueryScript(&probe, true);

  for (int i = 0; i < FGrpFields.Count(); ++i) {
    TQGrouped& g = *FGrpFields.Items(i);
    const TFieldDef* def = probe.FieldDefs().Find(g.Alias.trimmed());
    g.SqlType = QStringLiteral("VARCHAR(80)");
    g.DataType = ftString;
    if (!def) continue;
    g.DataType = def->DataType;
    QString type = FieldSqlType(def->DataType == ftAutoInc ? ftInteger : def->DataType, def->Size, def->Precision);
    if (type.isEmpty()) type = QStringLiteral("VARCHAR(80)");
    g.SqlType = type;
  }
  for (int i = 0; i < FSumFields.Count(); ++i) {
    TQSummed& s = *FSumFields.Items(i);
    const TFieldDef* def = probe.FieldDefs().Find(s.Alias.trimmed());
    if (def && def->DataType == ftCurrency) s.IsCurrency = true;
  }
  probe.Close();

  Query.SQL().Clear();
  std::unique_ptr<TGroupsSql> builder = SqlClass ? SqlClass(*this) : std::make_unique<TGroupsSql>(*this);
  builder->DatabaseName = Query.DatabaseName();
  QStringList script;
  builder->BuildScript(script);
  Query.SQL().Assign(script);
}

void TQGroups::FieldsCreated(TDataSet& DataSet) {
  for (const char* name : {"tmp_id", "tmp_level", "tmp_min", "tmp_type"})
    if (TField* f = DataSet.FindField(QLatin1String(name))) f->SetVisible(false);
  for (int i = 0; i < DataSet.FieldCount(); ++i) {
    TField* f = DataSet.Fields(i);
    if (FGrpFields.FindByAlias(f->FieldName()))
      f->OnGetText = [this](TField& Field, QString& Text, bool DisplayText) { GroupGetText(Field, Text, DisplayText); };
    else if (FSumFields.FindByAlias(f->FieldName()) && OnSumText)
      f->OnGetText = [this](TField& Field, QString& Text, bool DisplayText) { SumGetText(Field, Text, DisplayText); };
  }
  if (OnFieldsCreated) OnFieldsCreated(DataSet);
}

namespace {

// The format a number of the report shows in: money as money, else the column's own, else the
// engine's.
QString NumberFormat(const TQGrpField& Column, bool IsCurrency) {
  if (Column.DisplayFormat.compare(QLatin1String("curr"), Qt::CaseInsensitive) == 0 || IsCurrency) return MoneyDisplayFormat();
  if (!Column.DisplayFormat.isEmpty()) return Column.DisplayFormat;
  return QStringLiteral("#,##0.0#;; ");
}

// A date grouped as text comes back as the server writes it: it is shown as the lists show dates.
QString GroupDateText(const QString& Text) {
  static const QRegularExpression iso(
      QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2}):(\\d{2})(?:\\.\\d+)?)?$"));
  const QRegularExpressionMatch m = iso.match(Text);
  if (!m.hasMatch()) return Text;
  QString out = m.captured(3) + QLatin1Char('.') + m.captured(2) + QLatin1Char('.') + m.captured(1);
  if (!m.captured(4).isEmpty() && (m.captured(4) + m.captured(5) + m.captured(6)) != QLatin1String("000000"))
    out += QLatin1Char(' ') + m.captured(4) + QLatin1Char(':') + m.captured(5) + QLatin1Char(':') + m.captured(6);
  return out;
}

// A number grouped as text comes back as the server writes it ("950.0000"): it is shown as the
// report shows its numbers.
QString GroupNumberText(const TQGrouped* Column, const QString& Text) {
  // Whole numbers are codes as often as counts: only numbers with decimals are reformatted.
  if (!Column || Column->KeepType || !IsFloatFieldType(Column->DataType)) return Text;
  static const QRegularExpression plain(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
  if (!plain.match(Text).hasMatch()) return Text;
  return FormatDecimalText(NumberFormat(*Column, Column->DataType == ftCurrency), Text);
}

}  // namespace

void TQGroups::GroupGetText(TField& Field, QString& Text, bool DisplayText) {
  Text = Field.DefaultText(DisplayText);
  if (DisplayText) Text = GroupNumberText(FGrpFields.FindByAlias(Field.FieldName()), GroupDateText(Text));
  if (OnBeforeGroupText) OnBeforeGroupText(Field, Text, DisplayText);
  TDataSet* ds = Field.DataSet();
  const TField* type = ds ? ds->FindField(QStringLiteral("tmp_type")) : nullptr;
  const int nG = FGrpFields.VisibleCount();
  if (type && nG > 0 && !type->IsNull()) {
    const int kind = type->AsInteger();
    if (kind == 1) {
      const TField* level = ds->FindField(QStringLiteral("tmp_level"));
      const TQGrouped* column = level && !level->IsNull() ? FGrpFields.VisibleItem(nG - level->AsInteger() - 1) : nullptr;
      if (column && column->Alias.compare(Field.FieldName(), Qt::CaseInsensitive) == 0)
        Text = QStringLiteral("Всего по ") + Text;
    } else if (kind == 2) {
      if (FGrpFields.VisibleItem(0)->Alias.compare(Field.FieldName(), Qt::CaseInsensitive) == 0)
        Text = QStringLiteral("ИТОГО");
    }
  }
  if (OnAfterGroupText) OnAfterGroupText(Field, Text, DisplayText);
}

void TQGroups::SumGetText(TField& Field, QString& Text, bool DisplayText) {
  Text = Field.DefaultText(DisplayText);
  if (OnSumText) OnSumText(Field, Text, DisplayText);
}

void TQGroups::FormatFields(TAmbQuery& Query) {
  if (!Query.Active()) return;
  auto format = [&](TQGrpField& column, bool isCurrency) {
    TField* f = Query.FindField(column.Alias);
    if (!f) f = Query.FindField(column.FieldName);
    column.ResultField = f;
    if (!f) return;
    if (IsNumericFieldType(f->DataType())) {
      f->SetDisplayFormat(NumberFormat(column, isCurrency));
    } else if (IsDateFieldType(f->DataType())) {
      f->SetDisplayFormat(column.DisplayFormat);
    }
    if (column.DefaultWidth != 0) f->SetDisplayWidth(column.DefaultWidth);
    f->SetDisplayLabel(column.Title);
  };
  for (int i = 0; i < FGrpFields.Count(); ++i) format(*FGrpFields.Items(i), false);
  for (int i = 0; i < FSumFields.Count(); ++i) format(*FSumFields.Items(i), FSumFields.Items(i)->IsCurrency);
  FitGroupColumns(Query);
  if (FAutoSave) SaveLayout(LayoutName);
}

void TQGroups::FitGroupColumns(TAmbQuery& Query) {
  // A group column as wide as its column name would be takes the screen from the sums: it is
  // as wide as its caption and the texts of the rows read so far, and left out when they are all
  // empty.
  constexpr int kWidest = 40;
  constexpr int kSampleRows = 500;
  const int rows = Query.RowCount();
  const int step = std::max(1, rows / kSampleRows);
  const TField* type = Query.FindField(QStringLiteral("tmp_type"));
  for (int i = 0; i < FGrpFields.Count(); ++i) {
    TQGrpField& column = *FGrpFields.Items(i);
    TField* f = column.ResultField;
    if (!f || column.DefaultWidth != 0 || !column.Visible) continue;
    int longest = 0;
    bool filled = false;
    for (int row = 0; row < rows; row += step) {
      TActiveRowScope scope(Query, row);
      const int length = int(f->DisplayText().trimmed().size());
      longest = std::max(longest, length);
      // A total's caption is no value of the column.
      if (length > 0 && (!type || type->IsNull() || type->AsInteger() == 0)) filled = true;
    }
    if (rows > 0 && !filled) {
      f->SetVisible(false);
      continue;
    }
    f->SetDisplayWidth(std::min(std::max(longest, int(column.Title.size())) + 1, std::max(kWidest, int(column.Title.size()))));
  }
}

// ---- layouts ----

QString TQGroups::GetLayoutText() const {
  QStringList grp, sum, only;
  for (int i = 0; i < FGrpFields.VisibleCount(); ++i) grp << FGrpFields.VisibleItem(i)->FieldName;
  for (int i = 0; i < FSumFields.VisibleCount(); ++i) sum << FSumFields.VisibleItem(i)->FieldName;
  for (int i = 0; i < FGrpFields.Count(); ++i)
    if (FGrpFields.Items(i)->SelectOnly) only << FGrpFields.Items(i)->FieldName;
  return grp.join(QLatin1Char(',')) + QLatin1Char(':') + sum.join(QLatin1Char(',')) + QLatin1Char(':') +
         only.join(QLatin1Char(','));
}

namespace {

template <class TFields>
void ApplyNames(TFields& Fields, const QString& Part) {
  for (int i = 0; i < Fields.Count(); ++i) Fields.Items(i)->Visible = false;
  int next = 0;
  for (const QString& raw : Part.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    auto* item = Fields.FindByFieldName(raw.trimmed());
    if (!item || item->Visible) continue;
    item->Visible = true;
    Fields.Move(Fields.IndexOf(item), next++);
  }
}

}  // namespace

void TQGroups::ApplyLayoutText(const QString& Text) {
  const QStringList parts = Text.split(QLatin1Char(':'));
  QStringList only;
  for (const QString& n : Item(parts, 2).split(QLatin1Char(','), Qt::SkipEmptyParts)) only << n.trimmed();
  for (int i = 0; i < FGrpFields.Count(); ++i)
    FGrpFields.Items(i)->SelectOnly = only.contains(FGrpFields.Items(i)->FieldName, Qt::CaseInsensitive);
  ApplyNames(FGrpFields, Item(parts, 0));
  ApplyNames(FSumFields, Item(parts, 1));
}

QString TQGroups::LayoutSection() const { return QStringLiteral("QGroups_") + FReportId; }

void TQGroups::SaveLayout(const QString& Name) {
  if (!FIniFile || FReportId.isEmpty()) return;
  FIniFile->WriteString(LayoutSection(), Name.isEmpty() ? QStringLiteral("*") : Name, GetLayoutText());
  LayoutName = Name;
  if (OnLayoutSaved) OnLayoutSaved(*this);
}

bool TQGroups::ReadLayout(const QString& Name) {
  if (!FIniFile || FReportId.isEmpty()) return false;
  try {
    const QString text = FIniFile->ReadString(LayoutSection(), Name.isEmpty() ? QStringLiteral("*") : Name, QString());
    LayoutName = Name;
    bool read = false;
    if (!text.isEmpty()) {
      ApplyLayoutText(text);
      read = true;
    }
    if (OnLayoutRead) OnLayoutRead(*this);
    return read;
  } catch (...) {
    return false;
  }
}

namespace {

bool AskLayoutName(const QString& Caption, const QString& Button, bool Editable, const QStringList& Names, QString& Value) {
  auto form = std::make_unique<TFormString>(QApplication::activeWindow());
  form->SetActionKind(2);
  form->BtnOk->setText(Button);
  form->setWindowTitle(Caption);
  form->SetPrompt(QStringLiteral("Название отчета"));
  form->EValue->SetButtonEditStyle(AmbBESCustom);
  form->EValue->SetButtonImage(32);
  form->SetChoices(&Names);
  form->SetValue(Value);
  form->EValue->setReadOnly(!Editable);
  if (form->ShowModal() != mrOk) return false;
  Value = form->Value;
  return true;
}

}  // namespace

void TQGroups::SaveLayoutAs() {
  if (!FIniFile || FReportId.isEmpty()) return;
  QStringList names;
  FIniFile->ReadSection(LayoutSection(), names);
  QString name = LayoutName;
  if (AskLayoutName(QStringLiteral("Сохранение формы отчета"), QStringLiteral("Сохранить"), true, names, name))
    SaveLayout(name);
}

bool TQGroups::ChooseLayout() {
  if (!FIniFile || FReportId.isEmpty()) return false;
  QStringList names;
  FIniFile->ReadSection(LayoutSection(), names);
  QString name = LayoutName;
  if (!AskLayoutName(QStringLiteral("Чтение формы отчета"), QStringLiteral("Считать"), false, names, name)) return false;
  return ReadLayout(name);
}
