#pragma once
#include "ChildFormAvto.h"
#include "EditorsFwd.h"
#include "GridPrint.h"

#include <memory>

class TFltCou;

// "Невостребованная задолженность": the unclaimed debts of the current chart (and budget, when
// one is chosen); rows of a centre the user may not change are view only.
class TGridBuhZabal : public TGridPrint {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridBuhZabal(QWidget* Parent = nullptr);
  ~TGridBuhZabal() override;

  QAction* NBud;
  TFltCou* FltCou = nullptr;
  class TFltAccSelect* FltPath = nullptr;

  QString ListCaption();
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  void AfterReopen() override;
  void CheckAction(int& Action, const Variant& Key) override;
  void SetupFields(TDataSet* DataSet) override;
  void RefreshActionControls() override;
  void NBudClick();
  void UpdateButtons();

private:
  std::unique_ptr<TFldsRec> FRec;
};

// One unclaimed debt; a stored one changes only its dates and comment.
class TFormBuhZabal : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormBuhZabal(QWidget* Parent = nullptr);

  TAmbFldLookup* ERegCode;
  TAmbFldRefLookup* EBudCode;
  TAmbFldRefLookup* EPath;
  TAmbFldRefLookup* ECodeFirm;
  TFldEdit* ESumAll;
  TDateEdit* EDateBeg;
  TDateEdit* EDateEnd;
  TFldEdit* EComm;

  void SetRecord(TFldsRec* Rec) override;
  void SetChecking(bool Active) override;
  void ApplyModeToControls() override;
};
