#pragma once
#include "AmbContainers.h"
#include "EditForm.h"

#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTreeWidget;
class QTreeWidgetItem;
class TAmbQuery;
class TCustomGridPrintParms;

// The print parameters dialog of the print layer for check lists; unset, the command is hidden.
namespace SelListHooks {
extern std::function<bool(TCustomGridPrintParms* Parms)> EditPrintParms;
}

// Which columns of a selection query give the integer key and the shown name.
struct TLstTempl {
  QString KeyField;
  QString NameField;
};

// A check list of codes read by an SQL query: the caller's selected keys come ticked, the user
// ticks, finds, hides the unticked, prints or dumps the list, and "Выбрать" answers the ticked
// keys.
class TSelLstForm : public TEditForm {
  Q_OBJECT
public:
  explicit TSelLstForm(QWidget* Parent = nullptr);
  ~TSelLstForm() override;

  QLabel* lWarn;
  QTreeWidget* LView;
  TAmbQuery* Query;
  QMenuBar* MainMenu;
  QMenu* nFind;
  QAction* nFindOne;
  QAction* nAgain;
  QMenu* nAVKPrint;
  QAction* nPrintAll;
  QAction* nPrintSelected;
  QAction* nPrintParams;
  QMenu* nUtil;
  QAction* nReset;
  QAction* nSet;
  QAction* nHide;
  QAction* nPrint;

  TIntArray Selected;
  QString SelectedText;
  bool HideUnchecked = false;
  bool SortResult = true;
  std::function<void(TAmbQuery&)> OnCheck;
  TLstTempl Template;
  TCustomGridPrintParms* PrintParms;
  // The text "Поиск ..." looks for, and its options.
  QString FindText;
  bool FindMatchCase = false;
  bool FindWholeWord = false;

  virtual QString GetPrintTitle();
  virtual void SetSubType(const QString& Value);
  virtual QString GetSubType() const { return FSubType; }
  virtual void SetSelected(const QString& Text);
  virtual void FillList(bool AfterOpen);
  virtual QString GetItemText(int Key, const QString& Name) { (void)Key; return Name; }
  virtual bool FindItem(bool FromStart);
  virtual void BeforeFill() {}
  virtual void CollectSelection();

  // The find dialog: the text and its two options (tests replace it); false when cancelled.
  static std::function<bool(QWidget* Parent, QString& Text, bool& MatchCase, bool& WholeWord)> AskFindText;

  void nResetClick();
  void nSetClick();
  void nHideClick();
  void nPrintParamsClick();
  void nPrintClick();

protected:
  void CloseQuery(bool& CanClose) override;

private:
  QString HideSection() const;
  void SetAllChecked(bool Checked);
  QString FSubType;
};

// The check list over the query SqlLines: Selected (comma text of integer keys) comes ticked and
// holds the ticked keys after "Выбрать" (ascending with SortResult). True when chosen.
bool SelectListFromSqlEx(bool CanSave, const TLstTempl& Template, QString& Selected, bool SortResult,
                         const std::function<void(TAmbQuery&)>& OnCheck, const QStringList& SqlLines,
                         const QString& Caption);
bool SelectListFromSql(bool CanSave, const TLstTempl& Template, QString& Selected,
                       const std::function<void(TAmbQuery&)>& OnCheck, const QStringList& SqlLines,
                       const QString& Caption);

// Prints the items of a check-list view (only the ticked ones with OnlyChecked) as a grid
// through the grid printing of the print layer.
void PrintListView(QTreeWidget* View, bool OnlyChecked, const QString& Title, TCustomGridPrintParms* PrintParms);
void PrintAllListItems(QTreeWidget* View, const QString& Title, TCustomGridPrintParms* PrintParms);
// Only when the view has columns, items and at least one ticked item.
void PrintCheckedListItems(QTreeWidget* View, const QString& Title, TCustomGridPrintParms* PrintParms);
// Writes the view's items into a text file the user chooses: the title, an empty line, the
// heading ("Выбран Название" with marks), an empty line, one line per item.
void SaveListViewToText(QTreeWidget* View, bool WithMarks, const QString& Title);
// The lines SaveListViewToText writes.
QStringList ListViewTextLines(QTreeWidget* View, bool WithMarks, const QString& Title);
// The text file's name (tests replace it); empty when cancelled.
extern std::function<QString(QWidget* Parent)> ChooseListTextFile;
