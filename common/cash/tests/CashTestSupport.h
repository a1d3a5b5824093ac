#pragma once
// Pieces the cash window tests share.
#include "AmbEditCustom.h"
#include "AmbFormList.h"
#include "CustomArm.h"
#include "FormKasOrd.h"
#include "GridSpr.h"
#include "KasRecords.h"
#include "Prompter.h"

#include <QtWidgets/QApplication>
#include <memory>
#include <vector>

namespace cashtest {

// The window list, the scripted prompter and the reference windows, and a bare workstation
// made current.
inline std::unique_ptr<TCustomArm> RefWindowsArm() {
  if (!FormList()) CreateFormList();
  InstallPrompterHooks();
  InstallRefWindowHooks();
  auto arm = std::make_unique<TCustomArm>();
  arm->SetAsCurrent();
  return arm;
}

// Opens the cash order window over Rec in Mode, kept in Forms, shown.
inline TFormKasOrd* OpenKasOrd(std::vector<std::unique_ptr<TFormKasOrd>>& Forms, TKasOrdRec* Rec, int Mode) {
  Forms.emplace_back(TChildFormAvto::CreateForRecord<TFormKasOrd>(nullptr, Mode, Rec));
  TFormKasOrd* form = Forms.back().get();
  form->show();
  QApplication::processEvents();
  return form;
}

// Types Text into an editor and leaves it.
inline void Type(TAmbEditCustom* Edit, const QString& Text) {
  Edit->setText(Text);
  Edit->PostToField();
}

}  // namespace cashtest
