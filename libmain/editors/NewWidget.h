#pragma once
#include <QtCore/QString>
#include <QtWidgets/QWidget>

// A widget of class T in Parent under the object name Name, by which tests and saved settings
// find it.
template <class T>
T* NewNamed(QWidget* Parent, const QString& Name) {
  auto* w = new T(Parent);
  w->setObjectName(Name);
  return w;
}

// A field editor of class T named Name and bound to the record field Field.
template <class T>
T* NewFieldEditor(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = NewNamed<T>(Parent, QString::fromLatin1(Name));
  e->SetFieldName(QString::fromLatin1(Field));
  return e;
}
