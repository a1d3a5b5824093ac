#pragma once
#include "AmbDateTime.h"
#include "AmbForm.h"
#include "TableRec.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDateEdit;
class TFldEdit;
class TMonthYearEdit;

// "Создание платежного требования": the period, the registration and bill numbers and dates of
// the requirements about to be generated, and for a run over many contracts the numbering and
// the packet.
class TFormGenBillPar : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormGenBillPar(QWidget* Parent = nullptr);
  ~TFormGenBillPar() override;

  // The time of day the packet name is made from; the clock's by default.
  static std::function<TDateTime()> Now;
  // "П" and up to seven digits of the time of day as a fraction.
  static QString PacketName(TDateTime Time);

  TMonthYearEdit* EMY;
  QGroupBox* GroupBox2;
  TDateEdit* EDateReg;
  TFldEdit* ENumReg;
  TDateEdit* EDateSch;
  TFldEdit* ENumSch;
  QWidget* PanelPacket;
  QCheckBox* ENumFromAgr;
  QLineEdit* EStep;
  QLineEdit* EPacket;
  QRadioButton* ETypeSel[3];
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // The values typed: PMonth, PYear, DateReg, NumReg, DateSch, NumSch.
  TTableRec& Values() { return FRec; }
  // 0 current contract, 1 marked, 2 the whole selection.
  int TypeSel() const;

protected:
  void showEvent(QShowEvent* Event) override;
  void CloseQuery(bool& CanClose) override;

private:
  TTableRec FRec;
};
