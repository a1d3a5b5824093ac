#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The list's bulk commands on payment orders, apart from their dialogs.

// The reasons of removal after Reason was given: first, without a duplicate; more than twenty
// cut to the first nineteen.
QStringList PushRemovalCause(QStringList List, const QString& Reason);

// The reasons of removal a clerk has given in the list whose settings section is Section, as
// the user's settings keep them: the list and the last one given.
struct TRemovalCauses {
  explicit TRemovalCauses(const QString& Section);
  // Keeps Reason as the last one and first in the list.
  void Remember(const QString& Reason);
  QStringList List;
  QString Last;

private:
  QString FSection;
};

// Marks the order removed today by the current user with Reason, or clears the removal.
void RemovePlp(int Key, const QString& Reason);
// False when the order is gone or its obligation's remainder no longer holds its sum (the
// clerk was told why).
bool RestorePlp(int Key);

// Copies the orders in the given order to Date, numbered from Number by Step, as new
// unissued, unsent orders of centre Cou, without the treasury's marks. An order bound to an
// obligation is copied only when the obligation's remainder allows it; the run stops at the
// first refusal. Answers the new keys.
QList<int> CopyPlpOrders(const QList<int>& Keys, TDateTime Date, int Number, int Step, int Cou);

// Sets the tax period and requirement date of the orders not yet exported; answers how many
// were changed.
int ChangePlpTaxPeriod(const QList<int>& Keys, const QString& TaxPeriod, const QString& TrbDate);

// Replaces in the purpose; an order whose purpose changes only in letter case is not written.
// Answers how many were changed.
int ReplaceInPlpPurpose(const QList<int>& Keys, const QString& Find, const QString& Replace, bool CaseSensitive,
                        bool WholeWord, bool All);

// The centre of the orders.
void SetPlpCou(const QList<int>& Keys, int Cou);

// The COSGU of the orders not removed; answers the keys changed.
QList<int> SetPlpCosgu(const QList<int>& Keys, const QString& Cosgu);

// Binds order Key to obligation Cnt, or clears its obligation OldCnt when Cnt is 0, in one
// transaction: a new obligation's remainder is checked under its lock (false, after the message,
// when it refuses) and its treasury number becomes the order's; with Basis the basis rows
// follow (a row of kind KindCode for the new obligation, the old one's rows removed).
bool SetPlpObligation(int Key, int OldCnt, int Cnt, bool Basis, int KindCode = 0, const QString& KindName = QString());
