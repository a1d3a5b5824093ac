/*
 * Builds the settings window of an e-payment section and runs it modally. The constructor lays out
 * editors that know their field by name, and Setup binds them to FRec, a private copy of the
 * section's record. Typing, folder choice and the analytic box therefore change the copy alone. On
 * saving, ValidateRecord checks the percents and SaveRecord carries the changed values from the
 * copy into the section. The two example labels are worked out from the text in the editors, not
 * from the record, so they follow each keystroke. Setup has to run before the window is shown, and
 * the section has to outlive the window.
 */
#include "FormIniSetl.h"

#include "InputValidation.h"

#include "AmbFldRefLookup.h"
#include "AmbLabel.h"
#include "BillKinds.h"
#include "FileDialogs.h"
#include "FldCheckBox.h"
#include "FldEdit.h"
#include "SetlRef.h"
#include "SetlSection.h"
#include "WindowActions.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QLabel* NewLabel(QWidget* Parent, const QString& Name, const QString& Text) {
  auto* l = new QLabel(Text, Parent);
  l->setObjectName(Name);
  return l;
}

// Field serves twice: with "E" in front it is the object name, and as it stands it is the record
// field the editor is bound to, so it must match the section's record. A Width of 0 leaves the
// size to the layout, as the two folder editors need.
TFldEdit* NewEdit(QWidget* Parent, const QString& Field, int Width) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QLatin1Char('E') + Field);
  e->SetFieldName(Field);
  if (Width > 0) e->setFixedWidth(Width);
  return e;
}

TFldCheckBox* NewCheck(QWidget* Parent, const QString& Field, const QString& Text) {
  auto* c = new TFldCheckBox(Parent);
  c->setObjectName(QStringLiteral("Cb") + Field);
  c->SetFieldName(Field);
  c->setText(Text);
  return c;
}

// The lookup on its row: caption, code, and the name of the chosen row beside it.
TAmbFldRefLookup* NewLookup(QWidget* Parent, QGridLayout* Grid, int Row, const QString& Field, const QString& Caption,
                            QLabel** Label = nullptr) {
  // The caption is handed back through Label when the caller needs it later: Setup passes
  // LPayTypeErrFlat on to SetupForRef. The other rows leave Label null.
  auto* l = NewLabel(Parent, QStringLiteral("L") + Field, Caption);
  auto* e = new TAmbFldRefLookup(Parent);
  e->setObjectName(QLatin1Char('E') + Field);
  e->SetFieldName(Field);
  e->setFixedWidth(70);
  auto* name = new TAmbLabel(Parent);
  name->setObjectName(QLatin1Char('E') + Field + QStringLiteral("Name"));
  name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  name->SetBevelInner(bvLowered);
  name->setMinimumWidth(200);
  e->SetDisplayControl(name);
  Grid->addWidget(l, Row, 0);
  Grid->addWidget(e, Row, 1);
  Grid->addWidget(name, Row, 2);
  if (Label) *Label = l;
  return e;
}

QToolButton* NewFolderButton(QWidget* Parent, const QString& Name) {
  auto* b = new QToolButton(Parent);
  b->setObjectName(Name);
  b->setText(QStringLiteral("..."));
  b->setToolTip(QStringLiteral("Выбрать папку"));
  return b;
}

// A percent as typed; 0 for anything that is no number.
double PercentOf(const QLineEdit* Edit) {
  bool ok = false;
  const double v = Edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

TformIniSetl::TformIniSetl(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("formIniSetl"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка");
  setWindowTitle(DesignCaption);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  TsDefault = new QWidget(Pages);
  TsDefault->setObjectName(QStringLiteral("TsDefault"));
  Pages->addTab(TsDefault, QStringLiteral("Значения по умолчанию"));
  auto* page = new QVBoxLayout(TsDefault);
  page->setContentsMargins(6, 6, 6, 6);

  // Export and import.
  auto* files = new QGridLayout;
  files->setHorizontalSpacing(6);
  files->addWidget(NewLabel(TsDefault, QStringLiteral("LExport"), QStringLiteral("Папка экспорта")), 0, 0);
  EExport = NewEdit(TsDefault, QStringLiteral("Export"), 0);
  files->addWidget(EExport, 0, 1, 1, 3);
  BtnExport = NewFolderButton(TsDefault, QStringLiteral("BtnExport"));
  files->addWidget(BtnExport, 0, 4);
  CbWinOut = NewCheck(TsDefault, QStringLiteral("WinOut"), QStringLiteral("Windows формат"));
  files->addWidget(CbWinOut, 1, 1);
  CbZeroSum = NewCheck(TsDefault, QStringLiteral("ZeroSum"), QStringLiteral("Отправка нулевых сумм"));
  files->addWidget(CbZeroSum, 1, 2, 1, 2);

  files->addWidget(NewLabel(TsDefault, QStringLiteral("LImport"), QStringLiteral("Папка импорта")), 2, 0);
  EImport = NewEdit(TsDefault, QStringLiteral("Import"), 0);
  files->addWidget(EImport, 2, 1, 1, 3);
  BtnImport = NewFolderButton(TsDefault, QStringLiteral("BtnImport"));
  files->addWidget(BtnImport, 2, 4);
  auto* ext = new QHBoxLayout;
  ext->addWidget(NewLabel(TsDefault, QStringLiteral("LExtLoad"), QStringLiteral("Расширение")));
  EExtLoad = NewEdit(TsDefault, QStringLiteral("ExtLoad"), 50);
  EExtLoad->setMaxLength(4);
  ext->addWidget(EExtLoad);
  ext->addStretch();
  files->addLayout(ext, 3, 1);
  CbWinFormat = NewCheck(TsDefault, QStringLiteral("WinFormat"), QStringLiteral("Windows формат"));
  files->addWidget(CbWinFormat, 3, 2, 1, 2);
  files->setColumnStretch(3, 1);
  page->addLayout(files);

  // Payment kinds and registry references.
  auto* refs = new QGridLayout;
  refs->setHorizontalSpacing(6);
  refs->setColumnStretch(2, 1);
  EPayType = NewLookup(TsDefault, refs, 0, QStringLiteral("PayType"), QStringLiteral("Тип оплаты за охрану"));
  CbAnalitic = NewCheck(TsDefault, QStringLiteral("Analitic"), QStringLiteral("Расшифровывать по видам услуг"));
  refs->addWidget(CbAnalitic, 1, 0, 1, 3);
  // The false-alarm lookup sits in a widget of its own, so that one setVisible call hides caption,
  // code and name together.
  PErrFlat = new QWidget(TsDefault);
  PErrFlat->setObjectName(QStringLiteral("PErrFlat"));
  auto* errFlat = new QGridLayout(PErrFlat);
  errFlat->setContentsMargins(0, 0, 0, 0);
  errFlat->setHorizontalSpacing(6);
  errFlat->setColumnStretch(2, 1);
  EPayTypeErrFlat = NewLookup(PErrFlat, errFlat, 0, QStringLiteral("PayTypeErrFlat"),
                              QStringLiteral("Тип оплаты за ложные сработки"), &LPayTypeErrFlat);
  refs->addWidget(PErrFlat, 2, 0, 1, 3);
  EType = NewLookup(TsDefault, refs, 3, QStringLiteral("Type"), QStringLiteral("Тип оплаты за охрану"));
  EService = NewLookup(TsDefault, refs, 4, QStringLiteral("Service"), QStringLiteral("Услуга"));
  ETypeDel = NewLookup(TsDefault, refs, 5, QStringLiteral("TypeDel"), QStringLiteral("Тип для расторгнутых"));
  page->addLayout(refs);

  // Percents and the example.
  auto* prc = new QGroupBox(TsDefault);
  prc->setObjectName(QStringLiteral("GbPercents"));
  auto* pg = new QGridLayout(prc);
  pg->setHorizontalSpacing(6);
  pg->addWidget(NewLabel(prc, QStringLiteral("LOut"), QStringLiteral("Отправка")), 0, 1, Qt::AlignHCenter);
  pg->addWidget(NewLabel(prc, QStringLiteral("LIn"), QStringLiteral("Приход")), 0, 2, Qt::AlignHCenter);
  pg->addWidget(NewLabel(prc, QStringLiteral("LPrcFGUP"), QStringLiteral("% отчислений за обслуживание:")), 1, 0);
  EOuPrcFGUP = NewEdit(prc, QStringLiteral("OuPrcFGUP"), 70);
  EInPrcFGUP = NewEdit(prc, QStringLiteral("InPrcFGUP"), 70);
  pg->addWidget(EOuPrcFGUP, 1, 1);
  pg->addWidget(EInPrcFGUP, 1, 2);
  pg->addWidget(NewLabel(prc, QStringLiteral("LPrcTown"), QStringLiteral("% сбора за пересылку:")), 2, 0);
  EOuPrcTown = NewEdit(prc, QStringLiteral("OuPrcTown"), 70);
  EInPrcTown = NewEdit(prc, QStringLiteral("InPrcTown"), 70);
  pg->addWidget(EOuPrcTown, 2, 1);
  pg->addWidget(EInPrcTown, 2, 2);
  pg->addWidget(NewLabel(prc, QStringLiteral("LExample"), QStringLiteral("Пример:")), 3, 0);
  pg->addWidget(NewLabel(prc, QStringLiteral("LAccrued"), QStringLiteral("Начислено")), 4, 0, Qt::AlignRight);
  EAccrued = new QLineEdit(QStringLiteral("220"), prc);
  EAccrued->setObjectName(QStringLiteral("EAccrued"));
  EAccrued->setFixedWidth(70);
  pg->addWidget(EAccrued, 4, 1);
  LOutExample = NewLabel(prc, QStringLiteral("LOutExample"), QString());
  pg->addWidget(LOutExample, 4, 2, 1, 2);
  pg->addWidget(NewLabel(prc, QStringLiteral("LReceived"), QStringLiteral("Пришло")), 5, 0, Qt::AlignRight);
  EReceived = new QLineEdit(QStringLiteral("250"), prc);
  EReceived->setObjectName(QStringLiteral("EReceived"));
  EReceived->setFixedWidth(70);
  pg->addWidget(EReceived, 5, 1);
  LInExample = NewLabel(prc, QStringLiteral("LInExample"), QString());
  pg->addWidget(LInExample, 5, 2, 1, 2);
  pg->setColumnStretch(3, 1);
  page->addWidget(prc);
  page->addStretch();

  AddControl(Pages, 1);

  // The casts give the braced list a single element type, which the loop needs since TFldEdit and
  // QLineEdit pointers are mixed. The sums 220 and 250 were set before these connections, so they
  // trigger no update here and the example labels stay blank until Setup.
  for (QLineEdit* e : {static_cast<QLineEdit*>(EOuPrcFGUP), static_cast<QLineEdit*>(EInPrcFGUP),
                       static_cast<QLineEdit*>(EOuPrcTown), static_cast<QLineEdit*>(EInPrcTown), EAccrued, EReceived})
    connect(e, &QLineEdit::textChanged, this, [this] { UpdateExamples(); });
  connect(BtnExport, &QToolButton::clicked, this, [this] { ChooseFolder(EExport); });
  connect(BtnImport, &QToolButton::clicked, this, [this] { ChooseFolder(EImport); });
  CbAnalitic->OnClick = [this](QObject*) { AnaliticClicked(); };
  resize(560, 10);
}

TformIniSetl::~TformIniSetl() {
  // The editors are bound to FRec, which goes before the base class frees them.
  delete Pages;
  Pages = nullptr;
}

// The order matters: the copy is made first, the lookups get their reference tables next, and then
// the mode and record are applied. Section is kept as a plain pointer for SaveRecord and is not
// owned.
void TformIniSetl::Setup(TSetlSection* Section) {
  FSection = Section;
  FRec = std::make_unique<TTableRec>(*Section->Record());
  // Making the copy is not an edit by the user, so the record starts as unmodified.
  FRec->SetModified(false);
  const int width = BtnOk->minimumWidth();
  EPayType->SetupForRef(PayKindRef(), width, nullptr, true, 4);
  EPayTypeErrFlat->SetupForRef(PayKindRef(), width, LPayTypeErrFlat, true, 4);
  EType->SetupForRef(RegistryTypeRef(), width, nullptr, true, 4);
  EService->SetupForRef(ServiceRef(), width, nullptr, true, 4);
  ETypeDel->SetupForRef(RegistryTypeRef(), width, nullptr, true, 4);
  // Splitting payments by service makes sense only where the section has a place. Without one the
  // box is hidden, and the false-alarm type stays hidden too even if the record holds Analitic =
  // 1.
  const bool place = Section->HasPlace();
  CbAnalitic->setVisible(place);
  const bool split = place && FRec->FieldByName(QStringLiteral("Analitic"))->GetAsInteger() != 0;
  PErrFlat->setVisible(split);
  SetModeAndRecord(actChange, FRec.get());
  // Called directly because textChanged fires only when a text really changes: a record with blank
  // percents would otherwise leave both example labels empty.
  UpdateExamples();
}

// Switching the box off just hides the false-alarm type; its value stays in the copy and is there
// again when the box is switched back on.
void TformIniSetl::AnaliticClicked() {
  const bool on = CbAnalitic->isChecked();
  PErrFlat->setVisible(on);
  if (!on) return;
  // The guarding type may be typed but not yet in the record, so it is posted before FRec is read
  // below.
  EPayType->PostToField();
  TFldRec* errFlat = FRec->FieldByName(QStringLiteral("PayTypeErrFlat"));
  // Only an unset false-alarm type is filled in. With PayType 5, a PayTypeErrFlat of 0 becomes 5,
  // while a 7 stays 7. The value is set in the record, so the editor has to be reloaded to show
  // it.
  if (errFlat->GetAsInteger() == 0) {
    errFlat->SetAsInteger(FRec->FieldByName(QStringLiteral("PayType"))->GetAsInteger());
    EPayTypeErrFlat->LoadFromField();
  }
}

// A cancelled dialog leaves both editor and record as they were. After a choice the text is posted
// explicitly, so that the record holds the new folder as well as the editor.
void TformIniSetl::ChooseFolder(TFldEdit* Edit) {
  QString dir = Edit->text();
  if (!SelectFolder(dir, 1 | 2 | 4, QStringLiteral("Выбор папки"))) return;
  Edit->setText(dir);
  Edit->PostToField();
}

// The percents go in opposite orders: FGUP then Town for the outgoing sum, Town then FGUP for the
// incoming one. Both are plain doubles, so the compiler would not notice a swap.
void TformIniSetl::UpdateExamples() {
  LOutExample->setText(OutgoingExampleText(EAccrued->text(), PercentOf(EOuPrcFGUP), PercentOf(EOuPrcTown)));
  LInExample->setText(IncomingExampleText(EReceived->text(), PercentOf(EInPrcTown), PercentOf(EInPrcFGUP)));
}

// Stops at the first percent out of range, brings its page forward and focuses it before showing
// the message. Both ends are allowed: 0 and 100 pass, -1 and 100.5 do not. The base class checks
// run only after all four percents pass.
bool TformIniSetl::ValidateRecord() {
  for (TFldEdit* e : {EOuPrcFGUP, EOuPrcTown, EInPrcFGUP, EInPrcTown}) {
    const double p = PercentOf(e);
    if (p < 0 || p > 100) {
      Pages->setCurrentWidget(TsDefault);
      e->setFocus();
      ShowControlMessage(QStringLiteral("Недопустимое значение!"), e);
      return false;
    }
  }
  return TChildFormAvto::ValidateRecord();
}

// The base class goes first, and when it refuses, the section keeps its old values.
bool TformIniSetl::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  if (FSection) {
    for (TFldRec* f : FRec->Fields()) {
      TFldRec* dst = FSection->FieldByName(f->FieldName());
      // Values are compared as text and only differing ones are assigned, so editing one percent
      // from 2 to 3 touches that single field of the section. Fields are matched by name, not by
      // position.
      if (dst->GetAsText() != f->GetAsText()) dst->SetAsText(f->GetAsText());
    }
  }
  return true;
}

// Differs from its base in the object name alone; layout, checks and saving are inherited.
TformIniAllSetl::TformIniAllSetl(QWidget* Parent) : TformIniSetl(Parent) { setObjectName(QStringLiteral("formIniAllSetl")); }

// The section name is compared without regard to case, and a name other than kAllSetlSectionName
// gets the base window. The form is freed on return, so its pointer to Section is not held beyond
// this call.
bool EditSetlSettings(TSetlSection* Section) {
  std::unique_ptr<TformIniSetl> form;
  if (Section->Name().compare(kAllSetlSectionName, Qt::CaseInsensitive) == 0)
    form = std::make_unique<TformIniAllSetl>();
  else
    form = std::make_unique<TformIniSetl>();
  form->Setup(Section);
  return form->ShowModal() == mrOk;
}
