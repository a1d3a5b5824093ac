#pragma once
#include "EditorsFwd.h"
#include "ZakWindow.h"
#include "GridZakPage.h"

#include <memory>

// The text of a termination code: "" for an ordinary agreement.
QString ZakSoglRastText(int Code);

// The page "Доп.соглашения" of the procurement window: its agreements with a totals row.
class TGridZakDop : public TGridZakPage {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridZakDop(QWidget* Parent = nullptr);

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void PrepareQuery() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetOrderBy(QString& Text) override;
  void SetupFields(TDataSet* DataSet) override;
  bool RunEditForm(int Action, Variant& Key) override;
};

// "Дополнительное соглашение" with its breakdown on the page "Расшифровка".
class TFormZakDop : public TFormZakWindow {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormZakDop(QWidget* Parent = nullptr);

  TFldEdit* ESumAll;
  TDateEdit* EDateReg;
  TFldEdit* ENumReg;
  TFldEdit* EComm;
  TFldComboBox* ESoglRast;
  TAmbPageControl* Pages;
  QWidget* PgLst;

  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
};
