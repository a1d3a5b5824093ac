#pragma once
// Inspection acts of objects with their numbered suggestions: the lists, the windows, the
// contract proposed for a new act, the next suggestion number and the overdue rule.
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <functional>

class QLineEdit;
class QPushButton;
class TAmbFldRefLookup;
class TAmbPageControl;
class TAmbQuery;
class TDateEdit;
class TFldEdit;
class TFltDateSimple;
class TFltSelect;

// The smallest contract key reached from the object through its whole-object links; 0 when none.
int ProposedAgreement(TAmbQuery* Query, int ObjCode);
// The greatest suggestion number of the act + 1 (1 for the first); a proposal, the number typed
// in the window stands.
int NextSuggestionNumber(TAmbQuery* Query, int InsCode);
// A suggestion of alias Alias is overdue on D when its execution date, or D without one, is later
// than its control date; Inverted: not overdue.
QString OverdueSql(const QString& Alias, TDateTime D, bool Inverted);
// "Дог.№ " + number + " от " + signing date for a signed contract, else the number.
QString AgreementCodeText(TAmbQuery* Query, int AgrCode);

// "Акты обследований": restricted to an object, to a contract, or unrestricted.
class TGridEngIns : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngIns(QWidget* Parent = nullptr);
  int ObjKey = 0;
  int AgrKey = 0;

  TFldsRec* CreateRecord() override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};

// "Акт обследования" with its page "Предложения".
class TformEngIns : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformEngIns(QWidget* Parent = nullptr);
  TAmbFldRefLookup* EActCode;
  TFldEdit* EComm;
  TAmbFldRefLookup* EEmpCode;
  TDateEdit* EDocDate;
  TFldEdit* EDocNum;
  QLineEdit* EAgr;
  QPushButton* BtnAgr;
  QLineEdit* EObj;
  QPushButton* BtnObj;
  TAmbPageControl* Pages;
  // The contract panel is fixed when the list is restricted to a contract.
  bool AgreementFixed = false;
  // Chooses among the contracts of the act's object; tests replace it.
  static std::function<int(int ObjKey, QWidget* Parent)> ChooseAgreement;

  void BindControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool CheckBeforeSave() override;

private:
  void ShowCodes();
  void PickAgreement();
};

// "Предложения": of one act (the page of the act window) or of all acts.
class TGridEngSug : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridEngSug(QWidget* Parent = nullptr);
  int InsKey = 0;
  // The list is the page of one act's window: InsKey follows that act, a new one's once stored.
  bool ActPage = false;
  TFltDateSimple* FltOverdue = nullptr;

  TFldsRec* CreateRecord() override;
  void GetColumns(QStringList& List) override;
  void BuildQuery() override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void ReadRecordForAction(int& Action, const Variant& Key) override;

private:
  void FollowAct();
};

// "Предложение": written on OK only.
class TformEngSug : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TformEngSug(QWidget* Parent = nullptr);
  TDateEdit* ECntDate;
  TFldEdit* ESugNum;
  TDateEdit* EExcDate;
  TFldEdit* ESuggest;
  TAmbFldRefLookup* EEmpCode;
  TFldEdit* EComm;
};
