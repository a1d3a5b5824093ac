#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <functional>

class TAmbPageControl;
class TAmbQuery;
class TFldComboBox;
class TFldEdit;
class TFltField;

// The two bases of an indicator's percentage, as the drop-down and the list show them.
QString ZakAnLimFromSumText(int FromSum);

// "Настройка анализа по лимитам": the controlled indicators of the analyses by limits, per year.
class TGridZakAnLimCfg : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakAnLimCfg(QWidget* Parent = nullptr);

  TFltField* FltYear = nullptr;

  TFldsRec* CreateRecord() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void SetupFields(TDataSet* DataSet) override;
};

// The edit window of one indicator, with its procurement types on the second page.
class TFormZakAnLimCfg : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakAnLimCfg(QWidget* Parent = nullptr);

  TFldEdit* Ey;
  TFldEdit* EName;
  TFldEdit* EMinPrc;
  TFldEdit* EMaxPrc;
  TFldComboBox* EFromSum;
  TAmbPageControl* Pages;

  TFormClass GetPageFormClass(int Index) override;
  void SetChecking(bool Active) override;
};

// Puts procurement type TypCode into indicator HdrCode, taking it out of every other indicator
// of the indicator's year, in one transaction on Query's connection.
void ZakAnLimCfgAddType(TAmbQuery* Query, int HdrCode, int TypCode);
// Runs between the deletes and the insert of ZakAnLimCfgAddType (tests inject a failure there).
extern std::function<void()> ZakAnLimCfgAddStepHook;

// "Вхождение типов закупки": the procurement types of the master indicator; add picks a type
// from reference 3500, delete asks first.
class TGridZakAnLimCfgLst : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakAnLimCfgLst(QWidget* Parent = nullptr);

  TFldsRec* CreateRecord() override;
  void SetActions(const TActionSet& Set) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  bool RunActionAndLocate(int Action) override;

private:
  int MasterInt(const char* Name) const;
};
