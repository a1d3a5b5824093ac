#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>

class TAmbQuery;
class TCustomRef;

// Every code of the type sent by centre Region has its own code; else says which and False.
bool CheckCodesMapped(int Region, int TypeCode);
// Every staged row of Ref (of Type when given) of centre Region is matched; else says so, False.
bool CheckRefRowsMapped(int Region, TCustomRef* Ref, const QString& Type);
// Every code and reference row sent by centre N is matched; else the first gap is told, False.
bool StagedCardsMapped(int N);
// The staged cards of centre N not written yet.
int PendingStagedCards(int N);
// "Запись в базу": the checks, the workplace, the first month of depreciation, then the own
// centre's staged cards into the register. True when cards were written.
bool TransferStagedCards();
// The card column a code type fills; empty outside 1..5.
QString CodeTypeCardField(int TypeCode);
// The staged cards of centre N still not written become cards of workplace Place whose
// depreciation starts in AmrMY. A batch of cards is claimed, written with its lines and metals,
// and marked in one transaction, so a card another workstation took meanwhile is skipped. The number
// of cards written; -1 when a check stopped the transfer (its message shown).
// Puts the own key of the staged reference rows into Field of the staged cards in temporary table
// Cards (centre N): Table the reference's table after "Cou", Key its staged key.
void MapStagedCardField(TAmbQuery& Q, const QString& Cards, const QString& Field, const QString& Table, const QString& Key, int N);
int TransferStagedCardsOf(int N, const QString& Place, const QDate& AmrMY);
