#pragma once
#include "UsrRights.h"

#include <QtCore/QObject>

// The e-payment rights of the user: the right "Электронные платежи" of the group "Договорная".
// Read again at every reload of the rights, so a right taken away is gone at once.
class TSetlRight : public QObject {
  Q_OBJECT
public:
  explicit TSetlRight(QObject* Owner = nullptr);
  ~TSetlRight() override;

  // Window actions of the registry windows; view alone when the right is missing.
  TActionSet Actions;
  bool CanSetup = false;
  bool CanImport = false;
  bool CanExport = false;

  void Load(TUsrRights& Rights);
};

// The program's object, made on first use and owned by the application.
TSetlRight* SetlRights();
