#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

class QComboBox;
class QListWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class TFldComboBox;
class TFldEdit;
class TFltString;
class TFormulaPage;

// "Список расчетных кодов": the codes of the kinds shown, found by a column's text.
class TGridNU : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridNU(QWidget* Parent = nullptr);
  ~TGridNU() override;

  QToolBar* PanelTop;
  QToolButton* BtnFee;
  QToolButton* BtnTax;
  QToolButton* BtnOther;
  QComboBox* cbFind;
  QComboBox* cbColumn;
  QAction* nSaveToFile;
  TFltString* FltName;
  TFltString* Fltbody;

  unsigned char ShownKinds = 7;
  QString TempTableName;

  void SetShownKinds(unsigned char Kinds);
  virtual void GetKindCondition(QString& Cond);
  // The next row whose search column holds the text; the current row stays when none does.
  void FindNext(bool FromStart);

  void BuildQuery() override;
  void GetWhere(QString& Text) override;
  void GetColumns(QStringList& List) override;
  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void CheckAction(int& Action, const Variant& Key) override;
  void DoAfterReopen() override;

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void KindButtonClick(QToolButton* Button);
  void FillColumns();
  void LeaveFind();
};

// "Расчетный код": its description and attributes, and its formula on the page "Формула".
class TFormNU : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormNU(QWidget* Parent = nullptr);

  QTabWidget* Pages;
  TFldEdit* eName;
  TFldEdit* eCode;
  TFldComboBox* eNuType;
  TFldComboBox* eOper;
  TFldEdit* eArg;
  TFldEdit* ENameInDoc;
  QListWidget* clbPrz;
  TFormulaPage* Formula;

  void BindControls() override;
  void GetCaptionText(QString& Text) override;
  bool ValidateRecord() override;
  bool CheckBeforeSave() override;
  void ApplyModeToControls() override;
  bool SaveRecord(int SaveMode, TFldsRec* Rec) override;
  void AfterSave(int SaveMode, TFldsRec* Rec) override;
  int AskSaveChanges() override;
  void FormShow() override;

  // "Код:" left: an integer from 0 to 32767, else the message and the focus back.
  bool eCodeExit();
  // "Сохранение": checked, saved and the formula written without closing the window.
  void nCheckClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void WriteBody(TFldsRec* Rec);
  // The attribute bits the ticked items give.
  quint32 CheckedPrz() const;
  bool FSaved = false;
};
