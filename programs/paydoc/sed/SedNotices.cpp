/*
 * Turns marked treasury documents into one notice file and keeps the requisites of such notices in
 * the settings store. WriteNoticeFile drives the run: it checks the documents, looks for locks,
 * builds the records, writes them to a temporary file, and only then stamps the documents and
 * names the file inside one transaction. The check also yields the budget code that the records
 * and the file name carry, so it must run first. NoticeLines builds the same records without
 * checking or writing. Settings are kept under keys ending in the current centre's number, and
 * some fall back to keys without it.
 */
#include "SedNotices.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BuhSection.h"
#include "DataSet.h"
#include "ExportFiles.h"
#include "ExportLocks.h"
#include "SqlUtils.h"
#include "TxFile.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryFile>
#include <libpq-fe.h>

namespace {

const QString kSection = QStringLiteral("Уведомления");

QString Read(const QString& Key, const QString& Default) {
  TAmbIniFile* s = SettingsStore();
  return s ? s->ReadString(kSection, Key, Default) : Default;
}

// Write and Read must be given the same default for a key: a value equal to it is not stored, and
// only that default brings it back. Without a settings store nothing is remembered and Read
// answers its default.
void Write(const QString& Key, const QString& Value, const QString& Default) {
  TAmbIniFile* s = SettingsStore();
  if (!s) return;
  if (Value == Default) s->DeleteKey(kSection, Key);
  else s->WriteString(kSection, Key, Value);
}

QString DateText(TDateTime D) { return D.IsZero() ? QString() : D.ToDate().toString(QStringLiteral("dd.MM.yyyy")); }

// Empty text, another format or an impossible date such as 31.02.2024 gives Default.
TDateTime DateOf(const QString& Text, TDateTime Default) {
  const QDate d = QDate::fromString(Text.trimmed(), QStringLiteral("dd.MM.yyyy"));
  return d.isValid() ? TDateTime::FromDate(d) : Default;
}

QString KeyList(const QList<int>& Keys) {
  QStringList s;
  for (int k : Keys) s << SqlIntLiteral(k);
  return s.join(QLatin1Char(','));
}

// Pads a record with N empty trailing fields, so that its field count stays fixed.
QStringList Empties(int N) { return QStringList(QVector<QString>(N)); }

}  // namespace

TNoticeSettings LoadNoticeSettings(const TNoticeSettings& Base) {
  TNoticeSettings s = Base;
  const QString n = CurRegCodeStr();
  // An empty value under the centre's key counts as missing. Since saving an empty text deletes
  // that key, clearing a requisite brings the shared value back at the next load.
  const auto withFallback = [&n](const char* Key) {
    const QString v = Read(QString::fromLatin1(Key) + n, QString());
    return v.isEmpty() ? Read(QString::fromLatin1(Key), QString()) : v;
  };
  s.GRBS = withFallback("UvedGRBS");
  s.FinOrgan = withFallback("UvedFinOrgan");
  s.OKPOFO = withFallback("UvedOkpoFO");
  s.GlavBK = withFallback("UvedGlavBK");
  // These seven values are read as one block from one set of keys, never mixed field by field.
  // BossFIO decides below: when it is empty for the centre, the whole block, number and date
  // included, is read again from the keys without a suffix.
  const auto people = [&s](const QString& Suffix) {
    s.BossFIO = Read(QStringLiteral("UvedBossFIO") + Suffix, QString());
    s.BossDol = Read(QStringLiteral("UvedBossDol") + Suffix, QString());
    s.GlBuhDol = Read(QStringLiteral("UvedGlBuhDol") + Suffix, QString());
    s.GlBuhFIO = Read(QStringLiteral("UvedGlBuhFIO") + Suffix, QString());
    s.Tfn = Read(QStringLiteral("UvedTfn") + Suffix, QString());
    s.Num = Read(QStringLiteral("UvedNum") + Suffix, QStringLiteral("1")).toInt();
    s.RegDate = DateOf(Read(QStringLiteral("UvedDate") + Suffix, QString()), TDateTime::Today());
  };
  people(n);
  s.FirmCode = Read(QStringLiteral("UvedFirmCode") + n, QStringLiteral("0")).toInt();
  if (s.BossFIO.isEmpty()) people(QString());
  // Text that is not a number becomes 0 in toInt, so this also covers a damaged value; notice
  // numbers start at 1.
  if (s.Num < 1) s.Num = 1;
  s.BPCode = withFallback("UvedBPCode").toInt();
  s.SubAccount = withFallback("UvedSubAccount");
  s.CodeMoney = withFallback("UvedCodeMoney");
  // The recipient's OKPO has no shared default.
  s.Okpo_Pbs = Read(QStringLiteral("UvedOkpo_Pbs") + n, QString());
  // A stored "0" stands for no OKPO and is shown as empty.
  if (s.Okpo_Pbs == QLatin1String("0")) s.Okpo_Pbs.clear();
  return s;
}

void SaveNoticeSettings(const TNoticeSettings& S) {
  const QString n = CurRegCodeStr();
  Write(QStringLiteral("UvedGRBS") + n, S.GRBS, QString());
  Write(QStringLiteral("UvedFinOrgan") + n, S.FinOrgan, QString());
  Write(QStringLiteral("UvedOkpoFO") + n, S.OKPOFO, QString());
  Write(QStringLiteral("UvedGlavBK") + n, S.GlavBK, QString());
  Write(QStringLiteral("UvedBossFIO") + n, S.BossFIO, QString());
  Write(QStringLiteral("UvedBossDol") + n, S.BossDol, QString());
  Write(QStringLiteral("UvedGlBuhDol") + n, S.GlBuhDol, QString());
  Write(QStringLiteral("UvedGlBuhFIO") + n, S.GlBuhFIO, QString());
  Write(QStringLiteral("UvedTfn") + n, S.Tfn, QString());
  Write(QStringLiteral("UvedNum") + n, QString::number(S.Num), QStringLiteral("1"));
  // A date equal to today's is not stored, so a load on a later day gives that day's date. Any
  // other date stays until it is changed.
  Write(QStringLiteral("UvedDate") + n, DateText(S.RegDate), DateText(TDateTime::Today()));
  Write(QStringLiteral("UvedFirmCode") + n, QString::number(S.FirmCode), QStringLiteral("0"));
  Write(QStringLiteral("UvedBPCode") + n, QString::number(S.BPCode), QStringLiteral("0"));
  Write(QStringLiteral("UvedSubAccount") + n, S.SubAccount, QString());
  Write(QStringLiteral("UvedCodeMoney") + n, S.CodeMoney, QString());
  Write(QStringLiteral("UvedOkpo_Pbs") + n, S.Okpo_Pbs, QString());
}

void SaveNextNoticeNumber(int Num) { Write(QStringLiteral("UvedNum") + CurRegCodeStr(), QString::number(Num), QStringLiteral("1")); }

QString FindLockedCentres(const QList<int>& Keys) {
  QString centres;
  // CheckExportLocks answers true when nothing is locked; centres is filled for the other case.
  if (CheckExportLocks(QStringLiteral("AmbSedLst"), QStringLiteral("ID"), Keys, centres)) return QString();
  // A locked document without a centre still stops the run; the list then names it as empty.
  return centres.isEmpty() ? QStringLiteral(" ") : centres;
}

QString CheckNoticeDocuments(const QList<int>& Keys, QString& BPShifr) {
  BPShifr.clear();
  // Leaves before the query, because an empty list would make "IN ()", which the server rejects as
  // a syntax error.
  if (Keys.isEmpty()) return QString();
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().SetText(QStringLiteral("SELECT Lst.ID, COALESCE(BP.Shifr, ''), CASE WHEN Lst.DateSend IS NULL THEN 0 ELSE 1 END"
                                 " FROM AmbSedLst Lst LEFT OUTER JOIN Firm Rec ON Rec.Code = Lst.RecCode"
                                 " LEFT OUTER JOIN Reference BP ON BP.Code = Rec.BPCode WHERE Lst.ID IN (") +
                  KeyList(Keys) + QLatin1Char(')'));
  RunQuery(&q, true);
  QHash<int, QPair<QString, bool>> rows;
  for (q.First(); !q.Eof(); q.Next()) rows.insert(q.Fields(0)->AsInteger(), {q.Fields(1)->AsString().trimmed(), q.Fields(2)->AsInteger() != 0});
  q.Close();
  bool first = true;
  // Walks Keys and not the rows, so the mark order decides which refusal the user sees and whose
  // code becomes BPShifr. With the codes "A1" and "a1" the check passes and BPShifr is "A1".
  for (int k : Keys) {
    // A key whose row no longer exists yields an empty code here, so it is refused like a document
    // without a budget recipient.
    const auto r = rows.value(k);
    if (r.first.isEmpty()) return QStringLiteral("Не определен код бюджетополучателя!");
    if (first) {
      BPShifr = r.first;
      first = false;
    } else if (r.first.compare(BPShifr, Qt::CaseInsensitive) != 0) {
      return QStringLiteral("Различные коды бюджетополучателей!");
    }
    if (r.second) return QStringLiteral("Операция невозможна с уже экспортироваными записями");
  }
  return QString();
}

// Builds all records in memory and changes nothing in the database. BPShifr is written as given,
// so it should be the code that CheckNoticeDocuments returned for the same keys. A firm that is
// not found leaves its fields empty.
static TTxWriter NoticeWriter(const TNoticeInput& In, const QString& BPShifr) {
  TTxCleanOptions opts;
  opts.NomerToResh = In.NomerToResh;
  const auto clean = [&opts](const QString& V) { return TxClean(V, opts); };
  const TNoticeSettings& s = In.Settings;
  QString firmFull, firmName, firmInn, firmKpp, firmOkato;
  {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().SetText(QStringLiteral("SELECT COALESCE(FullName, ''), COALESCE(Name, ''), COALESCE(Inn, ''), COALESCE(KPP, ''),"
                                   " COALESCE(Okato, '') FROM Firm WHERE code = ") +
                    SqlIntLiteral(s.FirmCode));
    RunQuery(&q, true);
    if (!q.Eof()) {
      firmFull = q.Fields(0)->AsString().trimmed();
      firmName = q.Fields(1)->AsString().trimmed();
      firmInn = q.Fields(2)->AsString().trimmed();
      firmKpp = q.Fields(3)->AsString().trimmed();
      firmOkato = q.Fields(4)->AsString().trimmed();
    }
    q.Close();
  }
  TTxWriter w;
  w.AddEnvelopeFk(QStringLiteral("TXUF140101"), In.Product, In.Version);
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // The outer joins keep a document whose day, recipient or reference row is missing; its fields
  // then come out empty. The order is by payment order number and then ID, not by mark order, and
  // it decides which notice number each document gets.
  q.SQL().SetText(QStringLiteral(
                      "SELECT Lst.ID AS KeyLst, BP.Shifr AS BPShifr, BP.Name AS BPName, OFK.Shifr AS OFKShifr, OFK.Name AS OFKName,"
                      " Rec.SubAccount AS RecSubAccount, Rec.Name AS RecName, Rec.Kpp AS RecKpp, Rec.Inn AS RecInn,"
                      " Lst.NUM_SED, Lst.CNAME_PAY, Lst.INN_PAY, Lst.KPP_PAY, Lst.BS_PAY, Lst.NUM_PP, Lst.DATE_PP, Lst.OKATO,"
                      " Lst.KBKDST, Lst.KBK, Lst.SUM_PP, Lst.PURPOSE, Hdr.DateReg AS HdrDate"
                      " FROM AmbSedLst Lst LEFT OUTER JOIN AmbSedHdr Hdr ON Hdr.ID = Lst.HdrCode"
                      " LEFT OUTER JOIN Firm Rec ON Rec.Code = Lst.RecCode"
                      " LEFT OUTER JOIN Reference OFK ON Rec.OFKCode = OFK.Code"
                      " LEFT OUTER JOIN Reference BP ON BP.Code = Rec.BPCode WHERE Lst.ID IN (") +
                  KeyList(In.Keys) + QStringLiteral(") ORDER BY Lst.NUM_PP NULLS FIRST, Lst.ID"));
  RunQuery(&q, true);
  const auto text = [&q](const char* Name) {
    TField* f = q.FieldByName(QLatin1String(Name));
    return f->IsNull() ? QString() : f->AsString().trimmed();
  };
  const auto date = [&q](const char* Name) {
    TField* f = q.FieldByName(QLatin1String(Name));
    return f->IsNull() ? QString() : TxDate(f->AsDateTime());
  };
  // The notice number continues from the settings while the counter restarts in each file: with
  // Num 7, three documents get the numbers 7, 8, 9 and the counters 1, 2, 3.
  int num = s.Num, counter = 1;
  for (q.First(); !q.Eof(); q.Next(), ++num, ++counter) {
    // The sender and receiver records are written once and take their names from the first row;
    // each UF record below carries the treasury body of its own row.
    if (counter == 1) {
      w.AddRecord({QStringLiteral("FROM"), QStringLiteral("1"), BPShifr, clean(text("BPName"))});
      w.AddRecord({QStringLiteral("TO"), clean(text("OFKShifr")), clean(text("OFKName"))});
    }
    const QString purpose = s.NotPurpose ? QString() : clean(text("PURPOSE"));
    const QString sum = TxMoney(q.FieldByName(QStringLiteral("SUM_PP"))->AsCurrency());
    // The position of a value is its meaning in these records, so empty fields must stay. UF has
    // 35 fields: 29 listed here and 6 of padding. UFPP has 16 and 3, UFPP_N has 13.
    w.AddRecord(QStringList{QStringLiteral("UF"), QString(), QString::number(num), TxDate(s.RegDate), clean(firmFull), BPShifr,
                            clean(text("RecSubAccount")), clean(s.GRBS), clean(s.GlavBK), clean(In.BudgetName), clean(s.FinOrgan),
                            clean(s.OKPOFO), QString(), clean(text("OFKName")), clean(text("OFKShifr")), QString(),
                            clean(text("NUM_SED")), date("HdrDate"), clean(text("CNAME_PAY")), clean(text("INN_PAY")),
                            clean(text("KPP_PAY")), QString(), clean(text("BS_PAY")), clean(s.BossDol), clean(s.BossFIO),
                            clean(s.GlBuhDol), clean(s.GlBuhFIO), clean(s.Tfn), TxDate(In.Today)} +
                Empties(6));
    w.AddRecord(QStringList{QStringLiteral("UFPP"), QString::number(counter), QString(), QStringLiteral("PP"),
                            QStringLiteral("Платежное поручение"), clean(text("NUM_PP")), date("DATE_PP"), clean(text("RecName")),
                            clean(text("RecInn")), clean(text("RecKpp")), clean(text("OKATO")), clean(text("KBKDST")),
                            QStringLiteral("20"), QString(), sum, purpose} +
                Empties(3));
    w.AddRecord(QStringList{QStringLiteral("UFPP_N"), QString::number(counter), clean(firmName), clean(firmInn), clean(firmKpp),
                            clean(firmOkato), QString(), clean(text("KBK")), QStringLiteral("20"), QString(), sum, purpose, QString()});
  }
  q.Close();
  return w;
}

QStringList NoticeLines(const TNoticeInput& In, const QString& BPShifr) { return NoticeWriter(In, BPShifr).Lines(); }

TNoticeResult WriteNoticeFile(const TNoticeInput& In) {
  TNoticeResult res;
  // Set at once, so that every refusal reports the unchanged number.
  res.NextNum = In.Settings.Num;
  QString bp;
  res.Message = CheckNoticeDocuments(In.Keys, bp);
  if (!res.Message.isEmpty()) return res;
  if (const QString centres = FindLockedCentres(In.Keys); !centres.isEmpty()) {
    res.Message = ExportLockedMessage(centres.trimmed());
    return res;
  }
  const TTxWriter w = NoticeWriter(In, bp);
  QByteArray bytes;
  res.Message = TxExportBytes(w, bytes);
  if (!res.Message.isEmpty()) return res;
  const QString folder = QDir::cleanPath(In.Folder.trimmed());
  // Created in the target folder itself, so the final naming stays within one folder.
  // QTemporaryFile deletes its file when destroyed, so a return before the naming leaves no
  // partial notice.
  QTemporaryFile tmp(folder + QStringLiteral("/.notice-XXXXXX"));
  // A short write counts as a failure, and the flush brings out errors of buffered data before any
  // document is stamped.
  const bool written = tmp.open() && (In.Write ? In.Write(tmp, bytes) : tmp.write(bytes) == bytes.size()) && tmp.flush();
  if (!written) {
    res.Message = QStringLiteral("Ошибка ввода/вывода: ") + (tmp.errorString().isEmpty() ? folder : tmp.errorString());
    return res;
  }
  // The starting counter runs from 1 to 32: 0 gives 1, 5 gives 6, 31 gives 32, and 32 or more
  // gives 1 again.
  const int next = In.Counter < 1 || In.Counter >= 32 ? 1 : In.Counter + 1;
  const int count = int(In.Keys.size());
  TAmbDatabase* db = CurrentDatabase();
  db->FinishPending();
  RunSessionStatement(db, "BEGIN");
  try {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    // The stamp is what makes CheckNoticeDocuments refuse these documents next time.
    // LOCALTIMESTAMP is the start time of the transaction, so all documents of one file get the
    // same value. Stamping before the naming means that a failed update leaves no file under a
    // final name.
    q.SQL().SetText(QStringLiteral("UPDATE AmbSedLst SET DateSend = LOCALTIMESTAMP(3) WHERE ID IN (") + KeyList(In.Keys) + QLatin1Char(')'));
    q.ExecSQL();
    int taken = 0;
    // The first counter from the next one that the folder does not hold: an earlier file stays.
    const QString name = MoveExportToFreeName(tmp, 32 * 32 - next, [&](int Attempt) {
      // Keeps the counter of the latest name tried, which is the one accepted when the move
      // succeeds. It can pass 32 in a full folder; the following file then starts from 1.
      taken = next + Attempt;
      return TxFileName(folder, bp, In.Settings.RegDate, taken, QStringLiteral("UF"));
    });
    if (name.isEmpty()) {
      RunSessionStatement(db, "ROLLBACK");
      res.Message = QStringLiteral("Ошибка ввода/вывода: нет свободного имени файла в ") + folder;
      return res;
    }
    SaveNextNoticeNumber(In.Settings.Num + count);
    if (!CommitExportStamps(db, true, name)) {
      // The number was saved before the commit, so it is put back here when the stamps did not go
      // through.
      SaveNextNoticeNumber(In.Settings.Num);
      res.Message = QStringLiteral("Ошибка записи отметки об экспорте");
      return res;
    }
    res.Ok = true;
    res.FileName = name;
    res.Counter = taken;
    res.NextNum = In.Settings.Num + count;
    res.Message = QStringLiteral("Произведен экспорт в файл ") + QDir::toNativeSeparators(name);
    return res;
  } catch (...) {
    // Sent straight through libpq, which reports failure in its result and does not throw, so the
    // exception being handled reaches the caller unchanged.
    PQclear(PQexec(db->Handle(), "ROLLBACK"));
    throw;
  }
}
