/*
 * Checks marked cash checks for export, turns them into the treasury's text file and stamps them
 * as sent. CheckChekExport is a separate step that only reads and reports the first refusal;
 * ExportBankCheks does not repeat it. BuildFile does the shared work: one joined query yields a
 * row per check line, and the loop folds those rows into header and detail records.
 * ChekExportLines returns that result as text, while ExportBankCheks turns it into bytes and
 * passes them on with callbacks for writing, stamping and naming.
 */
#include "BankChekExport.h"

#include "AmbDatabase.h"
#include "AmbDateTime.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "ExportFiles.h"
#include "ExportLocks.h"
#include "SqlUtils.h"
#include "TxFile.h"

#include <QtCore/QDir>
#include <QtCore/QHash>

// A short write counts as a failure too: the number of bytes written must equal the full size.
TChekWriteFn ChekExportWrite = [](QIODevice& Dev, const QByteArray& Bytes) {
  return Dev.write(Bytes) == Bytes.size();
};

namespace {

// An empty list gives empty text, which SQL does not accept inside IN (), so the list needs at
// least one key.
QString KeyList(const QList<int>& Keys) {
  QStringList s;
  for (int k : Keys) s << SqlIntLiteral(k);
  return s.join(QLatin1Char(','));
}

// The caller owns the query; the callers here put it straight into a unique_ptr.
TAmbQuery* NewQuery(const QStringList& Sql) {
  auto* q = new TAmbQuery;
  q->SetDatabaseName(CurrentDatabaseName());
  q->SQL().Assign(Sql);
  return q;
}

QString Unscored(QString S) { return S.remove(QLatin1Char('_')); }

struct TFirst {
  QString BPShifr;
  TDateTime DatePodp;
};

// Takes the first check in mark order, which need not be the first one in the file, since the file
// is sorted by RegNum. A missing row leaves both values at their defaults.
TFirst FirstCheck(const QList<int>& Keys) {
  TFirst f;
  if (Keys.isEmpty()) return f;
  std::unique_ptr<TAmbQuery> q(NewQuery({QStringLiteral("SELECT BP.Shifr, Hdr.DatePodp FROM BankChek Hdr"),
                                         QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Hdr.BPCode"),
                                         QStringLiteral("WHERE Hdr.ID = ") + SqlIntLiteral(Keys.first())}));
  RunQuery(q.get(), true);
  if (!q->Eof()) {
    f.BPShifr = q->Fields(0)->AsString();
    if (!q->Fields(1)->IsNull()) f.DatePodp = q->Fields(1)->AsDateTime();
  }
  return f;
}

}  // namespace

QString CheckChekExport(const TChekExportInput& In, int* RefusedKey) {
  if (RefusedKey) *RefusedKey = 0;
  if (In.Keys.isEmpty()) return QString();
  std::unique_ptr<TAmbQuery> q(NewQuery({QStringLiteral("SELECT Hdr.ID, COALESCE(Hdr.FlgRemoved,0), Hdr.DatePodp, BP.Shifr,"),
                                         QStringLiteral("  Hdr.DateSend"), QStringLiteral("FROM BankChek Hdr"),
                                         QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Hdr.BPCode"),
                                         QStringLiteral("WHERE Hdr.ID IN (") + KeyList(In.Keys) + QLatin1Char(')')}));
  RunQuery(q.get(), true);
  struct TRow {
    int Removed = 0;
    bool Signed = false, Sent = false;
    QString BP;
  };
  // The query returns rows in no set order, so they are collected by ID and then visited in mark
  // order; the refusal therefore falls on the earliest marked check that has a problem.
  QHash<int, TRow> rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.insert(q->Fields(0)->AsInteger(),
                {q->Fields(1)->AsInteger(), !q->Fields(2)->IsNull(), !q->Fields(4)->IsNull(), q->Fields(3)->AsString()});
  q->Close();
  QString first;
  bool isFirst = true;
  for (int key : In.Keys) {
    // A key without a row yields the default TRow, which is unsigned, and is refused for its
    // missing signature date.
    const TRow r = rows.value(key);
    QString refusal;
    // The order of the tests decides which message a check with several problems gets: one that is
    // both removed and already sent is reported as removed.
    if (r.Removed != 0) refusal = QStringLiteral("Невозможно экспортировать \"снятые\" записи");
    else if (!r.Signed) refusal = QStringLiteral("Нет даты подписи!");
    else if (r.BP.isEmpty()) refusal = QStringLiteral("Не определен код бюджетополучателя!");
    else if (!isFirst && r.BP.compare(first, Qt::CaseInsensitive) != 0)
      refusal = QStringLiteral("Различные коды бюджетополучателей!");
    else if (r.Sent) refusal = QStringLiteral("Операция невозможна с уже экспортироваными записями");
    if (!refusal.isEmpty()) {
      if (RefusedKey) *RefusedKey = key;
      return refusal;
    }
    // The first check sets the recipient code that the later ones must match. It has passed the
    // empty-code test by now, so the comparison never runs against an empty code.
    if (isFirst) first = r.BP;
    isFirst = false;
  }
  QString cous;
  // Locks are looked at only after every check has passed, and RefusedKey is still 0 at this
  // point.
  if (!CheckExportLocks(QStringLiteral("BankChek"), QStringLiteral("ID"), In.Keys, cous, QStringLiteral("Reg")))
    return ExportLockedMessage(cous);
  return QString();
}

namespace {

// Needs at least one key, because the VALUES list cannot be empty. Sender and Date are optional
// outputs that the caller uses to build the file name.
TTxWriter BuildFile(const TChekExportInput& In, QString* Sender, TDateTime* Date) {
  const TFirst first = FirstCheck(In.Keys);
  if (Sender) *Sender = first.BPShifr;
  if (Date) *Date = first.DatePodp;
  TTxWriter w;
  w.AddEnvelopeFk(In.V2016 ? QStringLiteral("TXZN160101") : QStringLiteral("TXZN150101"), In.Product, In.Version);
  QStringList keys;
  for (int k : In.Keys) keys << QLatin1Char('(') + SqlIntLiteral(k) + QLatin1Char(')');
  // The inner join drops keys that have no check, while the left join to BankChekLst keeps a check
  // without lines as one row of NULL line fields. Sorting by KeyLst after RegNum keeps the rows of
  // one check together even when numbers repeat, and the loop relies on that to notice a new
  // check. NULLS FIRST is spelled out because PostgreSQL otherwise puts NULLs last in an ascending
  // sort.
  std::unique_ptr<TAmbQuery> q(NewQuery(
      {QStringLiteral("SELECT Tmp.KeyLst,"), QStringLiteral("BP.Shifr BPShifr, BP.Name BPName,"),
       QStringLiteral("OFK.Shifr OFKShifr, Ofk.Name OFKName,"),
       QStringLiteral("Rec.Name RecName, Rec.Kpp RecKpp, Rec.Inn RecInn, Rec.Okato recOkato,"),
       QStringLiteral("Hdr.*,VS.Shifr VidSr,"), QStringLiteral("Lst.Cbc,Lst.Osnov,Lst.AllSum LstSum"),
       QStringLiteral("FROM (VALUES ") + keys.join(QLatin1Char(',')) + QStringLiteral(") AS Tmp(KeyLst)"),
       QStringLiteral("JOIN BankChek Hdr ON Hdr.ID=Tmp.KeyLst"),
       QStringLiteral("LEFT OUTER JOIN BankChekLst Lst ON Lst.HdrCode=Hdr.Id"),
       QStringLiteral("LEFT OUTER JOIN Firm Rec ON Rec.Code=Hdr.codecor"),
       QStringLiteral("LEFT OUTER JOIN Reference OFK ON Hdr.OFKCode=OFK.code"),
       QStringLiteral("LEFT OUTER JOIN Reference BP ON BP.Code=Hdr.BPCode"),
       QStringLiteral("LEFT OUTER JOIN Reference VS ON VS.Code=Hdr.VidSrCode"),
       QStringLiteral("ORDER BY Hdr.RegNum NULLS FIRST,Tmp.KeyLst,Lst.Id NULLS FIRST")}));
  RunQuery(q.get(), true);
  const TTxCleanOptions clean;
  const auto F = [&](const char* Name) { return q->FieldByName(QString::fromLatin1(Name)); };
  const auto Text = [&](const char* Name) { return TxClean(F(Name)->AsString(), clean); };
  const auto Date_ = [&](const char* Name) { return F(Name)->IsNull() ? QString() : TxDate(F(Name)->AsDateTime()); };
  // A NULL amount is written as a zero sum, whereas a NULL date becomes an empty field.
  const auto Money = [&](const char* Name) { return TxMoney(F(Name)->IsNull() ? Currency() : F(Name)->AsCurrency()); };
  bool any = false;
  int prev = 0, line = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    const int key = F("KeyLst")->AsInteger();
    if (!any) {
      // The code comes from the first marked check and the name from the first sorted row. They
      // belong together when all checks share one recipient, which CheckChekExport demands.
      w.AddRecord({QStringLiteral("FROM"), QStringLiteral("1"), Unscored(first.BPShifr), Text("BPName")});
      w.AddRecord({QStringLiteral("TO"), Text("OFKShifr"), Text("OFKName")});
    }
    // Testing any as well lets the first row open a check even if its key equals the initial prev
    // of 0. For check 5 with two lines and check 7 with one, the records run FROM, TO, ZN, ZNKBK
    // 1, ZNKBK 2, ZN, ZNKBK 1.
    if (!any || key != prev) {
      // The record has three separate name fields, so a shorter name is padded with empty strings;
      // without that, fio[1] or fio[2] would be out of range.
      QStringList fio = Text("FIO").split(QLatin1Char(' '), Qt::SkipEmptyParts);
      while (fio.size() < 3) fio << QString();
      w.AddRecord({QStringLiteral("ZN"), QString(), Text("RegNum"), Date_("RegDate"), Unscored(first.BPShifr),
                   Text("BPName"), Text("OFKShifr"), Text("OFKName"), Text("SubAccount"), QString(), QString(),
                   Text("RecINN"), Text("RecKPP"), Text("CardNum"), Text("VidSr"), Text("Dol"), fio[0], fio[1], fio[2],
                   Text("BossDol"), Text("BossFIO"), Text("GlBuhDol"), Text("GlBuhFIO"), Date_("DatePodp"),
                   Money("AllSum"), Money("AllSum")});
      line = 0;
    }
    // A check without lines still gets one such record, with an empty Cbc and a zero sum.
    w.AddRecord({QStringLiteral("ZNKBK"), QString::number(++line), Text("Cbc"), QStringLiteral("10"), QString(),
                 Text("Osnov"), Money("LstSum"), QString()});
    any = true;
    prev = key;
  }
  q->Close();
  return w;
}

}  // namespace

QStringList ChekExportLines(const TChekExportInput& In, QString* Sender, TDateTime* Date) {
  return BuildFile(In, Sender, Date).Lines();
}

TChekExportResult ExportBankCheks(const TChekExportInput& In) {
  TChekExportResult res;
  QString sender;
  TDateTime date;
  const TTxWriter w = BuildFile(In, &sender, &date);
  QByteArray bytes;
  res.Message = TxExportBytes(w, bytes);
  // A message at this point means there are no bytes to write, so the export ends before a file is
  // touched or a check stamped.
  if (!res.Message.isEmpty()) return res;
  const QString folder = QDir::cleanPath(In.Folder.trimmed());
  const TStampedExport file = WriteStampedExport(
      folder, QStringLiteral(".chekexport-XXXXXX"), bytes, ChekExportWrite,
      [&] {
        // LOCALTIMESTAMP stands still within a transaction, so all checks of the run get the same
        // time, cut to whole seconds. A filled DateSend is what makes CheckChekExport refuse these
        // checks next time.
        std::unique_ptr<TAmbQuery> q(NewQuery({QStringLiteral("UPDATE BankChek SET DateSend = LOCALTIMESTAMP(0)"),
                                               QStringLiteral("WHERE ID IN (") + KeyList(In.Keys) + QLatin1Char(')')}));
        q->ExecSQL();
        return QString();
      },
      32 * 32 - 1, [&](int Attempt) { return TxFileName(folder, Unscored(sender), date, Attempt + 1, QStringLiteral("zn")); });
  res.Ok = file.Ok;
  res.FileName = file.FileName;
  res.Message = file.Ok ? QStringLiteral("Произведен экспорт в файл ") + QDir::toNativeSeparators(file.FileName) : file.Message;
  return res;
}
