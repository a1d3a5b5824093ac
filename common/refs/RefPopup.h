#pragma once
#include <QtCore/QStringList>
#include <QtWidgets/QMenu>

class QLineEdit;
class TTableRec;

// A popup menu of references on a text edit: each item opens its reference's selection window
// and appends the chosen row's name to the edit's text.
class TPopupMenu_ : public QMenu {
  Q_OBJECT
public:
  explicit TPopupMenu_(QLineEdit* Edit);
  QStringList RefNames;
  QLineEdit* Edit() const { return FEdit; }
  // Opens the reference of item Index and appends the chosen name; false when nothing was chosen.
  bool ChooseFrom(int Index);
  // Whether the menu may open: a writable edit that has (or takes) the focus.
  bool CanPopup();

private:
  QLineEdit* FEdit;
};

// The menu over the references of RefNames that the current reference list knows (in order);
// nullptr when none is known.
TPopupMenu_* AttachRefPopup(QLineEdit* Edit, const QStringList& RefNames);
// Streets, districts and settlements.
TPopupMenu_* AttachAddressMenu(QLineEdit* Edit, TTableRec* Record = nullptr);
