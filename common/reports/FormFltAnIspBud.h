#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QCheckBox;
class QGridLayout;
class QRadioButton;
class QSpinBox;
class TDateEdit;

// The period row the budget-use filters open with, in row 0 of G: Caption, the start, "по", the
// end; the two date edits made on Dialog.
void AddAnIspBudPeriod(QDialog* Dialog, QGridLayout* G, const QString& Caption, TDateEdit*& Beg, TDateEdit*& End);

// The filter of the budget execution analysis: period, sources of finance, the centre (chosen
// on the head workstation only), the breakdown by centre and the centres' state.
class TFormFltAnIspBud : public QDialog {
  Q_OBJECT
public:
  explicit TFormFltAnIspBud(QWidget* Parent = nullptr);

  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  QList<QCheckBox*> ESrcFin;
  QSpinBox* EReg;
  QCheckBox* EByBranch;
  QList<QRadioButton*> RGClose;

  void SetValues(TDateTime DateBeg, TDateTime DateEnd, const QList<int>& SrcFin, int Reg, bool ByBranch, int IsClose);
  TDateTime DateBeg() const;
  TDateTime DateEnd() const;
  QList<int> SrcFinSet() const;
  int Reg() const;
  bool ByBranch() const;
  int IsClose() const;
  // Refuses "Применить" while a date is missing or the start is after the end.
  bool CheckBeforeSave();
};
