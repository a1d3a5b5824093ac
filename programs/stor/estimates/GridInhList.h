#pragma once
#include "GridTools.h"

#include <QtCore/QPointer>

#include <functional>

class QTreeWidget;
class TFormTemplHdr;

// The base list of a header's lines by section. Inside a contents window it follows the
// section tree: a section selected shows that section's lines, the root all lines of the
// header; alone (no header) it lists what its filter finds.
class TGridInhList : public TGridToolBar {
  Q_OBJECT
public:
  explicit TGridInhList(QWidget* Parent = nullptr);
  ~TGridInhList() override;

  QPointer<QTreeWidget> SectionTree;
  QString TempTableName;
  QAction* BtnTempl;
  QMenu* nSelection;
  QAction* nDelSel;

  // ---- in slot order ----
  virtual void GetLineTable(QString& Name) { Name.clear(); }
  virtual void AddSelectClause(QStringList& Lines);
  virtual void AddFromClause(QStringList& Lines);
  virtual void AddJoinClause(QStringList& Lines) { (void)Lines; }
  virtual int GetDefaultSection();

  int GetEstimateKey() const;
  // The header has its key; a new one is stored first through the window the list sits in.
  // False when it could not be: nothing is to be written for it then.
  bool EstimateStored();
  int GetSelectedSection() const;
  // "text;number" lines: every tree node (the root as 0), or without a tree "---;0" and the
  // sections of the header of the list's record.
  void FillSectionChoices(QStringList& Choices);
  // The choices without their first, the root or "---": the sections a line can be put in.
  QStringList LineSectionChoices();
  // The section tree holds a node of that section number.
  bool HasSection(int IssNum) const;
  QString LineTableName() { QString t; GetLineTable(t); return t; }

  void CheckAction(int& Action, const Variant& Key) override;
  void GetWhere(QString& Text) override;
  void BuildQuery() override;
  void DoAfterReopen() override;
  void UpdateCommands() override;
  void GetTableName(QString& Text) override;
  // Alone: the number, date and correspondent of the estimate or act of every line; templates
  // take no part.
  void AddStandaloneHeader(QStringList& Select, QStringList& Join);
  // The filter of a stand-alone line list: the header's date and number, the correspondent,
  // the line's item (definition ItemKey) and the nomenclature's name and code.
  void AddLineFilterFields(const QString& ItemKey);

  // "Удалить выделенные".
  void nDelSelClick();
  // "Типовые": lines of chosen template sections copied in; the subclasses copy their table.
  virtual void TemplBtnClick() {}
  // Runs the typical estimates list as a selector; the chosen template's key, 0 for none.
  int ChooseTemplate();
  // "Типовые" for one kind of line: Copy takes the chosen template's lines into the header,
  // the contents are shown again.
  void CopyFromTemplate(const std::function<void(TFormTemplHdr& Form, int HdrKey, int TemplKey)>& Copy);
  // The contents window this list sits in, if any.
  class TFormSoder* Contents() const;

protected:
  // Table, when the list stands alone or in an estimate's contents; none in other contents.
  QString OwnLineTable(const QString& Table) const;
  // The section Set of the settings where the tree has it, else Otherwise.
  int SectionOfSet(int Set, int Otherwise) const;
  // Alone, the columns of the line's header before its own.
  void AddStandaloneColumns(QStringList& List) const;
};

// The sections a line window offers, from the list it was opened from (none without one).
QStringList LineSectionChoicesOf(QObject* ListWindow);
