#pragma once
#include "AmbForm.h"
#include "AmbTreeView.h"

class QLabel;
class TCustomAgrTypeRC;
class TWPar;

// A node of the document-parameter tree: a folder (with its path) or a parameter.
class TParamTreeNode : public TAmbTreeNode {
public:
  using TAmbTreeNode::TAmbTreeNode;
  QString Path;
  TWPar* Param = nullptr;
};

// "Основные параметры": the document parameters that texts of a type can use, for the
// correspondent kind chosen in the type window, in folders by their paths.
class TDefParForm : public TAmbForm {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TDefParForm(QWidget* Parent = nullptr);
  ~TDefParForm() override;

  // The plain parameters of the type (kind -1) are listed too: a template may hold them.
  bool WithTypeParams = false;
  QLabel* LPath;
  QLabel* PathText;
  TAmbTreeView* Grid;

  TCustomAgrTypeRC* TypeRef() const { return FTypeRef; }
  int Kind() const { return FKind; }
  void SetTypeRef(TCustomAgrTypeRC* Ref);
  // Rebuilds the tree for another kind; the kind shown already changes nothing.
  void SetKind(int Kind);
  void GridBuild();

private:
  void GridChange();
  void ConnectChange(bool On);
  TCustomAgrTypeRC* FTypeRef = nullptr;
  int FKind = -999;
  QMetaObject::Connection FChange;
};
