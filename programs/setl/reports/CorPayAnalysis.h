#pragma once
// "Расшифровка платежей по корреспонденту": one payer's bills by accounting month and payments
// by registration date over a range of months, with the opening saldo and the saldo after each
// month, built as one batch on the connection of the query given.
#include <QtCore/QStringList>
#include <functional>

class TAmbQuery;
class TGridTools;

// The payer's condition: its reference and code, none when PaySpr is 0.
void AppendPayerCond(QStringList& SQL, int PaySpr, int PayCode);
// The period condition of the rows inside the range: bills by their accounting month, payments
// by their registration date.
void AppendPeriodRangeCond(QStringList& SQL, bool IsBill, int MinYear, int MinMonth, int MaxYear, int MaxMonth);
// Rows before the period (Num 0 bills, 1 payments) into tmp_AnSaldo.
void AddAnSaldoTotals(QStringList& SQL, bool IsBill, const QString& Table, int PaySpr, int PayCode, const QString& PlaceCond, int Direction,
                      int MinMonth, int MinYear, int Num);
// Rows inside the period by month (Num 2 bills, 3 payments) into tmp_AnSaldo.
void AddAnSaldoByMonth(QStringList& SQL, bool IsBill, const QString& Table, int PaySpr, int PayCode, const QString& PlaceCond, int Direction,
                       int MinYear, int MinMonth, int MaxYear, int MaxMonth, int Num);
// The statements of the batch, the last one the result's SELECT; tmp_AnReport is the caller's
// to drop. PlaceCond follows "Bil.Place " (empty: every place).
QStringList CorPayAnalysisSql(int PaySpr, int PayCode, int MinYear, int MinMonth, int MaxYear, int MaxMonth, int Direction, const QString& PlaceCond);
// Builds the report on Query and shows it; "Не определен корреспондент!" for a payer code 0.
void RunCorPayAnalysis(TAmbQuery* Query, int PaySpr, int PayCode, int MinYear, int MinMonth, int MaxYear, int MaxMonth, int Direction,
                       const QString& PlaceCond);

namespace CorPayAnalysisHooks {
// When set, called with the result window instead of running it.
extern std::function<void(TGridTools& Window)> Shown;
}  // namespace CorPayAnalysisHooks
