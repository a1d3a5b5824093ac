#pragma once
#include "QueryWindow.h"

// The result window of a grouped report: the query window whose columns are the result's
// visible fields (captions and widths as the report formatted them).
class TShowReportForm : public TShowQueryForm {
  Q_OBJECT
public:
  explicit TShowReportForm(QWidget* Parent = nullptr);

  // Columns from the result fields: the base list, then "label;name;width" per visible field.
  bool FieldColumns() const { return FFieldColumns; }
  void SetFieldColumns(bool Value);
  void GetColumns(QStringList& List) override;

private:
  bool FFieldColumns = false;
};
