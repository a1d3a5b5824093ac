#include "PlpCommands.h"

#include "AmbDatabase.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "BankArm.h"
#include "DataSet.h"
#include "FormPlp.h"
#include "AmbSqlIniFile.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "StrUtils.h"

namespace {

QString KeyList(const QList<int>& Keys) {
  QStringList s;
  for (int k : Keys) s << SqlIntLiteral(k);
  return s.join(QLatin1Char(','));
}

void Run(const QString& Sql) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(Sql);
  q.ExecSQL();
}

}  // namespace

QStringList PushRemovalCause(QStringList List, const QString& Reason) {
  List.removeAll(Reason);
  List.prepend(Reason);
  if (List.size() > 20) List = List.mid(0, 19);
  return List;
}

TRemovalCauses::TRemovalCauses(const QString& Section) : FSection(Section) {
  if (TAmbIniFile* ini = UserSettingsFile()) {
    List = ini->ReadString(FSection, QStringLiteral("ListCause"), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    Last = ini->ReadString(FSection, QStringLiteral("LastCause"), QString());
  }
}

void TRemovalCauses::Remember(const QString& Reason) {
  TAmbIniFile* ini = UserSettingsFile();
  if (!ini) return;
  ini->WriteString(FSection, QStringLiteral("LastCause"), Reason);
  ini->WriteString(FSection, QStringLiteral("ListCause"), PushRemovalCause(List, Reason).join(QLatin1Char(';')));
}

void RemovePlp(int Key, const QString& Reason) {
  TAmbDatabase* db = CurrentDatabase();
  const QString who = db ? db->GetShortUserName() + QLatin1Char(' ') + db->GetUserFullName() : QString();
  Run(QStringLiteral("UPDATE plp SET FlgRemoved = 1, DateRemoved = CURRENT_DATE, UserRemoved = ") +
      SqlStrLiteral(who.left(30)) + QStringLiteral(", CommRemoved = ") + SqlStrLiteral(Reason.left(250)) +
      QStringLiteral(" WHERE keyplp = ") + SqlIntLiteral(Key));
}

bool RestorePlp(int Key) {
  if (!CurrentDatabase()) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // A restored order counts against its obligation again: the same remainder check as a save,
  // under the obligation's lock.
  return RunInTransaction(&q, [&] {
    q.SQL().SetText(QStringLiteral("SELECT COALESCE(CntCode,0), COALESCE(SumDoc,0) FROM plp WHERE keyplp = ") + SqlIntLiteral(Key) +
                    QStringLiteral(" FOR UPDATE"));
    RunQuery(&q, true);
    const bool found = !q.Eof();
    const int cnt = found ? q.Fields(0)->AsInteger() : 0;
    const Currency sum = found ? q.Fields(1)->AsCurrency() : Currency();
    q.Close();
    if (!found || (cnt > 0 && !CheckBoRemainder(cnt, Key, sum))) return false;
    q.SQL().SetText(QStringLiteral("UPDATE plp SET FlgRemoved = 0, DateRemoved = NULL, UserRemoved = NULL, CommRemoved = NULL"
                                   " WHERE keyplp = ") + SqlIntLiteral(Key));
    q.ExecSQL();
    return true;
  });
}

QList<int> CopyPlpOrders(const QList<int>& Keys, TDateTime Date, int Number, int Step, int Cou) {
  QList<int> made;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema()"
                                 " AND table_name = 'plp' AND column_name <> 'keyplp' ORDER BY ordinal_position"));
  RunQuery(&q, true);
  QStringList cols;
  for (q.First(); !q.Eof(); q.Next()) cols << q.Fields(0)->AsString();
  q.Close();
  for (int key : Keys) {
    // What a copy takes afresh; the treasury's number and correction mark stay with the original.
    const QHash<QString, QString> fresh{
        {QStringLiteral("numdoc"), SqlIntLiteral(Number)},
        {QStringLiteral("datereg"), SqlDateLiteral(Date)},
        {QStringLiteral("flgexec"), QStringLiteral("0")},
        {QStringLiteral("dateexec"), QStringLiteral("NULL")},
        {QStringLiteral("datesend"), QStringLiteral("NULL")},
        {QStringLiteral("impcode"), QStringLiteral("NULL")},
        {QStringLiteral("regcode"), SqlIntLiteral(Cou)},
        {QStringLiteral("curstat"), QStringLiteral("0")},
        {QStringLiteral("flgremoved"), QStringLiteral("NULL")},
        {QStringLiteral("dateremoved"), QStringLiteral("NULL")},
        {QStringLiteral("userremoved"), QStringLiteral("NULL")},
        {QStringLiteral("commremoved"), QStringLiteral("NULL")},
        {QStringLiteral("numsed"), QStringLiteral("NULL")},
        {QStringLiteral("flgerr"), QStringLiteral("NULL")}};
    QStringList values;
    for (const QString& c : cols) values << fresh.value(c.toLower(), c);
    q.SQL().SetText(QStringLiteral("SELECT COALESCE(CntCode,0), COALESCE(SumDoc,0) FROM plp WHERE keyplp = ") +
                    SqlIntLiteral(key));
    RunQuery(&q, true);
    if (q.Eof()) break;
    const int cnt = q.Fields(0)->AsInteger();
    const Currency sum = q.Fields(1)->AsCurrency();
    q.Close();
    // A copy the obligation's remainder does not cover is not made, nor any after it.
    const int newKey = RunInTransaction(&q, [&] {
      if (cnt > 0 && !CheckBoRemainder(cnt, 0, sum)) return 0;
      q.SQL().SetText(QStringLiteral("INSERT INTO plp (") + cols.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") +
                      values.join(QLatin1Char(',')) + QStringLiteral(" FROM plp WHERE keyplp = ") + SqlIntLiteral(key) +
                      QStringLiteral(" RETURNING keyplp"));
      RunQuery(&q, true);
      const int copied = q.Eof() ? 0 : q.Fields(0)->AsInteger();
      q.Close();
      return copied;
    });
    if (newKey <= 0) break;
    made << newKey;
    Number += Step;
  }
  return made;
}

int ChangePlpTaxPeriod(const QList<int>& Keys, const QString& TaxPeriod, const QString& TrbDate) {
  if (Keys.isEmpty()) return 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("UPDATE plp SET TaxPeriod = ") + SqlStrLiteral(TaxPeriod.left(10)) +
                  QStringLiteral(", TrbDate = ") + SqlStrLiteral(TrbDate.left(10)) + QStringLiteral(" WHERE keyplp IN (") +
                  KeyList(Keys) + QStringLiteral(") AND DateSend IS NULL"));
  q.ExecSQL();
  return q.RowsAffected();
}

int ReplaceInPlpPurpose(const QList<int>& Keys, const QString& Find, const QString& Replace, bool CaseSensitive,
                        bool WholeWord, bool All) {
  int count = 0;
  const bool fixText = ColumnExists(QStringLiteral("FixText"), QStringLiteral("plp"));
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  for (int key : Keys) {
    q.SQL().SetText(QStringLiteral("SELECT fix") + (fixText ? QStringLiteral(", FixText") : QString()) +
                    QStringLiteral(" FROM plp WHERE keyplp = ") + SqlIntLiteral(key));
    RunQuery(&q, true);
    if (q.Eof()) break;
    const QString old = q.Fields(0)->AsString();
    const bool hasText = fixText && !q.Fields(1)->IsNull();
    const QString oldText = hasText ? q.Fields(1)->AsString() : QString();
    q.Close();
    const QString fresh = ReplaceSubStr(old, Find, Replace, WholeWord, CaseSensitive, All);
    if (fresh.compare(old, Qt::CaseInsensitive) == 0) continue;
    // The full text of the purpose follows its short form.
    const QString text = hasText ? QStringLiteral(", FixText = ") +
                                       SqlStrLiteral(ReplaceSubStr(oldText, Find, Replace, WholeWord, CaseSensitive, All))
                                 : QString();
    q.SQL().SetText(QStringLiteral("UPDATE plp SET fix = ") + SqlStrLiteral(fresh.left(255)) + text +
                    QStringLiteral(" WHERE keyplp = ") + SqlIntLiteral(key));
    q.ExecSQL();
    if (q.RowsAffected() > 0) ++count;
  }
  return count;
}

void SetPlpCou(const QList<int>& Keys, int Cou) {
  if (Keys.isEmpty()) return;
  Run(QStringLiteral("UPDATE plp SET RegCode = ") + SqlIntLiteral(Cou) + QStringLiteral(" WHERE keyplp IN (") +
      KeyList(Keys) + QLatin1Char(')'));
}

QList<int> SetPlpCosgu(const QList<int>& Keys, const QString& Cosgu) {
  QList<int> changed;
  if (Keys.isEmpty()) return changed;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT keyplp FROM plp WHERE keyplp IN (") + KeyList(Keys) +
                  QStringLiteral(") AND COALESCE(FlgRemoved, 0) = 0"));
  q.Open();
  for (; !q.Eof(); q.Next()) changed << q.FieldByName(QStringLiteral("keyplp"))->AsInteger();
  q.Close();
  if (changed.isEmpty()) return changed;
  Run(QStringLiteral("UPDATE plp SET Cosgu = ") + SqlStrLiteral(Cosgu) + QStringLiteral(" WHERE keyplp IN (") +
      KeyList(changed) + QLatin1Char(')'));
  return changed;
}

bool SetPlpObligation(int Key, int OldCnt, int Cnt, bool Basis, int KindCode, const QString& KindName) {
  if (!CurrentDatabase()) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  return RunInTransaction(&q, [&] {
    QStringList sql;
    if (Cnt > 0) {
      q.SQL().SetText(QStringLiteral("SELECT COALESCE(SumDoc,0) FROM plp WHERE keyplp = ") + SqlIntLiteral(Key) +
                      QStringLiteral(" FOR UPDATE"));
      RunQuery(&q, true);
      const bool found = !q.Eof();
      const Currency sum = found ? q.Fields(0)->AsCurrency() : Currency();
      q.Close();
      if (!found || !CheckBoRemainder(Cnt, Key, sum)) return false;
      sql << QStringLiteral("UPDATE plp SET CntCode = ") + SqlIntLiteral(Cnt) +
                 QStringLiteral(", NumObyaz = (SELECT LEFT(NumBOOFK, 30) FROM AmbContract WHERE KeyCnt = ") + SqlIntLiteral(Cnt) +
                 QStringLiteral(") WHERE keyplp = ") + SqlIntLiteral(Key) + QLatin1Char(';');
    } else {
      sql << QStringLiteral("UPDATE plp SET CntCode = NULL, NumObyaz = NULL WHERE keyplp = ") + SqlIntLiteral(Key) + QLatin1Char(';');
    }
    if (Basis) sql << OsnovFromContractSql(Key, OldCnt, Cnt, KindCode, KindName);
    q.SQL().Assign(sql);
    RunQuery(&q, false);
    q.Close();
    return true;
  });
}
