#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TAmbQuery;
class TKasSection;

// The filter values the cashier's report, the saldo-turnover statement and the daily window
// share for the program run. The sources of finance are the accounting reports' own set.
extern int KasFltStat;
extern int KasFltFondStat;
extern bool KasFltWithReg;
extern int KasFltRegCode;
QList<int>& CurSrcFinSet();
void ResetKasFlt();

// The cash desk's section of the workstation; none when it has none.
TKasSection* KasOrNull();

// "AND …" over the cash orders aliased Prefix (none when empty): budget, sources, workplaces,
// with WithState the state and fund flag, and the centre; empty when nothing applies.
QString KasOrdCondition(const QString& Prefix, bool WithState);
// The same without the fund part.
QString SoCondition(const QString& Prefix);
// The centre part alone ("AND …" or empty) over Expr.
QString KasCouCondition(const QString& Expr);
// Field is one of the cash accounts of the setting KOAccounts or one of their sub-accounts.
QString KasAccCondition(const QString& Field);

// The cash desk's database query and the helpers the cash reports build their tables with.
namespace kasrep {
void Exec(TAmbQuery* Query, const QStringList& Lines);
void DropQuiet(TAmbQuery* Query, const QStringList& Tables);
// Runs Run, then drops the work tables Tables on Query, also when Run throws.
void WithWorkTables(TAmbQuery* Query, const QStringList& Tables, const std::function<void()>& Run);
QString Scalar(TAmbQuery* Query, const QStringList& Lines);
QString CashDatabaseName();
QString KorrNameType();
bool KasHasFondStat();
bool KassOstHasFondStat();
bool KassOstHasCBC();
}  // namespace kasrep
