#pragma once
// The windows that collect what a contract operation needs: the date, cause and note of a state
// change of one contract or object (they run the operation themselves), the date, cause and note
// of an operation on marked contracts, and the values written into marked contracts.
#include "AmbDateTime.h"
#include "ChildFormAvto.h"
#include "EditForm.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class TAmbFldRefLookup;
class TAmbQuery;
class TDateEdit;
class TFldEdit;
class TFldsRec;
class TSelectPanel;

// "Изменение состояния договора": operation 0 signs, 1-3 change the state, 4 re-signs; a failure
// or a date before the last change keeps the window open.
class TFormChgAgrState : public TEditForm {
  Q_OBJECT
public:
  explicit TFormChgAgrState(QWidget* Parent = nullptr);
  ~TFormChgAgrState() override;

  QLabel* LabAction;
  TDateEdit* eNewDate;
  TSelectPanel* pSelCau;
  QLineEdit* eComm;
  std::unique_ptr<TAmbQuery> QCngAgr;

  int AgrCode = 0;
  int Operation = 0;
  TDateTime LastChangeDate;

protected:
  void CloseQuery(bool& CanClose) override;

private:
  bool Execute();
};

// Made on first use and kept; true when the operation was carried out.
bool ShowChangeContractState(int AgrCode, int Operation, TDateTime LastChangeDate);
// The kept state-change windows go (their queries belong to the database they were made on).
void FreeChangeStateWindows();

// "Изменение состояния объекта": the cause and note written into the object's pending terms; the
// caller then changes the object's state.
class TFormChgObjState : public TEditForm {
  Q_OBJECT
public:
  explicit TFormChgObjState(QWidget* Parent = nullptr);
  ~TFormChgObjState() override;

  TSelectPanel* pSelCau;
  QLineEdit* eComm;
  std::unique_ptr<TAmbQuery> QCngAgr;
  int ObjKey = 0;

protected:
  void CloseQuery(bool& CanClose) override;
};

bool ShowChangeObjectState(int ObjKey);

// The date, cause and note of an operation on marked contracts (signing, re-signing, state
// changes); its callers read ENewDate, ECauCode and EComm after OK and run the operation.
class TFormAgrChgState : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrChgState(QWidget* Parent = nullptr);

  QLabel* LabAction;
  TDateEdit* ENewDate;
  QLabel* LCauCode;
  TAmbFldRefLookup* ECauCode;
  QLabel* Label2;
  QLineEdit* EComm;
  int Operation = -1;

  // The operation's name becomes the title when it has one.
  void SetOperation(int Value);
  int CauCode() const;
  void GetOkCaption(QString& Text) override;
};

// "Договор": the values a contract list writes into its marked contracts, each field with the box
// that selects it; a ticked field must be filled. Opened over a copy of the current contract.
class TFormAgrChange : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAgrChange(QWidget* Parent = nullptr);

  QCheckBox* CRecCode;
  TAmbFldRefLookup* ERecCode;
  QCheckBox* CErrFine;
  TFldEdit* EErrFine;
  QCheckBox* CContSchF;
  TFldEdit* EContSchF;
  QCheckBox* CContAkt;
  TFldEdit* EContAkt;
  QCheckBox* CContPer;
  TFldEdit* EContPer;
  QCheckBox* CBudCode;
  TAmbFldRefLookup* EBudCode;
  QCheckBox* CCostOrder;
  TFldEdit* ECostOrder;
  QCheckBox* CAgrName;
  TFldEdit* EAgrName;

  void GetOkCaption(QString& Text) override;
  void SetChecking(bool Active) override;
  bool CheckBeforeSave() override;

  // "Field=literal" of every ticked field shown, from Rec (the window lets go of its record when
  // it closes: the caller keeps the copy it opened the window over).
  QStringList SetList(const TFldsRec& Rec) const;

private:
  std::vector<std::pair<QCheckBox*, QString>> Pairs() const;
};
