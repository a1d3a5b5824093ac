#pragma once
#include <QtGui/QAction>
#include <functional>

class QMenu;
class QWidget;
class TStorDefList;

// A menu item that carries the key of a card file or a document type; its click opens the
// window of that key.
class TMIGridByCode : public QAction {
  Q_OBJECT
public:
  explicit TMIGridByCode(QObject* Owner = nullptr);
  int Code = 0;
  // What the base item's OpenByCode runs; empty: nothing.
  std::function<void(int Code)> OnOpenByCode;
  virtual void OpenByCode(int Code);
};

// Makes an item of the class an item list asks for.
using TMIGridByCodeClass = std::function<TMIGridByCode*(QObject* Owner)>;

// The menu of the used definitions of List at Index of Parent (a menu bar or a menu): nothing
// when none is used, one item of ItemClass for one, a submenu of such items for more, with a
// separator where the definitions' GrpNum changes. Item (the previous one, freed first) is the
// action added, nullptr when none was.
void BuildDefMenu(const TStorDefList& List, QWidget* Parent, const QString& Caption, const TMIGridByCodeClass& ItemClass,
                  QAction*& Item, int Index);

// "Настройка печати": an item per print configuration of the inventory statement and of the
// print variants, for users with the print right.
void BuildPrintCfgMenu(QMenu* Item, bool CanPrint);
