#pragma once
#include <QtCore/QMetaObject>
#include <QtCore/QString>
#include <functional>

class QWidget;
class TAmbForm;

// A window class as a value: its meta-object (its name is the registry's and the settings' key)
// and how to make one under an owner. Empty means no class.
class TFormClass {
public:
  TFormClass() = default;
  TFormClass(const QMetaObject* Meta, std::function<TAmbForm*(QWidget* Owner)> Make)
      : FMeta(Meta), FMake(std::move(Make)) {}
  template <class T>
  static TFormClass Of() {
    return TFormClass(&T::staticMetaObject, [](QWidget* Owner) -> TAmbForm* { return new T(Owner); });
  }

  explicit operator bool() const { return FMeta && FMake; }
  const QMetaObject* Meta() const { return FMeta; }
  QString ClassName() const { return FMeta ? QString::fromLatin1(FMeta->className()) : QString(); }
  // The class is Base or derives from it.
  bool InheritsFrom(const QMetaObject* Base) const { return FMeta && Base && FMeta->inherits(Base); }
  TAmbForm* Create(QWidget* Owner) const { return FMake ? FMake(Owner) : nullptr; }

private:
  const QMetaObject* FMeta = nullptr;
  std::function<TAmbForm*(QWidget*)> FMake;
};
