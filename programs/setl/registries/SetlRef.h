#pragma once
#include "AmbControlEventer.h"
#include "SprRef.h"

inline constexpr int kRegistryTypeRef = 111;
inline constexpr int kSetlServiceRef = 112;

// References 111 (registry types) and 112 (services) of the common table; registry headers
// keep the shifr as an integer, so codes may not repeat.
class TSetlRef : public TSpr {
public:
  TSetlRef(TRefListClass* List, const QString& TableName, const QString& Caption);
  QObject* CreateFieldEventer(QObject* Owner) override;
};

// The lookup edits the shifr, shows the name and opens its list by itself.
class TAmbFldSetlEventer : public TAmbFldRefEventer {
  Q_OBJECT
public:
  explicit TAmbFldSetlEventer(QObject* Owner = nullptr);
  void SetControl(QObject* Control) override;
};

TCustomRef* RegistryTypeRef();
TCustomRef* ServiceRef();
