/*
 * Turns the marked obligations into one treasury text file and stamps them as sent. CheckBOExport
 * gives the refusals and is meant to run first, because the building code assumes one budget
 * recipient and, for the older forms, one kind of obligation. BuildFile then puts the keys into a
 * temporary table, runs one joined query over it and feeds the sorted rows to the record writers.
 * BOExportLines returns that result as text, while ExportObligations also writes it to disk and
 * updates DateSend. The form version decides the layout throughout, and since fields are known by
 * position, blanks are written wherever a version has no value.
 */
#include "BOExport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "ExportFiles.h"
#include "ExportLocks.h"
#include "SqlUtils.h"
#include "TxFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

// A short write counts as a failure, so a partly written file is not taken for a complete one.
TBOWriteFn BOExportWrite = [](QIODevice& Dev, const QByteArray& Bytes) {
  return Dev.write(Bytes) == Bytes.size();
};

namespace {

using V = TBOVersion;

// The older forms keep new obligations and corrections in separate kinds of file, BN and BC. The
// two newer ones always write BN and carry IsLong in the header instead.
bool Old(V v) { return v == V::V130101 || v == V::V130701 || v == V::V140401; }

// Makes the inside of an IN list: keys 5 and 9 give "5,9". An empty list gives an empty string, so
// CheckBOExport returns before it gets here without keys.
QString KeyList(const QList<int>& Keys) {
  QStringList s;
  for (int k : Keys) s << SqlIntLiteral(k);
  return s.join(QLatin1Char(','));
}

// The selected keys in the connection's temporary table, as every treasury export collects them.
void FillTmpUved(const QList<int>& Keys) {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The table lives as long as the connection, so one left by an earlier export would make the
  // CREATE below fail.
  q.SQL().Assign(QStringList{QStringLiteral("DROP TABLE IF EXISTS tmp_TmpUved")});
  q.ExecSQL();
  q.SQL().Assign(QStringList{QStringLiteral("CREATE TEMP TABLE tmp_TmpUved("), QStringLiteral("  KeyLst INT NULL)")});
  q.ExecSQL();
  QStringList values;
  // Each key becomes its own row, so 5 and 9 are inserted as (5),(9) in one statement. At least
  // one key is needed for the statement to be complete.
  for (int k : Keys) values << QLatin1Char('(') + SqlIntLiteral(k) + QLatin1Char(')');
  q.SQL().Assign(QStringList{QStringLiteral("INSERT INTO tmp_TmpUved(KeyLst) VALUES ") + values.join(QLatin1Char(','))});
  q.ExecSQL();
}

// Errors are swallowed because this also runs while BuildFile handles an exception, and a second
// one would hide the real cause. A table that stays behind is dropped by the next FillTmpUved.
void DropTmpUved() {
  try {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign(QStringList{QStringLiteral("DROP TABLE IF EXISTS tmp_TmpUved")});
    q.ExecSQL();
  } catch (...) {
  }
}

// Gives one row per obligation line, with the header columns repeated in each. The outer joins
// keep an obligation that has no lines or lacks a reference entry. Sorting by key within NumBO
// keeps the rows of one obligation together, which BuildFile needs to see where the next begins.
// St.Comm is renamed because Lst.* brings a Comm of its own.
QStringList ExportQuery() {
  return QStringList{
      QStringLiteral("SELECT Tmp.KeyLst, BP.Shifr BPShifr, BP.Name BPName, OFK.Shifr OFKShifr, Ofk.Name OFKName,"),
      QStringLiteral("  Rec.Name RecName, Rec.Kpp RecKpp, Rec.Inn RecInn, Rec.Okato recOkato, Rec.Oktmo recOktmo,"),
      QStringLiteral("  Rec.country Reccountry, Rec.address Recaddress, Rec.Phone RecPhone, Rec.account Recaccount,"),
      QStringLiteral("  Rec.namebank Recnamebank, Rec.mfo Recmfo, Rec.kabank Reckabank, Lst.*,"),
      QStringLiteral("  CASE Lst.TypeCnt WHEN 1 THEN 1 ELSE 2 END TypeCnt1,"),
      QStringLiteral("  CASE Lst.TypeCnt WHEN 1 THEN 'государственный контракт' WHEN 3 THEN 'соглашение' ELSE  'договор' END TypeCnt2,"),
      QStringLiteral("  St.Number, St.Cbc, St.Predmet, St.Mes1, St.Mes2, St.Mes3, St.Mes4, St.Mes5, St.Mes6, St.Mes7,"),
      QStringLiteral("  St.Mes8, St.Mes9, St.Mes10, St.Mes11, St.Mes12, St.Year0, St.Year1, St.Year2, St.Year3, St.Year4,"),
      QStringLiteral("  St.Year5, St.Comm StComm, Bud.Name BudName"),
      QStringLiteral("FROM tmp_TmpUved Tmp"),
      QStringLiteral("JOIN AmbContract Lst ON Lst.KeyCnt=Tmp.KeyLst"),
      QStringLiteral("LEFT OUTER JOIN AmbContractLst St ON St.HdrCode=Lst.KeyCnt"),
      QStringLiteral("LEFT OUTER JOIN Firm Rec ON Rec.Code=Lst.codecor"),
      QStringLiteral("LEFT OUTER JOIN BuhSrcFin Bud ON Bud.Id=Lst.BudCode"),
      QStringLiteral("LEFT OUTER JOIN Reference OFK ON Lst.OFKCode=OFK.code"),
      QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Lst.BPCode"),
      QStringLiteral("ORDER BY Lst.NumBO NULLS FIRST, Tmp.KeyLst, St.Number NULLS FIRST")};
}

// Reads one row of the export data set in the value formats of the file.
class TRow {
public:
  // The row object holds a reference to the data set and no values, so one instance serves the
  // whole loop and reads whichever row is current.
  TRow(TDataSet& Ds, V Ver, bool NomerToResh) : FDs(Ds), FVer(Ver) { FClean.NomerToResh = NomerToResh; }
  QString Raw(const char* Name) const { return F(Name)->AsString(); }
  QString Text(const char* Name) const { return TxClean(F(Name)->AsString(), FClean); }
  // A null date becomes an empty field, not a formatted zero date.
  QString Date(const char* Name) const { return F(Name)->IsNull() ? QString() : TxDate(F(Name)->AsDateTime()); }
  Currency Sum(const char* Name) const { return F(Name)->IsNull() ? Currency() : F(Name)->AsCurrency(); }
  QString Money(const char* Name) const { return TxMoney(Sum(Name)); }
  QString Number(const char* Name) const { return QString::number(F(Name)->IsNull() ? 0 : F(Name)->AsInteger()); }
  // Keeps the whole part and drops the fraction: 30.75 is written as 30, while 0.50 has no whole
  // part and leaves the field empty.
  QString Percent(const char* Name) const {
    const std::int64_t whole = Sum(Name).IntPart();
    return whole == 0 ? QString() : QString::number(whole);
  }
  // V130101 leaves a zero plan amount empty. The later versions write the zero too, with two
  // decimals and halves rounded away from zero, so 10.125 becomes 10.13.
  QString Plan(Currency C) const {
    if (FVer == V::V130101) return C.IsZero() ? QString() : TxMoney(C);
    return C.Round(2, TRoundMode::HalfAway).ToString(2, QLatin1Char('.'));
  }
  // A null column arrives here as zero through Sum, so it follows the same zero rule as a stored
  // 0.
  QString Plan(const char* Name) const { return Plan(Sum(Name)); }
  int Key() const { return F("KeyLst")->AsInteger(); }

private:
  TField* F(const char* Name) const { return FDs.FieldByName(QString::fromLatin1(Name)); }
  TDataSet& FDs;
  V FVer;
  TTxCleanOptions FClean;
};

// Holds the place of N fields that a version leaves blank, so that the fields after them keep
// their positions.
QStringList Empties(int N) { return QStringList(N, QString()); }

// Writes the records that occur once per obligation: the header, the basis, the contractor and,
// for some older forms, the contract register. The order of the appends is the file format, so a
// field moved or dropped shifts all that follow it.
void AddHeaderRecords(TTxWriter& W, const TRow& R, V Ver, bool Change, const QString& Sender) {
  const QString k = Change ? QStringLiteral("BC") : QStringLiteral("BN");
  const bool old = Old(Ver);
  QStringList h{k, QString(), R.Text("NumBO")};
  // A correction names the number and date under which the obligation is already registered. A new
  // obligation gives its own date here and, in the older forms, puts those two fields after the
  // signature instead.
  if (Change) h << R.Text("NumBOOfk") << R.Date("DateBOOfk");
  else h << R.Date("DateBO");
  h << Sender << R.Text("BPName") << R.Text("SubAccount");
  if (Ver == V::V160504) h << R.Text("Okpo_Pbs");
  h << R.Text("GlavBK") << R.Text("GRBS") << R.Text("BudName");
  if (!old) h << R.Text("recOktmo");
  if (Ver != V::V130101) h << R.Text("OkpoFO");
  h << R.Text("FinOrgan") << R.Text("OFKShifr") << R.Text("OFKName");
  // The newer forms have no BC file, so these two fields are what tells a correction from a new
  // obligation.
  if (!old) h << R.Number("IsLong") << R.Text("Nom_Izm");
  h << R.Text("BossDol") << R.Text("BossFIO") << R.Date("DateRuc");
  if (old && !Change) h << R.Text("NumBOOFK") << R.Date("DateBOOFK");
  // The padding evens out the two kinds. In V140401 a correction has 18 fields before it and a new
  // obligation 19, so 5 and 4 blanks bring both to 23.
  if (old) h << Empties(Change ? 5 : 4);
  W.AddRecord(h);

  QStringList o{k + QStringLiteral("OSN")};
  // The kind of contract is a code of 1 or 2 in V130101, words in V130701 and blank in V140401.
  // The newer forms write the words and one more blank field.
  switch (Ver) {
    case V::V130101: o << R.Number("TypeCnt1"); break;
    case V::V130701: o << R.Text("TypeCnt2"); break;
    case V::V140401: o << QString(); break;
    default: o << R.Text("TypeCnt2") << QString(); break;
  }
  o << R.Text("numcnt") << R.Date("datecnt");
  if (!old) o << R.Text("Predmet") << R.Text("NumBO") << R.Text("ReeNum");
  if (Ver == V::V130101 || Ver == V::V130701) o << R.Date("BegDate") << R.Date("EndDate");
  // Stands in for BegDate and EndDate, which the two oldest forms write here, so all three older
  // forms have 11 fields in this record.
  if (Ver == V::V140401) o << Empties(2);
  o << R.Money("SumVal") << R.Text("CodeMoney") << R.Money("SumRub");
  if (old) o << R.Percent("AvansProc") << R.Money("AvansSum");
  else o << Empties(3);
  W.AddRecord(o);

  QStringList c{k + QStringLiteral("CONTR"), R.Text("RecName"), R.Text("RecINN"), R.Text("RecKPP")};
  if (Ver == V::V130101 || Ver == V::V130701)
    c << R.Text("Reccountry") << QStringLiteral("643") << R.Text("Recaddress") << R.Text("RecPhone") << QString();
  if (!old) c << Empties(2);
  // Nine blanks replace the five address fields and four bank fields of the two oldest forms, so
  // the record still has 13 fields.
  if (Ver == V::V140401) c << Empties(9);
  else c << R.Text("Recaccount") << R.Text("Recnamebank") << R.Text("Recmfo") << R.Text("Reckabank");
  W.AddRecord(c);

  // The register of state contracts is asked for only by the older forms.
  if (old && R.Number("TypeCnt") == QLatin1String("1")) {
    QStringList e{k + QStringLiteral("EXREQ")};
    // V140401 still writes the record but leaves its values blank: five for a new obligation, six
    // for a correction.
    if (Ver == V::V140401) {
      e << Empties(5);
      if (Change) e << QString();
    } else {
      e << R.Text("SprCnt") << R.Date("DateZak") << R.Text("VidKontr") << R.Text("NomKontr") << R.Date("DateKontr");
      if (Change) e << R.Text("Dok_Stat_Gk");
      e << R.Text("ReeNum");
    }
    W.AddRecord(e);
  }
}

// Called for every joined row, so an obligation without lines still gets one record, with line
// number 0 and its plan amounts treated as zero.
void AddLineRecord(TTxWriter& W, const TRow& R, V Ver, bool Change) {
  const QString k = Change ? QStringLiteral("BC") : QStringLiteral("BN");
  QStringList d{k + QStringLiteral("DESCR"), R.Number("Number"), QStringLiteral("1")};
  // The two kinds place the code and the constant in opposite order, and a correction has one
  // blank more. The blank added to a new obligation at the end makes up for it, so both have 26
  // fields in the older forms.
  if (Change) d << QStringLiteral("10") << R.Text("Cbc") << QString();
  else d << R.Text("Cbc") << QStringLiteral("10");
  if (Old(Ver)) d << R.Text("Predmet");
  else d << R.Number("Priznak") << R.Money("SumIspBO") << R.Money("SumNeIspBO");
  static const char* const months[] = {"Mes1", "Mes2", "Mes3", "Mes4", "Mes5", "Mes6",
                                       "Mes7", "Mes8", "Mes9", "Mes10", "Mes11", "Mes12"};
  for (const char* m : months) d << R.Plan(m);
  d << R.Plan("Year0") << R.Plan("Year1") << R.Plan("Year2") << R.Plan("Year3");
  // The newer forms have one column for everything after Year3: 100.00 in Year4 and 50.00 in Year5
  // are written as 150.00.
  if (Old(Ver)) d << R.Plan("Year4") << R.Plan("Year5");
  else d << R.Plan(R.Sum("Year4") + R.Sum("Year5"));
  d << R.Text("StComm");
  if (!Change) d << QString();
  W.AddRecord(d);
}

struct TFirst {
  QString BPShifr;
  bool IsLong = false;
};

// Reads the first key in mark order, which need not be the first in the file's sort order. Its
// code and kind can stand for the whole selection because CheckBOExport has refused mixed ones.
// Without keys or a matching row the defaults remain.
TFirst FirstSelected(const QList<int>& Keys) {
  TFirst f;
  if (Keys.isEmpty()) return f;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{QStringLiteral("SELECT BP.Shifr, COALESCE(Cnt.IsLong,0) IsLong FROM AmbContract Cnt"),
                             QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Cnt.BPCode"),
                             QStringLiteral("WHERE Cnt.KeyCnt = ") + SqlIntLiteral(Keys.first())});
  RunQuery(&q, true);
  if (!q.Eof()) {
    f.BPShifr = q.Fields(0)->AsString();
    f.IsLong = q.Fields(1)->AsInteger() != 0;
  }
  return f;
}

}  // namespace

const QVector<TBOVersionItem>& BOVersionItems() {
  // Built on the first call and kept for the life of the program, so the pointers that
  // FindBOVersionItem returns stay valid. The list window makes the first entry its button and the
  // rest the menu below it.
  static const QVector<TBOVersionItem> list{
      {"BtnBO160504", "Бюджетное обязательство 160504", "Сформировать бюджетное обязательство", V::V160504, "160504"},
      {"BtnBO160101", "Бюджетное обязательство 160101", "Сформировать бюджетное обязательство 160101", V::V160101,
       "160101"},
      {"BtnBO140401", "Бюджетное обязательство 140401", "Сформировать бюджетное обязательство 140401", V::V140401,
       "140401"},
      {"BtnBO130701", "Бюджетное обязательство 130701", "Сформировать бюджетное обязательство 130701", V::V130701,
       "130701"},
      {"BtnBO130101", "Бюджетное обязательство 130101", "Сформировать бюджетное обязательство 130101", V::V130101,
       "130101"},
  };
  return list;
}

// The match is exact and case-sensitive, and an unknown name gives null, which the caller has to
// test.
const TBOVersionItem* FindBOVersionItem(const QString& Item) {
  for (const TBOVersionItem& i : BOVersionItems())
    if (Item == QLatin1String(i.Item)) return &i;
  return nullptr;
}

bool BOVersionNewOnly(TBOVersion Ver) { return !Old(Ver); }

QString CheckBOExport(const TBOExportInput& In) {
  if (In.BudgetName.isEmpty()) return QStringLiteral("Не определен бюджет!");
  // An empty selection is not refused here; the check ends before a query with an empty IN list
  // could be made.
  if (In.Keys.isEmpty()) return QString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign(QStringList{QStringLiteral("SELECT Cnt.KeyCnt, BP.Shifr BPShifr, COALESCE(Cnt.IsLong,0) IsLong"),
                             QStringLiteral("FROM AmbContract Cnt"),
                             QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Cnt.BPCode"),
                             QStringLiteral("WHERE Cnt.KeyCnt IN (") + KeyList(In.Keys) + QLatin1Char(')')});
  RunQuery(&q, true);
  // The query returns rows in no set order, so they are collected by key and then compared in mark
  // order, with the first marked obligation as the measure for the others.
  QHash<int, QPair<QString, int>> rows;
  for (q.First(); !q.Eof(); q.Next())
    rows.insert(q.Fields(0)->AsInteger(), {q.Fields(1)->AsString(), q.Fields(2)->AsInteger()});
  q.Close();
  QString firstCode;
  int firstLong = 0;
  bool first = true;
  for (int key : In.Keys) {
    // A key the query did not return yields an empty pair, so a deleted obligation is refused just
    // like one without a recipient code.
    const auto r = rows.value(key);
    if (r.first.isEmpty()) return QStringLiteral("Не определен код бюджетополучателя!");
    if (first) {
      firstCode = r.first;
      firstLong = r.second;
      first = false;
      continue;
    }
    if (r.first.compare(firstCode, Qt::CaseInsensitive) != 0) return QStringLiteral("Различные коды бюджетополучателей!");
    // An older file is wholly BN or wholly BC, chosen from the first obligation. IsLong 0 together
    // with 1 is therefore refused for V140401 but accepted for V160504.
    if (Old(In.Version) && r.second != firstLong) return QStringLiteral("Нельзя вместе основные и корректировочные!");
  }
  QString cous;
  if (!CheckExportLocks(QStringLiteral("AmbContract"), QStringLiteral("KeyCnt"), In.Keys, cous))
    return ExportLockedMessage(cous);
  return QString();
}

namespace {

// Builds the whole file in memory and touches neither the disk nor DateSend. Each of the three
// output pointers may be null.
TTxWriter BuildFile(const TBOExportInput& In, QString* Kind, TDateTime* Date, QString* Sender) {
  const TFirst first = FirstSelected(In.Keys);
  const bool change = Old(In.Version) && first.IsLong;
  const TBOVersionItem* item = nullptr;
  for (const TBOVersionItem& i : BOVersionItems())
    if (i.Version == In.Version) item = &i;
  if (Kind) *Kind = change ? QStringLiteral("bc") : QStringLiteral("bn");
  if (Sender) *Sender = first.BPShifr;
  // Reset first, so that a result without rows leaves a zero date, which ExportObligations tests
  // for.
  if (Date) *Date = TDateTime();

  TTxWriter w;
  // The form name joins the kind and the version digits: a correction in V140401 becomes
  // TXBC140401.
  w.AddEnvelopeFk((change ? QStringLiteral("TXBC") : QStringLiteral("TXBN")) + QLatin1String(item->Digits),
                  In.Product, In.FileVersion);
  FillTmpUved(In.Keys);
  try {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign(ExportQuery());
    RunQuery(&q, true);
    TRow r(q, In.Version, In.NomerToResh);
    bool any = false;
    int prev = 0;
    for (q.First(); !q.Eof(); q.Next()) {
      // The FROM and TO records appear once, ahead of the first obligation. The naming date comes
      // from that same row, so it belongs to the first obligation in file order, not mark order.
      if (!any) {
        if (Date) *Date = q.FieldByName(QStringLiteral("DateRuc"))->AsDateTime();
        QStringList from{QStringLiteral("FROM"), QStringLiteral("1"), first.BPShifr, r.Text("BPName")};
        if (In.Version != V::V130101) from << Empties(2);
        w.AddRecord(from);
        QStringList to{QStringLiteral("TO")};
        if (In.Version != V::V130101) to << Empties(3);
        to << r.Text("OFKShifr") << r.Text("OFKName");
        w.AddRecord(to);
      }
      // A header goes out when the key changes: rows with keys 7, 7, 9 give headers before the
      // first and third row and a line record for each of the three.
      if (!any || r.Key() != prev) AddHeaderRecords(w, r, In.Version, change, first.BPShifr);
      AddLineRecord(w, r, In.Version, change);
      any = true;
      prev = r.Key();
    }
    // Closed before the temporary table it reads is dropped.
    q.Close();
  } catch (...) {
    DropTmpUved();
    throw;
  }
  DropTmpUved();
  return w;
}

}  // namespace

QStringList BOExportLines(const TBOExportInput& In, QString* Kind, TDateTime* Date, QString* Sender) {
  return BuildFile(In, Kind, Date, Sender).Lines();
}

TBOExportResult ExportObligations(const TBOExportInput& In) {
  TBOExportResult res;
  QString kind, sender;
  TDateTime date;
  const TTxWriter w = BuildFile(In, &kind, &date, &sender);
  QByteArray bytes;
  // A non-empty message means the text could not be turned into bytes; nothing has been written or
  // stamped at that point.
  res.Message = TxExportBytes(w, bytes);
  if (!res.Message.isEmpty()) return res;
  // No signature date: the name takes the 30th of December, as an unread record gives.
  if (date.IsZero()) date = TDateTime::EncodeDate(2000, 12, 30);

  const QString folder = QDir::cleanPath(In.Folder.trimmed());
  const TStampedExport file = WriteStampedExport(
      folder, QStringLiteral(".boexport-XXXXXX"), bytes, BOExportWrite,
      [&] {
        TAmbQuery q;
        q.SetDatabaseName(CurrentDatabaseName());
        // The time comes from the database server, cut to whole seconds, and goes to every
        // selected obligation in one statement.
        q.SQL().Assign(QStringList{QStringLiteral("UPDATE AmbContract SET DateSend = LOCALTIMESTAMP(0)"),
                                   QStringLiteral("WHERE KeyCnt IN (") + KeyList(In.Keys) + QLatin1Char(')')});
        q.ExecSQL();
        return QString();
      },
      // The first counter of the day not taken in the folder: an earlier file stays as it was.
      32 * 32 - 1, [&](int attempt) { return TxFileName(folder, sender, date, attempt + 1, kind); });
  res.Ok = file.Ok;
  res.FileName = file.FileName;
  res.Message = file.Ok ? QStringLiteral("Произведен экспорт в файл ") + file.FileName : file.Message;
  return res;
}
