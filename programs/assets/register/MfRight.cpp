/*
 * Turns the loaded rights of the user into levels and action sets for the assets program. The
 * object puts itself in the global pointer and registers ReadRights as a listener, so its fields
 * are refilled when rights are announced. The movement action sets are not stored but worked out
 * from the current level at each call, so they follow a reload by themselves.
 */
#include "MfRight.h"

#include "WindowActions.h"

TMfRight* AssetsRights = nullptr;

namespace {

int Level(const TUsrRights& Rights, const QString& Group, const char* Name) {
  const TUsrRight* r = Rights.FindRight(Group, QString::fromUtf8(Name));
  return r ? r->GetIntValue() : 0;
}

}  // namespace

QString AssetsRightGroup() { return QStringLiteral("Основные средства"); }

TActionSet AssetsActionSet(const TUsrRight* Right) {
  TActionSet set;
  if (!Right) return set;
  if (Right->Kind == 3) {
    static const std::pair<const char*, int> named[] = {{"Просмотр", 4}, {"Добавление", 1}, {"Изменение", 2}, {"Удаление", 3}};
    for (const auto& [name, code] : named)
      if (Right->IsIn(QString::fromUtf8(name))) set.set(size_t(code));
  } else {
    // Level 2 gives {4, 1, 2} here and 8 from the step below; delete (3) needs level 3.
    const int level = Right->GetIntValue();
    if (level > 0) set.set(4);
    if (level > 1) set.set(1).set(2);
    if (level > 2) set.set(3);
  }
  if (set.test(1)) set.set(8);
  return set;
}

TMfRight::TMfRight(QObject* Owner) : QObject(Owner) {
  AssetsRights = this;
  AddCurrentRightsNotify(&RightsNotifyOf<TMfRight, &TMfRight::ReadRights>, this);
}

TMfRight::~TMfRight() {
  RemoveCurrentRightsNotify(&RightsNotifyOf<TMfRight, &TMfRight::ReadRights>, this);
  // Another object may have taken the global since, so it is cleared only while it still points
  // here.
  if (AssetsRights == this) AssetsRights = nullptr;
}

void TMfRight::ReadRights(TUsrRights& Rights) {
  const QString g = AssetsRightGroup();
  Movement = Level(Rights, g, "Движение");
  Settings = Level(Rights, g, "Общая настройка");
  ChargedWear = Level(Rights, g, "Начисленный износ");
  UpdateRef = Level(Rights, g, "Обновление справочника ОС");
  FuelNorms = Level(Rights, QStringLiteral("Справочники"), "Нормы расхода топлива");
  EditCardComment = Level(Rights, g, "Правка комментария в картотеке") > 0;
  CardFileActions = AssetsActionSet(Rights.FindRight(g, QStringLiteral("Картотека")));
  CardDescActions = AssetsActionSet(Rights.FindRight(g, QStringLiteral("Краткая инд. характеристика")));
}

TActionSet TMfRight::MoveDocActions() const {
  TActionSet set;
  if (!CanMove(0)) return set;
  for (int a : {4, 8, 9, 10}) set.set(size_t(a));
  // CanMove(N) means a level above N: level 2 adds 1, 51, 55 and 61, level 3 adds 2, level 4 adds
  // 3.
  if (CanMove(1)) for (int a : {1, 51, 55, 61}) set.set(size_t(a));
  if (CanMove(2)) for (int a : {1, 2}) set.set(size_t(a));
  if (CanMove(3)) set.set(3);
  return set;
}

TActionSet TMfRight::MoveLineActions() const {
  TActionSet set;
  if (!CanMove(0)) return set;
  for (int a : {4, 9, 10}) set.set(size_t(a));
  if (CanMove(2)) set.set(2);
  if (CanMove(3)) set.set(3);
  return set;
}
