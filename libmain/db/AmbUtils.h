#pragma once
#include "AmbVariant.h"
#include "Currency.h"
#include <QtCore/QString>
#include <cstdint>
#include <vector>

// Rounding and comparison of floats with the suite's tolerances: 1e-10 for "equal" and "zero",
// 1e-4 added before truncation, 0.01 to push a half away from zero.

// X rounded to an integer, a half (within 1e-10) away from zero. NaN or a value beyond 64 bits
// raises EOverflow.
std::int64_t RoundHalfAway(double X);
// X rounded to the nearest integer, a half to the even neighbour.
double RoundToWhole(double X);
// X rounded (or truncated toward zero) to Decimals fraction digits; Decimals below 0 rounds to
// tens, hundreds, ...
double RoundToDecimals(int Decimals, bool Truncate, double X);
bool SameRounded(int Decimals, double A, double B);
bool FloatsNear(double Eps, double A, double B);

inline QString IfStr(bool Cond, const QString& A, const QString& B) { return Cond ? A : B; }
inline int IfInt(bool Cond, int A, int B) { return Cond ? A : B; }
inline double IfFloat(bool Cond, double A, double B) { return Cond ? A : B; }

// Integers equal as 64-bit numbers, floats and money within 1e-10, text equal ignoring case,
// dates by value; values of different kinds never match; anything else by variant equality.
bool VarsMatch(const Variant& A, const Variant& B);
bool VarIsOneOf(const Variant& V, const std::vector<Variant>& Values);

// "%": Base × Arg / 100; "*": Base × Arg; "=": Arg; "/": Base / Arg (EZeroDivide for a zero Arg);
// any other Op leaves Base.
double ApplyOperation(const QString& Op, double Arg, double Base);
// The same on money, rounded to four decimals (half to even); "/" with 0 gives 0.
Currency ApplyOperation(const QString& Op, double Arg, Currency Base);

// Only "-", digits and the decimal separator, and the first 63 characters read as a number.
bool IsNumericStr(const QString& S);

// S without leading blanks, its first character upper-cased.
QString CapitalizeFirst(const QString& S);

// Person names: "Surname Name Patronymic".
void SplitPersonName(const QString& FullName, QString& Surname, QString& Name, QString& Patronymic);
QString JoinNameParts(const QString& Surname, const QString& Name, const QString& Patronymic);
// Иванов Иван Петрович -> Иванов И. П.
QString PersonInitials(const QString& FullName);

// Workstation facts.
QString LocalComputerName();  // the host name; empty when it cannot be read
// The OS login name of the process; Domain is the host name, OtherDomains stays empty.
// False when the account cannot be read.
bool GetWindowsUserInfo(QString& UserName, QString& OtherDomains, QString& Domain);
// True when the program runs under a debugger; decided once, at first use.
bool DeveloperMode();

// Technical workstation: settings kept as colon-separated text and FTP addresses.

// Whether ParseFtpUrl keeps the leading "/" of the directory (off unless a program sets it).
extern bool FtpUrlKeepDirSlash;
// [ftp://][user[:password]@]host[:port]/dir
void ParseFtpUrl(const QString& Url, QString& Host, QString& User, QString& Password, QString& Port,
                 QString& Dir);
// "flag:a:b"; parts that are no numbers read as 0.
void ParseFlagIntInt(const QString& Text, bool& Flag, int& A, int& B);
// "s1:n:s2:s3"
void ParseTextIntTextText(const QString& Text, QString& S1, QString& S2, QString& S3, int& N);
// Completes the missing one of price and sum of a document line from the other.
void BalanceQtyPriceSum(Quantity Qty, Currency& Price, Currency& Sum);
