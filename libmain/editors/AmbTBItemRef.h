#pragma once
#include <QtGui/QAction>

// A menu or toolbar item that opens a reference: it carries the reference's number.
class TAmbTBItemRef : public QAction {
  Q_OBJECT
public:
  explicit TAmbTBItemRef(QObject* Parent = nullptr) : QAction(Parent) {}
  TAmbTBItemRef(const QString& Text, int Number, QObject* Parent = nullptr) : QAction(Text, Parent) {
    SetRefNumber(Number);
  }

  int RefNumber() const { return FRefNumber; }
  // Also kept as the item's "RefNumber" property, which the main window's menu reads.
  void SetRefNumber(int Number) {
    FRefNumber = Number;
    setProperty("RefNumber", Number);
  }

private:
  int FRefNumber = 0;
};
