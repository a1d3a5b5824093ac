#pragma once
#include "ChildFormAvto.h"

#include <memory>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAmbPageControl;
class TGridInhList;
class TSmIssRec;

// The contents of a header (estimate, act or typical estimate): the section tree with its
// buttons on the left, the works, materials and calculated values of the chosen section (all
// of them under the root) on three pages to the right.
class TFormSoder : public TChildFormAvto {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormSoder(QWidget* Parent = nullptr);
  ~TFormSoder() override;

  QWidget* pListIss;
  QToolButton* BtnAdd;
  QToolButton* BtnChange;
  QToolButton* BtnDel;
  QTreeWidget* ListIss;
  TAmbPageControl* Pages;

  static constexpr int kDesignWidth = 125;

  void LoadSections();
  int GetSelectedSection() const;
  void RefreshContents();
  TGridInhList* GetActiveLineList();
  // The table of the owner window's record ("SmHdr" for the header windows).
  static void GetOwnerTableName(const TFormSoder* Contents, QString& Name);
  // The section buttons and keys: 1 add, 2 change, 3 delete.
  void IssBtnClick(int Action);
  // The tree's row text of a section.
  static QString SectionText(int IssNum, const QString& Name, const QString& SumText);

  TFormClass GetPageFormClass(int Index) override;
  void InitPageForm(TAmbForm* Form, int Index) override;
  void OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) override;
  bool GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) override;
  TFldsRec* GetPageRecord(int Index) override;
  void GetPageKeyFields(int Index, QString& Names) override;
  void SetMasterRecord(TFldsRec* Rec) override;
  void SetModified(bool Value) override;
  void ActivateCurrentPage() override;
  void ApplyModeToControls() override;
  void CheckModeOrAbort() override;
  void ShowRecord(int NewMode, TFldsRec* Rec) override;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ListIssChange(QTreeWidgetItem* Current);
  void SelectRoot();
  void UpdateSectionButtons();
  std::unique_ptr<TSmIssRec> FIssRec;
  bool FReselect = false;
  int FReselectIndex = 0;
};
