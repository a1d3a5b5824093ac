#pragma once
#include "FormRef.h"
#include "GridSpr.h"
#include "GridTrefEdit.h"

class TFltBoolean;
class TFltField;
class TIdTreeRefClass;

// The list of a classifier whose groups hang by parent Id: the group is an Id (0 the whole
// classifier), zooming moves by parent Id, filters for group rows and the top level.
class TGridIdTree : public TGridSpr {
  Q_OBJECT
public:
  explicit TGridIdTree(QWidget* Parent = nullptr);

  TFltBoolean* FltByGrp = nullptr;
  TFltBoolean* FltInGrp = nullptr;
  TFltField* FltOrd = nullptr;
  QAction* NSetNomCode = nullptr;

  int Group() const;
  bool IsZoomed() const;
  TIdTreeRefClass* IdRef() const;
  virtual bool WithOrd() const { return false; }

  void SetRef(TCustomRef* Ref) override;
  void BuildQuery() override;
  void GetColumns(QStringList& List) override;
  void GetWhere(QString& Text) override;
  void EnsureFilterFields() override;
  void SetupFields(TDataSet* DataSet) override;
  void ZoomIn() override;
  void ZoomIntoRow() override;
  void ZoomOut() override;
  void UpdateZoomButtons() override;
  void SetGroupKey(const Variant& Key) override;
  void SetDefaultOrder(QStringList& List) override;
  void CheckAction(int& Action, const Variant& Key) override;
  // Writes the current row's code into the nomenclature items the clerk marks.
  void NSetNomCodeClick();

private:
  int RowInt(const QString& Column) const;
  QString RowString(const QString& Column) const;
};

class TGridOkdp : public TGridIdTree {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOkdp(QWidget* Parent = nullptr);
  bool WithOrd() const override { return true; }
  void SetupFields(TDataSet* DataSet) override;
};

class TGridOkpd : public TGridIdTree {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridOkpd(QWidget* Parent = nullptr);
};

// The tree beside a classifier list: group rows only, for navigation and as drop targets.
class TGridTreeIdGrp : public TGridTrefEdit {
  Q_OBJECT
public:
  explicit TGridTreeIdGrp(QWidget* Parent = nullptr);
  void OpenQuery() override;
  QString GetRootText() override { return QStringLiteral("Общий список"); }
  QString GetNodeText() override;
  TGridCustomTreeNode* AddNode(TGridCustomTreeNode* Parent) override;
  bool MoveIntoGroup(TGridCustomTreeNode* Node) override;
  void NodeClick(TGridCustomTreeNode* Node) override;
};

class TGridTreeOkdp : public TGridTreeIdGrp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTreeOkdp(QWidget* Parent = nullptr) : TGridTreeIdGrp(Parent) {}
};

class TGridTreeOkpd : public TGridTreeIdGrp {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridTreeOkpd(QWidget* Parent = nullptr) : TGridTreeIdGrp(Parent) {}
};

// The edit window of a classifier row; a group with children keeps its group mark.
class TFormIdTree : public TFormRef {
  Q_OBJECT
public:
  explicit TFormIdTree(QWidget* Parent = nullptr);
  void SetupGroupFlag() override;
};

class TFormOkdp : public TFormIdTree {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOkdp(QWidget* Parent = nullptr);
  TFldEdit* EOrd = nullptr;
};

class TFormOkpd : public TFormIdTree {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TFormOkpd(QWidget* Parent = nullptr);
};
