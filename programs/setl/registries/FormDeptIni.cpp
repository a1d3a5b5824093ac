/*
 * Shows the settlement settings in one tabbed window and carries them back on OK. The constructor
 * builds the controls and declares the fields of FRec, the record the edits and lookups name their
 * fields in; Setup then fills it and must run before the window is shown. Values come from
 * AgrSets, the user's settings file, the settlement section and the picture table, and SaveRecord
 * returns each to the place it came from. Pictures stay in memory until then, and FSealTable,
 * found in Setup, decides whether they take part at all.
 */
#include "FormDeptIni.h"

#include "AgrDisting.h"
#include "AgrRights.h"
#include "AgrSets.h"
#include "AmbDatabase.h"
#include "AmbError.h"
#include "AmbFldRefLookup.h"
#include "AmbIniFile.h"
#include "AmbQuery.h"
#include "AmbSqlIniFile.h"
#include "BillKinds.h"
#include "FldEdit.h"
#include "FldRec.h"
#include "Firm.h"
#include "GridStyleFrame.h"
#include "MetafilePicture.h"
#include "Nomenclature.h"
#include "OfficeConvert.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "SetlSection.h"
#include "SqlUtils.h"
#include "WaitCursor.h"
#include "WindowActions.h"
#include "Workplace.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Names the user file section that holds CurrYear and starts the name of the custom colours
// section; a changed text would lose sight of values already saved under the old one.
const QString kIniSection = QStringLiteral("FormDeptIni");
// Each name is used twice, as a field of FRec and as a field of the settlement section, so a name
// added here must also be declared in the constructor.
const char* const kSyncFields[] = {"Host", "Port", "TimeOut", "CallBackPort"};


// Puts a caption, the code edit and the name box into columns 0 to 2 of one grid row. Number
// selects the reference book the code is looked up in.
TAmbFldRefLookup* Lookup(QWidget* Parent, QGridLayout* Grid, int Row, const char* Title, const char* Name, const char* Field,
                         int Number) {
  auto* e = NewFldRefLookup(Parent, QLatin1String(Name), QLatin1String(Field), 70, 220);
  e->SetSysNo(Number);
  Grid->addWidget(new QLabel(QString::fromUtf8(Title), Parent), Row, 0);
  Grid->addWidget(e, Row, 1);
  // The name box is found by object name, the lookup's own plus "Name": EDefaultTown goes with
  // EDefaultTownName. Without such a widget column 2 stays empty.
  if (auto* name = Parent->findChild<QWidget*>(QLatin1String(Name) + QStringLiteral("Name"))) Grid->addWidget(name, Row, 2);
  return e;
}

// Creates an edit tied to Field and named after it, so "Port" gives EPort. A Width of 0 sets no
// limit; placing it in a layout is left to the caller.
TFldEdit* Edit(QWidget* Parent, const char* Field, int Width = 0) {
  auto* e = new TFldEdit(Parent);
  e->setObjectName(QStringLiteral("E") + QLatin1String(Field));
  e->SetFieldName(QLatin1String(Field));
  if (Width) e->setMaximumWidth(Width);
  return e;
}

// The lower-cased columns of AgrMainPars.
QStringList MainParsColumns() {
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Restricted to the current schema, so a table of the same name elsewhere adds no columns. If
  // the table is not found the list is empty, and the optional fields are then left out.
  RunQueryLines(&q, true, {QStringLiteral("SELECT lower(column_name) FROM information_schema.columns WHERE table_name='agrmainpars'"
                                          " AND table_schema=current_schema()")});
  QStringList l;
  for (q.First(); !q.Eof(); q.Next()) l << q.Fields(0)->AsString();
  q.Close();
  return l;
}

// Turns the error raised for an absent section into null, so Setup and SaveRecord can pass over
// the synchronisation settings and still handle the rest.
TSetlSection* FindSetlSection() {
  try {
    return SetlSection();
  } catch (const EAmbError&) {
    return nullptr;
  }
}

}  // namespace

// Needs an open current database, because the columns of the main parameters decide which fields
// and controls appear. The controls hold no settings until Setup runs.
TFormDeptIni::TFormDeptIni(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormDeptIni"));
  WritesRecord = false;
  DesignCaption = QStringLiteral("Настройка программы");
  // The designed title and OK caption stay as they are.
  FixedCaptions = true;
  setWindowTitle(DesignCaption);
  const QStringList columns = MainParsColumns();
  // These fields exist in every database layout. SaveRecord reads several of them by FieldByName
  // without testing for absence, so they must stay unconditional.
  QStringList fields{QStringLiteral("DayInMonth FLOAT"), QStringLiteral("HolidayInMonth FLOAT"), QStringLiteral("DefaultTown INT"),
                     QStringLiteral("DefaultRegn INT"),   QStringLiteral("DefaultFirm INT"),     QStringLiteral("QuitsType INT"),
                     QStringLiteral("TimeCode INT"),      QStringLiteral("PlnCode INT"),         QStringLiteral("CurrYear INT"),
                     QStringLiteral("Host VARCHAR(100)"), QStringLiteral("Port INT"),            QStringLiteral("TimeOut INT"),
                     QStringLiteral("CallBackPort INT")};
  // The two columns are optional. Without spdayinmon the field is not declared, its panel is
  // hidden, CheckDays passes and SaveRecord puts "-" in place of the list.
  const bool hasDays = columns.contains(QLatin1String("spdayinmon"));
  const bool hasCodeRec = columns.contains(QLatin1String("coderec"));
  if (hasDays) fields << QStringLiteral("SpDayInMon VARCHAR(250)");
  if (hasCodeRec) fields << QStringLiteral("CodeRec INT");
  // SaveRecord tests the same flag before it reads these three fields, so both places must agree
  // on the condition.
  if (AgrSets().ContentTexts) fields << QStringLiteral("ContSchF VARCHAR(250)") << QStringLiteral("ContAkt VARCHAR(250)") << QStringLiteral("ContPer VARCHAR(250)");
  FRec.DeclareFields(fields);

  Pages = new QTabWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  // The order must follow the pg constants, which serve both as indexes into page and as tab
  // indexes.
  const char* const titles[] = {"Общие параметры", "Настройка по платежам", "Настройка содержания", "Внешний вид",
                                "Настройки синхронизации", "Настройки для эл. писем"};
  QWidget* page[6];
  for (int i = 0; i < 6; ++i) {
    page[i] = new QWidget(Pages);
    page[i]->setObjectName(QStringLiteral("Ts") + QString::number(i));
    Pages->addTab(page[i], QString::fromUtf8(titles[i]));
  }

  auto* c = new QGridLayout(page[pgCommon]);
  EDayInMonth = Edit(page[pgCommon], "DayInMonth", 90);
  EHolidayInMonth = Edit(page[pgCommon], "HolidayInMonth", 90);
  c->addWidget(new QLabel(QStringLiteral("Дней"), page[pgCommon]), 0, 0);
  c->addWidget(EDayInMonth, 0, 1);
  c->addWidget(new QLabel(QStringLiteral("Праздников"), page[pgCommon]), 1, 0);
  c->addWidget(EHolidayInMonth, 1, 1);
  // The caption and the edit share one panel so that they are hidden together.
  PSpDayInMon = new QWidget(page[pgCommon]);
  auto* dl = new QHBoxLayout(PSpDayInMon);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("Список дней через ;"), PSpDayInMon));
  ESpDayInMon = Edit(PSpDayInMon, "SpDayInMon");
  dl->addWidget(ESpDayInMon, 1);
  PSpDayInMon->setVisible(hasDays);
  c->addWidget(PSpDayInMon, 2, 0, 1, 3);
  EDefaultTown = Lookup(page[pgCommon], c, 3, "Город", "EDefaultTown", "DefaultTown", kSettlementRef);
  EDefaultRegn = Lookup(page[pgCommon], c, 4, "Район", "EDefaultRegn", "DefaultRegn", kRegionRef);
  EAObjFromTObj = new QCheckBox(QStringLiteral("Брать объекты из технической"), page[pgCommon]);
  EAObjFromTObj->setObjectName(QStringLiteral("EAObjFromTObj"));
  // AObjFromTObj has three states: negative means the option does not apply and hides the box, 0
  // is off, above 0 is on. SaveRecord leaves a negative value alone.
  EAObjFromTObj->setVisible(AgrSets().AObjFromTObj >= 0);
  c->addWidget(EAObjFromTObj, 5, 0, 1, 3);
  c->setColumnStretch(2, 1);
  c->setRowStretch(6, 1);

  auto* p = new QGridLayout(page[pgPayments]);
  EDefaultFirm = Lookup(page[pgPayments], p, 0, "Исполнитель", "EDefaultFirm", "DefaultFirm", kFirmRef);
  // Without the column the lookup is still created, with no field name and hidden, because
  // ApplyModeToControls uses it unconditionally.
  ECodeRec = Lookup(page[pgPayments], p, 1, "Получатель", "ECodeRec", hasCodeRec ? "CodeRec" : "", kFirmRef);
  ECodeRec->setVisible(hasCodeRec);
  EQuitsType = Lookup(page[pgPayments], p, 2, "Тип СФ", "EQuitsType", "QuitsType", kBillKindRef);
  ETimeCode = Lookup(page[pgPayments], p, 3, "По вр. тарифу", "ETimeCode", "TimeCode", kNomenclatureRef);
  EPlnCode = Lookup(page[pgPayments], p, 4, "За усл.уст.", "EPlnCode", "PlnCode", kNomenclatureRef);
  p->addWidget(new QLabel(QStringLiteral("Текущий год"), page[pgPayments]), 5, 0);
  ECurrYear = Edit(page[pgPayments], "CurrYear", 70);
  p->addWidget(ECurrYear, 5, 1);
  p->addWidget(new QLabel(QStringLiteral("Вид деятельности"), page[pgPayments]), 6, 0);
  EActivity = new QComboBox(page[pgPayments]);
  EActivity->setObjectName(QStringLiteral("EActivity"));
  // The position carries the meaning: index 1 is read and written as BilOnService, so the items
  // cannot be reordered freely.
  EActivity->addItems({QStringLiteral("Охрана"), QStringLiteral("Обслуживание")});
  p->addWidget(EActivity, 6, 1);
  p->addWidget(new QLabel(QStringLiteral("Название деятельности  в винительном падеже (за что?)"), page[pgPayments]), 7, 0);
  EServiceCaption = new QComboBox(page[pgPayments]);
  EServiceCaption->setObjectName(QStringLiteral("EServiceCaption"));
  // Editable, so a stored caption that is not among the two proposals can still be shown and kept.
  EServiceCaption->setEditable(true);
  EServiceCaption->addItems({QStringLiteral("За охрану"), QStringLiteral("За обслуживание")});
  p->addWidget(EServiceCaption, 7, 1, 1, 2);
  // The two lists run in parallel: picking item 1 proposes "За обслуживание". The activated signal
  // comes from the user's choice and not from setCurrentIndex, so Setup can set the activity
  // without overwriting a stored caption.
  connect(EActivity, &QComboBox::activated, this, [this](int Index) { EServiceCaption->setCurrentIndex(Index); });
  p->setColumnStretch(2, 1);
  p->setRowStretch(8, 1);

  auto* t = new QGridLayout(page[pgContent]);
  EPerechByAdr = new QCheckBox(QStringLiteral("Сортировка перечня по адресам объектов"), page[pgContent]);
  EPerechByAdr->setObjectName(QStringLiteral("EPerechByAdr"));
  t->addWidget(EPerechByAdr, 0, 0, 1, 2);
  EContSchF = Edit(page[pgContent], "ContSchF");
  EContAkt = Edit(page[pgContent], "ContAkt");
  EContPer = Edit(page[pgContent], "ContPer");
  const char* const contents[] = {"Содержание СФ", "Содержание акта", "Содержание перечня"};
  TFldEdit* contentEdits[] = {EContSchF, EContAkt, EContPer};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromUtf8(contents[i]), page[pgContent]);
    t->addWidget(label, i + 1, 0);
    t->addWidget(contentEdits[i], i + 1, 1);
    label->setVisible(AgrSets().ContentTexts);
    contentEdits[i]->setVisible(AgrSets().ContentTexts);
  }
  t->setRowStretch(4, 1);

  ColorDialog = new QColorDialog(this);
  ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
  auto* box = new QGroupBox(QStringLiteral(" Выделение договоров и объектов "), page[pgView]);
  auto* bv = new QVBoxLayout(box);
  // The frame count of 3 is repeated in ShowStyleFrames and TakeStyleFrames and must be changed in
  // all three calls.
  AddStyleFrames(box, bv, ColorDialog, EnsureAgrGridStyle(), Frames, 3);
  auto* vv = new QVBoxLayout(page[pgView]);
  vv->addWidget(box);
  vv->addStretch(1);

  auto* s = new QGridLayout(page[pgSync]);
  EHost = Edit(page[pgSync], "Host");
  EPort = Edit(page[pgSync], "Port", 80);
  ETimeOut = Edit(page[pgSync], "TimeOut", 80);
  ECallBackPort = Edit(page[pgSync], "CallBackPort", 80);
  const char* const syncCaptions[] = {"Host", "Port", "Timeout", "Порт для обратной связи с клиентом"};
  TFldEdit* syncEdits[] = {EHost, EPort, ETimeOut, ECallBackPort};
  for (int i = 0; i < 4; ++i) {
    s->addWidget(new QLabel(QString::fromUtf8(syncCaptions[i]), page[pgSync]), i, 0);
    s->addWidget(syncEdits[i], i, 1);
  }
  s->setColumnStretch(1, 1);
  s->setRowStretch(4, 1);

  auto* m = new QGridLayout(page[pgMail]);
  const char* const images[] = {"Печать и подпись", "Подпись руководителя", "Подпись гл. бухгалтера", "Печать"};
  for (int i = 0; i < 4; ++i) {
    auto* g = new QGroupBox(QString::fromUtf8(images[i]), page[pgMail]);
    auto* gl = new QVBoxLayout(g);
    Images[i] = new QLabel(g);
    // One index i ties together the caption, Images, Pictures and kSealKinds. The object names
    // carry the kind from kSealKinds, not the index.
    Images[i]->setObjectName(QStringLiteral("Image") + QString::number(kSealKinds[i]));
    Images[i]->setMinimumSize(160, 100);
    Images[i]->setAlignment(Qt::AlignCenter);
    Images[i]->setFrameShape(QFrame::StyledPanel);
    gl->addWidget(Images[i], 1);
    auto* load = new QPushButton(QStringLiteral("Загрузить"), g);
    load->setObjectName(QStringLiteral("BtnLoad") + QString::number(kSealKinds[i]));
    auto* clear = new QPushButton(QStringLiteral("Очистить"), g);
    clear->setObjectName(QStringLiteral("BtnClear") + QString::number(kSealKinds[i]));
    auto* bl = new QHBoxLayout;
    bl->addWidget(load);
    bl->addWidget(clear);
    gl->addLayout(bl);
    // The index is captured by value, since the loop variable no longer exists when the button is
    // clicked.
    connect(load, &QPushButton::clicked, this, [this, i] {
      QString file;
      if (SelectFileName(file, QStringLiteral("Выбор файла изображения"), QDir::homePath(), QStringLiteral("png"),
                         QStringLiteral("All (*.bmp;*.emf;*.png;*.jpg)|*.bmp;*.ico;*.emf;*.png;*.jpg|Bitmaps (*.bmp)|*.bmp|"
                                        "Enhanced Metafiles (*.emf)|*.emf|Portable Network Graphics (*.png)|*.png|"
                                        "JpegFiles (*.jpg)|*.jpg"),
                         true))
        LoadPicture(i, file);
    });
    connect(clear, &QPushButton::clicked, this, [this, i] { ClearPicture(i); });
    // Fills a grid of two by two: picture 2 lands in row 1, column 0, and picture 3 beside it.
    m->addWidget(g, i / 2, i % 2);
  }
  // Hidden until Setup has found the picture table. Hiding a tab, unlike removing it, keeps the
  // indexes of the others valid.
  Pages->setTabVisible(pgMail, false);
  Pages->setCurrentIndex(0);
  AddControl(Pages, 1);
  resize(780, 460);
}

// The custom colours are written however the window was closed, so they outlive a cancelled edit,
// unlike the settings that SaveRecord handles.
TFormDeptIni::~TFormDeptIni() {
  WriteCustomColors(UserSettingsFile(), CustomColorsSection());
}

// Reading in Setup and writing in the destructor both take the name from here, which gives
// "FormDeptIni_CustomColors".
QString TFormDeptIni::CustomColorsSection() { return kIniSection + QStringLiteral("_CustomColors"); }

void TFormDeptIni::Setup() {
  const TAgrSets& a = AgrSets();
  auto set = [this](const char* Name, const Variant& V) {
    // A field the constructor did not declare is passed over, which lets the list below name
    // CodeRec, SpDayInMon and the content texts unconditionally.
    if (TFldRec* f = FRec.FindField(QLatin1String(Name))) f->SetValue(V);
  };
  set("DayInMonth", Variant(a.DayInMonth));
  set("HolidayInMonth", Variant(a.HolInMonth));
  set("SpDayInMon", Variant(a.SpDayInMon));
  set("DefaultTown", Variant(std::int64_t(a.Town)));
  set("DefaultRegn", Variant(std::int64_t(a.Regn)));
  set("DefaultFirm", Variant(std::int64_t(a.Firm)));
  set("CodeRec", Variant(std::int64_t(a.CodeRec)));
  set("QuitsType", Variant(std::int64_t(a.QuitsType)));
  set("TimeCode", Variant(std::int64_t(a.TimeCode)));
  set("PlnCode", Variant(std::int64_t(a.PlnCode)));
  set("ContSchF", Variant(a.ContSchF));
  set("ContAkt", Variant(a.ContAkt));
  set("ContPer", Variant(a.ContPer));
  // The current year belongs to the user, not to the shared parameters; with no settings file or
  // no stored value it starts at 0.
  TAmbIniFile* user = UserSettingsFile();
  set("CurrYear", Variant(std::int64_t(user ? user->ReadInteger(kIniSection, QStringLiteral("CurrYear"), 0) : 0)));
  if (TSetlSection* sec = FindSetlSection())
    for (const char* name : kSyncFields)
      if (TFldRec* f = sec->FieldByName(QLatin1String(name))) set(name, f->Value());
  // Comes after the last set call, so that filling the record does not count as a change by the
  // user.
  FRec.SetModified(false);
  EAObjFromTObj->setChecked(a.AObjFromTObj > 0);
  EPerechByAdr->setChecked(a.PerechByAdr);
  EActivity->setCurrentIndex(a.BilOnService ? 1 : 0);
  EServiceCaption->setCurrentText(a.BilServiceCaption);

  ShowStyleFrames(EnsureAgrGridStyle(), Frames, 3);
  ReadCustomColors(user, CustomColorsSection());

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // Kept in a member because SaveRecord relies on the same answer when it collects the pictures.
  FSealTable = SealTableExists(&q);
  Pages->setTabVisible(pgMail, FSealTable);
  if (FSealTable)
    for (int i = 0; i < 4; ++i) {
      // All four are loaded, even those left untouched later, because SaveRecord hands over the
      // whole set.
      Pictures[i] = LoadSealPicture(&q, kSealKinds[i]);
      ShowPicture(i);
    }
  // Comes last, when the record and the controls outside it already hold their values.
  SetModeAndRecord(actChange, &FRec);
}

// Runs the base class first and then sets the enabled state by the user's rights; the other order
// would let the base class override them. With no rights object the controls concerned are
// disabled.
void TFormDeptIni::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  if (!GetRecord()) return;
  TAgrRights* r = AgrRights();
  // Right 1 covers the whole common page, including the controls that have no field in the record.
  Pages->widget(pgCommon)->setEnabled(r && r->SettingsAllowed(1));
  const bool payments = r && r->SettingsAllowed(2);
  // Right 2 covers only these five lookups; the current year, the activity and its caption on the
  // same page are not touched here.
  for (QWidget* w : std::initializer_list<QWidget*>{EDefaultFirm, ECodeRec, EQuitsType, ETimeCode, EPlnCode}) w->setEnabled(payments);
}

// Draws the slot's bytes or, failing that, a text in their place. The result is a message only
// when the office program is missing and is otherwise empty; LoadPicture shows it, while Setup
// ignores it so that opening the window raises no messages.
QString TFormDeptIni::ShowPicture(int Index) {
  QImage image;
  QString why;
  if (!Pictures[Index].Data.isEmpty()) {
    try {
      // Lives only inside the try block, so the wait cursor is gone before LoadPicture shows a
      // message.
      TWaitCursor wait;
      image = PictureFromBytes(Pictures[Index].Data);
    } catch (const EOfficeMissing& e) {
      why = e.Message();
    } catch (const EOfficeConvert&) {
    }
  }
  if (!image.isNull())
    Images[Index]->setPixmap(QPixmap::fromImage(image).scaled(Images[Index]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else {
    // Drops the earlier image first. An undrawable "emf" then shows as "EMF", and an empty slot
    // shows nothing.
    Images[Index]->setPixmap(QPixmap());
    // A metafile the office program cannot draw keeps its bytes all the same.
    Images[Index]->setText(Pictures[Index].Data.isEmpty() ? QString() : Pictures[Index].Ext.toUpper());
  }
  return why;
}

// Clears the slot before reading, so a file that cannot be opened, is empty or does not decode
// leaves it empty instead of keeping the former picture.
void TFormDeptIni::LoadPicture(int Index, const QString& FileName) {
  ClearPicture(Index);
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray data = f.readAll();
  const QString ext = SealExtension(FileName);
  QPixmap probe;
  // Metafiles are accepted by extension alone, because drawing them may need the office program;
  // other files must decode as an image here.
  const bool metafile = ext.compare(QLatin1String("emf"), Qt::CaseInsensitive) == 0 || ext.compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0;
  if (data.isEmpty() || (!metafile && !probe.loadFromData(data))) return;
  Pictures[Index] = {data, ext};
  // Stored all the same: the forms print it once the office program is there.
  const QString why = ShowPicture(Index);
  if (!why.isEmpty()) ShowMessage(why);
}

// Empties the slot in memory only; the database learns of it when SaveRecord runs.
void TFormDeptIni::ClearPicture(int Index) {
  Pictures[Index] = TSealPicture();
  ShowPicture(Index);
}

bool TFormDeptIni::CheckDays() {
  // The panel also counts as invisible while another tab is in front, so visibility alone cannot
  // excuse the check. It is skipped only if the field is undeclared as well.
  if (!PSpDayInMon->isVisible() && !FRec.FindField(QStringLiteral("SpDayInMon"))) return true;
  QString message;
  if (CheckDayList(ESpDayInMon->text(), message)) return true;
  ShowMessage(message);
  // Brings the page with the list to the front, since the user may have pressed OK on another tab
  // and would not see the focused edit.
  Pages->setCurrentIndex(pgCommon);
  ESpDayInMon->setFocus();
  return false;
}

// The day list is checked only after the base class has accepted the record, so a refusal there is
// not followed by a second message from here.
bool TFormDeptIni::CheckBeforeSave() { return TChildFormAvto::CheckBeforeSave() && CheckDays(); }

// If the base class refuses, nothing below is touched. AgrSets is filled before the store step
// because SaveMainPars is passed no values of its own.
bool TFormDeptIni::SaveRecord(int SaveMode, TFldsRec* Rec) {
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  // Gives 0 for an undeclared field, so an optional field needs its own test before the result is
  // assigned.
  auto integer = [this](const char* Name) {
    TFldRec* f = FRec.FindField(QLatin1String(Name));
    return f ? f->GetAsInteger() : 0;
  };
  TAgrSets& a = AgrSets();
  a.BilOnService = EActivity->currentIndex() == 1;
  a.BilServiceCaption = EServiceCaption->currentText().trimmed();
  a.DayInMonth = FRec.FieldByName(QStringLiteral("DayInMonth"))->GetAsFloat();
  a.HolInMonth = FRec.FieldByName(QStringLiteral("HolidayInMonth"))->GetAsFloat();
  a.Town = integer("DefaultTown");
  a.Regn = integer("DefaultRegn");
  a.Firm = integer("DefaultFirm");
  // Without this test a database lacking the column would have the value in AgrSets replaced by 0.
  if (FRec.FindField(QStringLiteral("CodeRec"))) a.CodeRec = integer("CodeRec");
  a.QuitsType = integer("QuitsType");
  a.TimeCode = integer("TimeCode");
  a.PlnCode = integer("PlnCode");
  // A negative value means the option does not apply and must survive saving; only 0 and 1 are
  // written over.
  if (a.AObjFromTObj >= 0) a.AObjFromTObj = EAObjFromTObj->isChecked() ? 1 : 0;
  a.PerechByAdr = EPerechByAdr->isChecked();
  if (a.ContentTexts) {
    a.ContSchF = FRec.FieldByName(QStringLiteral("ContSchF"))->GetAsString();
    a.ContAkt = FRec.FieldByName(QStringLiteral("ContAkt"))->GetAsString();
    a.ContPer = FRec.FieldByName(QStringLiteral("ContPer"))->GetAsString();
  }
  TFldRec* days = FRec.FindField(QStringLiteral("SpDayInMon"));
  // "-" stands for a record without the field, which keeps it distinct from a list the user left
  // empty.
  a.SpDayInMon = days ? days->GetAsString() : QStringLiteral("-");
  SetCurrentFirmCode(a.Firm);
  if (TAmbIniFile* user = UserSettingsFile()) user->WriteInteger(kIniSection, QStringLiteral("CurrYear"), integer("CurrYear"));

  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  QMap<int, TSealPicture> pictures;
  // Empty slots are included, so a cleared picture is passed on as empty rather than left out.
  // Without the table the map stays empty.
  if (FSealTable)
    for (int i = 0; i < 4; ++i) pictures.insert(kSealKinds[i], Pictures[i]);
  // The main parameters and the pictures are written together or not at all.
  StoreSealPictures(&q, pictures, [] { SaveMainPars(); });

  // Reached only once the store step has returned: an exception from it leaves the grid styles and
  // the settlement section as they were.
  TakeStyleFrames(EnsureAgrGridStyle(), Frames, 3);
  if (TSetlSection* sec = FindSetlSection()) {
    // The section may lack some of these fields and those are skipped, while FRec has all four
    // from the constructor. SaveSettings follows once the values are in.
    for (const char* name : kSyncFields)
      if (TFldRec* f = sec->FieldByName(QLatin1String(name))) f->SetValue(FRec.FieldByName(QLatin1String(name))->Value());
    sec->SaveSettings();
  }
  return true;
}

// Returns true only when the window was closed with OK. The form is local, so its destructor
// writes the custom colours before the caller goes on.
bool EditSetlSettings() {
  TFormDeptIni form;
  form.Setup();
  return form.ShowModal() == mrOk;
}
