#pragma once
#include "AmbDateTime.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;
class TDateEdit;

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
