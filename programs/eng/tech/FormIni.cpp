/*
 * Shows and saves eng's settings: default places and codes, loop norms, grid styles and the user's
 * servicing organisation. Setup gathers the values from several stores into two records, FRec and
 * FWho, which the controls edit; SaveRecord carries them back to the same stores. FWho is separate
 * because its one field belongs to the user and is bound and posted by hand, while the base form
 * handles FRec. EditEngSettings runs the whole cycle.
 */
#include "FormIni.h"

#include "AgrDisting.h"
#include "AgrRef.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbSqlIniFile.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "GridEngObj.h"
#include "GridStyleFrame.h"
#include "IniRec.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtWidgets/QColorDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kDefault = QStringLiteral("Default");
// The order must match the pointers in LoopValue, since both are read by the same index from 0 to
// 5.
const char* const kLoopFields[] = {"BaseLoopLen", "BaseLoopUU", "OtherLoopLen", "OtherLoopUU", "HubUU", "DiodUU"};

// The colour dialog's keys, as the style dialog of the framework writes them.

QLabel* Label(QWidget* Parent, const QString& Text) { return new QLabel(Text, Parent); }

// Column 0 takes the title and column 1 the editor. A child widget of Parent named Name plus
// "Name", such as EPcnCodeName for EPcnCode, goes into column 2 if it is found. A Number of 0
// leaves the reference unset.
TAmbFldRefLookup* Lookup(QWidget* Parent, QGridLayout* Grid, int Row, const char* Title, const char* Name, const char* Field,
                         int Number) {
  auto* e = NewFldRefLookup(Parent, QLatin1String(Name), QLatin1String(Field), 70, 220);
  if (Number) e->SetSysNo(Number);
  Grid->addWidget(Label(Parent, QString::fromUtf8(Title)), Row, 0);
  Grid->addWidget(e, Row, 1);
  if (auto* name = Parent->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) Grid->addWidget(name, Row, 2);
  return e;
}

// The object name is the field with E before it: HubUU gives EHubUU.
TFldEdit* Number(QWidget* Parent, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QStringLiteral("E") + QLatin1String(Field));
  e->SetFieldName(QLatin1String(Field));
  e->setMaximumWidth(80);
  return e;
}

// Returns the address inside S, so the same helper serves reading in Setup and writing in
// SaveRecord. Index 2 gives OtherLoopLen, the third name in kLoopFields. Index is not checked and
// must stay within 0 to 5.
double* LoopValue(TAgrSets& S, int Index) {
  double* values[] = {&S.BaseLoopLen, &S.BaseLoopUU, &S.OtherLoopLen, &S.OtherLoopUU, &S.HubUU, &S.DiodUU};
  return values[Index];
}

}  // namespace

TformIni::TformIni(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formIni"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка");
  setWindowTitle(DesignCaption);
  FRec.DeclareFields({"DefaultTown INT", "DefaultRegn INT", "PcnCode INT", "PrtCode INT", "FrnCode INT", "BaseLoopLen FLOAT",
                      "BaseLoopUU FLOAT", "OtherLoopLen FLOAT", "OtherLoopUU FLOAT", "HubUU FLOAT", "DiodUU FLOAT"});
  FWho.DeclareFields({"WhoSrvCode INT"});

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  TsDefault = new QWidget(Pages);
  TsDefault->setObjectName(QStringLiteral("TsDefault"));
  TsLoop = new QWidget(Pages);
  TsLoop->setObjectName(QStringLiteral("TsLoop"));
  TsView = new QWidget(Pages);
  TsView->setObjectName(QStringLiteral("TsView"));
  Pages->addTab(TsDefault, QStringLiteral("Значения по умолчанию"));
  Pages->addTab(TsLoop, QStringLiteral("Шлейф"));
  Pages->addTab(TsView, QStringLiteral("Внешний вид"));

  auto* d = new QGridLayout(TsDefault);
  EDefaultTown = Lookup(TsDefault, d, 0, "Город", "EDefaultTown", "DefaultTown", kSettlementRef);
  EDefaultRegn = Lookup(TsDefault, d, 1, "Район", "EDefaultRegn", "DefaultRegn", kRegionRef);
  EPcnCode = Lookup(TsDefault, d, 2, "ПЦН", "EPcnCode", "PcnCode", kPcnRef);
  EPrtCode = Lookup(TsDefault, d, 3, "Участок", "EPrtCode", "PrtCode", kSiteRef);
  EFrnCode = Lookup(TsDefault, d, 4, "Рубеж", "EFrnCode", "FrnCode", kFrontierRef);
  // The contract template of new objects is not offered.
  PAgrTmp = new QWidget(TsDefault);
  PAgrTmp->setObjectName(QStringLiteral("PAgrTmp"));
  auto* tmp = new QHBoxLayout(PAgrTmp);
  tmp->setContentsMargins(0, 0, 0, 0);
  tmp->addWidget(Label(PAgrTmp, QStringLiteral("Шаблон дог.")));
  PAgrTmp->setVisible(false);
  d->addWidget(PAgrTmp, 5, 0, 1, 3);
  EWhoSrvCode = Lookup(TsDefault, d, 6, "Кто обслуживает", "EWhoSrvCode", "WhoSrvCode", kWhoSrvRef);
  d->setColumnStretch(2, 1);
  d->setRowStretch(7, 1);

  auto* l = new QGridLayout(TsLoop);
  EBaseLoopLen = Number(TsLoop, "BaseLoopLen");
  EBaseLoopUU = Number(TsLoop, "BaseLoopUU");
  EOtherLoopLen = Number(TsLoop, "OtherLoopLen");
  EOtherLoopUU = Number(TsLoop, "OtherLoopUU");
  EHubUU = Number(TsLoop, "HubUU");
  EDiodUU = Number(TsLoop, "DiodUU");
  l->addWidget(Label(TsLoop, QStringLiteral("Шлейф сигнализации длиной до")), 0, 0);
  l->addWidget(EBaseLoopLen, 0, 1);
  l->addWidget(Label(TsLoop, QStringLiteral("м")), 0, 2);
  l->addWidget(EBaseLoopUU, 0, 3);
  l->addWidget(Label(TsLoop, QStringLiteral("УУ")), 0, 4);
  l->addWidget(Label(TsLoop, QStringLiteral("За каждые последующие")), 1, 0);
  l->addWidget(EOtherLoopLen, 1, 1);
  l->addWidget(Label(TsLoop, QStringLiteral("м")), 1, 2);
  l->addWidget(EOtherLoopUU, 1, 3);
  l->addWidget(Label(TsLoop, QStringLiteral("УУ")), 1, 4);
  l->addWidget(Label(TsLoop, QStringLiteral("Разветвительные коробки, устройства соединительные")), 2, 0, 1, 3);
  l->addWidget(EHubUU, 2, 3);
  l->addWidget(Label(TsLoop, QStringLiteral("УУ")), 2, 4);
  l->addWidget(Label(TsLoop, QStringLiteral("Выносные (задающие) элементы шлейфа (резисторы, диоды и т.п.)")), 3, 0, 1, 3);
  l->addWidget(EDiodUU, 3, 3);
  l->addWidget(Label(TsLoop, QStringLiteral("УУ")), 3, 4);
  l->setColumnStretch(5, 1);
  l->setRowStretch(4, 1);

  // Made before the style frames, which all receive this one dialog.
  ColorDialog = new QColorDialog(this);
  ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
  auto* v = new QVBoxLayout(TsView);
  AddStyleFrames(TsView, v, ColorDialog, EnsureAgrGridStyle(), Frames, 3);
  v->addStretch(1);
  AddControl(Pages, 1);
  resize(560, 420);
}

TformIni::~TformIni() = default;

QString TformIni::CustomColorsSection() { return QStringLiteral("formIni_CustomColors"); }

// FRec has no WhoSrvCode field, so the base form is told to leave this editor alone; Setup gives
// it FWho instead.
void TformIni::AcceptFieldControl(QWidget* Control, bool& Accept) {
  if (Control == EWhoSrvCode) Accept = false;
}

// Must run before the form is shown, as the constructor only declares the fields and fills none.
void TformIni::Setup() {
  Pages->setCurrentIndex(0);
  const TAgrSets& s = AgrSets();
  FRec.FieldByName(QStringLiteral("DefaultTown"))->SetAsInteger(s.Town);
  FRec.FieldByName(QStringLiteral("DefaultRegn"))->SetAsInteger(s.Regn);
  TAgrSets& w = AgrSets();
  for (int i = 0; i < 6; ++i) FRec.FieldByName(QLatin1String(kLoopFields[i]))->SetAsFloat(*LoopValue(w, i));
  // Without a "Default" record, or without one of its fields, the matching codes simply keep their
  // declared state.
  if (TFldsRec* def = SettingsRecords().FindRecord(kDefault))
    for (const char* name : {"PcnCode", "PrtCode", "FrnCode"})
      if (TFldRec* src = def->FindField(QLatin1String(name))) FRec.FieldByName(QLatin1String(name))->SetAsInteger(src->GetAsInteger());
  FWho.FieldByName(QStringLiteral("WhoSrvCode"))->SetAsInteger(UserWhoSrvCode());
  // Filling the fields is not an edit by the user, so the mark is cleared once they are loaded.
  FRec.SetModified(false);

  ShowStyleFrames(EnsureAgrGridStyle(), Frames, 3);
  ReadCustomColors(UserSettingsFile(), CustomColorsSection());

  SetModeAndRecord(actChange, &FRec);
  EWhoSrvCode->SetRecord(&FWho);
  // Only contract right 1 lets the default town and district change.
  const bool town = AgrRights() && AgrRights()->SettingsAllowed(1);
  // Both are also disabled when there is no rights object. SaveRecord still writes the two fields,
  // which then hold the values loaded here.
  EDefaultTown->setEnabled(town);
  EDefaultRegn->setEnabled(town);
}

// The base class goes first, and if it refuses, nothing below is stored.
bool TformIni::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  // The base form does not handle this editor, so its text has to be posted to FWho before the
  // value is read at the end.
  EWhoSrvCode->PostToField();
  TAgrSets& s = AgrSets();
  s.Town = FRec.FieldByName(QStringLiteral("DefaultTown"))->GetAsInteger();
  s.Regn = FRec.FieldByName(QStringLiteral("DefaultRegn"))->GetAsInteger();
  // The values go into the shared settings object first, because SaveMainPars is called without
  // arguments.
  for (int i = 0; i < 6; ++i) *LoopValue(s, i) = FRec.FieldByName(QLatin1String(kLoopFields[i]))->GetAsFloat();
  SaveMainPars();
  if (TFldsRec* def = SettingsRecords().FindRecord(kDefault)) {
    for (const char* name : {"PcnCode", "PrtCode", "FrnCode"})
      if (TFldRec* dst = def->FindField(QLatin1String(name))) dst->SetAsInteger(FRec.FieldByName(QLatin1String(name))->GetAsInteger());
    // The records' own ini file is preferred, with the general store as the fallback; if neither
    // exists, the new codes stay in memory only. The loop writes every field of the record, not
    // just the three changed above.
    if (TAmbIniFile* ini = SettingsRecords().IniFile() ? SettingsRecords().IniFile() : SettingsStore())
      for (TFldRec* f : def->Fields()) f->SaveToIni(*ini, kDefault);
  }
  TakeStyleFrames(EnsureAgrGridStyle(), Frames, 3);
  SaveDistinctions();
  // The section name must be the one Setup reads, or the saved colours would not come back.
  WriteCustomColors(UserSettingsFile(), CustomColorsSection());
  WriteUserWhoSrvCode(FWho.FieldByName(QStringLiteral("WhoSrvCode"))->GetAsInteger());
  return true;
}

// Returns true only when the dialog closes with mrOk; the form lives just for this call.
bool EditEngSettings() {
  TformIni form;
  form.Setup();
  return form.ShowModal() == mrOk;
}
