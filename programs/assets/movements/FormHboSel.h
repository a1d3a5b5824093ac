#pragma once
#include "ChildFormAvto.h"
#include "MovePosting.h"
#include "TableRec.h"

class QLabel;
class TAmbFldRefLookup;
class TDateEdit;
class TFldComboBox;
class TFldEdit;

// "Формирование проводок": which sum of the lines is posted, on which date, by which template
// or pair of accounts.
class TFormHboSel : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormHboSel(QWidget* Parent = nullptr);
  ~TFormHboSel() override;

  QWidget* PMain;
  TFldComboBox* ESumIndex;
  TDateEdit* EDateReg;
  TAmbFldRefLookup* EZho;
  TAmbFldRefLookup* EMainOper;
  TAmbFldRefLookup* EDeb;
  TAmbFldRefLookup* ECre;
  TFldEdit* EDebCBC;
  TFldEdit* ECreCBC;
  TAmbFldRefLookup* EDebCOSGU;
  TAmbFldRefLookup* ECreCOSGU;
  QLabel* EAllDeb;
  QLabel* EAllCre;

  // Fills the dialog for a document of kind FlgDir and opens it on its record.
  void Setup(int FlgDir, TDateTime DateReg, const QString& DebCBC, const QString& CreCBC);
  TMovePostChoice Choice() const;

  void GetOkCaption(QString& Text) override;
  bool CheckBeforeSave() override;
  // The full texts of both sides.
  void ShowFullTexts();
  // An account chosen: the default COSGU of its side and the allowed codes.
  void AccountChosen(bool Debit);
  // The CBC button of a side.
  void CbcButtonClick(bool Debit);
  // The account check of the save: false with its message (none for an empty account).
  bool AccountAccepted(const QString& Account, QWidget* Lookup);

private:
  TTableRec FRec;
  QString Text(const char* Field) const;
};
