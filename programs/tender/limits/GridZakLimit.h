#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <functional>

class TFldEdit;

// The quarterly limits of one kind of procurement by year (ZakLimit). A new or copied row
// proposes the year after the kind's last one; without the settings right the list is read-only.
class TGridZakLimit : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakLimit(QWidget* Parent = nullptr);

  int Kind = 0;  // 0 contracts, 1 requests for quotations

  TFldsRec* CreateRecord() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
};

class TGridZakLimitDog : public TGridZakLimit {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakLimitDog(QWidget* Parent = nullptr);
};

class TGridZakLimitZapr : public TGridZakLimit {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakLimitZapr(QWidget* Parent = nullptr);
};

// Runs between the edit window's year check and its write (tests put the other clerk's row there).
extern std::function<void()> ZakLimSaveStepHook;

// "Лимит": the edit window of one year's row.
class TFormZakLim : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakLim(QWidget* Parent = nullptr);

  TFldEdit* EY;
  TFldEdit* EQ1;
  TFldEdit* EQ2;
  TFldEdit* EQ3;
  TFldEdit* EQ4;

  void SetChecking(bool Active) override;
  bool ValidateRecord() override;

protected:
  bool InsertRecord(TFldsRec* Rec) override;
  bool UpdateRecord(TFldsRec* Rec) override;
};
