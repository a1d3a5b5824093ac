/*
 * Declares the panels and edits as plain pointers to child widgets, which Qt deletes with the
 * window, and the few helpers that read and write Record by field name.
 */
#pragma once
// The edit window of one device or loop of an object's equipment.
#include "ChildFormAvto.h"

#include <memory>

class QCheckBox;
class QLabel;
class QToolButton;
class TAmbFldRefLookup;
class TAmbQuery;
class TFldEdit;
class TDateEdit;

class TformEngApr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformEngApr(QWidget* Parent = nullptr);
  ~TformEngApr() override;

  // Each of these is a whole row or block, so captions and buttons are enabled or hidden together
  // with their edits.
  QWidget* pNumber;
  QWidget* pComm;
  QWidget* pQnt;
  QWidget* pGrpCode;
  QWidget* pDate;
  QWidget* pAgrCode;
  QWidget* pUU;
  QWidget* pInCtrl;
  QWidget* PNomCode;
  QWidget* PLoop;
  // Checked means that FlgNotAuto is 0.
  QCheckBox* eFlgAuto;
  TAmbFldRefLookup* eNomCode;
  TFldEdit* eNumber;
  TFldEdit* eComm;
  TFldEdit* eQnt;
  TFldEdit* eGrpCode;
  // Chooses the loop's parent among the devices of the object's tree.
  QToolButton* bGrpCode;
  TDateEdit* eDate;
  TFldEdit* eAgrCode;
  // Chooses the contract object among those linked to the object.
  QToolButton* bAgrCode;
  TFldEdit* ePlnWgh;
  TFldEdit* eWgh;
  // The caption of eWgh, found inside pUU and not created separately.
  QLabel* lWgh;
  TFldEdit* eBaseLoopLen;
  TFldEdit* eBaseLoopUU;
  TFldEdit* eOtherLoopLen;
  TFldEdit* eOtherLoopUU;
  TFldEdit* eLoopLen;
  TFldEdit* eLoopWgh;
  TFldEdit* eHubUU1;
  TFldEdit* eHubCnt;
  TFldEdit* eHubWgh;
  TFldEdit* eDiodUU1;
  TFldEdit* eDiodCnt;
  TFldEdit* eDiodWgh;
  TFldEdit* eBaseCnt;
  TFldEdit* eBaseUU;
  TFldEdit* eOtherCnt;
  TFldEdit* eOtherUU;

  // Answers 0 until BindControls has read nomops, and also when the device has no row there.
  int OpsType() const { return FOpsType; }

  void GetCaptionText(QString& Text) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  bool ValidateRecord() override;

private:
  int Int(const char* Name) const;
  double Flt(const char* Name) const;
  void SetFlt(const char* Name, double Value);
  void DeviceUnits();
  QString ParentText();
  QString AgreementText();
  void ChooseAgreementObject();
  void ChooseParent();
  // Part is 1, 2 or 3; any number other than 1 and 2 is treated as the loop's length.
  void LoopPartUnits(int Part);
  std::unique_ptr<TAmbQuery> FQuery;
  int FOpsType = 0;
  // True while GrpWgh is held without the row's own Wgh.
  bool FGrpTaken = false;
};
