#pragma once
#include "ChildFormAvto.h"

class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;
class TGridCards;
class TMonthYearEdit;

// "Выбор документа": the transfer document an action of the card file writes its lines into,
// chosen from the movement documents of the current centre and the card file's budget. The
// caller reads the chosen key from EDoc after OK.
class TFormMfDocSel : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMfDocSel(QWidget* Parent = nullptr);

  TFldEdit* EDoc;
  TFldEdit* eDocNum;
  TDateEdit* eDocDate;
  TMonthYearEdit* eDocMY;
  TFldEdit* eDocComm;
  TAmbFldRefLookup* EMTCode;
  // The card file whose budget the choice uses.
  TGridCards* Cards = nullptr;
  // Without a card file: the budget of the choice.
  int BudCode = 0;
  // The document list's sub-type (its own saved filter).
  QString ChooserSubType = QStringLiteral("DocSel");
  int DocKey = 0;

  bool CheckMandatoryInput() override;
  // The button of EDoc: the document list as a chooser; the chosen document shown.
  void EDocButtonClick();
  // Shows document Key (0 clears the choice).
  void ShowDocument(int Key);
};
