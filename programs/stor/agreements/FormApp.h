#pragma once
#include "FormRef.h"

#include <utility>
#include <vector>

class QPushButton;
class QTabWidget;
class TAmbFldRefLookup;
class TDateEdit;
class TFldEdit;

// "Заявление": an application of a customer not yet in the common references. Linked to a
// correspondent (a legal entity or an individual, by the application's kind) it takes that
// correspondent's requisites and keeps them read-only; "В справочник" makes the correspondent
// from the application and links it.
class TFormApp : public TFormRef {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormApp(QWidget* Parent = nullptr);

  TDateEdit* eRegDate;
  TFldEdit* eComm;
  TFldEdit* eAddress;
  TFldEdit* ePhone;
  TAmbFldRefLookup* ECorCode;
  QPushButton* btnAdd;

  // The linked correspondent's values into the application's editors of the same fields.
  virtual void CopyFromCorrespondent();
  void ECorCodeUpdateRecord();
  void btnAddClick();

  void SetRef(TCustomRef* Ref) override;
  void ApplyModeToControls() override;
  bool HasDuplicate() override;

protected:
  // An editor and the correspondent's field it copies.
  std::vector<std::pair<TFldEdit*, const char*>> CopiedEditors;
  // The editors locked while the application is linked.
  std::vector<QWidget*> LinkedLocked;
  bool Linked();
  int Kind();
  TFldEdit* AddLine(const char* Caption, const char* Name, const char* Field);
  // The linked correspondent's CorField into Editor's field, when both records have them.
  void CopyValue(TFldEdit* Editor, const char* CorField);

private:
  // The registration number a new application came with.
  QString FPreparedCode;
};

// An application of an individual.
class TFormAppFlat : public TFormApp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAppFlat(QWidget* Parent = nullptr);
  TFldEdit* ePassport;
};

// An application of a legal entity with its bank requisites and licence.
class TFormAppFirm : public TFormApp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormAppFirm(QWidget* Parent = nullptr);
  TFldEdit* eInn;
  TFldEdit* eKPP;
  TFldEdit* eFIO;
  TFldEdit* ePrim;
  QTabWidget* Pages;
  TDateEdit* el_date;

  void CopyFromCorrespondent() override;
  void ApplyModeToControls() override;

private:
  // Copied after the licence date.
  std::vector<std::pair<TFldEdit*, const char*>> FLicenceTail;
};
