#pragma once
#include "AmbDateTime.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The settings of the precious-metal reports in the section "MfDragMetSect": the reference codes
// of gold, silver, platinum and the platinum-group metals, and the centre the reports cover
// (not stored; the workstation's own when made).
class TMfDragMetRepCfg : public QObject {
public:
  TMfDragMetRepCfg();
  static const QStringList& Keys();
  // The stored text, "0" when blank.
  QString Get(int Index) const;
  // Written only when it differs other than in letter case.
  void Set(int Index, const QString& Value);
  // The code as a whole number; anything else counts as 0.
  int Code(int Index) const;
  int Cou = 0;

private:
  QString FValues[4];
};

TMfDragMetRepCfg* DragMetRepCfg();
QString DragMetCfgGet(int Index);
void DragMetCfgSet(int Index, const QString& Value);
// Forgets the instance (the settings of another database follow).
void FreeDragMetRepCfg();

// The inventory list's lines into tmp_TmpMet: one line per asset in use at Date holding any of
// the four metals, numbered by name and inventory number, seven to a page. Where is the
// filter's condition (may be empty); Cou above 0 narrows to one centre.
void FillDragMetInventory(TDateTime Date, const QString& Where, int Cou);
// The balance and movement figures into tmp_TmpMet: one row per configured metal with the
// stock at From and at To and what came and went between them.
void FillDragMetMovement(TDateTime From, TDateTime To, int Cou);
void DropDragMetTable();
