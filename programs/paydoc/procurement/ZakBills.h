#pragma once
#include <QtCore/QList>
#include <QtCore/QString>

// Attaches bill KeyBill to procurement ZakCode. The bill row is locked while the check and the
// write run in one transaction, so two clerks never attach one bill twice. Answers 0 when
// attached, else the procurement already holding the bill (nothing written).
int ZakAttachBill(int ZakCode, int KeyBill);

// Detaches the bills Keys from the procurement; the bills stay.
void ZakDetachBills(int ZakCode, const QList<int>& Keys);

// Copies the nomenclature lines of bill KeyBill into the procurement's item lines (ZakLst), each
// with the procurement's COSGU and classification code. Checked and written in one transaction
// under the bill's row lock. Answers the refusal to show, empty when copied.
QString ZakCopyBillToItemLines(int ZakCode, int KeyBill);
