#pragma once
#include "RefClass.h"

// A reference whose rows form a tree of groups: a group row carries "*" in its flggrp column,
// every row's path is the full path of its group ("\" at the root, "\A\B\" below the group B
// of the group A).
class TGrpRefClass : public TRefClass {
public:
  using TRefClass::TRefClass;

  // Maps path and flggrp to the columns of those names.
  void DefineFields() override;
  bool IsTreeRef() const override;
  QString GetRootPath() const override;
  // A tree panel class is dropped when the reference is no tree.
  void AfterCreate() override;
  virtual bool IsGroupMark(const QString& Value) const;
  // Codes are unique within one group (among groups only, when duplicates are allowed).
  bool DuplicateExists(const TFldsRec* Rec) override;
  // The rows whose path begins with Path: the whole subtree, rows marked deleted included.
  int CountInGroup(const QString& Path);
  QString JoinGroupPath(const QString& Parent, const QString& Code) const;
};
