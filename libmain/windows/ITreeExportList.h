#pragma once
#include "AmbVariant.h"

#include <QtCore/QString>

class TDataSet;
class TField;

// What the tree export and totals need of a data-aware tree list. Nodes are numbered in tree
// order from 0; -1 is no node.
class ITreeExportList {
public:
  virtual ~ITreeExportList() = default;
  virtual TDataSet* DataSet() = 0;  // of the tree's data source; nullptr without one
  virtual QString KeyFieldName() = 0;
  virtual int ColumnCount() = 0;
  virtual TField* ColumnField(int Index) = 0;
  virtual QString ColumnCaption(int Index) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual int FirstNode() = 0;
  virtual int NextNode(int Node) = 0;
  virtual int SelectedCount() = 0;
  virtual int SelectedNode(int Index) = 0;
  virtual void FocusNode(int Node) = 0;
  virtual Variant NodeKeyValue(int Node) = 0;
};
