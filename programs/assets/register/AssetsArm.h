#pragma once
#include "BilCustomSection.h"
#include "CustomArm.h"

class TMfRight;

// The bill section of the assets program ("Bil", "Платежи") with nothing of its own.
class TMFBilSection : public TBilCustomSection {
public:
  TMFBilSection() = default;
};

// The program's title and its genitive form (window captions).
QString AssetsTitle();
QString AssetsTitleGenitive();

// The assets workstation: sections "Бухгалтерия", "Assets" and "Bil", the rights object, the
// grid styles and the report point of the main menu; its start ends with the asset settings.
class TAssetsArm : public TCustomArm {
  Q_OBJECT
public:
  explicit TAssetsArm(QObject* Owner = nullptr);
  ~TAssetsArm() override;

  QString ProgramKey = QStringLiteral("ASSETS");

  void CreateSections() override;
  bool LoadRights() override;
  bool InitReferences() override;
  bool InitProgramObjects() override;
  bool Start() override;
};

// Registers, in their order, the sections of the program that are not registered yet.
void RegisterAssetsSections();
// The program-wide switches the main-window unit sets before anything runs.
void SetAssetsOptions();
