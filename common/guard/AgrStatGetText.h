#pragma once
#include <QtCore/QString>

class TDataSet;

// Shows contract states in the listed fields of a query: "охр.", "приост.", "расторг." or
// "предв." by the contract bits of the value. Its owner hands it the query and calls Refresh
// after the query has made its fields, and hands it nullptr before the query goes.
class TAgrStatGetText {
public:
  TAgrStatGetText() = default;
  ~TAgrStatGetText();
  TAgrStatGetText(const TAgrStatGetText&) = delete;
  TAgrStatGetText& operator=(const TAgrStatGetText&) = delete;

  // Field names separated by ";".
  QString Fields;
  TDataSet* Query() const { return FQuery; }
  void SetQuery(TDataSet* Query);
  void Refresh();

  // The text of a contract state value.
  static QString StateText(int Value);

private:
  void Hook(bool On);
  TDataSet* FQuery = nullptr;
};
