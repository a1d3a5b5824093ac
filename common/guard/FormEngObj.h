#pragma once
#include "ChildFormAvto.h"

#include <memory>

class QComboBox;
class QLabel;
class TAmbFldRefLookup;
class TAmbPageControl;
class TAmbQuery;
class TDataSet;
class TDateEdit;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TFldMemoEdit;
class TgridEngApr;
class QMenuBar;

// The window of one guarded object or flat: its address, owner, console, section and dates,
// its name and kind of premises, the servicing organisation, the description texts and its
// sub-objects.
class TFormEngObj : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormEngObj(QWidget* Parent = nullptr);
  ~TFormEngObj() override;

  QWidget* PnlTop;
  TFldEdit* EBldNum;
  TFldEdit* EEntNum;
  TFldEdit* EFlrNum;
  TFldEdit* EAprNum;
  TFldEdit* EInspNum;
  TAmbFldRefLookup* EOwnCode;
  TAmbFldRefLookup* EPcnCode;
  TAmbFldRefLookup* EPrtCode;
  TAmbFldRefLookup* ETwnCode;
  TAmbFldRefLookup* ERgnCode;
  TAmbFldRefLookup* EStrCode;
  TDateEdit* ERepairDate;
  TDateEdit* EMountDate;
  TFldCheckBox* EMHIG;
  QWidget* PnlName;
  TFldEdit* EName;
  TFldComboBox* EFlgRoom;
  TDateEdit* EBegDate;
  TAmbFldRefLookup* EWhoSrvCode;
  TAmbPageControl* Pages;
  QWidget* PageDescr;
  QWidget* PageObjects;
  QWidget* PageAgrObjects;
  // "Приборы": the latest signing, view only; "Раб.стол": the work desk.
  QWidget* PageApr;
  QWidget* PageDesk;
  // "Операции": the state operations of the object.
  QWidget* PageOper;
  // "Cхемы" (a Latin C): the pictures of the object.
  QWidget* PageImages;
  // "Рубежи": the frontiers of the object.
  QWidget* PageFrontiers;
  // "Ключи": the keys of the object.
  QWidget* PageKeys;
  TgridEngApr* SignedTree = nullptr;
  TgridEngApr* DeskTree = nullptr;
  // The staff, service works, properties, control points and measurements of the object.
  QWidget* PageFitters;
  QWidget* PageEngineers;
  QWidget* PageRegl;
  QWidget* PageProps;
  QWidget* PagePoints;
  QWidget* PageZamer;
  QMenuBar* MainMenu;
  QAction* nAgh;
  QAction* nIns;
  QAction* nSrb;
  TFldMemoEdit* EPorsh;
  TFldMemoEdit* EPenetrate;
  TFldMemoEdit* EComm;

  // The agreement objects linked to the object of Window (objkey, AgrNum, SgnDate, name),
  // opened on first request; null when Window is no object window.
  static TDataSet* ContractObjectsOfPage(QWidget* Window);

  // The object takes the chosen contract object's address (and its name when it has none) and,
  // without a start date, the contract's signing date.
  void TakeAgreementObject(int AgrObjKey);

  // The object a copy is made of: the copy takes its work desk when it is stored.
  int CopyOf = 0;

  void SetRecord(TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool CancelRecord(int CancelMode, TFldsRec* Rec) override;
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  bool CheckBeforeSave() override;
  void ApplyModeToControls() override;

private:
  void ShowEquipmentPage(int Index);
  std::unique_ptr<TAmbQuery> FAgrObjects;
  int FBoundKind = -1;
};
