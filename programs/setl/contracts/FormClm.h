#pragma once
#include "ChildFormAvto.h"

#include <functional>

class QLineEdit;
class TAmbEditCustom;
class TAmbFldRefLookup;
class TAmbPageControl;
class TFldEdit;
class TFromAgrTypeRefClass;
struct TClaimFamily;

// The edit window of a claim or a suit: its type, lawyer, date and number, its contract, the
// sums demanded and repaid with what remains of them, and the pages of its type's parameters
// and Word texts.
class TformClmCustom : public TChildFormAvto {
  Q_OBJECT
public:
  TformClmCustom(const TClaimFamily& Family, QWidget* Parent);
  ~TformClmCustom() override;

  // Lets the clerk choose a contract of Kind (0 both); false when cancelled.
  static std::function<bool(int Kind, int& AgrKey)> ChooseAgreement;

  TAmbFldRefLookup* ETypeCode;
  TAmbFldRefLookup* EEmpCode;
  TFldEdit* EDocDate;
  TFldEdit* EDocNum;
  TAmbEditCustom* EAgrCode;
  TFldEdit* ESumDeb;
  TFldEdit* ESumFine;
  TFldEdit* ESumPayDeb;
  TFldEdit* ESumPayFine;
  TFldEdit* ESumDebSat = nullptr;
  TFldEdit* ESumFineSat = nullptr;
  TFldEdit* EComm;
  QLineEdit* EOstDeb;
  QLineEdit* EOstFine;
  TAmbPageControl* Pages;

  // Debt less repaid debt and fine less repaid fine, as the record holds them now.
  void ShowRests();
  // The contract as "Дог.№ … от …" (the number of one never signed).
  void ShowAgreement();
  void ChooseAgreementClick();
  TFromAgrTypeRefClass* TypeRef() const;

  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  void ApplyModeToControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;

private:
  const TClaimFamily& FFamily;
};

// "Претензия".
class TformClm : public TformClmCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformClm(QWidget* Parent = nullptr);
};

// "Иск", with the sums the court awarded.
class TformSuit : public TformClmCustom {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformSuit(QWidget* Parent = nullptr);
};
