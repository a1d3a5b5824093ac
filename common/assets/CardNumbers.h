#pragma once
#include <QtCore/QString>

class TAmbQuery;

// Number proposals for new cards. They are only proposals: two windows may propose the same
// number, and nothing in the database keys on it.

// The next card number after the largest one among every centre's other cards (ExcludeCard left out).
// With OfcNumGen 1 the numbering runs per responsible person, account, workplace, budget and
// centre of the current chart; Strict then refuses without a person ("Не определен МОЛ") or an
// account ("Не определен балансовый счет"). False when refused or when the query failed (its
// error shown): Number is then left as it was.
bool NextCardNumber(TAmbQuery* Query, int& Number, int ExcludeCard, bool Strict, const QString& Account, int EmpCode, int Reg,
                    int BudCode, const QString& Place, int OfcNumGen);

// 1 when another card than ExcludeCard holds Number among the cards the numbering runs over (of
// every centre, narrowed as NextCardNumber narrows), 0 when none does, -1 when the query failed
// (its error shown).
int CardNumberTaken(TAmbQuery* Query, int Number, int ExcludeCard, const QString& Account, int EmpCode, int Reg, int BudCode,
                    const QString& Place, int OfcNumGen);

// The next inventory number of the centre (of every centre for Reg 0): one more than the largest
// inventory number that is a plain whole number below 2147483647, 1 when there is none. 0 when
// the query failed (its error shown), so that the caller keeps what the field holds.
int NextInventoryNumber(TAmbQuery* Query, int Reg);
