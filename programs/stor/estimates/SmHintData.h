#pragma once
#include <QtCore/QString>
#include <vector>

// One word a formula editor can explain.
struct THintItem {
  int Kind = 0;  // 1 procedure, 2 system variable, 3 task parameter, 4 attribute, 5 summation list,
                 // 6 global variable, 7 bit table
  QString Name;
  QString Alias;
  QString Text;
};

// The hints of the formula editors, collected once a run.
class TSmHintData {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const THintItem& Items(int I) const { return FItems.at(static_cast<size_t>(I)); }
  bool Collecting() const { return FCollecting; }
  // Only while collecting.
  void AddHint(int Kind, const QString& Name, const QString& Text, const QString& Alias = QString());
  // The items collected so far stay.
  void BeginCollect() {}
  // Completes the texts by kind and ends collecting.
  bool LoadComments();
  QString GetHint(const QString& Word) const;

private:
  std::vector<THintItem> FItems;
  bool FCollecting = true;
};

TSmHintData& SmHintData();
