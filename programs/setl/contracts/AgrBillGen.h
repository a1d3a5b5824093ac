#pragma once
#include <QtCore/QString>
#include <vector>

// A contract of the list as the bill generation sees it.
struct TAgrBillSource {
  int AgrKey = 0;
  QString AgrNum;
  int CurStat = 0;
};

// A row of the bill list: the contract and the registration and demand numbers its bill gets.
struct TAgrBillRow {
  int AgrKey = 0;
  QString NumReg;
  QString NumTrb;
};

// The rows of the signed contracts among Sources, numbered from the typed registration and
// demand numbers (1 when not a number), each raised by Step after every row, or both numbered
// with the contract's own number when FromContract. Preliminary gets the number of the never
// signed contracts left out.
std::vector<TAgrBillRow> NumberedBillRows(const std::vector<TAgrBillSource>& Sources, const QString& NumReg, const QString& NumTrb,
                                          qint64 Step, bool FromContract, int& Preliminary);
// The message of a run: "Сформировано=" and the number made, then the preliminary and zero-sum
// counts on lines of their own when there are any.
QString BillGenerationMessage(int Made, int Preliminary, int ZeroSum);
