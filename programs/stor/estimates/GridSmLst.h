#pragma once
#include "ChildFormAvto.h"
#include "GridInhList.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TAmbFldRefLookup;
class TFldCheckBox;
class TFldComboBox;
class TFldEdit;
class TFormulaPage;
class TTableRec;

// "Вычисляемые значения": a header's taxes, accruals and totals in the order the calculator
// takes them: each section's by number, then those of the whole header.
class TGridSmLst : public TGridInhList {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSmLst(QWidget* Parent = nullptr);

  QWidget* pCheck;
  QCheckBox* cbNull;

  void GetLineTable(QString& Name) override;
  int GetDefaultSection() override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void TemplBtnClick() override;
  int Execute() override;
};

// "Вычисляемое значение": one line, its sums typed only while "Вычислено вручную" is ticked,
// its formula on the second page.
class TFormSmLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSmLst(QWidget* Parent = nullptr);

  QTabWidget* Pages;
  QGroupBox* gMain;
  TAmbFldRefLookup* EMainCode;
  TFldComboBox* eOper;
  TFldEdit* eArg;
  QListWidget* clbPrz;
  TFldEdit* ebNum;
  TFldEdit* eCalcNum;
  TFldEdit* eInSmeta;
  TFldComboBox* eIssNum;
  TFldEdit* eAllSum;
  TFldEdit* eBaseSum;
  TFldEdit* eZpSum;
  TFldCheckBox* eCalced;
  QGroupBox* gMachines;
  TFldEdit* eMSum;
  TFldEdit* eMZpSum;
  TFormulaPage* Formula;
  QPushButton* BtnRefresh;

  void LoadAttributes(int Prz);
  void BindControls() override;
  bool ValidateRecord() override;
  void ApplyModeToControls() override;
  bool CheckBeforeSave() override;
  void AfterSave(int SaveMode, TFldsRec* Rec) override;
  void FormShow() override;
  void eCalcedClick();
  void BtnRefreshClick();
  void EMainCodeUpdateRecord();
  void nCheckClick();

private:
  void WriteBody(TFldsRec* Rec);
  void SetSumsEditable(bool Value);
  void ShowKindCaption();
  bool FSaved = false;
};

// "Обновить из справочника ": what a line takes again from its calculation code.
class TFormRefreshLst : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormRefreshLst(QWidget* Parent = nullptr);

  QCheckBox* ChkOper;
  QCheckBox* ChkArg;
  QCheckBox* ChkPrz;
  QCheckBox* ChkName;
  QCheckBox* ChkAll;
  QCheckBox* ChkFrml;

  void GetOkCaption(QString& Text) override { Text = QStringLiteral("Выполнить"); }
  void GetCaptionText(QString& Text) override { Text = QStringLiteral("Обновить из справочника "); }
  void ChkAllClick();
};

// Takes from the line's calculation code what the refresh dialog ticks; the code's formula
// goes into Stream when "Формулу" is ticked (FormulaTaken then true). False when cancelled,
// nothing ticked or the code is gone.
bool RefreshFromCode(TTableRec& Line, QByteArray& Stream, bool* FormulaTaken = nullptr);
