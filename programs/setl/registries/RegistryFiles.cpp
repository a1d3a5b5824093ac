/*
 * Turns registries into the bytes exchanged with partners and turns received bytes back into rows.
 * The two writers build the whole content in memory, encode it and hand it to WriteAll, which
 * replaces the target file in one step. On the reading side ReadIncomingRegistry picks text or
 * dBase by extension; text goes line by line to the header or the record parser. A bad value in a
 * record does not stop the reading: it is described in Comm and its line counted, whereas an
 * unreadable file or a lacking dBase column throws.
 */
#include "RegistryFiles.h"

#include "AmbError.h"
#include "AmbVariant.h"
#include "Dbf.h"
#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>

std::function<bool()> RegistryWriteFault;

namespace {

const QByteArray kCrLf("\r\n");
// The limit in characters for the name, address and error text of a received row.
constexpr int kTextWidth = 70;

// QSaveFile writes to a temporary file and commit gives it the final name. After cancelWriting
// commit returns false, so a simulated fault takes the same throw as a real one. If open or write
// fails, commit is not reached and the old file stays.
void WriteAll(const QString& FileName, const QByteArray& Bytes) {
  QSaveFile f(FileName);
  const bool written = f.open(QIODevice::WriteOnly) && f.write(Bytes) == Bytes.size();
  if (written && RegistryWriteFault && RegistryWriteFault()) f.cancelWriting();
  if (!written || !f.commit())
    throw EAmbError(QStringLiteral("Ошибка записи файла %1: %2").arg(FileName, f.errorString()));
}

// A decimal with "." only: the receiver's files never use ",".
bool ParseAmount(const QString& S, Currency& Out) {
  // The pattern admits "12", "12.", ".5" and "-3.10" but refuses "", "1,50" and "1e3". A refused
  // text leaves Out untouched. Accepted sums are rounded half away from zero: 2.345 becomes 2.35
  // and -2.345 becomes -2.35.
  static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
  if (!re.match(S).hasMatch()) return false;
  return Currency::TryParse(S, Out) && (Out = Out.Round(2, TRoundMode::HalfAway), true);
}

// Code 0 counts as an error just like "12a" or a number too large for int; in each case Out is 0.
bool ParseCode(const QString& S, int& Out) {
  bool ok = false;
  Out = S.toInt(&ok);
  if (!ok || Out == 0) {
    Out = 0;
    return false;
  }
  return true;
}

QString Cut(const QString& S) { return S.left(kTextWidth); }

// Mind the sense of the flag: WinFormat set means the bytes are in the DOS page 866, and clear
// means 1251.
QString DecodeLine(const QByteArray& Line, bool WinFormat) {
  return (WinFormat ? TTextCodec::Ibm866() : TTextCodec::Win1251()).Decode(Line);
}

}  // namespace

// The test is for exact values: a WinOut of 2 gives the Windows page for both families.
bool OutgoingRecordsInDos(bool ContractFamily, int WinOut) { return ContractFamily ? WinOut == 1 : WinOut == 0; }

// For example, " a\b;c " becomes "A/B,C".
QString RegistryFieldText(const QString& S) {
  QString r = S.trimmed().toUpper();
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  r.replace(QLatin1Char(';'), QLatin1Char(','));
  return r;
}

QString RegistrySumText(Currency S) { return S.ToString(2); }

// The #FILESUM line takes R.Total as given and does not add up the payers, so the caller must keep
// the two in step.
int WriteOutgoingRegistry(const QString& FileName, const TOutgoingRegistry& R) {
  const TTextCodec& win = TTextCodec::Win1251();
  const TTextCodec& rec = R.RecordsInDos ? TTextCodec::Ibm866() : win;
  int lacking = 0;
  QByteArray out;
  auto header = [&](const QString& S) { out += win.Encode(S, &lacking) + kCrLf; };
  header(QStringLiteral("#FILESUM ") + RegistrySumText(R.Total));
  header(QStringLiteral("#TYPE ") + QString::number(R.Type));
  header(QStringLiteral("#SERVICE ") + QString::number(R.Service));
  if (R.CouCode) header(QStringLiteral("#COU ") + QString::number(*R.CouCode));
  for (const TOutgoingPayer& p : R.Payers) {
    // Guarding and false alarms go out as one sum: 100.00 and 20.50 are written as 120.50, and a
    // missing second sum counts as zero.
    const Currency sum = p.Sum0 + p.Sum1.value_or(Currency());
    const QString line = RegistryFieldText(p.PayName) + QLatin1Char(';') + RegistryFieldText(p.Address) +
                         QLatin1Char(';') + QString::number(p.PayCode) + QLatin1Char(';') + RegistrySumText(sum);
    int n = 0;
    out += rec.Encode(line, &n) + kCrLf;
    lacking += n;
  }
  WriteAll(FileName, out);
  return lacking;
}

// Rows are appended to Out even when the line has errors, and they carry the error text in Comm.
// Fields absent at the end of a short line are no error: with just a name and an address the code
// and the sum stay 0.
bool ParseIncomingLine(const QString& Line, const TIncomingOptions& O, std::vector<TIncomingRow>& Out) {
  const QStringList f = Line.split(QLatin1Char(';'));
  auto field = [&](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
  TIncomingRow row;
  row.PayName = Cut(field(0));
  row.Address = Cut(field(1));
  QStringList errors;
  if (f.size() > 2 && !ParseCode(field(2), row.PayCode)) errors << QStringLiteral("Код=") + field(2);
  Currency amount;
  if (f.size() > 3 && !ParseAmount(field(3), amount)) errors << QStringLiteral("Сумма=") + field(3);

  std::vector<std::pair<QString, Currency>> rows;
  const QString analytic = field(7);
  if (f.size() <= 4 || !O.Analitic || analytic.isEmpty()) {
    rows.emplace_back(QStringLiteral("flat"), amount);
  } else {
    // The text before the first ":" is ignored; the next two parts are the guarding and
    // false-alarm sums. ":100:20" gives a flat row of 100 and an errflat row of 20, while ":0:20"
    // gives the errflat row alone.
    const QStringList parts = analytic.split(QLatin1Char(':'));
    if (parts.size() > 1 && !parts.mid(1).join(QLatin1Char(':')).trimmed().isEmpty()) {
      static const QString places[2] = {QStringLiteral("flat"), QStringLiteral("errflat")};
      Currency both;
      for (int i = 0; i < 2 && i + 1 < parts.size(); ++i) {
        const QString text = parts[i + 1].trimmed();
        Currency a;
        const bool ok = text.isEmpty() || ParseAmount(text, a);
        if (!ok) errors << QStringLiteral("Сумма=") + text;
        both = both + a;
        if (!ok || a != Currency()) {
          rows.emplace_back(places[i], a);
          if (parts.mid(i + 2).join(QLatin1Char(':')).trimmed().isEmpty()) break;
        }
      }
      // When the parts add up to nothing but the line has a sum, that sum goes to guarding: ":0:0"
      // with 50 in field 4 gives one flat row of 50.
      if (both == Currency() && amount != Currency()) rows.emplace_back(QStringLiteral("flat"), amount);
    }
  }
  // Set only now because the analytic parts may have added errors; the rows copied below all get
  // the same text.
  row.Comm = Cut(errors.join(QLatin1Char(',')));
  for (const auto& [place, sum] : rows) {
    TIncomingRow r = row;
    r.Place = place;
    r.RestSum = sum;
    Out.push_back(r);
  }
  return !errors.isEmpty();
}

// The value stands between "#" and the first ";": in "#125;Номер реестра" the ";" is at index 4,
// so three characters from index 1 give "125". Lines without ";" and unknown labels are ignored.
void ParseIncomingHeader(const QString& Line, TIncomingRegistry& R) {
  const int semi = Line.indexOf(QLatin1Char(';'));
  if (semi < 0) return;
  const QString value = Line.mid(1, semi - 1).trimmed();
  const QString label = Line.mid(semi + 1).trimmed();
  if (label.startsWith(QStringLiteral("Номер реестра"))) {
    R.ReeNum = value;
  } else if (label.compare(QStringLiteral("Дата формирования реестра"), Qt::CaseInsensitive) == 0) {
    const QStringList dmy = value.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
    // The value is day/month/year, and anything after the first space, such as a time, is dropped.
    // The flags are filled while the arguments of TryEncodeDate are evaluated, so they are tested
    // after the call. DateReg is assigned only if everything succeeds.
    bool okD = false, okM = false, okY = false;
    TDateTime d;
    if (dmy.size() == 3 &&
        TDateTime::TryEncodeDate(dmy[2].toInt(&okY), dmy[1].toInt(&okM), dmy[0].toInt(&okD), d) && okD && okM && okY)
      R.DateReg = d;
  }
}

// Splitting at LF leaves a CR on the line, which trimmed removes. ErrorLines counts lines, not
// rows: a line with a bad code split into two rows adds one.
TIncomingRegistry ReadIncomingText(const QByteArray& Bytes, const TIncomingOptions& O) {
  TIncomingRegistry r;
  for (const QByteArray& raw : Bytes.split('\n')) {
    const QString line = DecodeLine(raw, O.WinFormat).trimmed();
    if (line.isEmpty()) continue;
    r.HasLines = true;
    if (line.startsWith(QLatin1Char('#'))) ParseIncomingHeader(line, r);
    else if (ParseIncomingLine(line, O, r.Rows)) ++r.ErrorLines;
  }
  return r;
}

TIncomingRegistry ReadIncomingRegistry(const QString& FileName, const TIncomingOptions& O) {
  if (!FileName.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive)) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
      throw EAmbError(QStringLiteral("Ошибка чтения файла %1: %2").arg(FileName, f.errorString()));
    return ReadIncomingText(f.readAll(), O);
  }
  TDbf dbf;
  // The option is true for the DOS page and the flag of TDbf has the opposite sense, hence the
  // negation.
  dbf.WinFormat = !O.WinFormat;
  dbf.LoadFromFile(FileName);
  // All four columns are located before the first record is read, so the indexes used below are
  // valid.
  int idx[4];
  const QString names[4] = {QStringLiteral("fio"), QStringLiteral("addr"), QStringLiteral("acc"), QStringLiteral("summa")};
  for (int i = 0; i < 4; ++i)
    if ((idx[i] = dbf.FieldIndex(names[i])) < 0)
      throw EDatabaseError(QStringLiteral("Поле '%1' не найдено").arg(names[i]));
  TIncomingRegistry r;
  // dBase rows keep the default place "flat" whatever Analitic says, and the registry number and
  // date stay unset.
  for (const auto& rec : dbf.Rows) {
    r.HasLines = true;
    TIncomingRow row;
    row.PayName = Cut(rec[idx[0]].ToString().trimmed());
    row.Address = Cut(rec[idx[1]].ToString().trimmed());
    const QString acc = rec[idx[2]].ToString().trimmed();
    if (!ParseCode(acc, row.PayCode)) {
      row.Comm = Cut(QStringLiteral("Код=") + acc);
      ++r.ErrorLines;
    }
    row.RestSum = rec[idx[3]].IsNull() ? Currency() : rec[idx[3]].ToCurrency().Round(2, TRoundMode::HalfAway);
    r.Rows.push_back(row);
  }
  return r;
}

QString DebtSumText(Currency S) { return S.Round(2, TRoundMode::HalfAway).ToString(-1); }

// The number is padded to three digits but not cut: 7 gives "007", 1234 stays whole.
QString DebtRegistryFileName(const QDateTime& Moment, int Number) {
  return Moment.toString(QStringLiteral("yyyyMMdd_HHmmss_")) + QStringLiteral("%1.txt").arg(Number, 3, 10, QLatin1Char('0'));
}

int WriteDebtRegistry(const QString& FileName, int Region, TDateTime ServerTime, const std::vector<TDebtPayer>& Payers) {
  const QDateTime t = ServerTime.ToDateTime();
  QString when = t.toString(QStringLiteral("dd.MM.yyyy"));
  // The time is left out when it is exactly midnight, so such a moment appears as a bare date.
  if (t.time() != QTime(0, 0)) when += t.toString(QStringLiteral(" HH:mm:ss"));
  QString text = QStringLiteral("#Реестр задолженностей\r\n#ЦОУ-%1\r\n#Дата-%2\r\n").arg(Region).arg(when);
  for (const TDebtPayer& p : Payers)
    text += RegistryFieldText(p.PayName) + QLatin1Char(';') + RegistryFieldText(p.Address) + QLatin1Char(';') +
            QString::number(p.PayCode) + QLatin1Char(';') + DebtSumText(p.Debt0) + QLatin1Char(';') +
            DebtSumText(p.Debt1) + QLatin1Char(';') + QString(p.Phone.trimmed()).replace(QLatin1Char(';'), QLatin1Char(',')) +
            QStringLiteral(";\r\n");
  int lacking = 0;
  WriteAll(FileName, TTextCodec::Win1251().Encode(text, &lacking));
  return lacking;
}
