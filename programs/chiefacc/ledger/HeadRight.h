#pragma once
#include "UsrRights.h"

#include <QtCore/QObject>
#include <QtCore/QString>

class TCustomRef;

// chiefacc's own right group; its name is also the caption of chiefacc's main window.
QString ChiefaccRightGroup();

inline constexpr int kDocTypeRef = 117;

// What the chief accountant may do beyond the framework's rights: the universal documents, the
// move to a new chart and the rights to change centres. Read again whenever the user's rights
// are loaded; a right that is missing leaves the documents their defaults and turns the two
// switches off.
class THeadRight : public QObject {
  Q_OBJECT
public:
  explicit THeadRight(QObject* Owner = nullptr);
  ~THeadRight() override;

  TActionSet DocRights;
  bool CanMoveChart = false;
  bool CanEditCouRights = false;

  void ReadRights(TUsrRights& Rights);
};

// The rights object of the run (made by the workstation); nullptr before one exists.
extern THeadRight* HeadRights;

// Reference 117 "Типы документов", a plain reference of the table `reference`.
TCustomRef* DocTypeRef();
