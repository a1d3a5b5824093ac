#pragma once
#include "GridSpr.h"

#include <memory>

// The list of subdivisions: keeps its own sort order, led by the group path; its edit record
// is a fresh record of the reference.
class TGridSbd : public TGridSpr {
  Q_OBJECT
public:
  Q_INVOKABLE explicit TGridSbd(QWidget* Parent = nullptr);
  ~TGridSbd() override;

  void GetDefaultSortFields(QStringList& List) override;
  TTableRec* GetEditRecord() override;

private:
  std::unique_ptr<TTableRec> FEditRec;
};
