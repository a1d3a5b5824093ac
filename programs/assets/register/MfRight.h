#pragma once
#include "UsrRights.h"

#include <QtCore/QObject>

// What the user may do in the assets program (rights under "Основные средства"), read again
// whenever the user's rights are loaded; a missing right counts as level 0.
class TMfRight : public QObject {
  Q_OBJECT
public:
  explicit TMfRight(QObject* Owner = nullptr);
  ~TMfRight() override;

  int Movement = 0;
  int Settings = 0;
  int ChargedWear = 0;
  int UpdateRef = 0;
  int FuelNorms = 0;
  bool EditCardComment = false;
  TActionSet CardFileActions;
  TActionSet CardDescActions;

  bool CanMove(int N) const { return Movement > N; }
  bool CanChargedWear(int N) const { return ChargedWear > N; }
  bool CanSettings(int N) const { return Settings > N; }
  bool CanFuelNorms(int N) const { return FuelNorms > N; }
  bool CanUpdateRef() const { return UpdateRef > 0; }

  void ReadRights(TUsrRights& Rights);
  // The actions of "Движение" documents and lines by the movement level.
  TActionSet MoveDocActions() const;
  TActionSet MoveLineActions() const;
};

// The rights group of the program.
QString AssetsRightGroup();
// The actions a right allows: a set right by its members, any other by its level
// ({4} above 0, {1, 2} above 1, {3} above 2); copy (8) goes with add.
TActionSet AssetsActionSet(const TUsrRight* Right);

// The rights object of the run; null before the workstation made it.
extern TMfRight* AssetsRights;
