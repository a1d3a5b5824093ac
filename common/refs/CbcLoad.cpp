/*
 * Builds conditions and statements for the list of codes as plain SQL text, and loads codes from a
 * dBase file into CBCRef. The SQL builders run nothing themselves: they return text or lines, and
 * an empty result means there is nothing to add or run. The loader goes over the rows twice. The
 * first pass checks lengths before the database is touched; the second, in one transaction,
 * inserts, reopens or passes over each code.
 */
#include "CbcLoad.h"
#include "QueryUtils.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "Budget.h"
#include "AmbError.h"
#include "Dbf.h"
#include "RefDepend.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtCore/QDate>
#include <QtCore/QFileInfo>

// The length is taken after trimming, so 19 characters padded with blanks still give the message,
// while exactly 20 pass.
QString CbcShifrLengthMessage(const QString& Shifr) {
  if (Shifr.trimmed().size() >= 20) return {};
  return QStringLiteral("Длина шифра должна быть не менее ") + QStringLiteral("20") + QStringLiteral(" символов!");
}

// "5, x,7,5" gives 5 and 7: blanks are trimmed, "x" fails the conversion and the second 5 is
// dropped. An empty string splits into one empty item, which also fails, so the list is empty.
QList<int> ParseCbcKeyList(const QString& Stored) {
  QList<int> keys;
  for (const QString& item : Stored.split(QLatin1Char(','))) {
    bool ok = false;
    const int key = item.trimmed().toInt(&ok);
    if (ok && !keys.contains(key)) keys << key;
  }
  return keys;
}

namespace {
// An empty list would give "IN ()", which is not valid SQL, so the callers return before they get
// here.
QString KeyList(const QList<int>& Keys) {
  QStringList items;
  for (int k : Keys) items << SqlIntLiteral(k);
  return items.join(QLatin1Char(','));
}
}  // namespace

QString CbcUserCondition(const QString& Stored) {
  const QList<int> keys = ParseCbcKeyList(Stored);
  if (keys.isEmpty()) return {};
  return QStringLiteral(" ID IN (") + KeyList(keys) + QLatin1Char(')');
}

// A null end date and 1900-01-01 both mean "no end". The outer brackets matter: NOT must negate
// the whole OR, not just its first half.
QString CbcActualCondition(bool Actual) {
  const QString cond = QStringLiteral(
      "(COALESCE(EndDate,TIMESTAMP '1900-01-01')=TIMESTAMP '1900-01-01' OR EndDate>LOCALTIMESTAMP)");
  return Actual ? cond : QStringLiteral(" NOT ") + cond;
}

QStringList CbcEndDateSql(const QList<int>& Keys, TDateTime Date) {
  if (Keys.isEmpty()) return {};
  return {QStringLiteral(" UPDATE CbcRef SET EndDate=") + SqlDateLiteral(Date),
          QStringLiteral(" WHERE ID IN (") + KeyList(Keys) + QLatin1Char(')')};
}

// A null Del counts as live and becomes 1; any value other than 0, not only 1, goes back to 0.
QStringList CbcFlipDelSql(const QString& Table, const QString& KeyField, const QList<int>& Keys) {
  if (Keys.isEmpty()) return {};
  return {QStringLiteral("UPDATE ") + Table + QStringLiteral(" SET"),
          QStringLiteral("  Del = CASE COALESCE(Del,0) WHEN 0 THEN 1 ELSE 0 END"),
          QStringLiteral("WHERE ") + KeyField + QStringLiteral(" IN (") + KeyList(Keys) + QLatin1Char(')')};
}

TCbcLoadResult LoadCbcFromDbf(const QString& FileName, bool WinFormat, const std::function<void(int Max)>& Start,
                              const std::function<void()>& Step) {
  TCbcLoadResult result;
  const QString done = QStringLiteral("Загрузка закончена");
  if (QFileInfo(FileName).suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) != 0) {
    result.Messages << QStringLiteral("Выбирайте, пожалуйста только файлы dbf!") << done;
    return result;
  }
  TDbf dbf;
  dbf.WinFormat = WinFormat;
  dbf.LoadFromFile(FileName);
  const int name = dbf.FieldIndex(QStringLiteral("Name"));
  const int glava = dbf.FieldIndex(QStringLiteral("Glava"));
  const int razdel = dbf.FieldIndex(QStringLiteral("PodRazdel"));
  const int statia = dbf.FieldIndex(QStringLiteral("Statia"));
  const int vid = dbf.FieldIndex(QStringLiteral("Vid"));
  // A missing field has a negative index, which the row access below could not use.
  if (name < 0 || glava < 0 || razdel < 0 || statia < 0 || vid < 0) {
    result.Messages << QStringLiteral("Не та структура файла!");
    return result;
  }
  // Codes are checked before anything is written: a code or name longer than its column would
  // be stored cut, and the next load would take the cut code for a new one.
  for (const std::vector<Variant>& row : dbf.Rows) {
    auto text = [&row](int i) { return row.at(size_t(i)).ToString(); };
    const QString v = text(vid).trimmed();
    if (v.isEmpty()) continue;
    // The code is the trimmed parts in this order: "001", "0104", "0020400" and "500" give
    // "00101040020400500". The second pass must build it the same way.
    const QString shifr = text(glava).trimmed() + text(razdel).trimmed() + text(statia).trimmed() + v;
    if (shifr.size() > 30 || text(name).size() > 255) {
      result.Messages << QStringLiteral("Слишком длинный код или наименование: ") + shifr + QLatin1Char('\n') +
                             QStringLiteral("Файл не загружен");
      return result;
    }
  }
  const QString db = CurrentDatabaseName();
  auto rec = TCustomRef::CreateTableRec<TCBCRec>(db, QStringLiteral("CBCRef"), QStringLiteral("Id"), QStringLiteral("Id"));
  const TDateTime begDate = TDateTime::FromDate(QDate(QDate::currentDate().year(), 1, 1));
  TAmbQuery q;
  q.SetDatabaseName(db);
  // The maximum counts rows without a Vid too, because Step is also called for them.
  if (Start) Start(int(dbf.Rows.size()));
  // The whole file or nothing.
  TCbcLoadResult counts;
  RunInTransaction(&q, [&] {
    for (const std::vector<Variant>& row : dbf.Rows) {
      auto text = [&row](int i) { return row.at(size_t(i)).ToString(); };
      const QString v = text(vid).trimmed();
      if (!v.isEmpty()) {
        const QString st = text(statia);
        const QString shifr = text(glava).trimmed() + text(razdel).trimmed() + st.trimmed() + v;
        // The select runs after the inserts of earlier rows, so a code repeated in the file is
        // found here and not inserted again.
        q.SQL().Assign({QStringLiteral("SELECT * FROM CBCRef  WHERE Shifr=") + SqlStrLiteral(shifr)});
        RunQuery(&q, true);
        if (!q.Eof()) {
          if (!q.FieldByName(QStringLiteral("EndDate"))->IsNull()) {
            // The id is read before Close, because the same query then runs the update.
            const int id = q.FieldByName(QStringLiteral("Id"))->AsInteger();
            q.Close();
            q.SQL().Assign({QStringLiteral("UPDATE CBCRef SET EndDate = null WHERE Id=") + SqlIntLiteral(id)});
            RunQuery(&q, false);
            ++counts.Reopened;
          }
          q.Close();
        } else {
          q.Close();
          rec->ClearValues();
          rec->FieldByName(QStringLiteral("Shifr"))->SetAsString(shifr);
          rec->FieldByName(QStringLiteral("Name"))->SetAsString(text(name));
          rec->FieldByName(QStringLiteral("Del"))->SetAsInteger(0);
          // Statia "0020400" with Vid "500" gives "002 04 00 500".
          rec->FieldByName(QStringLiteral("UsrName"))
              ->SetAsString(st.mid(0, 3) + QLatin1Char(' ') + st.mid(3, 2) + QLatin1Char(' ') + st.mid(5, 2) +
                            QLatin1Char(' ') + v);
          rec->FieldByName(QStringLiteral("BegDate"))->SetAsDateTime(begDate);
          if (!rec->InsertRaising()) throw EAmbError(QStringLiteral("Не удалось записать код ") + shifr);
          ++counts.Inserted;
        }
      }
      if (Step) Step();
    }
  });
  result.Inserted = counts.Inserted;
  result.Reopened = counts.Reopened;
  result.Messages << done;
  return result;
}
