#pragma once
#include "ChildFormAvto.h"
#include "MoveRules.h"

#include <QtCore/QHash>
#include <memory>

class QLabel;
class TAmbFldRefLookup;
class TDateEdit;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TMFCardRec;
class TMonthYearEdit;

// "Карточка движений основного средства": one movement line, its card side by side with the
// card's state before (Db, "Расход") and after (Kr, "Приход") the movement. Its save applies the
// line to the card (WriteMoveLine).
class TFormMove : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormMove(QWidget* Parent = nullptr);
  ~TFormMove() override;

  QWidget* PMain;
  // Header.
  TFldEdit* eDocNum;
  TDateEdit* eDocDate;
  TMonthYearEdit* eDocMY;
  TMonthYearEdit* eExitMY;
  TFldEdit* eKft;
  TAmbFldRefLookup* EMTCode;
  TFldCheckBox* EIsActExp;
  TFldEdit* eDocComm;
  TFldCheckBox* EFlgNoObor;
  // Page "Карточка".
  TFldEdit* ECard;
  TFldEdit* eName;
  TFldComboBox* EOftype;
  TDateEdit* eBegDateEdit;
  TMonthYearEdit* eAmrMY;
  TFldEdit* eLastSum;
  TFldEdit* eLastMon;
  TFldEdit* EMaker;
  TFldEdit* EModel;
  TFldEdit* EPassport;
  TFldEdit* ESerNum;
  TFldEdit* EActNum;
  TMonthYearEdit* EActMY;
  TFldEdit* ESrc;
  TDateEdit* EMnfDate;
  TFldEdit* EComm;
  TFldEdit* ELocation;
  TAmbFldRefLookup* EKrOrgCode;
  TAmbFldRefLookup* EDbOrgCode;
  // Pages "Приход" and "Расход".
  TFldEdit* eKrInvNum;
  TFldEdit* eKrCost;
  TFldEdit* eKrLoss;
  TFldEdit* eKrAmrMonth;
  TFldEdit* eKrAmrNormCur;
  TFldEdit* eKrAmrNorm;
  TFldCheckBox* EKrFlgNorm;
  TFldComboBox* EKrFlgNoCalc;
  TFldEdit* EKrCbc;
  TAmbFldRefLookup* EKrSbdCode;
  TAmbFldRefLookup* EKrEmpCode;
  TAmbFldRefLookup* EKrAccount;
  TAmbFldRefLookup* EKrAccLoss;
  TAmbFldRefLookup* EKrLosCode;
  TAmbFldRefLookup* EKrAnlCode;
  TAmbFldRefLookup* EKrEqpCode;
  TAmbFldRefLookup* EKrAmrCode;
  TAmbFldRefLookup* eKrAmrGroup;
  TAmbFldRefLookup* EKrBudCode;
  TAmbFldRefLookup* EKrPlace;
  TAmbFldRefLookup* EKrCodeNom;
  TFldEdit* eDbInvNum;
  TFldEdit* eDbCost;
  TFldEdit* eDbLoss;
  TFldEdit* eDbAmrMonth;
  TFldComboBox* EDbFlgNorm;
  TAmbFldRefLookup* EDbEmpCode;
  TAmbFldRefLookup* EDbAccount;
  TAmbFldRefLookup* EDbAmrCode;
  // Page "Автотранспорт".
  TFldEdit* ERace;
  TFldEdit* EGosNum;
  TFldEdit* ETpSer;
  TFldEdit* ETpNum;
  TAmbFldRefLookup* EAvType;
  TAmbFldRefLookup* EAvGrp;

  QWidget* pgCard;
  QWidget* pgKr;
  QWidget* pgDb;
  QWidget* pgAvto;
  QWidget* pgChr;
  QWidget* pgDragMet;
  QWidget* pgProv;

  // The window's own copy of the line's card.
  TMFCardRec* Card() const { return FCard.get(); }
  // The document's centre, workplace and chart (read from the line's document).
  int DocReg = 0;
  QString DocPlace;
  QString DocPlan;
  int BegYear = 0;
  int EndYear = 0;

  void SetRecord(TFldsRec* Rec) override;
  void RecordChanged() override;
  void GetModeName(QString& Text) override;
  void GetCaptionText(QString& Text) override;
  void GetOkCaption(QString& Text) override;
  void TranslateModeSet(const TActionSet& Set, TActionSet& Result) override;
  void ApplyModeToControls() override;
  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;
  bool ValidateRecord() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;

  // The card choice of "Карточка     №": by number for a receipt, through the card file for a
  // transfer or write-off; Typed is the number typed (empty for the button).
  void ChooseCard(const QString& Typed);
  // Puts Card into the line (MoveFromCard) after the refusal tests; false when refused.
  bool TakeCard(int OfcKey);
  void EOftypeUpdateRecord();
  void EKrEmpCodeUpdateRecord();
  void eKrAmrMonthUpdateRecord();
  void EKrAmrCodeUpdateRecord();
  void eKrAmrGroupUpdateRecord();
  void eKrAmrGroupUpdateDisplayControl();
  void EKrCodeNomUpdateRecord();

private:
  int PageIndexOf(const QWidget* Page) const;
  int IntField(const char* Name) const;
  bool FieldChanged(const char* Name);
  void ReadDocument();
  void ShowPage(QWidget* Page, bool Visible);
  std::unique_ptr<TMFCardRec> FCard;
  QHash<QString, QString> FHandled;
  QHash<QWidget*, QLabel*> FLabels;
  bool FRefsBound = false;
};
