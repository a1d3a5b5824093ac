#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QStringList>

class QCheckBox;
class TDateEdit;
class TFldComboBox;

// "Изменение отмеченных": the fields the cash-order journal sets on every marked order, each
// with the box that selects it; a field is mandatory only while its box is ticked. Opened in
// change mode on the current order; the dialog itself writes nothing.
class TFormKOChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormKOChg(QWidget* Parent = nullptr);

  QCheckBox* LSrcFin;
  TFldComboBox* ESrcFin;
  QCheckBox* LDateDoc;
  TDateEdit* EDateDoc;
  QCheckBox* LDateReg;
  TDateEdit* EDateReg;

  void GetOkCaption(QString& Text) override;
  bool CheckBeforeSave() override;
  void SetChecking(bool Active) override;

  // "Field=literal" of every ticked field (SrcFin, DateDoc, DateReg) from the record.
  QStringList SetList() const;
};
