#pragma once
#include "AmbVariant.h"
#include "GridTools.h"

#include <QtCore/QPointer>
#include <memory>

class QLineEdit;
class QToolButton;
class TAmbSplitter;
class TCustomRef;
class TDBFlt;
class TFltField;
class TFltString;
class TGridTreeGrp;
class TTableRec;

// The switch that keeps the refresh command in reference lists (off: it is removed).
extern bool GlbRefGridRefresh;

// The list window of references, built from the reference it is bound to: its query, columns,
// default order, filter fields, rights and edit window all follow the reference's roles. Group
// references add the group navigation (zoom into and out of groups, the group tree beside the
// list, dragging rows into groups).
class TGridSpr : public TGridTools {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSpr(QWidget* Parent = nullptr);
  ~TGridSpr() override;

  // ---- controls ----
  QWidget* PGridTop;
  QToolButton* BtnZoomIn;
  QToolButton* BtnZoomOut;
  QLineEdit* EGrpCaption;
  QAction* N3;
  QAction* NSavPath;
  QAction* NRefShowTree;
  // The tree panel, between ShowTreePanel and HideTreePanel.
  QWidget* TreePanel = nullptr;
  TAmbSplitter* TreeSplitter = nullptr;
  QPointer<TGridTreeGrp> TreeGrid;
  // Items added at run time for references with dependencies (null otherwise).
  QAction* NMarkUnused = nullptr;
  QMenu* NUsage = nullptr;
  QAction* NUsageOne = nullptr;
  QAction* NUsageAll = nullptr;
  QAction* NDestroyMarked = nullptr;
  QAction* NReplace = nullptr;

  // ---- the standard filter fields (null when their role is not mapped) ----
  TFltString* FltPath = nullptr;
  TFltField* FltCode = nullptr;
  TFltString* FltName = nullptr;
  TFltField* FltDel = nullptr;
  TFltField* FltZoomed = nullptr;

  // Subclasses set it in their constructor: they keep sort order and columns of their own.
  bool KeepSort = false;
  // The field a typed text positions on.
  QString LocateField;

  // ---- the reference ----
  // Raises "Справочник не определен" while unbound.
  TCustomRef* Ref() const;
  TCustomRef* RefOrNull() const { return FRef; }
  TDBFlt* DBFlt() const;

  // ---- group state ----
  Variant GroupKey() const { return FGroupKey; }
  QString GroupCode() const { return FGroupCode; }
  QString GroupName() const { return FGroupName; }
  // The current path (the path filter's value).
  QString CurrentPath() const;

  // ---- virtual operations ----
  virtual void ReplaceInAllTables();
  virtual void ShowTreePanel();
  virtual void HideTreePanel();
  virtual bool HasGroups();
  virtual void InitFromRef();
  virtual void SetRef(TCustomRef* Ref);
  virtual void ApplyRefRights();
  virtual const QMetaObject* GetTreeGridClass();
  virtual QString GetSelectFields();
  virtual QString GetFromClause();
  virtual QString GetTreeWhere();
  virtual void AddJoins(QStringList& Sql) { (void)Sql; }
  virtual QString GetGroupBy() { return {}; }
  virtual void SetupKeyField();
  virtual void SetDefaultLocateField();
  virtual void SetDefaultOrder(QStringList& List);
  virtual void EnsureFilterFields();
  virtual TTableRec* GetEditRecord();
  virtual bool IsDeletedRow();
  virtual bool IsGroupRow();
  virtual QString GetPathCondition();
  virtual void SplitPath(const QString& Path, QString& Parent, QString& Code);
  virtual void JoinPath(const QString& Parent, const QString& Code, QString& Path);
  virtual bool FindGroup(const QString& Path, Variant& Key, QString& Name, QString& Code, QString& GroupPath);
  virtual void SetFull(bool Value);
  virtual bool GetFull();
  virtual QString GetGroupWhere() { return {}; }
  virtual void ZoomIn();
  virtual TFltField* CreateStdFilterField(const QString& Column);
  virtual int GetTreeLevelLimit() { return 0; }
  virtual void AddRefColumn(QStringList& Columns, const QString& Column, int Width, bool Visible, const QString& Title);
  virtual void SaveTreeState();
  virtual bool TreeStateChanged();
  virtual bool CanUseTree();
  virtual void SetCurrentPath(const QString& Path);
  virtual void SetGroupKey(const Variant& Key);
  // Bold for group rows, italic for rows marked deleted (Row: a row of the list).
  virtual void GetRowFontStyle(int Row, bool& Bold, bool& Italic);
  virtual void UpdateZoomButtons();
  virtual void ZoomIntoRow();
  virtual void ZoomOut();

  // ---- for subclasses ----
  void AddSelectField(QString& List, const QString& Column);
  void AddSelectFields(QString& List, const QString& Columns, const QString& Delim);
  void BuildBaseQuery() { TGridTools::BuildQuery(); }
  // The window record's flggrp value is "*" (the window record after a re-read).
  bool RecordIsGroup() const;
  // Rebuilds the tree keeping its selected node (nothing without a tree).
  void RefreshTree();
  // Starts dragging the current row (the grid's mouse handling calls it).
  void StartRowDrag();

  // ---- overrides ----
  void CheckAction(int& Action, const Variant& Key) override;
  bool SetupEditForm(int Action, TAmbForm* Form) override;
  TFormClass GetEditFormClass(int Action) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void GetDefaultSortFields(QStringList& List) override;
  int Execute() override;
  bool EditFilter() override;
  void AfterEditForm(bool Result, int Action) override;
  bool ExecuteAction(int Action) override;
  void UpdateCommands() override;
  bool IsStandalone() override;
  void Reopen() override;
  bool GridKeyDown(int Key, Qt::KeyboardModifiers Shift) override;
  void GridDblClick() override;

  // ---- handlers ----
  void NSavPathClick();
  void NRefShowTreeClick();

protected:
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildDependencyItems();
  void DrawGridCell(int Col, int Row, QPainter* Painter, const QRect& Rect, unsigned State);
  // The row a value of the list's current row, by column name.
  QString RowText(const QString& Column) const;
  QString RoleColumn(const QString& Role) const;
  bool IsPathRef() const;
  void ReopenAt(const Variant& Key);

  TCustomRef* FRef = nullptr;
  std::unique_ptr<TTableRec> FOwnedRec;
  Variant FGroupKey;
  QString FGroupPath;
  QString FGroupCode;
  QString FGroupName;
  bool FDelWasOn = false;
  bool FDelWasInverted = false;
  bool FDelWasValue = false;
  QWidget* FRightColumn = nullptr;
  QPoint FPressPos;
  bool FPressOnCell = false;
};

// Fills the reference classes' window hooks: the selection window (a TGridSpr), the edit
// window (TFormRef) and the default list and edit window classes.
void InstallRefWindowHooks();
