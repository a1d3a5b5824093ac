#pragma once
#include <QtCore/QString>

class QWidget;

// A new field-bound editor of class T on Parent: named Name, so that tests and settings find it
// as a user does, and bound to Field of its window's record.
template <class T>
T* BoundEditor(QWidget* Parent, const char* Name, const char* Field) {
  auto* w = new T(Parent);
  w->setObjectName(QString::fromLatin1(Name));
  w->SetFieldName(QString::fromLatin1(Field));
  return w;
}
