#pragma once
#include "ChildFormAvto.h"
#include "GridTools.h"

#include <QtWidgets/QDialog>

class QListWidget;
class QPushButton;
class TAmbFldRefLookup;
class TFldEdit;
class TFormSoder;

// "Типовые сметы": the typical estimates.
class TGridTemplHdr : public TGridToolBar {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTemplHdr(QWidget* Parent = nullptr);

  int ActionKey = 0;

  TFldsRec* CreateRecordFor(QObject* Owner) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetSortFields(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
};

// "Типовая смета": a template's description and contents; "Рассчитать" and "Создать смету".
class TFormTemplHdr : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormTemplHdr(QWidget* Parent = nullptr);

  TAmbPageControl* Pages;
  TFldEdit* TmplRegNum;
  TFldEdit* EName;
  TAmbFldRefLookup* ETypeCode;
  TFldEdit* eComm2;
  TFldEdit* eAllSum;
  QPushButton* BtnCalc;
  QPushButton* MakeSmBtn;
  int CopySource = 0;
  // The mode the window was opened in: a stored new template is changed, yet still new.
  int OpenedAs = 0;

  void ApplyModeToControls() override;
  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  bool CheckBeforeSave() override;
  int ResolveMode(int RequestedMode, TFldsRec* Rec) override;
  bool InsertRecord(TFldsRec* Rec) override;
  void ActivateCurrentPage() override;
  void PageChanging(QObject* Sender, bool& AllowChange) override;
  void BtnCalcClick();
  void MakeSmBtnClick();
  TFormSoder* Contents();

  // The chosen sections of the template's lines copied into the header DestKey.
  void CopyTemplateMaterials(int DestKey, int TemplateKey);
  void CopyTemplateWorks(int DestKey, int TemplateKey);
  void CopyTemplateCalcValues(int DestKey, int TemplateKey);

private:
  void CopyLines(int DestKey, int TemplateKey, const QString& Table);
};

// "Смета": the sections of a template a copy takes, all ticked at first.
class TFormIssLst : public QDialog {
  Q_OBJECT
public:
  explicit TFormIssLst(QWidget* Parent = nullptr);

  QListWidget* IssList;
  QPushButton* BtnOk;
  QPushButton* BtnCancel;

  // False when the template has no such lines ("В типовой смете нет нужных элементов") or the
  // dialog was cancelled.
  bool ChooseSections(int TemplateKey, const QString& LineTable);
  QList<int> CheckedSections() const;
  // Tests and other callers answer the dialog instead of a person.
  static std::function<void(TFormIssLst*)> OnShow;
};
