#pragma once
#include "FormRef.h"

#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class TAmbFldRefLookup;
class TAmbPageControl;
class TCustomRef;
class TOwnRefList;
class TCustomDateEdit;
class TFldComboBox;
class TFldEdit;
class TRecSource;
class TTableRec;

// The edit window of a legal entity. It follows the columns of the database's Firm table (an
// editor whose column is missing is hidden), warns before a second row takes an INN + KPP pair,
// fills the bank requisites from the bank reference, shows the requisites of the legal entity
// through whom payments go, hides bank requisites, INN and KPP of a private person and marks new
// registrations with a GUID. Started with the switch DAB it takes its second layout: INN and KPP
// on the code line, the settlement cash centre's name and BIC, country and city among the bank
// requisites.
class TFormFrm : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormFrm(QWidget* Parent = nullptr);
  ~TFormFrm() override;

  // ---- controls ----
  QLabel* LFullName;
  TFldEdit* EFullName;
  QLabel* LShortName;
  TFldEdit* EShortName;

  QWidget* pCor;
  QLabel* lFIO;
  TFldEdit* eFIO;
  QLabel* lAddress;
  TFldEdit* eAddress;
  QLabel* lPrim;
  TFldEdit* ePrim;
  QLabel* lPhone;
  TFldEdit* ePhone;
  QLabel* lCode;
  TFldEdit* eCode;
  QLabel* lKind;
  TFldComboBox* EKind;
  QLabel* lInn;
  TFldEdit* eInn;
  QLabel* lKPP;
  TFldEdit* eKPP;
  QWidget* pnFAddress;
  TFldEdit* EFAddress;
  QWidget* pRegion;
  QLabel* lRgnCode;
  TAmbFldRefLookup* eRgnCode;

  TAmbPageControl* PageControl1;
  QWidget* pageRecv;
  QWidget* Panel1;
  QLabel* lCountry;
  TFldEdit* eCountry;
  QLabel* lCity;
  TFldEdit* eCity;
  QWidget* PRecv;
  QLabel* lNameBank;
  TFldEdit* eNameBank;
  QLabel* lAccount;
  TFldEdit* eAccount;
  QLabel* lMFO;
  TFldEdit* eMFO;
  QLabel* lKabank;
  TFldEdit* eKabank;
  QLabel* lOKONH;
  TFldEdit* eOKONH;
  QLabel* lOKPO;
  TFldEdit* eOKPO;
  QLabel* lBranchBank;
  TFldEdit* eBranchBank;
  QLabel* lBankManager;
  TFldEdit* eBankManager;
  QLabel* lOFKCode;
  TAmbFldRefLookup* EOFKCode;
  QLabel* lBPCode;
  TAmbFldRefLookup* EBPCode;
  QLabel* lOkato;
  TFldEdit* EOkato;
  QLabel* lOKTMO;
  TFldEdit* EOKTMO;
  // Made under DAB only.
  QLabel* lNameClr = nullptr;
  TFldEdit* eNameClr = nullptr;
  QLabel* lMFOClr = nullptr;
  TFldEdit* eMFOClr = nullptr;
  // Made for a table with SubAccount only.
  QLabel* lSubAccount = nullptr;
  TFldEdit* eSubAccount = nullptr;

  QWidget* pageOther;
  TFldEdit* el_id;
  TCustomDateEdit* el_date;
  TFldEdit* eLicense;
  TFldEdit* eFIO_R;
  TFldEdit* ePost;
  TFldEdit* ePost_r;
  QLabel* lPrimBuh;
  TFldEdit* ePrimBuh;
  QLabel* lBuhDol;
  TFldEdit* EBuhDol;
  QLabel* lBuhFIO;
  TFldEdit* EBuhFIO;
  QLabel* lKasFIO;
  TFldEdit* EKasFIO;

  QWidget* pgCorFirm;
  QLabel* lCorFirm;
  TAmbFldRefLookup* ECorFirm;
  // The requisites of the legal entity of CorFirm, read only.
  QList<TFldEdit*> CorFirmEdits;

  QCheckBox* eRegister;

  // The record of CorFirm and its source.
  TRecSource* DSFirm;
  TTableRec* CorFirmRecord() const { return FCorFirmRec.get(); }
  // The window was made in the second layout.
  bool DabLayout() const { return FDab; }

  // ---- overrides ----
  void SetRef(TCustomRef* Ref) override;
  void BindRefFields() override;
  void SetRecord(TFldsRec* Rec) override;
  void BindControls() override;
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void AcceptFieldControl(QWidget* Control, bool& Accept) override;

  // ---- handlers ----
  void ECorFirmUpdateDisplayControl();
  void EKindUpdateRecord();
  void eMFOChanged();
  void eNameBankButtonClick();

protected:
  void FormCreate();

private:
  bool HasColumn(const QString& Name) const;
  void ApplyPrivatePersonRule();
  void UpdateRegister();
  void ShowBankFields();
  void SetPairVisible(QWidget* Label, QWidget* Edit, bool Visible);

  bool FDab = false;
  QGridLayout* FCorGrid = nullptr;
  QGridLayout* FRecvGrid = nullptr;
  std::unique_ptr<TTableRec> FCorFirmRec;
  std::unique_ptr<TOwnRefList> FOwnRefs;
  QString FLastBic;
};
