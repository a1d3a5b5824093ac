#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"

class QWidget;
class TAmbFldCorRef;

// "Изменение отмеченных": new values for a group change of payments. Each field sits on its
// panel beside a check box; only checked fields are to be changed, by the caller, which reads
// the boxes and the record after OK. The record itself is never stored.
class TFormPaysChg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormPaysChg(QWidget* Parent = nullptr);

  QWidget* PSrcFin;
  TFldCheckBox* CbSrcFin;
  TFldComboBox* ESrcFin;
  QWidget* PCodeType;
  TFldCheckBox* CbCodeType;
  TAmbFldRefLookup* ECodeType;
  QWidget* pRegion;
  TFldCheckBox* CbRegion;
  TAmbFldRefLookup* eRgnCode;
  QWidget* pPlace;
  TFldCheckBox* CbPlace;
  TAmbFldRefLookup* EPlace;
  QWidget* PPay;
  TFldCheckBox* CbPay;
  TAmbFldCorRef* ESprPay;
  TAmbFldRefLookup* ECodePay;
  QWidget* PDst;
  TFldCheckBox* CbDst;
  TAmbFldCorRef* ESprDst;
  TAmbFldRefLookup* ECodeDst;
  QWidget* pAccount;
  TFldCheckBox* CbAccount;
  TFldComboBox* EAccount;
  QWidget* PnCrucial;
  TFldCheckBox* CbCrucial;
  TAmbFldRefLookup* ECrucial;

  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;

private:
  void FitHeight();
  bool FSrcFin = false;
};
