#pragma once
#include "FormMfDocSel.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

class QCheckBox;
class TAmbFldRefLookup;
class TFldComboBox;

// "Карточка основного средства": the transfer document of "Изменение выделенных..." and the card
// attributes to change, each ticked with its new value edited in the card file's own record.
class TFormCards : public TFormMfDocSel {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCards(QWidget* Parent = nullptr);

  QCheckBox *lDate, *LBudCode, *LCbc, *LAccount, *LAccLoss, *LSbdCode, *LEmpCode, *LEqpCode, *LAmrCode, *LAnlCode, *LLosCode,
      *lPlace, *LFlgNoCalc, *LAmrMY, *LLastMY, *LLoss;
  TDateEdit* EBegDate;
  TAmbFldRefLookup *EBudCode, *EAccount, *EAccLoss, *ESbdCode, *EEmpCode, *EEqpCode, *EAmrCode, *EAnlCode, *ELosCode, *EPlace;
  TFldEdit* ECbc;
  TFldComboBox* EFlgNoCalc;
  TMonthYearEdit* eAmrMY;
  TMonthYearEdit* ELastMY;
  TFldEdit* ELoss;
  QWidget* NoNalPanel;

  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void RecordChanged() override;
  void ECbcButtonClick();
  // The card columns of the ticked boxes, in the boxes' order.
  QStringList TickedColumns() const;
  // ELoss as a number (0 when empty).
  double LossPercent() const;

private:
  // Tick box, its card column and its editor.
  struct TTick {
    QCheckBox* Box;
    const char* Column;
    QWidget* Editor;
  };
  QList<TTick> FTicks;
  bool FRefsBound = false;
};
