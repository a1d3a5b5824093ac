/*
 * Edits the cash settings on a copy and stores them once the window is confirmed. OpenCashSettings
 * builds a record with the settings' fields, binds a window to it, runs it modally and, on mrOk,
 * copies the values back and writes them to the settings store. The constructor lays out two pages
 * whose editors reach the record by field name. The current workplace is not one of those fields:
 * it is read when the window is built and saved in SaveRecord, before the settings take the copy's
 * values. Three check boxes exclude one another, and each toggle recomputes which of them are
 * enabled.
 */
#include "FormIni.h"

#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbSqlIniFile.h"
#include "BuhRefs.h"
#include "CashRefs.h"
#include "CustomRef.h"
#include "Employee.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "IniRec.h"
#include "KasSection.h"
#include "SessionSettings.h"
#include "TableRec.h"
#include "Subdivision.h"
#include "Workplace.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QString L(const char* Utf8) { return QString::fromUtf8(Utf8); }

QToolButton* PickButton(QWidget* Parent, const char* Name) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(QStringLiteral("..."));
  return b;
}

TFldEdit* Edit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1String(Name));
  e->SetFieldName(QLatin1String(Field));
  return e;
}

TFldCheckBox* Check(QWidget* Parent, const char* Name, const char* Field, const QString& Caption) {
  auto* c = new TFldCheckBox(Parent);
  c->setObjectName(QLatin1String(Name));
  c->SetFieldName(QLatin1String(Field));
  c->setText(Caption);
  return c;
}

TAmbFldRefLookup* Lookup(QWidget* Parent, const char* Name, const char* Field, int Ref) {
  TAmbFldRefLookup* e = NewFldRefLookup(Parent, QLatin1String(Name), QLatin1String(Field), 70, 180);
  // Without a reference of this number the look-up still takes its place on the page, but it is
  // not set up for picking.
  if (TCustomRef* ref = FindRefByNumber(Ref)) e->SetupForRef(ref, 70, nullptr, true, 4);
  return e;
}

// The row of a look-up with its name display.
QWidget* LookupRow(QWidget* Parent, TAmbFldRefLookup* E) {
  auto* w = new QWidget(Parent);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(E);
  // The name display is found by the look-up's object name plus "Name", for example ECodeGlbName,
  // so the look-up must already exist under the same Parent. When no such widget is found, the row
  // holds the look-up alone.
  if (QWidget* d = Parent->findChild<QWidget*>(E->objectName() + QStringLiteral("Name"))) h->addWidget(d, 1);
  return w;
}

}  // namespace

TformIni::TformIni(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formIni"));
  DesignCaption = L("Настройка рабочего места");
  setWindowTitle(DesignCaption);
  WritesRecord = false;
  NoModeCheck = true;
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  PMain = Pages->AddPage(L("Основные параметры"), QStringLiteral("PMain"));
  PDefaults = Pages->AddPage(L("Значения по умолчанию"), QStringLiteral("PDefaults"));

  auto* g = new QGridLayout(PMain);
  int row = 0;
  auto label = [](QWidget* Owner, const QString& Text) { return new QLabel(Text, Owner); };
  g->addWidget(label(PMain, L("Балансовые счета, определяющие сумму документа")), row++, 0, 1, 2);
  EKOAccounts = Edit(PMain, "EKOAccounts", "KOAccounts");
  BtnKOAccounts = PickButton(PMain, "BtnKOAccounts");
  // An edit and its button share a row: only the second addWidget advances the counter.
  g->addWidget(EKOAccounts, row, 0);
  g->addWidget(BtnKOAccounts, row++, 1);
  g->addWidget(label(PMain, L("Рабочее место")), row++, 0, 1, 2);
  EPlace = new QLineEdit(PMain);
  EPlace->setObjectName(QStringLiteral("EPlace"));
  EPlace->setReadOnly(true);
  BtnPlace = PickButton(PMain, "BtnPlace");
  g->addWidget(EPlace, row, 0);
  g->addWidget(BtnPlace, row++, 1);
  g->addWidget(label(PMain, L("Фильтр по рабочим местам")), row++, 0, 1, 2);
  EFltPlaceKord = Edit(PMain, "EFltPlaceKord", "FltPlaceKord");
  BtnFltPlaceKord = PickButton(PMain, "BtnFltPlaceKord");
  g->addWidget(EFltPlaceKord, row, 0);
  g->addWidget(BtnFltPlaceKord, row++, 1);
  EGenPrvByType = Check(PMain, "EGenPrvByType", "GenPrvByType", L("Создавать проводки по назначению"));
  g->addWidget(EGenPrvByType, row++, 0, 1, 2);
  // The controls below the CBC option move up when it is hidden: they share its layout row.
  EGenPrvByCBC = Check(PMain, "EGenPrvByCBC", "GenPrvByCBC", L("Создавать проводки по КБК"));
  g->addWidget(EGenPrvByCBC, row++, 0, 1, 2);
  PBelowCBC = new QWidget(PMain);
  auto* below = new QGridLayout(PBelowCBC);
  below->setContentsMargins(0, 0, 0, 0);
  below->addWidget(label(PBelowCBC, L("Статус добавляемого кассового ордера")), 0, 0);
  EKOAddStat = new TFldComboBox(PBelowCBC);
  EKOAddStat->setObjectName(QStringLiteral("EKOAddStat"));
  EKOAddStat->SetFieldName(QStringLiteral("KOAddStat"));
  // Each choice is a caption and, after the semicolon, the number kept in the field: preliminary
  // is 1 and posted is 0.
  EKOAddStat->SetChoiceList({L("Предварительный;1"), L("Проведенный;0")});
  EKOAddStat->SetIsNumeric(true);
  below->addWidget(EKOAddStat, 0, 1);
  EKOSumByProv = Check(PBelowCBC, "EKOSumByProv", "KOSumByProv", L("Рассчитывать сумму ордера по проводкам"));
  below->addWidget(EKOSumByProv, 1, 0, 1, 2);
  g->addWidget(PBelowCBC, row++, 0, 1, 2);
  // The empty row after the last control takes the spare height, which keeps the controls together
  // at the top.
  g->setRowStretch(row, 1);
  g->setColumnStretch(0, 1);
  for (QCheckBox* box : {static_cast<QCheckBox*>(EGenPrvByType), static_cast<QCheckBox*>(EGenPrvByCBC), static_cast<QCheckBox*>(EKOSumByProv)})
    connect(box, &QCheckBox::toggled, this, [this, box](bool On) {
      // Clearing the other boxes comes first, so that the enabled states are computed from the
      // final ticks. A box cleared that way arrives here with On false and only refreshes the
      // states.
      if (On) OptionTicked(box);
      UpdateOptionStates();
    });

  auto* d = new QGridLayout(PDefaults);
  row = 0;
  const struct {
    const char* Caption;
    const char* Name;
    const char* Field;
  } edits[] = {{"Ставка НДС (%)", "EArg", "Arg"},
               {"Ставка налога с продаж (%)", "ETaxPayRate", "TaxPayRate"},
               {"При отсутствии НДС печатать", "EWithoutTaxStr", "WithoutTaxStr"},
               {"В строке \"В том числе\" печатать: Для НДС", "ETaxStr", "TaxStr"},
               {"Для налога с продаж", "ENSPStr", "NSPStr"},
               {"Должность гл. бухгалтера", "EGlbPost", "GlbPost"},
               {"Должность рук.организации", "EBossPost", "BossPost"}};
  for (const auto& e : edits) {
    d->addWidget(label(PDefaults, L(e.Caption)), row, 0);
    d->addWidget(Edit(PDefaults, e.Name, e.Field), row++, 1, 1, 3);
  }
  // Builds the same four editors for receipt and expense orders. Suffix completes both the object
  // names and the field names: "0" gives ECodeType0 on the field CodeType0, "1" gives ECodeType1
  // on CodeType1. Box refers to the member itself, which is set before the editors are created
  // inside it.
  auto group = [&](QGroupBox*& Box, const char* Name, const QString& Caption, const char* Suffix) {
    Box = new QGroupBox(Caption, PDefaults);
    Box->setObjectName(QLatin1String(Name));
    auto* gl = new QGridLayout(Box);
    const QString s = QLatin1String(Suffix);
    // The names are kept in local byte arrays because Lookup receives bare pointers into them; a
    // temporary would be gone before a later statement could use its pointer.
    const QByteArray type = ("ECodeType" + s).toLatin1(), spr = ("EKorrSpr" + s).toLatin1(), div = ("ECodeDiv" + s).toLatin1(),
                     comm = ("ECodeComm" + s).toLatin1();
    const QByteArray ftype = ("CodeType" + s).toLatin1(), fspr = ("KorrSpr" + s).toLatin1(), fdiv = ("CodeDiv" + s).toLatin1(),
                     fcomm = ("CodeComm" + s).toLatin1();
    gl->addWidget(new QLabel(L("Назначение"), Box), 0, 0);
    gl->addWidget(LookupRow(Box, Lookup(Box, type.constData(), ftype.constData(), kKasTypeRef)), 0, 1);
    gl->addWidget(new QLabel(L("Справочник"), Box), 1, 0);
    auto* korr = new TFldComboBox(Box);
    korr->setObjectName(QLatin1String(spr));
    korr->SetFieldName(QLatin1String(fspr));
    korr->SetChoiceList({L("Не установлен;0"), L("Юридические лица;1"), L("Физические лица;2"), L("Сотрудники;3")});
    korr->SetIsNumeric(true);
    gl->addWidget(korr, 1, 1);
    gl->addWidget(new QLabel(L("Подразделение"), Box), 2, 0);
    gl->addWidget(LookupRow(Box, Lookup(Box, div.constData(), fdiv.constData(), kSubdivisionRef)), 2, 1);
    gl->addWidget(new QLabel(L("Приложение"), Box), 3, 0);
    gl->addWidget(LookupRow(Box, Lookup(Box, comm.constData(), fcomm.constData(), kKasCommRef)), 3, 1);
  };
  group(GIn, "GIn", L(" Приходные ордера "), "0");
  group(GOut, "GOut", L(" Расходные ордера "), "1");
  auto* groups = new QHBoxLayout;
  groups->addWidget(GIn, 3);
  groups->addWidget(GOut, 2);
  d->addLayout(groups, row++, 0, 1, 4);
  const struct {
    const char* Caption;
    const char* Name;
    const char* Field;
  } people[] = {{"Главный бухгалтер", "ECodeGlb", "CodeGlb"}, {"Кассир", "ECodeKas", "CodeKas"}, {"Руководитель организации", "ECodeBoss", "CodeBoss"}};
  for (const auto& p : people) {
    d->addWidget(label(PDefaults, L(p.Caption)), row, 0);
    d->addWidget(LookupRow(PDefaults, Lookup(PDefaults, p.Name, p.Field, kEmployeeRef)), row++, 1, 1, 3);
  }
  d->setRowStretch(row, 1);
  d->setColumnStretch(1, 1);

  connect(BtnKOAccounts, &QToolButton::clicked, this, [this] { PickAccount(); });
  connect(BtnPlace, &QToolButton::clicked, this, [this] { PickPlace(false); });
  connect(BtnFltPlaceKord, &QToolButton::clicked, this, [this] { PickPlace(true); });

  TKasSection* kas = nullptr;
  try {
    // A cash section that cannot be obtained must not stop the window from opening: kas stays null
    // and the CBC option is simply hidden.
    kas = KasSection();
  } catch (const std::exception&) {
  }
  EGenPrvByCBC->setVisible(kas && kas->HasKassCBCOper());
  // This edit has no field name, so the record does not fill it; the text returns to the program's
  // current workplace only through SaveRecord.
  EPlace->setText(CurrentPlace());
  AddControl(Pages, 1);
  BtnCancel->setText(L("Отмена"));
  resize(640, 460);
}

TformIni::~TformIni() {
  // The editors are bound to the record, which the caller frees after the window.
  delete Pages;
  Pages = nullptr;
}

// Blank parts of the list are dropped and the others trimmed when a code is added: "50.1, ,50.2"
// with " 50.3 " becomes "50.1,50.2,50.3". A blank Code returns the list as it was.
QString TformIni::AppendCode(const QString& List, const QString& Code) {
  const QString code = Code.trimmed();
  if (code.isEmpty()) return List;
  QStringList items;
  for (const QString& s : List.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (!s.trimmed().isEmpty()) items << s.trimmed();
  // The comparison ignores case. For a code already present the original text comes back, spaces
  // and all, so a caller can tell by comparing strings that nothing was added.
  if (items.contains(code, Qt::CaseInsensitive)) return List;
  items << code;
  return items.join(QLatin1Char(','));
}

void TformIni::AppendToField(const char* Field, const QString& Code) {
  TFldsRec* rec = GetRecord();
  TFldRec* f = rec ? rec->FindField(QLatin1String(Field)) : nullptr;
  // With no record set, or a record without this field, the pick is dropped silently.
  if (!f) return;
  const QString was = f->GetAsString();
  const QString now = AppendCode(was, Code);
  // Picking a code that is already listed leaves the field unwritten.
  if (now != was) f->SetAsString(now);
}

void TformIni::PickAccount() {
  TCustomRef* ref = BuhPlanRef();
  Variant key;
  QString text;
  // A cancelled choice and a blank key are treated alike: the list stays as it is.
  if (!ref || !ref->SelectValue(key, text, true, true) || key.IsNull() || key.ToString().trimmed().isEmpty()) return;
  AppendToField("KOAccounts", key.ToString());
}

void TformIni::PickPlace(bool ToFilter) {
  TCustomRef* ref = WorkplaceRef();
  Variant key;
  QString text;
  if (!ref || !ref->SelectValue(key, text, true, true) || key.IsNull() || key.ToString().trimmed().isEmpty()) return;
  // A pick for the filter adds to a list, while a pick for the workplace replaces the single
  // value. The latter changes only the text until the window is saved.
  if (ToFilter) AppendToField("FltPlaceKord", key.ToString());
  else EPlace->setText(key.ToString().trimmed());
}

void TformIni::OptionTicked(QCheckBox* Box) {
  if (FUpdating) return;
  // Clearing a box raises its own toggled signal while this loop runs; the flag makes a nested
  // call return at once, so the boxes cannot clear each other in turn.
  FUpdating = true;
  for (QCheckBox* other : {static_cast<QCheckBox*>(EGenPrvByType), static_cast<QCheckBox*>(EGenPrvByCBC), static_cast<QCheckBox*>(EKOSumByProv)})
    if (other != Box && other->isChecked()) static_cast<TFldCheckBox*>(other)->SetChecked(false);
  FUpdating = false;
}

void TformIni::UpdateOptionStates() {
  // The type option and the sum by entries lock each other: with one ticked the other is disabled
  // until it is unticked, or until ticking the CBC option clears it. With both clear, both are
  // enabled.
  EKOSumByProv->setEnabled(!EGenPrvByType->isChecked());
  EGenPrvByType->setEnabled(!EKOSumByProv->isChecked());
  // The CBC option stays enabled: ticking it is how the sum by entries gets cleared.
}

void TformIni::SetRecord(TFldsRec* Rec) {
  // The base call sets the record first, so the states below are taken from the boxes as the
  // record left them, even when no box was toggled.
  TChildFormAvto::SetRecord(Rec);
  UpdateOptionStates();
}

bool TformIni::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // If the base class refuses the save, neither the workplace nor the filter is touched.
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  const QString place = EPlace->text().trimmed();
  // The workplace is set and stored at once, apart from the settings, which OpenCashSettings
  // writes after the window has closed.
  SetCurrentPlace(place);
  SaveCurrentPlace();
  // A filter in use must also cover the chosen workplace: "1,2" with place 3 becomes "1,2,3". An
  // empty filter stays empty instead of turning into a list of one place, and a blank place
  // changes nothing.
  if (TFldsRec* rec = GetRecord())
    if (TFldRec* f = rec->FindField(QStringLiteral("FltPlaceKord")); f && !f->GetAsString().trimmed().isEmpty())
      f->SetAsString(AppendCode(f->GetAsString(), place));
  return true;
}

void TformIni::resizeEvent(QResizeEvent* Event) {
  TChildFormAvto::resizeEvent(Event);
  // The receipt orders' group keeps three fifths of the width.
  if (GIn && GOut && PDefaults->width() > 0) {
    const int w = PDefaults->width() - 24;
    // Equal minimum and maximum fix the width, so the layout's stretch factors cannot change it: a
    // page 624 wide leaves 600, of which this group gets 360.
    GIn->setMinimumWidth(w * 3 / 5);
    GIn->setMaximumWidth(w * 3 / 5);
  }
}

bool OpenCashSettings(const TFormClass& FormClass) {
  TKasSection* kas = KasSection();
  TFldsRec* settings = kas->Settings();
  if (!settings) return false;
  // The editors bind to table records: the copy is one, with the settings' fields.
  auto copy = std::make_unique<TTableRec>();
  copy->SetRecName(settings->RecName());
  // The fields are recreated one by one with the same type and name before any value is assigned;
  // a field that could not be added is skipped.
  for (const TFldRec* f : settings->Fields())
    if (TFldRec* n = AddRecField(copy.get(), f->DataType(), f->FieldName())) CopyKindSettings(*f, *n);
  copy->AssignFields(*settings);
  // Filling the copy is not an edit by the user, so it starts out unmodified.
  copy->SetModified(false);
  bool ok = false;
  {
    // The window lives only in this block, so its editors are gone before the copy's values are
    // read back and well before the copy itself is freed.
    std::unique_ptr<QWidget> w(FormClass.Create(nullptr));
    auto* form = qobject_cast<TChildFormAvto*>(w.get());
    // A class that is not a TChildFormAvto cannot take the record, so nothing is shown and the
    // settings stay unchanged.
    if (!form) return false;
    form->SetModeAndRecord(actChange, copy.get());
    ok = form->ShowModal() == mrOk;
  }
  if (ok) {
    // Until this point the live settings have not been touched, which is why cancelling needs no
    // undo.
    settings->AssignFields(*copy);
    // The file attached to the settings records takes precedence, and SettingsStore is asked only
    // when there is none. With no store at all the new values stay in memory.
    TAmbIniFile* store = SettingsRecords().IniFile() ? SettingsRecords().IniFile() : SettingsStore();
    if (store) settings->SaveToIni(*store, settings->RecName().isEmpty() ? QStringLiteral("KASSA") : settings->RecName());
    settings->SetModified(false);
  }
  return ok;
}
