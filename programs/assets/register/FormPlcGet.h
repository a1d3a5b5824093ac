#pragma once
#include "ChildFormAvto.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;

// "Рабочее место": the workplace new cards of the take-over are written for; "Сохранить" keeps
// it in the assets section.
class TFormPlcGet : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPlcGet(QWidget* Parent = nullptr);
  ~TFormPlcGet() override;

  QWidget* PMain;
  QLabel* LPlace;
  TAmbFldRefLookup* EPlace;

  // Shows the section's workplace.
  void Setup();
  QString Place() const;

protected:
  void FormShow() override;

private:
  TTableRec FRec;
};

// The picker run modally; true when closed with "Сохранить" (the section then holds the choice).
bool PickRegisterWorkplace();
