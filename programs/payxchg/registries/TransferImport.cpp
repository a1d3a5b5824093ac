/*
 * Imports a transfer registry of the bank: checks the file name, parses the text into lines and
 * stores them under a new header row. ImportTransferRegistryFile runs these steps in order, and
 * parsing is finished before the first write, so a refused file leaves the tables as they were. A
 * wrong name, a NUL character or a trailer that does not match comes back as text to show, while
 * an unreadable field raises EAmbError with its line number. Storing runs in one transaction, so
 * header and lines appear together or not at all.
 */
#include "TransferImport.h"

#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbQuery.h"
#include "DataSet.h"
#include "DateUtils.h"
#include "ExchangeConfig.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SqlUtils.h"
#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <libpq-fe.h>

namespace {

const QString kTmp = QStringLiteral("tmp_Tmp");
// Rows put into one INSERT: 1200 lines go out as 500, 500 and 200.
constexpr int kRowsPerInsert = 500;

// Takes 0 to 9 only, where QChar::isDigit would also take digits of other scripts. An empty string
// is refused, which the callers need when a name is too short.
bool AllDigits(const QString& S) {
  if (S.isEmpty()) return false;
  for (QChar c : S)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// A whole number as the bank writes it: blanks around it are tolerated, nothing else.
bool ReadInt64(const QString& S, qint64& Value) {
  bool ok = false;
  Value = S.trimmed().toLongLong(&ok);
  return ok;
}

[[noreturn]] void LineError(int LineNo, const QString& What, const QString& Text) {
  throw EAmbError(QStringLiteral("Строка ") + QString::number(LineNo) + QStringLiteral(": ") + What + QStringLiteral(" \"") + Text +
                  QStringLiteral("\""));
}

// The range is checked in 64 bits before narrowing, so 3000000000 is refused and does not turn
// into another number.
int ReadInt(int LineNo, const QString& What, const QString& Text) {
  qint64 v = 0;
  if (!ReadInt64(Text, v) || v < INT_MIN || v > INT_MAX) LineError(LineNo, What, Text);
  return int(v);
}

// Fields go by position, and field 5 is not read. An unreadable date, account, sum or period stops
// the import, whereas the kind falls back to empty and the payment number to 0. Kopecks returns
// the sum as it stood in the file, for the control total.
TransferRegistryLine ReadDataLine(const QStringList& F, int LineNo, double Percent, qint64& Kopecks) {
  // A short line is allowed at this point: a missing field reads as empty and is then treated like
  // one left blank.
  const auto field = [&F](int i) { return i < F.size() ? F.at(i) : QString(); };
  TransferRegistryLine l;
  const QString date = field(0);
  TDateTime d;
  // The date is ddmmyyyy, so "05032024" is 5 March 2024, and text after the eighth character is
  // ignored. The length is tested as well because left(8) returns a shorter text whole.
  if (date.size() < 8 || !AllDigits(date.left(8)) ||
      !TDateTime::TryEncodeDate(date.mid(4, 4).toInt(), date.mid(2, 2).toInt(), date.left(2).toInt(), d))
    LineError(LineNo, QStringLiteral("неверная дата оплаты"), date);
  l.DatePay = d;
  const QString account = field(1);
  // The first three characters are the branch and the rest is the payer: "0120004567" gives 12 and
  // 4567.
  l.CodeCou = ReadInt(LineNo, QStringLiteral("неверный код филиала"), account.left(3));
  l.CodePay = ReadInt(LineNo, QStringLiteral("неверный код плательщика"), account.mid(3));
  bool kindOk = false;
  const int kind = field(2).trimmed().toInt(&kindOk);
  // The numbers 2 and 4 mean the same as in the saldo export. Another number is kept as text, cut
  // to the 8 characters of the Place column.
  if (!kindOk || kind == 0) l.Place.clear();
  else if (kind == 2) l.Place = QStringLiteral("flat");
  else if (kind == 4) l.Place = QStringLiteral("errflat");
  else l.Place = QString::number(kind).left(8);
  if (!ReadInt64(field(3), Kopecks)) LineError(LineNo, QStringLiteral("неверная сумма"), field(3));
  // Currency counts ten-thousandths, hence the factor 100: 12345 kopecks become 1234500 raw, which
  // is 123.45. The product is formed in 128 bits so that the check sees the true value and not a
  // wrapped one.
  l.SumPay = Currency::FromRaw(amb::CheckedInt64(static_cast<__int128>(Kopecks) * 100, "TransferRegistryLine"));
  l.SumPure = NetOfCommission(Percent, l.SumPay);
  const QString period = field(4);
  const int point = period.indexOf(QLatin1Char('.'));
  // Two spellings are read: "3.2024" is split at the point and "032024" at fixed positions. Both
  // are stored as 1 March 2024.
  const QString month = point >= 0 ? period.left(point) : period.left(2);
  const QString year = point >= 0 ? period.mid(point + 1, 4) : period.mid(2, 4);
  TDateTime p;
  qint64 m = 0, y = 0;
  if (!ReadInt64(month, m) || !ReadInt64(year, y) || !TDateTime::TryEncodeDate(int(y), int(m), 1, p))
    LineError(LineNo, QStringLiteral("неверный период оплаты"), period);
  l.MYPay = p;
  // These cuts match the widths of CbId, NamePay and AddressPay in the working table; PostgreSQL
  // would refuse a longer text with an error.
  l.CbId = field(6).left(29);
  l.NamePay = field(7).left(60);
  l.AddressPay = field(8).left(70);
  bool numOk = false;
  l.NumPay = field(9).trimmed().toInt(&numOk);
  if (!numOk) l.NumPay = 0;
  return l;
}

QString N(int V) { return SqlIntLiteral(V); }

// The values must stand in the order of the column list in StoreTransferRegistry's INSERT, so the
// two have to change together.
QString LineValues(const TransferRegistryLine& L) {
  return QLatin1Char('(') + N(L.CodeCou) + QLatin1Char(',') + SqlDateLiteral(L.DatePay) + QLatin1Char(',') + N(L.CodePay) +
         QLatin1Char(',') + SqlStrLiteral(L.NamePay) + QLatin1Char(',') + SqlStrLiteral(L.AddressPay) + QLatin1Char(',') +
         SqlStrLiteral(L.Place) + QLatin1Char(',') + SqlCurrExactLiteral(L.SumPay) + QLatin1Char(',') + SqlCurrExactLiteral(L.SumPure) +
         QLatin1Char(',') + SqlDateLiteral(L.MYPay) + QLatin1Char(',') + SqlStrLiteral(L.CbId) + QLatin1Char(',') + N(L.NumPay) +
         QLatin1Char(')');
}

// Asks libpq for the state, so ROLLBACK goes out only over a live connection that is not idle. Its
// result is freed unread and nothing is raised here, so the caller's exception remains the one
// reported.
void Rollback(TAmbVirtualDatabase* Db) {
  if (Db && Db->Handle() && PQstatus(Db->Handle()) == CONNECTION_OK && PQtransactionStatus(Db->Handle()) != PQTRANS_IDLE)
    PQclear(PQexec(Db->Handle(), "ROLLBACK"));
}

}  // namespace

// Returns an empty string for an accepted name, otherwise the reason to show; DateReg and DayNn
// are set only on acceptance. With the code "123", the name "TP050341.123" reads as day 05, month
// 03, year digit 4 and number 1. Letter case does not matter in the prefix or the extension.
QString CheckTransferFileName(const QString& Path, const QString& CbCode, TDateTime Today, TDateTime& DateReg, int& DayNn) {
  const QString file = QFileInfo(Path).fileName();
  const int dot = file.lastIndexOf(QLatin1Char('.'));
  const QString ext = dot >= 0 ? file.mid(dot) : QString();
  const QString name = dot >= 0 ? file.left(dot) : file;
  if (ext.compare(QLatin1Char('.') + CbCode, Qt::CaseInsensitive) != 0)
    return QStringLiteral("Расширение файла не совпадает с \"") + CbCode + QLatin1Char('"');
  if (!name.startsWith(QLatin1String("TP"), Qt::CaseInsensitive)) return QStringLiteral("Файл должен начинаться с \"TP\"");
  const QString day = name.mid(2, 2), month = name.mid(4, 2), digit = name.mid(6, 1);
  // mid() returns fewer characters near the end of a short name: "TP5" gives the day "5", which is
  // all digits, so the length has to be tested too.
  if (!AllDigits(day) || day.size() != 2 || day.toInt() == 0 || !AllDigits(month) || month.size() != 2 || month.toInt() == 0 ||
      !AllDigits(digit))
    return QStringLiteral("Дата должна быть в формате \"ddmmy\"");
  int y = 0, m = 0, d = 0;
  Today.DecodeDate(y, m, d);
  // The name holds just the last digit of the year, and the decade comes from Today: in 2024 the
  // digit 3 gives 2020 + 3 = 2023.
  DateReg = DateFromYearMonthDay(y / 10 * 10 + digit.toInt(), month.toInt(), day.toInt());
  const QString number = name.mid(7, 1);
  // A missing or non-digit character counts as number 0, and what follows it in the name is not
  // looked at.
  DayNn = AllDigits(number) ? number.toInt() : 0;
  return {};
}

// Returns false with Error filled when the file as a whole is damaged; a bad field raises from
// ReadDataLine instead. Lines is emptied before a false return, so a half-read registry cannot be
// stored.
bool ReadTransferRegistry(const QByteArray& Bytes, double PrcImpFromCB, QList<TransferRegistryLine>& Lines, QString& Error) {
  Lines.clear();
  Error.clear();
  QStringList text = TTextCodec::Win1251().Decode(Bytes).split(QLatin1Char('\n'));
  // The last line break ends a line; it does not start one.
  if (!text.isEmpty() && text.last().isEmpty()) text.removeLast();
  qint64 total = 0;
  for (int i = 0; i < text.size(); ++i) {
    QString line = text.at(i);
    // The text is split at LF, so a CR LF file leaves a CR that would otherwise stick to the last
    // field.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // A NUL would end a number early ("1\0 7" read as 1): a damaged line refuses the file.
    if (line.contains(QChar(0))) {
      Error = QStringLiteral("Файл попорчен. Недопустимый символ в строке ") + QString::number(i + 1) + QLatin1Char('!');
      Lines.clear();
      return false;
    }
    const QStringList fields = line.split(QLatin1Char('|'));
    // A leading "=" marks the trailer, and reading ends there. After lines of 12345 and 500
    // kopecks it must be "=|2|12845". A missing part reads as empty, which ReadInt64 refuses.
    if (line.startsWith(QLatin1Char('='))) {
      qint64 count = 0, sum = 0;
      if (!ReadInt64(fields.value(1), count) || count != Lines.size()) {
        Error = QStringLiteral("Файл попорчен. Неправильное кол-во строк!");
      } else if (!ReadInt64(fields.value(2), sum) || sum != total) {
        Error = QStringLiteral("Файл попорчен. Общая сумма не совпадает!");
      }
      if (!Error.isEmpty()) Lines.clear();
      return Error.isEmpty();
    }
    qint64 kopecks = 0;
    // A blank line between others is not skipped: its empty date raises an error.
    Lines << ReadDataLine(fields, i + 1, PrcImpFromCB, kopecks);
    // A total past 64 bits would wrap round and could meet a forged trailer.
    if (__builtin_add_overflow(total, kopecks, &total)) {
      Error = QStringLiteral("Файл попорчен. Общая сумма не совпадает!");
      Lines.clear();
      return false;
    }
  }
  return true;
}

int StoreTransferRegistry(TAmbQuery* Query, TDateTime DateReg, int DayNn, TDateTime Today, const QList<TransferRegistryLine>& Lines) {
  TAmbVirtualDatabase* db = Query->Connection();
  if (db && !db->Connected()) db->Open();
  if (db) db->FinishPending();
  db = Query->Connection();
  try {
    // BEGIN opens the transaction that the last batch commits. The DROP clears a working table
    // left in this session, on which CREATE would fail.
    RunQueryLines(Query, false, {QStringLiteral("BEGIN;"), QStringLiteral("DROP TABLE IF EXISTS ") + kTmp + QLatin1Char(';'),
                                 QStringLiteral("CREATE TEMP TABLE ") + kTmp +
                                     QStringLiteral(" (CodeCou INT NULL, DatePay TIMESTAMP(3) NULL, CodePay INT NULL,"
                                                    " NamePay VARCHAR(60) NULL, AddressPay VARCHAR(70) NULL, Place VARCHAR(8) NULL,"
                                                    " SumPay NUMERIC(19,4) NULL, SumPure NUMERIC(19,4) NULL, MYPay TIMESTAMP(3) NULL,"
                                                    " CbId VARCHAR(29) NULL, NumPay INT NULL);")});
    const QString insert = QStringLiteral("INSERT INTO ") + kTmp +
                           QStringLiteral(" (CodeCou,DatePay,CodePay,NamePay,AddressPay,Place,SumPay,SumPure,MYPay,CbId,NumPay) VALUES");
    // An empty list sends no INSERT, since VALUES needs at least one row.
    for (int from = 0; from < Lines.size(); from += kRowsPerInsert) {
      QStringList rows;
      for (int i = from; i < std::min(int(Lines.size()), from + kRowsPerInsert); ++i) rows << LineValues(Lines.at(i));
      RunQueryLines(Query, false, {insert, rows.join(QStringLiteral(",\r\n")) + QLatin1Char(';')});
    }
    // An empty name or address takes the saldo registry's of the same branch and payer; any one
    // line serves when there are several.
    RunQueryLines(Query, false,
                  {QStringLiteral("UPDATE ") + kTmp + QStringLiteral(" Dst SET"),
                   QStringLiteral("  NamePay=CASE WHEN COALESCE(Dst.NamePay,'')='' THEN LEFT(Src.NamePay,60) ELSE Dst.NamePay END,"),
                   QStringLiteral("  AddressPay=CASE WHEN COALESCE(Dst.AddressPay,'')='' THEN LEFT(Src.AddressPay,70) ELSE Dst.AddressPay END"),
                   QStringLiteral("FROM (SELECT DISTINCT ON (Hdr.CodeCou,Lst.CodePay) Hdr.CodeCou,Lst.CodePay,Lst.NamePay,Lst.AddressPay"),
                   QStringLiteral("      FROM flSaldoSmsLst Lst JOIN flSaldoSmsHdr Hdr ON Hdr.Id=Lst.IDHdr"),
                   QStringLiteral("      ORDER BY Hdr.CodeCou,Lst.CodePay,Lst.Id) Src"),
                   QStringLiteral("WHERE Src.CodeCou=Dst.CodeCou AND Src.CodePay=Dst.CodePay"),
                   QStringLiteral("  AND (COALESCE(Dst.NamePay,'')='' OR COALESCE(Dst.AddressPay,'')='');")});
    RunQueryLines(Query, true,
                  {QStringLiteral("INSERT INTO flCbTpHdr (DateReg,DayNn,DateIncome) VALUES (") + SqlDateLiteral(DateReg) +
                   QLatin1Char(',') + N(DayNn) + QLatin1Char(',') + SqlDateLiteral(Today) + QStringLiteral(") RETURNING Id")});
    // The new Id has to be read before Close, and the lines below are stored under it.
    const int id = Query->Fields(0)->AsInteger();
    Query->Close();
    // Copies the lines in order of payer name, then drops the working table and commits. The DROP
    // is needed on success because a temporary table outlives COMMIT and stays until the session
    // ends.
    RunQueryLines(Query, false,
                  {QStringLiteral("INSERT INTO flCbTpLst (HdrCode,CodeCou,DatePay,CodePay,NamePay,AddressPay,Place,SumPay,SumPure,MYPay,CbId,NumPay)"),
                   QStringLiteral("SELECT ") + N(id) +
                       QStringLiteral(",CodeCou,DatePay,CodePay,NamePay,AddressPay,Place,SumPay,SumPure,MYPay,CbId,NumPay FROM ") + kTmp,
                   QStringLiteral("ORDER BY NamePay NULLS FIRST;"), QStringLiteral("DROP TABLE ") + kTmp + QLatin1Char(';'),
                   QStringLiteral("COMMIT;")});
    return id;
  } catch (...) {
    Query->Close();
    // The working table was made inside the transaction and goes with it.
    Rollback(db);
    throw;
  }
}

// Returns the Id of the new header, or 0 when the name is refused, the user declines a repeat or
// the text fails its checks. A file that cannot be opened, an unreadable field and a database
// error are raised.
int ImportTransferRegistryFile(TAmbQuery* Query, const QString& Path, const QString& CbCode, double PrcImpFromCB, TDateTime Today) {
  TDateTime dateReg;
  int dayNn = 0;
  if (const QString error = CheckTransferFileName(Path, CbCode, Today, dateReg, dayNn); !error.isEmpty()) {
    ShowMessage(error);
    return 0;
  }
  // An earlier import of the same date and number only leads to a question. If the user agrees, a
  // further header is added and the earlier one stays.
  RunQueryLines(Query, true,
                {QStringLiteral("SELECT Id FROM flCbTpHdr WHERE DateReg=") + SqlDateLiteral(dateReg) + QStringLiteral(" AND DayNn=") +
                 N(dayNn) + QStringLiteral(" LIMIT 1")});
  const bool earlier = !Query->IsEmpty();
  Query->Close();
  if (earlier &&
      !AskYesNo(QStringLiteral("Реестр №") + QString::number(dayNn) + QStringLiteral(" за ") +
                    dateReg.ToDate().toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" импортирован ранее!") +
                    QStringLiteral("\r\n") + QStringLiteral("Импортируем повторно?"),
                QString(), true))
    return 0;
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) throw EAmbError(QStringLiteral("Не удалось открыть файл ") + Path + QStringLiteral(": ") + file.errorString());
  const QByteArray bytes = file.readAll();
  file.close();
  QList<TransferRegistryLine> lines;
  QString error;
  if (!ReadTransferRegistry(bytes, PrcImpFromCB, lines, error)) {
    ShowMessage(error);
    return 0;
  }
  const int id = StoreTransferRegistry(Query, dateReg, dayNn, Today, lines);
  return id;
}
