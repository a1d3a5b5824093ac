#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>

class TAmbQuery;

// The derived sums of bills, level by level: sections from their nomenclature lines, fee and
// tax lines from their operation and argument, section totals, the storno part of bills in a
// storno group, and the bill sums. The five tables may be the real bill tables or "#" working
// copies of bills not written yet (their columns from the *TmpColumns lists below); storno
// groups are always read from the real bill table. Condition is an SQL condition over the
// aliases Tmp, Blc and, for the bill level, the bill's alias (Tmp when the selection is the
// bill table, else Bil), or empty. The statements run one by one on Query without a
// transaction of their own; a failing one raises and the rest do not run ("/" with argument 0
// fails with the server's division error).
void RecalcBillSums(TAmbQuery* Query, const QString& SelTable, const QString& BillTable, const QString& BlcTable,
                    const QString& LsnTable, const QString& LsfTable, const QString& LstTable, const QString& Condition,
                    bool WithPayerTax);
// The statements RecalcBillSums runs, in their order. A table name that is no plain
// identifier ("#Name" allowed) raises EAmbError.
QStringList RecalcBillSumsSql(const QString& SelTable, const QString& BillTable, const QString& BlcTable, const QString& LsnTable,
                              const QString& LsfTable, const QString& LstTable, const QString& Condition, bool WithPayerTax);

// Column lists of the working copies of the bill tables for CREATE TABLE, one column a line
// (CR LF between them); Identity makes the key an identity column.
QString BillTmpColumns(bool Identity);
QString BlcTmpColumns(bool Identity);
QString LsnTmpColumns();
QString LsfTmpColumns();
QString LstTmpColumns();

// "Вход" for direction 0 (or none), else "Исх.".
QString DirectionCaseExpr(const QString& Expr);
// The payer's (CorPay) and the recipient's (CorRec) rows of AllRef for the columns
// <Prefix>sprpay/codepay and <Prefix>sprrec/coderec, one join a line.
QString CorrespondentJoins(const QString& Prefix);
// The correspondent's name by direction: the payer's for incoming documents (0 or none), the
// recipient's for outgoing ones; needs CorrespondentJoins.
QString CorrespondentNameExpr(const QString& Expr);
