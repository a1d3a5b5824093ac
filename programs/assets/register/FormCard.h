#pragma once
#include "ChildFormAvto.h"

#include <QtCore/QHash>
#include <functional>

class QLabel;
class TAmbFldRefLookup;
class TDateEdit;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TMonthYearEdit;

// The page "Движение" shows the card's movement lines in the movements library's list; the
// library fills this at start-up. Empty: the page stays hidden.
namespace AssetsCardHooks {
extern std::function<TFormClass()> MovePageClass;
}

// "Карточка основного средства": the edit window of one asset card of the card file, its own
// fields on the main panel, its descriptive ones and its lists on pages. It derives the term
// and the norm from the depreciation group, checks the inventory number and the term, and logs
// a changed inventory number together with the card's save.
class TFormCard : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormCard(QWidget* Parent = nullptr);
  ~TFormCard() override;

  QWidget* PMain;
  TAmbFldRefLookup* EReg;
  TFldEdit* eName;
  TDateEdit* eBegDateEdit;
  TFldEdit* eOfcNum;
  TFldEdit* eInvNum;
  TFldEdit* eCost;
  TFldEdit* eLoss;
  TFldEdit* eBegLoss;
  TFldComboBox* EOftype;
  QLabel* LossEnd;
  TAmbFldRefLookup* ESbdCode;
  TAmbFldRefLookup* EEmpCode;
  TAmbFldRefLookup* ELosCode;
  TAmbFldRefLookup* EPlace;
  TAmbFldRefLookup* EAnlCode;
  TAmbFldRefLookup* EEqpCode;
  TFldEdit* eAmrMonth;
  TAmbFldRefLookup* EAmrCode;
  TAmbFldRefLookup* EBudCode;
  TAmbFldRefLookup* EAccount;
  TFldEdit* eAmrNormCur;
  TAmbFldRefLookup* eAmrGroup;
  TFldEdit* ECbc;
  // Page "Доп. характеристики".
  TFldEdit* EMaker;
  TFldEdit* EModel;
  TFldEdit* EPassport;
  TFldEdit* ESerNum;
  TFldEdit* EActNum;
  TMonthYearEdit* EActMY;
  TFldEdit* ESrc;
  TDateEdit* EMnfDate;
  TFldEdit* EComm;
  TMonthYearEdit* EExitMY;
  TFldEdit* ELocation;
  TAmbFldRefLookup* ECodeNom;
  // Page "Амортизация".
  TMonthYearEdit* EAmrMY;
  TFldComboBox* EFlgNoCalc;
  TAmbFldRefLookup* EAccLoss;
  TFldEdit* ELastSum;
  TFldEdit* ELastMon;
  TMonthYearEdit* ELastMY;
  TFldEdit* ELastNorm;
  TFldEdit* eAmrNorm;
  TFldCheckBox* EFlgNorm;
  // Page "Автотранспорт".
  TFldEdit* ERace;
  TFldEdit* ERaceMY;
  TFldCheckBox* EFlgRace;
  TFldEdit* ETpSer;
  TFldEdit* ETPNum;
  TFldEdit* EGosNum;
  TAmbFldRefLookup* EAvType;
  TAmbFldRefLookup* EAvGrp;
  TFldEdit* EMoveCnt;
  TDateEdit* EMvDate;
  TDateEdit* ESpDate;
  TFldEdit* ESpdCnt;

  QWidget* pgMain;
  QWidget* PgChr;
  QWidget* pgAmort;
  QWidget* pgAvto;
  QWidget* pgMove;
  QWidget* pgLoss;
  QWidget* pgSTOR;
  QWidget* pgFix;
  QWidget* pgDragMet;

  // The year bounds of the chosen depreciation group (0 when none).
  int BegYear = 0;
  int EndYear = 0;
  // The card a copy is made of (0 for any other window).
  int CopyOf = 0;

  void RecordChanged() override;
  void SetRecord(TFldsRec* Rec) override;
  void ApplyModeToControls() override;
  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  void PageDataChanged(QObject* Form) override;
  void SetChecking(bool Active) override;
  bool ValidateRecord() override;
  bool CheckBeforeSave() override;
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
  bool DeleteRecord(TFldsRec* Rec) override;

  // The rules of the fields, as their controls run them.
  void eInvNumExit();
  void eBegLossExit();
  void EOftypeUpdateRecord();
  void EEmpCodeUpdateRecord();
  void eAmrGroupUpdateDisplayControl();
  void eAmrMonthUpdateRecord();
  void EAmrCodeUpdateRecord();
  void eAmrGroupUpdateRecord();
  void eOfcNumButtonClick();
  // "До полного износа".
  void UpdateLossEnd();
  int LossEndMonths() const;
  // True when the term and the inventory number may be saved (the messages shown otherwise).
  // The card number is no other card's among those its numbering runs over; refused, the clerk
  // is told and the focus is on the number.
  bool CardNumberAccepted();
  bool InvNumAccepted();
  bool TermAccepted();
  // The card has no movement line and no charge (a failed query counts as having one).
  bool CardIsUnused();

private:
  void ApplyGroupTerm();
  int PageIndexOf(const QWidget* Page) const;
  int IntField(const char* Name) const;
  // The controls post on every check, not only after a change: the rules run for a new value.
  bool FieldChanged(const char* Name);
  void RememberFields();
  QHash<QString, QString> FHandled;
  bool FRefsBound = false;
  QString FOldInvNum;
  QHash<QWidget*, QLabel*> FLabels;
};
