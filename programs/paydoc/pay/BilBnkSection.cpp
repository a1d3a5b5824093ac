#include "BilBnkSection.h"

TBilBnkSection::TBilBnkSection() : TBilKindPlacesSection(false) {
  SettingsFormClass = [](TBilCustomSection* Section) -> std::unique_ptr<TChildFormAvto> {
    auto form = std::make_unique<TFormBilBnkCfg>();
    form->Setup(static_cast<TBilBnkSection*>(Section));
    return form;
  };
}

TFormBilBnkCfg::TFormBilBnkCfg(QWidget* Parent)
    : TFormBilKindPlacesCfg(Parent, QStringLiteral("FormBilBnkCfg"), QStringLiteral("BilBnkCfg"), false) {}
