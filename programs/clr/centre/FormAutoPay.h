#pragma once
#include "ChildFormAvto.h"
#include "Currency.h"
#include "GridDBGridView.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <memory>

class QCheckBox;
class QPainter;
class TAmbDBGrid;
class TField;
class TFormAutoPay;
class TGridBankLst;
class TMTable;

// An amount typed into the proposal: digits and the minus sign kept, "," and "." read as the
// decimal mark, anything else dropped; false for text that is no amount.
bool ParsePaySum(const QString& Text, Currency& Sum);

// The proposal grid of the automatic distribution over the window's memory table: only the
// amount and the region are edited, rows are neither added nor deleted.
class TGridAutoPay : public TGridDBGridView {
  Q_OBJECT
public:
  explicit TGridAutoPay(TFormAutoPay* Form, QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void GetColumns(QStringList& List) override;
  void RebuildColumnsIfNeeded() override;
  void SetQueryActive(bool Active) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;

private:
  void DrawCell(TAmbDBGrid* G, int Col, int Row, QPainter* P, const QRect& R, unsigned State);
  TFormAutoPay* FForm;
};

// "Автоматическая разноска платежей": proposes a region for the remainder of every line the
// statement lines list hands over, lets the clerk correct region and amount, and writes the
// parts on "Разнести".
class TFormAutoPay : public TChildFormAvto {
  Q_OBJECT
public:
  explicit TFormAutoPay(QWidget* Parent = nullptr);
  ~TFormAutoPay() override;

  QCheckBox* eClrOnly;
  TGridAutoPay* _TGrid;
  std::unique_ptr<TMTable> mtPay;
  // The regions as name and code, read once.
  QList<QPair<QString, int>> Regions;

  // The lines to distribute, in list order; opens the proposal.
  void SetLines(const QList<int>& Lines);
  const QList<int>& Lines() const { return FLines; }
  // Builds the proposal anew into the memory table.
  void Propose();
  // A typed cell of the current row; false with the message shown when it is refused.
  bool SetCell(TField* Field, const QString& Text);

  bool ValidateRecord() override;
  void GetOkCaption(QString& Text) override;
  // A proposal, not a record: the caption names no mode.
  void GetModeName(QString& Text) override { Text.clear(); }

private:
  QList<int> FLines;
};

// Opens the window modally for the lines Source hands over; true when parts were written.
bool ShowAutoPay(TGridBankLst* Source);
