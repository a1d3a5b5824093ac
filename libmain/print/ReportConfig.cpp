#include "ReportConfig.h"

#include "AmbError.h"
#include "AmbFont.h"
#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "ArmHooks.h"
#include "DMBmp.h"
#include "FldCheckBox.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "TableRec.h"
#include "UsrRights.h"
#include "WindowActions.h"
#include "AmbSqlIniFile.h"
#include "PreviewForm.h"
#include "PrinterBackend.h"
#include "PrinterPreview.h"
#include "Prompter.h"
#include "SystemPrinter.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

namespace {

bool SameName(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

TAmbIniFile& Store() {
  if (!SettingsStore())
    OpenSettingsStore();
  return *SettingsStore();
}

// Errors of the parameter are no reason to stop the print.
void SetKeyParam(TDataSet* Query, int Key) {
  auto* query = dynamic_cast<TAmbQuery*>(Query);
  if (!query)
    return;
  try {
    if (!query->FindParam(QStringLiteral("Key")))
      return;
    query->Close();
    query->SetParamValue(QStringLiteral("Key"), Variant(Key));
  } catch (const EAmbError&) {
  }
}

void ApplyReportFonts(const QString& Section, TPrTitleForm* Form) {
  TAmbIniFile& ini = Store();
  TFont blank;
  if (IniReadFont(ini, blank, Section, QStringLiteral("BlankFont"))) {
    ApplyFontToWidget(Form->TitlePP, blank);
    if (auto* detail = dynamic_cast<TPrDetailForm*>(Form))
      ApplyFontToWidget(detail->DetailPP, blank);
  }
  TFont data;
  if (IniReadFont(ini, data, Section, QStringLiteral("DataFont")))
    for (QWidget* label : Form->findChildren<QWidget*>())
      if (label->property("Tag").toInt() == 1)
        ApplyFontToWidget(label, data);
}

}  // namespace

// ---- TRepCfg ----

void TRepCfg::SetName(const QString& NewName) {
  if (SameName(NewName, FName))
    return;
  if (Owner && Owner->FindCfg(NewName))
    throw EAmbError(QStringLiteral("Отчет ") + NewName + QStringLiteral(" уже есть"));
  if (SameName(Caption, FName))
    Caption = NewName;
  FName = NewName;
}

bool TRepCfg::Handled(const TRepCfgValueEvent& Event, const QString& Key) {
  bool handled = false;
  if (Event)
    Event(this, Key, handled);
  return handled;
}

bool TRepCfg::Load() {
  TAmbIniFile& ini = Store();
  const QString& s = FName;
  auto readInt = [&](const char* Key, int& Field, int Default) {
    if (!Handled(OnReadValue, QString::fromLatin1(Key)))
      Field = ini.ReadInteger(s, QString::fromLatin1(Key), Default);
  };
  readInt("LMargin", LMargin, 0);
  readInt("TMargin", TMargin, 0);
  readInt("Count", DocCount, 1);
  readInt("BlankCount", BlankCount, 1);
  if (!Handled(OnReadValue, QStringLiteral("CountFromUser")))
    CountFromUser = ini.ReadBool(s, QStringLiteral("CountFromUser"), false);
  if (OrientationEnabled && !Handled(OnReadValue, QStringLiteral("Orientation"))) {
    const int value = ini.ReadInteger(s, QStringLiteral("Orientation"), 0);
    Orientation = quint8(value >= 0 && value <= 2 ? value : 0);
  }
  if (!Handled(OnReadValue, QStringLiteral("DateFmt")))
    DateFmt = quint8(ini.ReadInteger(s, QStringLiteral("DateFmt"), 0));
  readInt("PaperSize", PaperSize, -1);
  if (!Handled(OnReadValue, QStringLiteral("PrinterName")))
    PrinterName = ini.ReadString(s, QStringLiteral("PrinterName"), QString());
  return true;
}

void TRepCfg::Save() {
  Store();
  const QString& s = FName;
  auto writeInt = [&](const char* Key, int Value, int Default) {
    if (!Handled(OnWriteValue, QString::fromLatin1(Key)))
      WriteSettingInteger(s, QString::fromLatin1(Key), Value, Default);
  };
  writeInt("LMargin", LMargin, 0);
  writeInt("TMargin", TMargin, 0);
  writeInt("Count", DocCount, 1);
  writeInt("BlankCount", BlankCount, 1);
  if (!Handled(OnWriteValue, QStringLiteral("CountFromUser")))
    WriteSettingBool(s, QStringLiteral("CountFromUser"), CountFromUser, false);
  writeInt("Orientation", Orientation, 0);
  writeInt("DateFmt", DateFmt, 0);
  writeInt("PaperSize", PaperSize, -1);
  if (!Handled(OnWriteValue, QStringLiteral("PrinterName")))
    WriteSettingString(s, QStringLiteral("PrinterName"), PrinterName, QString());
}

bool TRepCfg::Edit() {
  if (PrinterUnavailable())
    return false;
  std::unique_ptr<TFormRepCfg> form = EditFormClass ? EditFormClass() : std::make_unique<TFormRepCfg>();
  if (!form)
    return false;
  form->SetReportName(FName);
  form->SetModeAndRecord(actChange, form->ConfigRecord());
  return form->ShowModal() == mrOk;
}

void TRepCfg::SetupEditForm(TFormRepCfg* Form) { Form->PDateFmt->setVisible(DateFmtEnabled); }

bool TRepCfg::Setup() {
  if (!Edit())
    return false;
  Save();
  return true;
}

bool TRepCfg::PrintReport(const TPrTitleFormClass& AFormClass, int Key, bool PreviewMode, bool ResetCount,
                          TPrTitleForm* Form) {
  if (PrinterUnavailable())
    return false;
  const TPrTitleFormClass& formClass = AFormClass ? AFormClass : FormClass;
  if (!Form && !formClass)
    return false;

  int& current = Key != 0 ? CurrentDocCount : CurrentBlankCount;
  if (ResetCount)
    current = Key != 0 ? DocCount : BlankCount;
  int copies = current;
  if (CountFromUser && !AskCopyCount(Caption, copies))
    return false;
  if (copies < 1) {
    ShowMessage(QStringLiteral("Не задано количество копий"));
    return false;
  }
  current = copies;

  TPrinterPreview* printer = PreviewPrinter();
  std::unique_ptr<TPrTitleForm> owned;
  TRepCfgPrinterScope scope(*this);

  if (!Form) {
    owned = formClass();
    Form = owned.get();
    if (!Form)
      return false;
  }
  Form->ResetCount = ResetCount;
  Form->RepCfgName = FName;
  printer->PreviewMode = PreviewMode;
  if (Orientation == 1 || Orientation == 2)
    Form->Orientation = quint8(Orientation - 1);
  Form->LMargin = LMargin;
  Form->TMargin = TMargin;
  Form->Title = Caption;

  auto* detail = dynamic_cast<TPrDetailForm*>(Form);
  if (FontsEnabled)
    ApplyReportFonts(FName, Form);
  if (!detail) {
    Form->CopyCount = copies;
    TPrTitleForm::PrintByKeyEx(TPrTitleFormClass(), Key, Form);
    return true;
  }
  printer->SetOrientation(Form->Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
  PrinterNoOp();
  Form->SetDocKey(Key);
  if (Key <= 0) {
    Form->TitlePP->SetQuery(nullptr);
    Form->PrepareTitle();
  }
  SetKeyParam(Form->TitlePP->Query(), Key);
  if (Key <= 0)
    detail->DetailPP->SetQuery(nullptr);
  else
    SetKeyParam(detail->DetailPP->Query(), Key);
  if (CopiesByPrinter) {
    printer->SetNumCopies(copies);
    Form->CopyCount = 1;
  } else {
    Form->CopyCount = copies;
  }
  return Form->PrintDocument();
}

// ---- TRepCfgList ----

TRepCfg* TRepCfgList::AddCfg(const TRepCfgClass& CfgClass, const QString& Name) {
  if (FindCfg(Name))
    throw EAmbError(QStringLiteral("Отчет ") + Name + QStringLiteral(" уже есть"));
  std::unique_ptr<TRepCfg> cfg = CfgClass ? CfgClass() : std::make_unique<TRepCfg>();
  cfg->Owner = this;
  cfg->FName = Name;
  cfg->Caption = Name;
  FItems.push_back(std::move(cfg));
  return FItems.back().get();
}

TRepCfg* TRepCfgList::FindCfg(const QString& Name) const {
  for (const auto& cfg : FItems)
    if (SameName(cfg->Name(), Name))
      return cfg.get();
  return nullptr;
}

void TRepCfgList::RemoveCfg(const QString& Name) {
  std::erase_if(FItems, [&Name](const std::unique_ptr<TRepCfg>& Cfg) { return SameName(Cfg->Name(), Name); });
}

TRepCfg* TRepCfgList::CfgByName(const QString& Name) const {
  TRepCfg* cfg = FindCfg(Name);
  if (!cfg)
    throw EAmbError(QStringLiteral("Отчет ") + Name + QStringLiteral(" не найден"));
  return cfg;
}

int TRepCfgList::GetDateFmt(const QString& Name) const {
  const TRepCfg* cfg = FindCfg(Name);
  return cfg ? cfg->DateFmt : 0;
}

bool TRepCfgList::LoadAll() {
  for (const auto& cfg : FItems)
    if (!cfg->Load() && !cfg->Setup())
      return false;
  return true;
}

namespace {

bool MayEditTemplates() {
  TAmbDatabase* db = CurrentDatabase();
  if (!db)
    return false;
  const TUsrRight* right = db->Rights().FindRight(QStringLiteral("Справочники"), QStringLiteral("Редакция шаблонов отчетов"));
  return right && right->IsIn(QStringLiteral("Да"));
}

}  // namespace

TRepMenuItem* TRepCfgList::CreateMenuItem(QObject* Owner, const QString& ReportName, const TNotifyEvent& OnClick,
                                          const TKinds& Kinds) {
  static const struct {
    const char* Caption;
    int Picture;
  } kinds[] = {{"Печать", 7},      {"Просмотр", 9},  {"Печать выбранных", 18}, {"Печать с тек. позиции", -1},
               {"Печать всех", -1}, {"Настройка", 10}, {"Редакция шаблона", 42}, {"Редакция шаблона Excel", 45}};
  const TRepCfg* cfg = FindCfg(ReportName);
  auto* item = new TRepMenuItem(Owner);
  item->setText(cfg ? cfg->Caption : ReportName);
  item->ReportName = ReportName;
  SetControlTag(item, 1000);
  auto connectClick = [&OnClick](TRepMenuItem* Item) {
    if (OnClick)
      QObject::connect(Item, &QAction::triggered, Item, [OnClick, Item] { OnClick(Item); });
  };
  connectClick(item);
  const bool preview = PrnDefaultShowPreview && PrnDefaultShowPreview();
  if (preview && Kinds.contains(2))
    item->Kind = 2;
  else if (Kinds.contains(1))
    item->Kind = 1;

  QList<TRepMenuItem*> subs;
  for (int kind = 1; kind <= 8; ++kind) {
    if (!Kinds.contains(kind))
      continue;
    auto* sub = new TRepMenuItem(Owner);
    sub->ReportName = ReportName;
    sub->Kind = kind;
    sub->setText(QString::fromUtf8(kinds[kind - 1].Caption));
    if (kinds[kind - 1].Picture >= 0)
      DMBmp->AssignItemImage(sub, kinds[kind - 1].Picture, false);
    if (kind <= 5)
      SetControlTag(sub, 2000);
    if (kind >= 7)
      sub->setVisible(MayEditTemplates());
    connectClick(sub);
    subs << sub;
  }
  if (subs.size() == 1) {
    if (item->Kind == 0)
      item->Kind = subs.first()->Kind;
    delete subs.first();
    return item;
  }
  // A split button: the menu holds the kinds, the default one is the item's own.
  auto* menu = new QMenu();
  QObject::connect(item, &QObject::destroyed, menu, &QObject::deleteLater);
  for (TRepMenuItem* sub : subs) {
    menu->addAction(sub);
    if (sub->Kind == item->Kind)
      menu->setDefaultAction(sub);
  }
  item->setMenu(menu);
  item->setProperty("SplitButton", true);
  return item;
}

void TRepCfgList::AddMenuItems(QMenu* Submenu, const QString& Names, const TNotifyEvent& OnClick, const TKinds& Kinds) {
  if (Kinds.isEmpty())
    return;
  QStringList names;
  if (Names.trimmed().isEmpty()) {
    for (const auto& cfg : FItems)
      names << cfg->Name();
  } else {
    for (const QString& name : Names.split(QLatin1Char(',')))
      if (FindCfg(name.trimmed()))
        names << name.trimmed();
  }
  for (const QString& name : names)
    Submenu->addAction(CreateMenuItem(Submenu, name, OnClick, Kinds));
}

void TRepCfgList::SetupItemClick(QObject* Sender) {
  auto* item = dynamic_cast<TRepMenuItem*>(Sender);
  if (!item || item->Kind != 6)
    return;
  if (TRepCfg* cfg = FindCfg(item->ReportName))
    cfg->Setup();
}

void InstallReportConfigHooks() {
  ArmHooks::LoadReportConfigs = [] { return RepCfgList().LoadAll(); };
}

TRepCfgList& RepCfgList() {
  static TRepCfgList list;
  return list;
}

TRepCfg* RegisterRepCfg(const QString& Name, const TRepCfgClass& CfgClass, const TRepCfgDesign& Design) {
  TRepCfgList& list = RepCfgList();
  if (TRepCfg* cfg = list.FindCfg(Name))
    return cfg;
  TRepCfg* cfg = list.AddCfg(CfgClass, Name);
  if (!Design.Caption.isEmpty())
    cfg->Caption = Design.Caption;
  if (Design.FormClass)
    cfg->FormClass = Design.FormClass;
  if (Design.EditFormClass)
    cfg->EditFormClass = Design.EditFormClass;
  if (Design.Setup)
    Design.Setup(*cfg);
  // Registered at start-up the settings come with the others; later they are read now, or the
  // report would print with none of the clerk's settings.
  if (SettingsStore())
    cfg->Load();
  return cfg;
}

bool RepCfgBlankCountVisible = true;

// ---- TFormRepCfg ----

namespace {

// A combo posts its "-1" row as an empty field.
int ChoiceCode(const TFldRec* Field) { return Field->IsNull() ? -1 : Field->GetAsInteger(); }

TFldEdit* NumberEdit(QWidget* Parent, const char* Name, const char* Field) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->SetFieldName(QString::fromLatin1(Field));
  return e;
}

}  // namespace

TFormRepCfg::TFormRepCfg(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormRepCfg"));
  // No mode in the caption; only WriteToCfg runs on OK.
  FixedCaptions = true;
  WritesRecord = false;
  auto* body = new QWidget(this);
  auto* main = new QVBoxLayout(body);
  main->setContentsMargins(0, 0, 0, 0);
  PNote = new QLabel(QStringLiteral("Все расстояния измеряются в сотых долях миллиметра (100 = 1мм)"), body);
  PNote->setObjectName(QStringLiteral("PNote"));
  PNote->setFrameShape(QFrame::Panel);
  PNote->setWordWrap(true);
  main->addWidget(PNote);

  auto* fields = new QFormLayout;
  ELMargin = NumberEdit(body, "ELMargin", "LMargin");
  ETMargin = NumberEdit(body, "ETMargin", "TMargin");
  EDocCount = NumberEdit(body, "EDocCount", "DocCount");
  EBlankCount = NumberEdit(body, "EBlankCount", "BlankCount");
  fields->addRow(QStringLiteral("Левый отступ"), ELMargin);
  fields->addRow(QStringLiteral("Верхний отступ"), ETMargin);
  fields->addRow(QStringLiteral("Кол-во копий"), EDocCount);
  fields->addRow(QStringLiteral("Кол-во бланков"), EBlankCount);
  fields->setRowVisible(EBlankCount, RepCfgBlankCountVisible);
  ECountFromUser = new TFldCheckBox(body);
  ECountFromUser->setObjectName(QStringLiteral("ECountFromUser"));
  ECountFromUser->SetFieldName(QStringLiteral("CountFromUser"));
  ECountFromUser->setText(QStringLiteral("при печати запрашивать количество копий"));
  fields->addRow(ECountFromUser);
  EOrientation = new TFldComboBox(body);
  EOrientation->setObjectName(QStringLiteral("EOrientation"));
  EOrientation->SetFieldName(QStringLiteral("Orientation"));
  EOrientation->SetIsNumeric(true);
  EOrientation->SetChoiceList({QStringLiteral("По умолчанию;0"), QStringLiteral("Книжная;1"), QStringLiteral("Альбомная;2")});
  fields->addRow(QStringLiteral("Ориентация страницы"), EOrientation);
  main->addLayout(fields);

  PDateFmt = new QFrame(body);
  PDateFmt->setObjectName(QStringLiteral("PDateFmt"));
  auto* dateLayout = new QHBoxLayout(PDateFmt);
  dateLayout->setContentsMargins(0, 0, 0, 0);
  EDateFmt = new TFldCheckBox(PDateFmt);
  EDateFmt->setObjectName(QStringLiteral("EDateFmt"));
  EDateFmt->SetFieldName(QStringLiteral("DateFmt"));
  EDateFmt->setText(QStringLiteral("в дате документа печатать месяц прописью"));
  dateLayout->addWidget(EDateFmt);
  main->addWidget(PDateFmt);

  pPrinter = new QFrame(body);
  pPrinter->setObjectName(QStringLiteral("pPrinter"));
  auto* printerLayout = new QFormLayout(pPrinter);
  printerLayout->setContentsMargins(0, 0, 0, 0);
  EPrinterIndex = new TFldComboBox(pPrinter);
  EPrinterIndex->setObjectName(QStringLiteral("EPrinterIndex"));
  EPrinterIndex->SetFieldName(QStringLiteral("PrinterIndex"));
  EPrinterIndex->SetIsNumeric(true);
  EPaperSize = new TFldComboBox(pPrinter);
  EPaperSize->setObjectName(QStringLiteral("EPaperSize"));
  EPaperSize->SetFieldName(QStringLiteral("PaperSize"));
  EPaperSize->SetIsNumeric(true);
  printerLayout->addRow(QStringLiteral("Принтер"), EPrinterIndex);
  printerLayout->addRow(QStringLiteral("Размер страницы"), EPaperSize);
  main->addWidget(pPrinter);
  AddControl(body);

  BtnFont = new QPushButton(QStringLiteral("Шрифт"), PanelBtn);
  BtnFont->setObjectName(QStringLiteral("BtnFont"));
  if (auto* buttons = qobject_cast<QBoxLayout*>(PanelBtn->layout()))
    buttons->insertWidget(0, BtnFont);
  BtnOk->setText(QStringLiteral("OK"));
  connect(BtnFont, &QPushButton::clicked, this, [this] {
    if (FCfg)
      ShowDocFonts(FCfg->Name());
  });

  TSystemPrinter& system = SystemPrinter();
  FSavedPrinter = system.HasPrinters() ? system.PrinterIndex() : -1;
  QStringList printers{QStringLiteral("По умолчанию;-1")};
  const QStringList names = system.Printers();
  for (int i = 0; i < names.size(); ++i)
    printers << names.at(i) + QLatin1Char(';') + QString::number(i);
  EPrinterIndex->SetChoiceList(printers);
  EPrinterIndex->OnChange = [this](QObject*) { PrinterChanged(); };
}

TFormRepCfg::~TFormRepCfg() {
  TSystemPrinter& system = SystemPrinter();
  if (system.HasPrinters() && system.PrinterIndex() != FSavedPrinter)
    system.SelectPrinter(FSavedPrinter);
}

void TFormRepCfg::SetReportName(const QString& Name) {
  FCfg = RepCfgList().CfgByName(Name);
  SetSubType(Name);
  setWindowTitle(QStringLiteral("Параметры печати. ") + FCfg->Caption);
  DesignCaption = windowTitle();
  if (Record == FRec.get())
    SetRecord(nullptr);
  FRec = CreateConfigRecord();
  DeclareFields(FRec.get());
}

std::unique_ptr<TTableRec> TFormRepCfg::CreateConfigRecord() { return std::make_unique<TTableRec>(); }

void TFormRepCfg::DeclareFields(TTableRec* Rec) {
  Rec->DeclareFields({"LMargin INT", "TMargin INT", "DocCount INT", "BlankCount INT", "CountFromUser INT", "Orientation INT",
                      "DateFmt INT", "PaperSize INT", "PrinterIndex INT", "PrinterName VARCHAR(255)"});
}

void TFormRepCfg::SetRecord(TFldsRec* Rec) {
  if (Rec && Rec == FRec.get() && FCfg)
    ReadFromCfg(FRec.get());
  TChildFormAvto::SetRecord(Rec);
}

void TFormRepCfg::BindControls() {
  if (FCfg) {
    FCfg->SetupEditForm(this);
    BtnFont->setVisible(FCfg->FontsEnabled);
    EOrientation->setEnabled(FCfg->OrientationEnabled);
    pPrinter->setVisible(FCfg->PrinterEnabled);
  }
  TChildFormAvto::BindControls();
  adjustSize();
}

void TFormRepCfg::ReadFromCfg(TTableRec* Rec) {
  auto set = [Rec](const char* Name, int Value) { Rec->FieldByName(QString::fromLatin1(Name))->SetAsInteger(Value); };
  set("LMargin", FCfg->LMargin);
  set("TMargin", FCfg->TMargin);
  set("DocCount", FCfg->DocCount);
  set("BlankCount", FCfg->BlankCount);
  set("CountFromUser", FCfg->CountFromUser ? 1 : 0);
  set("Orientation", FCfg->Orientation);
  set("DateFmt", FCfg->DateFmt);
  if (FCfg->PrinterEnabled) {
    Rec->FieldByName(QStringLiteral("PrinterName"))->SetAsString(FCfg->PrinterName);
    TSystemPrinter& system = SystemPrinter();
    const int index = FCfg->PrinterName.isEmpty() ? -1 : system.Printers().indexOf(FCfg->PrinterName);
    set("PrinterIndex", index);
    if (index >= 0 && index != system.PrinterIndex())
      system.SelectPrinter(index);
    FillPapers();
    set("PaperSize", FCfg->PaperSize);
  }
}

void TFormRepCfg::WriteToCfg(TTableRec* Rec) {
  auto get = [Rec](const char* Name) { return Rec->FieldByName(QString::fromLatin1(Name))->GetAsInteger(); };
  FCfg->LMargin = get("LMargin");
  FCfg->TMargin = get("TMargin");
  FCfg->DocCount = get("DocCount");
  FCfg->BlankCount = get("BlankCount");
  FCfg->CountFromUser = get("CountFromUser") != 0;
  FCfg->Orientation = quint8(get("Orientation"));
  FCfg->DateFmt = quint8(get("DateFmt"));
  if (FCfg->PrinterEnabled) {
    FCfg->PaperSize = ChoiceCode(Rec->FieldByName(QStringLiteral("PaperSize")));
    FCfg->PrinterName = Rec->FieldByName(QStringLiteral("PrinterName"))->GetAsString();
  }
}

bool TFormRepCfg::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec))
    return false;
  if (FCfg && Rec == FRec.get())
    WriteToCfg(FRec.get());
  return true;
}

void TFormRepCfg::FillPapers() {
  QStringList papers{QStringLiteral("По умолчанию;-1")};
  TSystemPrinter& system = SystemPrinter();
  if (system.HasPrinters())
    for (const QPageSize& paper : system.Papers())
      papers << paper.name().left(64).replace(QLatin1Char(';'), QLatin1Char(',')) + QLatin1Char(';') +
                    QString::number(paper.windowsId());
  EPaperSize->SetChoiceList(papers);
  EPaperSize->setMaxVisibleItems(qMax(1, EPaperSize->count()));
}

void TFormRepCfg::PrinterChanged() {
  if (!FRec)
    return;
  int index = -1;
  QString value;
  EPrinterIndex->GetChoice(index, value);
  FRec->FieldByName(QStringLiteral("PrinterIndex"))->SetAsInteger(index);
  TSystemPrinter& system = SystemPrinter();
  if (system.HasPrinters())
    system.SelectPrinter(index);
  FRec->FieldByName(QStringLiteral("PrinterName"))->SetAsString(index < 0 ? QString() : system.Printers().value(index));
  FillPapers();
  FRec->FieldByName(QStringLiteral("PaperSize"))->SetAsInteger(-1);
  EPaperSize->SetRecord(FRec.get());
}

// ---- AskCopyCount ----

bool AskCopyCount(const QString& Caption, int& Count) {
  QDialog dialog;
  dialog.setWindowTitle(Caption);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Количество копий:"), &dialog));
  auto* edit = new QLineEdit(QString::number(Count), &dialog);
  edit->setObjectName(QStringLiteral("Edit1"));
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("Выполнить"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("BtnOk"));
  buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BtnCancel"));
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    const QString text = edit->text().trimmed();
    bool isNumber = false;
    text.toInt(&isNumber);
    if (text.isEmpty()) {
      ShowMessage(QStringLiteral("Обязательное значение"));
      edit->setFocus();
    } else if (!isNumber) {
      ShowMessage(QStringLiteral("Недопустимое значение!"));
      edit->setFocus();
    } else {
      dialog.accept();
    }
  });
  if (dialog.exec() != QDialog::Accepted)
    return false;
  Count = edit->text().trimmed().toInt();
  return true;
}

// ---- TDocFontForm ----

TDocFontForm::TDocFontForm(const QString& ReportName, QWidget* Parent) : QDialog(Parent), FReportName(ReportName) {
  setObjectName(QStringLiteral("DocFontForm"));
  const TRepCfg* cfg = RepCfgList().FindCfg(ReportName);
  setWindowTitle(QStringLiteral("Шрифты. ") + (cfg ? cfg->Caption : QString()) + QStringLiteral("."));
  if (cfg && cfg->FormClass) {
    std::unique_ptr<TPrTitleForm> form = cfg->FormClass();
    DefaultBlankFont = QFontToFont(form->TitleFont());
    DefaultDataFont = QFontToFont(form->LabelFont());
  }

  auto* grid = new QGridLayout;
  auto row = [&](int Row, const QString& Caption, const char* Suffix, QLineEdit*& Edit, QPushButton*& Button,
                 QCheckBox*& Box) {
    grid->addWidget(new QLabel(Caption, this), Row, 0);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QStringLiteral("e%1Font").arg(QLatin1String(Suffix)));
    Edit->setReadOnly(true);
    Edit->setMinimumWidth(260);
    Button = new QPushButton(QStringLiteral("?"), this);
    Button->setObjectName(QStringLiteral("Btn%1Font").arg(QLatin1String(Suffix)));
    Button->setFixedWidth(28);
    Box = new QCheckBox(QStringLiteral("По умолчанию"), this);
    Box->setObjectName(QStringLiteral("%1CheckBox").arg(QLatin1String(Suffix)));
    grid->addWidget(Edit, Row, 1);
    grid->addWidget(Button, Row, 2);
    grid->addWidget(Box, Row, 3);
  };
  row(0, QStringLiteral("Шрифт бланка:"), "Blank", eBlankFont, BtnBlankFont, BlankCheckBox);
  row(1, QStringLiteral("Шрифт данных:"), "Data", eDataFont, BtnDataFont, DataCheckBox);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  BtnOk = new QPushButton(QStringLiteral("ОК"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addStretch();
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  main->addLayout(buttons);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  TAmbIniFile& ini = Store();
  BlankFont = DefaultBlankFont;
  DataFont = DefaultDataFont;
  BlankCheckBox->setChecked(!IniReadFont(ini, BlankFont, ReportName, QStringLiteral("BlankFont")));
  DataCheckBox->setChecked(!IniReadFont(ini, DataFont, ReportName, QStringLiteral("DataFont")));
  for (QCheckBox* box : {BlankCheckBox, DataCheckBox})
    connect(box, &QCheckBox::toggled, this, [this] { Refresh(); });
  connect(BtnBlankFont, &QPushButton::clicked, this, [this] {
    if (ChooseFont(BlankFont))
      Refresh();
  });
  connect(BtnDataFont, &QPushButton::clicked, this, [this] {
    if (ChooseFont(DataFont))
      Refresh();
  });
  Refresh();
}

void TDocFontForm::Refresh() {
  const struct {
    QCheckBox* Box;
    TFont& Font;
    const TFont& Default;
    QLineEdit* Edit;
    QPushButton* Button;
  } rows[] = {{BlankCheckBox, BlankFont, DefaultBlankFont, eBlankFont, BtnBlankFont},
              {DataCheckBox, DataFont, DefaultDataFont, eDataFont, BtnDataFont}};
  for (const auto& r : rows) {
    const bool byDefault = r.Box->isChecked();
    if (byDefault)
      r.Font = r.Default;
    r.Edit->setEnabled(!byDefault);
    r.Button->setEnabled(!byDefault);
    r.Edit->setText(FontDescription(&r.Font));
  }
}

void TDocFontForm::accept() {
  TAmbIniFile& ini = Store();
  if (BlankCheckBox->isChecked())
    IniDeleteFont(ini, FReportName, QStringLiteral("BlankFont"));
  else
    IniWriteFont(ini, BlankFont, FReportName, QStringLiteral("BlankFont"));
  if (DataCheckBox->isChecked())
    IniDeleteFont(ini, FReportName, QStringLiteral("DataFont"));
  else
    IniWriteFont(ini, DataFont, FReportName, QStringLiteral("DataFont"));
  QDialog::accept();
}

void ShowDocFonts(const QString& ReportName) {
  TDocFontForm form(ReportName);
  form.exec();
}

TRepCfgPrinterScope::TRepCfgPrinterScope(const TRepCfg& Cfg)
    : FPrinter(PreviewPrinter()),
      FIndex(SystemPrinter().HasPrinters() ? SystemPrinter().PrinterIndex() : -1),
      FPaper(Cfg.PaperSize != -1 ? GetPrinterPaperSize() : -1),
      FCopies(FPrinter->GetNumCopies()),
      FMode(FPrinter->PreviewMode),
      FPaperSet(Cfg.PaperSize != -1) {
  TSystemPrinter& system = SystemPrinter();
  if (!Cfg.PrinterName.isEmpty()) {
    const int index = system.Printers().indexOf(Cfg.PrinterName);
    if (index >= 0 && index != system.PrinterIndex()) system.SelectPrinter(index);
  }
  if (Cfg.PaperSize != -1) SetPrinterPaperSize(Cfg.PaperSize);
}

TRepCfgPrinterScope::~TRepCfgPrinterScope() {
  FPrinter->PreviewMode = FMode;
  FPrinter->SetNumCopies(FCopies);
  TSystemPrinter& system = SystemPrinter();
  if (system.HasPrinters() && system.PrinterIndex() != FIndex) system.SelectPrinter(FIndex);
  if (FPaperSet) SetPrinterPaperSize(FPaper);
}
