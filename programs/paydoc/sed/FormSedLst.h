#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"

class QPushButton;

// "Документ": one received treasury document (AmbSedLst). The payer and recipient are matched
// to legal entities, may be added to the legal entities from the document, and a changed payer
// is carried over to the payment order and the statement document made from the document, in
// the transaction of the document's save.
class TFormSedLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSedLst(QWidget* Parent = nullptr);
  ~TFormSedLst() override;

  QWidget* PMain;
  TFldEdit* ENUM_PP;
  TDateEdit* EDATE_PP;
  TFldEdit* ESUM_PP;
  TFldComboBox* eVID_PL;
  TDateEdit* EDATE_PP_IN;
  TDateEdit* EDATE_PP_SPS;
  TFldEdit* ENUM_SED;
  TFldEdit* EOkato;
  TFldEdit* EKBKDst;
  TFldEdit* EKBK;
  TAmbFldRefLookup* ePayCode;
  TAmbFldRefLookup* eRecCode;
  QPushButton* BtnExpPay;
  QPushButton* BtnExpRec;
  TFldMemoEdit* EPURPOSE;
  TFldEdit* EComm;
  TFldCheckBox* ECLR;
  QLabel* lCorrect;

  // The key of the payment order linked to the document (0 when none); set before the record.
  int PlpCode = 0;

  void BindControls() override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;

  void ePayRecvUpdateRecord(bool Payer);
  void BtnExpPayClick(bool Payer);
  void EKBKButtonClick(TFldEdit* Edit, const char* Field);

  // The right "Экспорт в юр.лица из документа" of group "Справочники".
  static bool MayExportFirm();

private:
  int FPayCodeShown = 0;
  QString FPayAccount;
};

// Opens the window on the document Code in Mode (actView or actChange, ...) with the payment
// order linked to it (0 when none); true when the document was saved.
bool EditSedDocument(int Code, int Mode, int PlpCode = 0);
