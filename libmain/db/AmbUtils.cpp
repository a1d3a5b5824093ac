/*
 * Rounds and compares numbers, matches variants, does arithmetic on prices and quantities, splits
 * and joins person names, parses FTP addresses and colon-separated settings, and reads facts about
 * the workstation. The rounding functions build on each other: SameRounded calls RoundToDecimals,
 * which goes through RoundHalfAway or TruncForgiving. State that outlives a call is the
 * FtpUrlKeepDirSlash switch, read by ParseFtpUrl, and the debugger flag that DeveloperMode caches.
 * The parsers clear or overwrite all their output parameters, so nothing from an earlier call
 * lingers in them.
 */
#include "AmbUtils.h"
#include "AmbError.h"
#include "AmbFormat.h"
#include <QtCore/QStringList>
#include <QtCore/QSysInfo>
#include <cmath>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

constexpr double kEqualEps = 1e-10;
// Applied to the already scaled value, so 0.99995 truncates to 1 while 0.9998 still gives 0.
constexpr double kTruncEps = 1e-4;

// Truncation toward zero that forgives the float error just below a whole number on either
// side of zero: -28.999999999999996 is -29, as 28.999999999999996 is 29.
double TruncForgiving(double x) {
  return x < 0 ? -std::trunc(-x + kTruncEps) : std::trunc(x + kTruncEps);
}

}  // namespace

std::int64_t RoundHalfAway(double X) {
  // The limit lies just under 2^63 (about 9.223e18), so llround below cannot leave the 64-bit
  // range.
  if (!std::isfinite(X) || std::fabs(X) >= 9.2e18)
    throw EOverflow(QStringLiteral("Переполнение при операции с числом (%1)").arg(X));
  const double frac = X - std::trunc(X);
  // A computed half often falls a hair short. 2.4999999999999 is within the tolerance, is pushed
  // to about 2.51 and gives 3; -2.5 becomes -2.51 and gives -3.
  if (std::fabs(std::fabs(frac) - 0.5) <= kEqualEps)
    return std::llround(X < 0 ? X - 0.01 : X + 0.01);
  return std::llround(X);
}

double RoundToWhole(double X) { return std::nearbyint(X); }

double RoundToDecimals(int Decimals, bool Truncate, double X) {
  if (Decimals < 0) {
    // With Decimals -2, 1250 becomes 12.5, rounds to 13 and returns as 1300.
    const double scale = std::pow(10.0, -Decimals);
    const double y = X / scale;
    const double r = Truncate ? TruncForgiving(y) : static_cast<double>(RoundHalfAway(y));
    return r * scale;
  }
  const double scale = std::pow(10.0, Decimals);
  // Only the fraction is scaled, so a large whole part neither costs digits nor reaches the limit
  // in RoundHalfAway. For 2.675 and 2 decimals the fraction scales to about 67.5, rounds to 68 and
  // gives 2.68. A fraction that rounds up to the full scale carries: 1.999 gives 100 / 100 + 1 =
  // 2.
  const double whole = std::trunc(X);
  const double f = (X - whole) * scale;
  const double r = Truncate ? TruncForgiving(f) : static_cast<double>(RoundHalfAway(f));
  return r / scale + whole;
}

// Compares rounded results, not distance: at 2 decimals 1.005 and 1.014 are the same (1.01), but
// 1.004 and 1.005 are not.
bool SameRounded(int Decimals, double A, double B) {
  return RoundToDecimals(Decimals, false, A) == RoundToDecimals(Decimals, false, B);
}

// The bound is inclusive, and a NaN on either side is near nothing.
bool FloatsNear(double Eps, double A, double B) { return std::fabs(B - A) <= Eps; }

namespace {

enum class TKind { Integer, Float, String, Date, Other };

// Money counts as Float, so a currency can match a double. An integer 1 and a double 1.0 are of
// different kinds and do not match in VarsMatch, although operator== finds them equal.
TKind KindOf(const Variant& v) {
  if (v.IsIntegerType()) return TKind::Integer;
  if (v.IsFloatType()) return TKind::Float;
  if (v.IsStringType()) return TKind::String;
  if (v.VarType() == varDate) return TKind::Date;
  return TKind::Other;
}

}  // namespace

bool VarsMatch(const Variant& A, const Variant& B) {
  const TKind ka = KindOf(A);
  if (ka != KindOf(B)) return false;
  switch (ka) {
    case TKind::Integer: return A.ToInt64() == B.ToInt64();
    case TKind::Float: return FloatsNear(kEqualEps, A.ToDouble(), B.ToDouble());
    case TKind::String: return QString::compare(A.ToString(), B.ToString(), Qt::CaseInsensitive) == 0;
    case TKind::Date: return A.ToDateTime() == B.ToDateTime();
    case TKind::Other: break;
  }
  // Booleans, arrays, Empty and Null end up here; Null matches Null but not Empty.
  return A == B;
}

bool VarIsOneOf(const Variant& V, const std::vector<Variant>& Values) {
  for (const Variant& x : Values)
    if (VarsMatch(V, x)) return true;
  return false;
}

double ApplyOperation(const QString& Op, double Arg, double Base) {
  // Gives the percentage itself, not Base changed by it: Arg 15 and Base 200 give 30.
  if (Op == QLatin1String("%")) return Base * Arg / 100;
  if (Op == QLatin1String("*")) return Base * Arg;
  if (Op == QLatin1String("=")) return Arg;
  if (Op == QLatin1String("/")) {
    // Floating-point division would quietly give infinity or NaN, so zero is caught first.
    if (Arg == 0) throw EZeroDivide(QStringLiteral("Деление на ноль"));
    return Base / Arg;
  }
  return Base;
}

Currency ApplyOperation(const QString& Op, double Arg, Currency Base) {
  // Answered before delegating, because the double overload raises for a zero Arg.
  if (Op == QLatin1String("/") && Arg == 0) return Currency();
  return Currency::FromDouble(ApplyOperation(Op, Arg, Base.ToDouble()), TRoundMode::HalfEven);
}

bool IsNumericStr(const QString& S) {
  const QChar sep = FormatSettings().DecimalSeparator;
  for (QChar c : S)
    if (c != QLatin1Char('-') && c != sep && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) return false;
  QString head = S.left(63);
  head.replace(sep, QLatin1Char('.'));
  bool ok = false;
  head.toDouble(&ok);
  return ok;
}

QString CapitalizeFirst(const QString& S) {
  qsizetype i = 0;
  while (i < S.size() && S.at(i).isSpace()) ++i;
  QString r = S.mid(i);
  if (!r.isEmpty()) r.replace(0, 1, r.left(1).toUpper());
  return r;
}

void SplitPersonName(const QString& FullName, QString& Surname, QString& Name, QString& Patronymic) {
  // A doubled blank between the parts must not shift the name into the patronymic.
  const QStringList parts = FullName.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // value() gives an empty string past the end, so a single word fills just the surname; a fourth
  // and later words are dropped.
  Surname = parts.value(0);
  Name = parts.value(1);
  Patronymic = parts.value(2);
}

QString JoinNameParts(const QString& Surname, const QString& Name, const QString& Patronymic) {
  QStringList parts;
  for (const QString& p : {Surname, Name, Patronymic}) {
    const QString t = p.trimmed();
    // Skipping blank parts avoids doubled or trailing blanks in the result.
    if (!t.isEmpty()) parts << t;
  }
  return parts.join(QLatin1Char(' '));
}

QString PersonInitials(const QString& FullName) {
  QString surname, name, patronymic;
  SplitPersonName(FullName, surname, name, patronymic);
  QStringList parts;
  if (!surname.isEmpty()) parts << surname;
  if (!name.isEmpty()) parts << name.left(1) + QLatin1Char('.');
  if (!patronymic.isEmpty()) parts << patronymic.left(1) + QLatin1Char('.');
  return parts.join(QLatin1Char(' '));
}

QString LocalComputerName() { return QSysInfo::machineHostName(); }

bool GetWindowsUserInfo(QString& UserName, QString& OtherDomains, QString& Domain) {
  UserName.clear();
  OtherDomains.clear();
  Domain.clear();
  // sysconf returns -1 when the system states no limit, hence the fallback size.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buf(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd pw{};
  passwd* found = nullptr;
  // A missing account returns 0 with found left null, so both are tested. The strings of found
  // point into buf and must be copied before it goes away.
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found) return false;
  UserName = QString::fromLocal8Bit(found->pw_name);
  Domain = LocalComputerName();
  return true;
}

bool DeveloperMode() {
  static const bool underDebugger = [] {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
      // The kernel writes the tracing process's id on this line, 0 when there is none. Without the
      // file the loop never runs and the answer is false.
      if (line.rfind("TracerPid:", 0) == 0) {
        try {
          return std::stol(line.substr(10)) != 0;
        } catch (...) {
          return false;
        }
      }
    }
    return false;
  }();
  return underDebugger;
}

bool FtpUrlKeepDirSlash = false;

void ParseFtpUrl(const QString& Url, QString& Host, QString& User, QString& Password, QString& Port,
                 QString& Dir) {
  Host.clear();
  User.clear();
  Password.clear();
  Port.clear();
  Dir.clear();
  if (!Url.contains(QLatin1Char('/'))) return;
  QString rest = Url;
  if (rest.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) rest.remove(0, 6);
  const qsizetype slash = rest.indexOf(QLatin1Char('/'));
  QString authority;
  if (slash < 0) {
    authority = rest;
    Dir = FtpUrlKeepDirSlash ? QStringLiteral("/") : QString();
  } else {
    authority = rest.left(slash);
    Dir = rest.mid(FtpUrlKeepDirSlash ? slash : slash + 1);
  }
  QString hostPart = authority;
  // User info is split off only at a single "@"; otherwise the whole authority is treated as host
  // and port.
  if (authority.count(QLatin1Char('@')) == 1) {
    const qsizetype at = authority.indexOf(QLatin1Char('@'));
    const QString userInfo = authority.left(at);
    hostPart = authority.mid(at + 1);
    if (userInfo.count(QLatin1Char(':')) == 1) {
      const qsizetype colon = userInfo.indexOf(QLatin1Char(':'));
      User = userInfo.left(colon);
      Password = userInfo.mid(colon + 1);
    } else {
      User = userInfo;
    }
  }
  if (hostPart.count(QLatin1Char(':')) == 1) {
    const qsizetype colon = hostPart.indexOf(QLatin1Char(':'));
    Host = hostPart.left(colon);
    Port = hostPart.mid(colon + 1);
    qsizetype i = 0;
    while (i < Port.size() && Port.at(i) >= QLatin1Char('0') && Port.at(i) <= QLatin1Char('9')) ++i;
    // Text stuck to the port digits is taken as the start of the directory: "h:21in/out" gives
    // port 21 and, with the slash switch off, directory "in/out".
    if (i < Port.size()) {
      Dir = Port.mid(i) + QLatin1Char('/') + Dir;
      Port.truncate(i);
    }
  } else {
    Host = hostPart;
  }
}

void ParseFlagIntInt(const QString& Text, bool& Flag, int& A, int& B) {
  const QStringList parts = Text.split(QLatin1Char(':'));
  // Missing parts read as empty and so as 0: "1:5" gives true, 5, 0.
  Flag = parts.value(0).toInt() != 0;
  A = parts.value(1).toInt();
  B = parts.value(2).toInt();
}

void ParseTextIntTextText(const QString& Text, QString& S1, QString& S2, QString& S3, int& N) {
  const QStringList parts = Text.split(QLatin1Char(':'));
  S1 = parts.value(0);
  N = parts.value(1).toInt();
  S2 = parts.value(2);
  S3 = parts.value(3);
}

// A given price wins: Sum is recomputed from it even if it already had a value. With a zero
// quantity a given price sets Sum to zero, and without a price both stay as they are.
void BalanceQtyPriceSum(Quantity Qty, Currency& Price, Currency& Sum) {
  // Quantities below 0.001 and prices below 0.009 count as not given.
  const bool noPrice = Price.Abs() < Currency::FromRaw(90);
  if (Qty.IsZero()) {
    if (!noPrice) Sum = Currency();
  } else if (noPrice) {
    // The product is formed in 128 bits because two raw values can exceed 64. Sum 10.0000 and
    // quantity 3.000 give 100000 * 1000 / 3000 = 33333, a price of 3.3333.
    Price = Currency::FromRaw(amb::DivRound(static_cast<__int128>(Sum.Raw()) * Quantity::Scale, Qty.Raw(),
                                            TRoundMode::HalfAway));
  } else {
    Sum = Currency::FromRaw(amb::DivRound(static_cast<__int128>(Price.Raw()) * Qty.Raw(), Quantity::Scale,
                                          TRoundMode::HalfAway));
  }
}
