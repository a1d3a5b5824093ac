/*
 * Builds and runs the window that edits the common fonts, a grid's toolbar style, the columns, the
 * sort order, the filter and the program-wide options, one page for each area after the fonts. The
 * caller hands over the style, list window, order and filter through the setters before showing;
 * FormShow then fills the controls. SaveRecord copies the toolbar, font, sort and program settings
 * back and stores them. FPageVisible decides which pages take part in saving, and FReading keeps
 * changes made by code from being taken for the user's.
 */
#include "FormAmbStyle.h"

#include "AliasFile.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbStyle.h"
#include "CustomArm.h"
#include "CustomDBFlt.h"
#include "CustomMainForm.h"
#include "DMBmp.h"
#include "FtpUpdate.h"
#include "GridColsSet.h"
#include "GridOrderBy.h"
#include "GridTemplate.h"
#include "GridToolBarStyle.h"
#include "Prompter.h"
#include "ScaleSizeForm.h"
#include "SessionSettings.h"
#include "SetOrder.h"
#include "ShellSettings.h"
#include "StrUtils.h"
#include "WindowActions.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Section for the program page's flags, except the two password flags, which are kept under
// "Aliases".
const QString kGlbVar = QStringLiteral("GlbVar");
const QString kBoot = QStringLiteral("boot");

// EBarAlign's entries: bottom, top, left, right, none; the style's 0 floating, 1 top,
// 2 bottom, 3 left, 4 right.
int AlignIndexOfStyle(int Align) {
  // Style 3 (left) gives entry 2. Values out of range are clamped, so 7 is read as 4 and gives
  // entry 3, right.
  const int index[] = {4, 1, 0, 2, 3};
  return index[std::clamp(Align, 0, 4)];
}
quint8 StyleAlignOfIndex(int Index) {
  // The inverse of the table above: entry 2 (left) gives style 3. An index of -1, a combo box
  // without a selection, is clamped to 0 and gives 2, bottom.
  const quint8 align[] = {2, 1, 3, 4, 0};
  return align[std::clamp(Index, 0, 4)];
}

QCheckBox* Box(QWidget* Parent, const char* Name, const QString& Text) {
  auto* box = new QCheckBox(Text, Parent);
  box->setObjectName(QLatin1String(Name));
  return box;
}

QLineEdit* Edit(QWidget* Parent, const char* Name) {
  auto* edit = new QLineEdit(Parent);
  edit->setObjectName(QLatin1String(Name));
  return edit;
}

// Looked up on every call. It narrows the window to one page for list windows and restricts who
// gets the program page.
bool VoskProgram() { return TokenInList(ProgramSwitches, QStringLiteral(";"), QStringLiteral("Vosk")); }

}  // namespace

// A replaceable function, so the file dialog can be swapped for another chooser. An empty result
// means nothing was chosen, and BtnUpdFileClick then keeps the old path.
std::function<QString(QWidget*, const QString&)> TFormAmbStyle::ChooseUpdateFile = [](QWidget*, const QString& Folder) {
  QString file;
  return SelectFileName(file, QStringLiteral("Выбор программы"), Folder, QString(), QStringLiteral("Программы (*)|*"), true)
             ? file
             : QString();
};

TFormAmbStyle::TFormAmbStyle(QWidget* Parent) : TChildFormAvto(Parent) {
  setObjectName(QStringLiteral("FormAmbStyle"));
  setWindowTitle(QStringLiteral("Общий стиль"));
  // An edit window over no record: "Применить" saves what the pages show.
  Mode = actChange;
  ResultMode = actChange;
  WritesRecord = false;
  FixedCaptions = true;
  BtnOk->setText(QStringLiteral("Применить"));

  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  nFontForm = MainMenu->addAction(QStringLiteral("Шрифт окна"));
  nFontForm->setObjectName(QStringLiteral("nFontForm"));
  NFontGrid = MainMenu->addAction(QStringLiteral("Шрифт таблицы"));
  NFontGrid->setObjectName(QStringLiteral("NFontGrid"));
  nScale = MainMenu->addAction(QStringLiteral("Пропорциональное изменение"));
  nScale->setObjectName(QStringLiteral("nScale"));
  connect(nFontForm, &QAction::triggered, this, [this] { nFontFormClick(); });
  connect(NFontGrid, &QAction::triggered, this, [this] { NFontGridClick(); });
  connect(nScale, &QAction::triggered, this, [this] { nScaleClick(); });
  AddControl(MainMenu);

  auto* pages = new TAmbPageControl(this);
  pages->setObjectName(QStringLiteral("PageControl"));
  // The order of these AddPage calls fixes the page numbers 0 to 4 used by Page, FPageVisible and
  // SetPageVisible; a page inserted in between would shift them all.
  PgGrid = pages->AddPage(QStringLiteral("Панель управления таблицей"), QStringLiteral("PgGrid"));
  PgCols = pages->AddPage(QStringLiteral("Настройка колонок"), QStringLiteral("PgCols"));
  PgSort = pages->AddPage(QStringLiteral("Сортировка"), QStringLiteral("PgSort"));
  PgFlt = pages->AddPage(QStringLiteral("Фильтр"), QStringLiteral("PgFlt"));
  PgGlbVar = pages->AddPage(QStringLiteral("Программа"), QStringLiteral("PgGlbVar"));
  AddControl(pages, 1);
  SetPageControl(pages);
  // These two pages get only a layout here; their controls come from SetListWindow and
  // SetSortOrder.
  new QVBoxLayout(PgCols);
  new QVBoxLayout(PgSort);

  BuildToolbarPage();

  auto* flt = new QVBoxLayout(PgFlt);
  EFltCall = Box(PgFlt, "EFltCall", QStringLiteral("Вызывать фильтр перед показом таблицы"));
  flt->addWidget(EFltCall);
  flt->addStretch(1);

  BuildProgramPage();
  // Applies the starting values of FPageVisible to pages 1 to 4; page 0 keeps its tab as it is.
  for (int i = 1; i < 5; ++i) pages->setTabVisible(i, FPageVisible[i]);
  pages->setCurrentIndex(0);
  // Working copies: the font menu changes only these, and CommonStyle receives them in
  // SaveToolbarPage, so cancelling leaves the common fonts alone.
  FFormFont = CommonStyle->FormFont.Font();
  FGridFont = CommonStyle->GridFont.Font();
  resize(620, 520);
}

TFormAmbStyle::~TFormAmbStyle() = default;

void TFormAmbStyle::BuildToolbarPage() {
  auto* layout = new QVBoxLayout(PgGrid);
  auto* form = new QFormLayout;
  EVisible = new QComboBox(PgGrid);
  EVisible->setObjectName(QStringLiteral("EVisible"));
  // Entry 0 is "on right click" and entry 1 "always"; reading, saving and EVisibleChange rely on
  // these positions.
  EVisible->addItems({QStringLiteral("на правую кнопку мыши"), QStringLiteral("всегда")});
  EBarAlign = new QComboBox(PgGrid);
  EBarAlign->setObjectName(QStringLiteral("EBarAlign"));
  EBarAlign->addItems({QStringLiteral("Снизу"), QStringLiteral("Сверху"), QStringLiteral("Слева"), QStringLiteral("Справа"),
                       QStringLiteral("Без привязки")});
  EBarDisplayMode = new QComboBox(PgGrid);
  EBarDisplayMode->setObjectName(QStringLiteral("EBarDisplayMode"));
  // The entries are numbered differently from the style's button view: entries 0, 1 and 2 stand
  // for views 3, 2 and 1.
  EBarDisplayMode->addItems({QStringLiteral("Текст и картинки"), QStringLiteral("Картинки"), QStringLiteral("Текст")});
  // The box asks for raised buttons, the opposite of the style's Flat, so the value is negated on
  // both reading and saving.
  cbFlat = Box(PgGrid, "cbFlat", QStringLiteral("Рельефные кнопки"));
  form->addRow(EVisible);
  form->addRow(EBarAlign);
  form->addRow(EBarDisplayMode);
  form->addRow(cbFlat);
  layout->addLayout(form);
  connect(EVisible, &QComboBox::currentIndexChanged, this, [this] { EVisibleChange(); });
  connect(EBarAlign, &QComboBox::currentIndexChanged, this, [this] { EBarAlignChange(); });
  connect(EBarDisplayMode, &QComboBox::currentIndexChanged, this, [this] { EBarDisplayModeChange(); });
  connect(cbFlat, &QCheckBox::toggled, this, [this] { EBarDisplayModeChange(); });

  // The preview: a small grid with the toolbar docked around it.
  PanelPreview = new QMainWindow(nullptr);
  // A QMainWindow is a top-level window by default. Passing Qt::Widget makes it an ordinary child
  // of the page while it keeps its dock areas, which the toolbar preview needs.
  PanelPreview->setParent(PgGrid, Qt::Widget);
  PanelPreview->setObjectName(QStringLiteral("PanelPreview"));
  Grid = new QTableWidget(4, 1, PanelPreview);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels({QStringLiteral("Название")});
  Grid->horizontalHeader()->setStretchLastSection(true);
  const QStringList rows = {QStringLiteral("abcdef"), QStringLiteral("ABCDEF"), QStringLiteral("абвгдеж"),
                            QStringLiteral("АБВГДЕЖ")};
  for (int i = 0; i < rows.size(); ++i) Grid->setItem(i, 0, new QTableWidgetItem(rows[i]));
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PanelPreview->setCentralWidget(Grid);
  ButtonBar = new QToolBar(QStringLiteral("Панель управления"), PanelPreview);
  ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
  BtnMenu = new QMenu(Grid);
  BtnMenu->setObjectName(QStringLiteral("BtnMenu"));
  const struct {
    const char* Name;
    const char* Text;
    int Picture;
  } items[] = {{"BtnAdd", "Добавить", 43}, {"BtnCopy", "Копия", 44}, {"BtnChange", "Изменить", 45},
               {"BtnView", "Просмотр", 9}, {"BtnDelete", "Удалить", 46}};
  for (const auto& item : items) {
    QAction* a = ButtonBar->addAction(QString::fromUtf8(item.Text));
    a->setObjectName(QLatin1String(item.Name));
    DMBmp->AssignItemImage(a, item.Picture, false);
    // The toolbar and the right-click menu share the same actions, so both ways of showing them
    // look alike. No handler is connected, as they serve only the preview.
    BtnMenu->addAction(a);
  }
  PanelPreview->addToolBar(Qt::BottomToolBarArea, ButtonBar);
  // These signals report floating and a change between horizontal and vertical. A move from bottom
  // to top changes neither.
  connect(ButtonBar, &QToolBar::topLevelChanged, this, [this] { PreviewToolbarMoved(); });
  connect(ButtonBar, &QToolBar::orientationChanged, this, [this] { PreviewToolbarMoved(); });
  // A move between docks tells no signal; the area is known once the layout has settled.
  ButtonBar->installEventFilter(this);
  layout->addWidget(PanelPreview, 1);

  pDef = new QWidget(PgGrid);
  pDef->setObjectName(QStringLiteral("pDef"));
  auto* def = new QHBoxLayout(pDef);
  def->setContentsMargins(0, 0, 0, 0);
  BtnDef = Box(pDef, "BtnDef", QStringLiteral("Параметры по умолчанию"));
  def->addWidget(BtnDef);
  def->addStretch(1);
  connect(BtnDef, &QCheckBox::toggled, this, [this] { cbDefClick(); });
  layout->addWidget(pDef);
}

void TFormAmbStyle::BuildProgramPage() {
  auto* grid = new QGridLayout(PgGlbVar);
  // Makes a titled box whose content is aligned to the top, so the remaining check boxes close up
  // when ReadProgramPage hides some of them.
  const auto group = [this](const char* Name, const QString& Title) {
    auto* box = new QGroupBox(Title, PgGlbVar);
    box->setObjectName(QLatin1String(Name));
    (new QVBoxLayout(box))->setAlignment(Qt::AlignTop);
    return box;
  };
  // The cast holds only for boxes made by group, which have a QVBoxLayout. GbUpdate has a
  // QFormLayout and must not be passed here.
  const auto add = [](QGroupBox* Group, QWidget* W) { static_cast<QVBoxLayout*>(Group->layout())->addWidget(W); };
  GbFlt = group("GbFlt", QStringLiteral(" Фильтр "));
  EFltSynchroDates = Box(GbFlt, "EFltSynchroDates", QStringLiteral("Синхронизация периода даты в фильтрах"));
  EFltBooleanAsCombo = Box(GbFlt, "EFltBooleanAsCombo", QStringLiteral("Выбор логического значения  из списка"));
  EVarFltSelectByNameFromRef =
      Box(GbFlt, "EVarFltSelectByNameFromRef", QStringLiteral("Тип выбора из справочника определяется справочником"));
  eVarFltDefaultAutoSave = Box(GbFlt, "eVarFltDefaultAutoSave", QStringLiteral("Автосохранение по умолчанию"));
  for (QWidget* w : {EFltSynchroDates, EFltBooleanAsCombo, EVarFltSelectByNameFromRef, eVarFltDefaultAutoSave})
    add(GbFlt, w);
  GbForm = group("GbForm", QStringLiteral(" Форма "));
  EGlbControlEnterAsTab = Box(GbForm, "EGlbControlEnterAsTab", QStringLiteral("Enter, как Tab"));
  EGlbControlSelectOnClick = Box(GbForm, "EGlbControlSelectOnClick", QStringLiteral("Отмечать дату при нажатии мышкой"));
  EGlbControlRecNotFound = Box(GbForm, "EGlbControlRecNotFound",
                               QStringLiteral("Сообщать об отсутствии записи в справочнике при поиске введенного текста"));
  for (QWidget* w : {EGlbControlEnterAsTab, EGlbControlSelectOnClick, EGlbControlRecNotFound}) add(GbForm, w);
  GbProgram = group("GbProgram", QStringLiteral(" Программа "));
  EGlbMainAskOnExit = Box(GbProgram, "EGlbMainAskOnExit", QStringLiteral("Подтверждать выход из программы"));
  EGlbCalendarBtnOKDown = Box(GbProgram, "EGlbCalendarBtnOKDown", QStringLiteral("Кнопка выбора в календаре внизу"));
  EGlbPasswordWithAlias =
      Box(GbProgram, "EGlbPasswordWithAlias", QStringLiteral("\"Вход в систему\" с выбором алиаса"));
  EGlbPasswordSelectUsers = Box(GbProgram, "EGlbPasswordSelectUsers",
                                QStringLiteral("\"Вход в систему\" с выбором введенных пользователей"));
  for (QWidget* w : {EGlbMainAskOnExit, EGlbCalendarBtnOKDown, EGlbPasswordWithAlias, EGlbPasswordSelectUsers})
    add(GbProgram, w);
  GbWord = group("GbWord", QStringLiteral(" Word "));
  EGlbWordHideWork = Box(GbWord, "EGlbWordHideWork", QStringLiteral("Скрывать выполнение команд"));
  EGlbWordHideProgress = Box(GbWord, "EGlbWordHideProgress", QStringLiteral("Скрывать окно информации"));
  add(GbWord, EGlbWordHideWork);
  add(GbWord, EGlbWordHideProgress);
  GbExcel = group("GbExcel", QStringLiteral(" Excel "));
  EGlbGridCanExport = Box(GbExcel, "EGlbGridCanExport", QStringLiteral("Экспорт в Excel"));
  add(GbExcel, EGlbGridCanExport);

  GbUpdate = new QGroupBox(QStringLiteral(" Обновление версии "), PgGlbVar);
  GbUpdate->setObjectName(QStringLiteral("GbUpdate"));
  auto* upd = new QFormLayout(GbUpdate);
  upd->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  auto* fileRow = new QHBoxLayout;
  eUpdateFile = Edit(GbUpdate, "eUpdateFile");
  // The event filter runs eUpdateFileExit when the field loses the focus.
  eUpdateFile->installEventFilter(this);
  BtnUpdFile = new QToolButton(GbUpdate);
  BtnUpdFile->setObjectName(QStringLiteral("BtnUpdFile"));
  BtnUpdFile->setText(QStringLiteral("..."));
  BtnUpdFile->setToolTip(QStringLiteral("Выбор программы ..."));
  connect(BtnUpdFile, &QToolButton::clicked, this, [this] { BtnUpdFileClick(); });
  fileRow->addWidget(eUpdateFile, 1);
  fileRow->addWidget(BtnUpdFile);
  upd->addRow(QStringLiteral("Путь до новой программы"), fileRow);
  upd->addRow(new QLabel(QStringLiteral("Настройка FTP:"), GbUpdate));
  EFtpHost = Edit(GbUpdate, "EFtpHost");
  EFtpUsername = Edit(GbUpdate, "EFtpUsername");
  EFtpPassword = Edit(GbUpdate, "EFtpPassword");
  EFtpPassword->setEchoMode(QLineEdit::Password);
  EFtpDir = Edit(GbUpdate, "EFtpDir");
  upd->addRow(QStringLiteral("Host"), EFtpHost);
  upd->addRow(QStringLiteral("Пользователь"), EFtpUsername);
  upd->addRow(QStringLiteral("Пароль"), EFtpPassword);
  upd->addRow(QStringLiteral("Папка"), EFtpDir);
  BtnFtpTest = new QPushButton(QStringLiteral("Тест соединения"), GbUpdate);
  BtnFtpTest->setObjectName(QStringLiteral("BtnFtpTest"));
  connect(BtnFtpTest, &QPushButton::clicked, this, [this] { BtnFtpTestClick(); });
  upd->addRow(BtnFtpTest);

  grid->addWidget(GbFlt, 0, 0);
  grid->addWidget(GbForm, 1, 0);
  grid->addWidget(GbProgram, 2, 0);
  grid->addWidget(GbWord, 0, 1);
  grid->addWidget(GbExcel, 1, 1);
  grid->addWidget(GbUpdate, 2, 1);
  // Row 3 is empty and takes the spare height, which keeps the groups together at the top.
  grid->setRowStretch(3, 1);
}

QWidget* TFormAmbStyle::Page(int Index) const {
  // The numbers follow the order in which the constructor adds the pages; any other index gives
  // null.
  switch (Index) {
    case 0: return PgGrid;
    case 1: return PgCols;
    case 2: return PgSort;
    case 3: return PgFlt;
    case 4: return PgGlbVar;
    default: return nullptr;
  }
}

// ---- the caller's set-up ----

void TFormAmbStyle::SetToolBarStyle(TGridToolBarStyle* Style) {
  // The caller's pointer is kept and SaveToolbarPage writes through it, so the style must outlive
  // the window's use.
  FStyle = Style;
  if (Style) ReadToolbarPage(*Style);
}

void TFormAmbStyle::SetListWindow(TGridCustomDataSet* Window) {
  // Remembered apart from FColsSet because FormShow needs to know that the window serves a list.
  if (Window) FListWindowSet = true;
  // The column page is built once; later calls leave it with the first list window.
  if (!Window || FColsSet) return;
  FColsSet = new TGridColsSet(PgCols);
  FColsSet->Embed(PgCols);
  FColsSet->BtnSelect->setVisible(false);
  FColsSet->SetListWindow(Window);
}

void TFormAmbStyle::SetSortOrder(TSetOrder* Order) {
  FOrder = Order;
  if (!Order || FOrderBy) return;
  // The user's stored order first, so the page shows what the list uses.
  if (TAmbIniFile* file = ShellUserSettingsFile(); file && Order->AutoSave && !Order->Loaded()) Order->LoadFromIni(*file);
  FOrderBy = new TGridOrderBy(PgSort);
  FOrderBy->Embed(PgSort);
  // The embedded form's own button is hidden because SaveRecord applies the marks with
  // ApplyMarkTable.
  FOrderBy->BtnSelect->setVisible(false);
  FOrderBy->SetOrder(Order);
}

void TFormAmbStyle::SetFilter(TCustomDBFlt* Filter) {
  FFilter = Filter;
  // The page is made at most once, and only if the hook is set; otherwise the tab keeps just its
  // check box. Later calls hand the new filter to the existing page.
  if (!FFilterPage && ListFilterHooks::CreateFilterPage) {
    FFilterPage.reset(ListFilterHooks::CreateFilterPage(PgFlt));
    if (FFilterPage) {
      auto* layout = static_cast<QVBoxLayout*>(PgFlt->layout());
      // Position 1 is directly below EFltCall. The loop that follows runs backwards because takeAt
      // shifts the later items down.
      layout->insertWidget(1, FFilterPage->PageWidget(), 1);
      // The filter's rows take the page's height; the stretch that held the check box up gives way.
      for (int i = layout->count() - 1; i >= 0; --i)
        if (layout->itemAt(i)->spacerItem()) delete layout->takeAt(i);
    }
  }
  if (FFilterPage) FFilterPage->SetFilter(Filter);
}

void TFormAmbStyle::SetPageVisible(int Page, bool Visible) {
  if (Page < 0 || Page > 4) return;
  // The flag is kept beside the tab's state because validating, saving and cancelling consult it:
  // a page that is switched off must not write its values.
  FPageVisible[Page] = Visible;
  PageControl->setTabVisible(Page, Visible);
}

bool TFormAmbStyle::GetPageVisible(int Page) { return Page >= 0 && Page <= 4 && FPageVisible[Page]; }

void TFormAmbStyle::SetProgramPageVisible(bool Visible) { SetPageVisible(4, Visible); }

void TFormAmbStyle::SetActivePage(int Page) {
  // A request for a hidden or unknown page is ignored and the current page stays.
  if (GetPageVisible(Page)) PageControl->setCurrentIndex(Page);
}

void TFormAmbStyle::SetToolbarPageCaption(const QString& Caption) { PageControl->setTabText(0, Caption); }

bool TFormAmbStyle::GetCallFilter() { return EFltCall->isChecked(); }

void TFormAmbStyle::SetCallFilter(bool Value) {
  EFltCall->setChecked(Value);
  // Runs even when the new value equals the old one.
  CallFilterChanged();
}

// ---- showing ----

void TFormAmbStyle::FormShow() {
  nScale->setVisible(ScaleFormsSwitch);
  // The default style cannot fall back on itself, so its window does not offer the "use defaults"
  // box.
  pDef->setVisible(FStyle && FStyle != DefaultToolBarStyle);
  TChildFormAvto::FormShow();
  ApplyFontToWidget(this, FFormFont);
  Grid->setFont(FontToQFont(FGridFont));
  Grid->horizontalHeader()->setFont(FontToQFont(FGridFont));
  if (FStyle) {
    // Must come before the box below is ticked. Ticking it makes cbDefClick load the default
    // style's values, which this call would otherwise overwrite with the style's own.
    ReadToolbarPage(*FStyle);
    if (!pDef->isHidden()) BtnDef->setChecked(FStyle->GetUseDefault());
  }
  // Called directly because setChecked sends no signal when the state does not change, and the
  // controls still have to be enabled or disabled.
  ApplyDefState();
  if (FPageVisible[4]) ReadProgramPage();
  if (VoskProgram() && FListWindowSet) {
    // In this program a list window keeps only the page that is active when it is shown. The other
    // flags are cleared as well, so those pages are not saved.
    const int active = PageControl->currentIndex();
    for (int i = 0; i < 5; ++i)
      if (i != active) SetPageVisible(i, false);
    // The font and scale menu stays only when the toolbar page is the one left.
    if (!FPageVisible[0]) MainMenu->hide();
  }
}

void TFormAmbStyle::ReadToolbarPage(const TGridToolBarStyle& Style) {
  // While set, EBarAlignChange and EBarDisplayModeChange return at once, so filling the boxes one
  // by one does not restyle the preview from half-read values.
  FReading = true;
  cbFlat->setChecked(!Style.GetFlat());
  const quint8 view = Style.GetButtonView();
  // View 2 is pictures and selects entry 1; view 1 is text and selects entry 2; any other value
  // selects entry 0, text with pictures.
  EBarDisplayMode->setCurrentIndex(view == 2 ? 1 : view == 1 ? 2 : 0);
  EVisible->setCurrentIndex(Style.GetVisible() ? 1 : 0);
  EBarAlign->setCurrentIndex(AlignIndexOfStyle(Style.GetAlign()));
  // Only a positive stored width is applied; otherwise the toolbar keeps its size.
  if (Style.GetFloatWidth() > 0) ButtonBar->resize(Style.GetFloatWidth(), ButtonBar->height());
  FReading = false;
  // The handlers held back above are made up for here, once all the boxes have their values.
  EVisibleChange();
  DockPreview(EBarAlign->currentIndex());
  StylePreviewItems();
}

void TFormAmbStyle::ReadProgramPage() {
  EFltSynchroDates->setChecked(VarFltSynchroDates);
  // An option whose Enabled flag is off is hidden, not just greyed. SaveProgramPage skips hidden
  // boxes, so its variable and stored value remain unchanged.
  EFltSynchroDates->setVisible(VarFltSynchroDatesEnabled);
  EFltBooleanAsCombo->setChecked(VarFltBooleanAsCombo);
  EFltBooleanAsCombo->setVisible(VarFltBooleanAsComboEnabled);
  EVarFltSelectByNameFromRef->setChecked(VarFltSelectByNameFromRef);
  EVarFltSelectByNameFromRef->setVisible(VarFltSelectByNameFromRefEnabled);
  eVarFltDefaultAutoSave->setChecked(VarFltDefaultAutoSave);
  EGlbControlEnterAsTab->setChecked(GlbControlEnterAsTab);
  EGlbControlSelectOnClick->setChecked(GlbControlSelectOnClick);
  EGlbControlRecNotFound->setChecked(GlbControlRecNotFound);
  EGlbControlRecNotFound->setVisible(GlbControlRecNotFoundEnabled);
  EGlbMainAskOnExit->setChecked(GlbMainAskOnExit);
  EGlbCalendarBtnOKDown->setChecked(GlbCalendarBtnOKDown);
  EGlbPasswordWithAlias->setChecked(GlbPasswordWithAlias);
  EGlbPasswordSelectUsers->setChecked(GlbPasswordSelectUsers);
  GbWord->setVisible(WordOptionsSwitch);
  EGlbWordHideWork->setChecked(WordHideCommands);
  EGlbWordHideProgress->setChecked(WordHideInfoWindow);
  GbExcel->setVisible(GridCanExportEnabled());
  EGlbGridCanExport->setChecked(GridCanExport());
  // The update settings are read afresh at each showing instead of coming from global variables
  // like the flags above.
  const TFtpUpdateSettings s = ReadFtpUpdateSettings();
  eUpdateFile->setText(s.UpdateFile);
  EFtpHost->setText(s.Host);
  EFtpUsername->setText(s.UserName);
  EFtpPassword->setText(s.Password);
  EFtpDir->setText(s.Dir);
  // Has to follow the setVisible calls, since it looks at which boxes are still shown.
  CompactBox(GbForm);
  CompactBox(GbFlt);
}

// The visible boxes stack from the top; a box with none left is hidden.
void TFormAmbStyle::CompactBox(QGroupBox* Box) {
  bool any = false;
  // isHidden reads the box's own state, so this works while the page itself is not on screen;
  // isVisible would then be false for all of them.
  for (QCheckBox* c : Box->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly))
    if (!c->isHidden()) any = true;
  Box->layout()->setSpacing(4);
  Box->setVisible(any);
}

// ---- toolbar page ----

void TFormAmbStyle::ApplyDefState() {
  // A tick in the box counts only while its panel is offered.
  const bool def = !pDef->isHidden() && BtnDef->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{EVisible, cbFlat, EBarAlign, EBarDisplayMode}) w->setEnabled(!def);
  // Dragging is blocked along with the controls, because a drag would change values that belong to
  // the default style.
  ButtonBar->setMovable(!def);
  ButtonBar->setFloatable(!def);
}

void TFormAmbStyle::EVisibleChange() {
  const bool always = EVisible->currentIndex() == 1;
  // Alignment and raised buttons matter only for a permanent toolbar. The display mode stays
  // available in both cases.
  EBarAlign->setVisible(always);
  cbFlat->setVisible(always);
  ButtonBar->setVisible(always);
  // With CustomContextMenu the grid emits the signal that opens BtnMenu instead of handling the
  // right click itself.
  Grid->setContextMenuPolicy(always ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
  // Removes the connection of an earlier call first; without this each pass would add another one
  // and a single right click would open the menu several times.
  disconnect(Grid, &QWidget::customContextMenuRequested, this, nullptr);
  if (!always)
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { BtnMenu->popup(Grid->viewport()->mapToGlobal(At)); });
}

void TFormAmbStyle::EBarAlignChange() {
  if (FReading) return;
  DockPreview(EBarAlign->currentIndex());
}

void TFormAmbStyle::DockPreview(int AlignIndex) {
  // addToolBar and setOrientation can emit the signals connected to PreviewToolbarMoved, which
  // would take this placement for a drag by the user.
  FReading = true;
  // In the order of the first four entries of EBarAlign; entry 4 has no dock and goes to the
  // floating branch.
  const Qt::ToolBarArea areas[] = {Qt::BottomToolBarArea, Qt::TopToolBarArea, Qt::LeftToolBarArea,
                                   Qt::RightToolBarArea};
  if (AlignIndex >= 0 && AlignIndex < 4) {
    PanelPreview->addToolBar(areas[AlignIndex], ButtonBar);
    // Entries 2 and 3 are left and right, where the toolbar stands upright.
    ButtonBar->setOrientation(AlignIndex >= 2 ? Qt::Vertical : Qt::Horizontal);
  } else {
    // "Без привязки": the toolbar floats over the preview.
    ButtonBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    ButtonBar->adjustSize();
  }
  FReading = false;
  StylePreviewItems();
}

void TFormAmbStyle::EBarDisplayModeChange() {
  if (FReading) return;
  StylePreviewItems();
}

void TFormAmbStyle::StylePreviewItems() {
  const int mode = EBarDisplayMode->currentIndex();
  ButtonBar->setToolButtonStyle(mode == 1 ? Qt::ToolButtonIconOnly
                                : mode == 2 ? Qt::ToolButtonTextOnly
                                            : Qt::ToolButtonTextBesideIcon);
  const bool vertical = ButtonBar->orientation() == Qt::Vertical;
  int widest = 0;
  const QList<QToolButton*> buttons = ButtonBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
  for (QToolButton* b : buttons) {
    // Auto-raised buttons look flat until the mouse is over them, so a ticked "raised" box turns
    // this off.
    b->setAutoRaise(!cbFlat->isChecked());
    // Drops the width set by an earlier pass; otherwise buttons widened at the left dock would
    // keep that width after moving to the bottom.
    b->setMinimumWidth(0);
    widest = std::max(widest, b->sizeHint().width());
  }
  // Docked left or right, every button gets the width of the widest.
  if (vertical)
    for (QToolButton* b : buttons) b->setMinimumWidth(widest);
}

// The user dragged the preview toolbar to another dock, or off it.
void TFormAmbStyle::PreviewToolbarMoved() {
  if (FReading) return;
  // Entry 4, "Без привязки", holds unless the toolbar turns out to be docked.
  int index = 4;
  if (!ButtonBar->isFloating()) {
    switch (PanelPreview->toolBarArea(ButtonBar)) {
      case Qt::TopToolBarArea: index = 1; break;
      case Qt::LeftToolBarArea: index = 2; break;
      case Qt::RightToolBarArea: index = 3; break;
      default: index = 0; break;
    }
  }
  // One drag can bring several calls, from the signals and from the move events. After the first
  // has set the entry, the others end here.
  if (index == EBarAlign->currentIndex()) return;
  FReading = true;
  EBarAlign->setCurrentIndex(index);
  // A toolbar that was dragged is a permanent one with its own settings, so "always" is selected
  // and the default setting dropped.
  EVisible->setCurrentIndex(1);
  BtnDef->setChecked(false);
  FReading = false;
  // Brings the controls in line after the guarded changes. DockPreview is not called, since the
  // toolbar already is where the user put it.
  EVisibleChange();
  ApplyDefState();
  StylePreviewItems();
}

void TFormAmbStyle::cbDefClick() {
  // Ticking the box shows the default style's values. Clearing it leaves them in place as a
  // starting point and only unlocks the controls through ApplyDefState.
  if (BtnDef->isChecked() && !FReading) ReadToolbarPage(*DefaultToolBarStyle);
  ApplyDefState();
}

// ---- fonts ----

void TFormAmbStyle::nFontFormClick() {
  // The dialog works on a copy, so FFormFont stays as it was when ChooseFont returns false.
  TFont font = FFormFont;
  if (!ChooseFont(font)) return;
  FFormFont = font;
  ApplyFontToWidget(this, FFormFont);
}

void TFormAmbStyle::NFontGridClick() {
  TFont font = FGridFont;
  if (!ChooseFont(font)) return;
  FGridFont = font;
  // The grid's font is shown in the preview at once but reaches CommonStyle only on saving.
  Grid->setFont(FontToQFont(FGridFont));
  Grid->horizontalHeader()->setFont(FontToQFont(FGridFont));
}

void TFormAmbStyle::nScaleClick() { TScaleSizeForm::Execute(); }

// ---- update settings ----

void TFormAmbStyle::BtnUpdFileClick() {
  const QString current = eUpdateFile->text().trimmed();
  // The dialog opens in the folder of the file already entered, or in the current directory when
  // the field is blank.
  const QString folder = current.isEmpty() ? QDir::currentPath() : QFileInfo(current).absolutePath();
  // With no chooser set, the button does nothing.
  const QString chosen = ChooseUpdateFile ? ChooseUpdateFile(this, folder) : QString();
  if (!chosen.isEmpty()) eUpdateFile->setText(chosen);
}

bool TFormAmbStyle::eUpdateFileExit() {
  const QString path = eUpdateFile->text().trimmed();
  // A blank path is valid and means that no file is named.
  if (path.isEmpty() || QFileInfo::exists(path)) return true;
  ShowMessage(QLatin1Char('"') + path + QLatin1Char('"') + QStringLiteral(" Не существует"));
  eUpdateFile->setFocus(Qt::OtherFocusReason);
  return false;
}

bool TFormAmbStyle::eventFilter(QObject* Watched, QEvent* Event) {
  // Moves caused by DockPreview are left out by FReading. For the others the zero timer puts the
  // check off until the event loop runs again, and having this as its context drops the call if
  // the window is destroyed first.
  if (Watched == ButtonBar && Event->type() == QEvent::Move && !FReading)
    QTimer::singleShot(0, this, [this] { PreviewToolbarMoved(); });
  if (Watched == eUpdateFile && Event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(Event)->reason();
    // Not when the message box itself takes the focus.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) eUpdateFileExit();
  }
  // The event is passed on in every case, so the watched controls still get their moves and focus
  // changes unless the base class stops them.
  return TChildFormAvto::eventFilter(Watched, Event);
}

void TFormAmbStyle::BtnFtpTestClick() {
  // Takes the text as typed, so a connection can be tried before anything is saved.
  TFtpUpdateSettings s;
  s.Host = EFtpHost->text();
  s.UserName = EFtpUsername->text();
  s.Password = EFtpPassword->text();
  s.Dir = EFtpDir->text();
  FtpTestConnection(s);
  // Reached only when FtpTestConnection returns without throwing.
  ShowMessage(QStringLiteral("Ok"));
}

// ---- save and cancel ----

bool TFormAmbStyle::ValidateRecord() {
  // The filter's fields are checked before the base class runs, and a refusal stops the save. A
  // hidden filter page is not asked.
  if (FFilterPage && FFilter && FPageVisible[3] && !FFilterPage->CheckFields()) return false;
  return TChildFormAvto::ValidateRecord();
}

bool TFormAmbStyle::SaveRecord(int SaveMode, TFldsRec* Rec) {
  // The base class goes first; if it refuses, none of the settings below are written.
  if (!TChildFormAvto::SaveRecord(SaveMode, Rec)) return false;
  SaveToolbarPage();
  if (FOrderBy && FOrder && FPageVisible[2]) {
    // Must precede SaveToIni, so that the order is stored with the marks from the page. The order
    // is applied even when AutoSave is off, and only the storing is skipped.
    FOrderBy->ApplyMarkTable();
    if (TAmbIniFile* file = ShellUserSettingsFile(); file && FOrder->AutoSave) FOrder->SaveToIni(*file);
  }
  if (FPageVisible[4]) SaveProgramPage();
  return true;
}

void TFormAmbStyle::SaveToolbarPage() {
  // The fonts are common to all windows and are saved whether or not the toolbar page is shown or
  // a style was given.
  CommonStyle->FormFont.SetFont(FFormFont);
  CommonStyle->GridFont.SetFont(FGridFont);
  CommonStyle->SaveToIni();
  if (FStyle && FPageVisible[0]) {
    const int mode = EBarDisplayMode->currentIndex();
    // Reverses the mapping in ReadToolbarPage: entry 1 gives view 2, entry 2 gives view 1 and
    // entry 0 gives view 3.
    FStyle->SetButtonView(mode == 1 ? 2 : mode == 2 ? 1 : 3);
    FStyle->SetFlat(!cbFlat->isChecked());
    FStyle->SetVisible(EVisible->currentIndex() == 1);
    FStyle->SetAlign(StyleAlignOfIndex(EBarAlign->currentIndex()));
    // A docked toolbar leaves the stored floating place and width unchanged.
    if (ButtonBar->isFloating()) {
      FStyle->SetFloatLeft(ButtonBar->x());
      FStyle->SetFloatTop(ButtonBar->y());
      FStyle->SetFloatWidth(ButtonBar->width());
    }
    // With the box ticked, the setters above have received the default style's values, which
    // cbDefClick put into the controls.
    FStyle->SetUseDefault(!pDef->isHidden() && BtnDef->isChecked());
  }
  // Comes last, after both the fonts and the style have their new values.
  RefreshToolbars();
}

void TFormAmbStyle::SaveProgramPage() {
  // Without a store the variables still change for the running program, but the flags and update
  // settings are not written.
  TAmbIniFile* store = ShellSettingsStore();
  const auto keep = [store](QCheckBox* Box, bool& Var, const QString& Section, const char* Key) {
    // A hidden box belongs to an option that is not offered, so its variable and stored value are
    // kept. Being on a tab that is not current does not count as hidden here.
    if (Box->isHidden()) return;
    Var = Box->isChecked();
    if (store) store->WriteInteger(Section, QLatin1String(Key), Var ? 1 : 0);
  };
  const QString aliases = QStringLiteral("Aliases");
  keep(EFltSynchroDates, VarFltSynchroDates, kGlbVar, "VarFltSynchroDates");
  keep(EFltBooleanAsCombo, VarFltBooleanAsCombo, kGlbVar, "VarFltBooleanAsCombo");
  keep(EVarFltSelectByNameFromRef, VarFltSelectByNameFromRef, kGlbVar, "VarFltSelectByNameFromRef");
  keep(eVarFltDefaultAutoSave, VarFltDefaultAutoSave, kGlbVar, "VarFltDefaultAutoSave");
  keep(EGlbControlEnterAsTab, GlbControlEnterAsTab, kGlbVar, "GlbControlEnterAsTab");
  keep(EGlbControlSelectOnClick, GlbControlSelectOnClick, kGlbVar, "GlbControlSelectOnClick");
  keep(EGlbControlRecNotFound, GlbControlRecNotFound, kGlbVar, "GlbControlRecNotFound");
  keep(EGlbMainAskOnExit, GlbMainAskOnExit, kGlbVar, "GlbMainAskOnExit");
  keep(EGlbCalendarBtnOKDown, GlbCalendarBtnOKDown, kGlbVar, "GlbCalendarBtnOKDown");
  keep(EGlbPasswordWithAlias, GlbPasswordWithAlias, aliases, "GlbPasswordWithAlias");
  keep(EGlbPasswordSelectUsers, GlbPasswordSelectUsers, aliases, "GlbPasswordSelectUsers");
  if (store) {
    store->WriteStringUnlessDefault(kBoot, QStringLiteral("UpdateFromFile"), eUpdateFile->text().trimmed(), QString());
    store->WriteStringUnlessDefault(kBoot, QStringLiteral("FtpHost"), EFtpHost->text().trimmed(), FtpDefaultHost);
    store->WriteStringUnlessDefault(kBoot, QStringLiteral("FtpUsername"), EFtpUsername->text().trimmed(), FtpDefaultUser);
    store->WriteStringUnlessDefault(kBoot, QStringLiteral("FtpDir"), EFtpDir->text().trimmed(), FtpDefaultDir);
    WriteFtpPassword(EFtpPassword->text().trimmed(), store);
  }
  if (WordOptionsSwitch) {
    // The Word options bypass keep: SaveWordSettings takes no arguments, so both variables must be
    // set before it is called.
    WordHideCommands = EGlbWordHideWork->isChecked();
    WordHideInfoWindow = EGlbWordHideProgress->isChecked();
    SaveWordSettings();
  }
  if (GridCanExportEnabled()) {
    SetGridCanExport(EGlbGridCanExport->isChecked());
    SetGridCanExportEnabled(true);
    // The value is read back through GridCanExport, so it must be set first.
    if (store) store->WriteInteger(kGlbVar, QStringLiteral("GlbGridCanExport"), GridCanExport() ? 1 : 0);
  }
}

bool TFormAmbStyle::CancelRecord(int CancelMode, TFldsRec* Rec) {
  // The filter page may have changed the filter already and has to restore it. The fonts, toolbar
  // and program options need no undo, because their controls hold copies until SaveRecord.
  if (FFilterPage && FFilter && FPageVisible[3]) FFilterPage->CancelChanges();
  return TChildFormAvto::CancelRecord(CancelMode, Rec);
}

// ---- entries ----

bool StyleWindowShowsProgramPage(const TGridToolBarStyle* Style) {
  // Compares pointers: only the default style object itself brings up the program page, not
  // another style with equal values.
  if (Style != DefaultToolBarStyle) return false;
  // In the Vosk program the current arm must also carry the "Style" switch; with no current arm
  // the answer is false.
  return !VoskProgram() || (CurrentArm() && CurrentArm()->HasSwitch(QStringLiteral("Style")));
}

bool ShowStyleWindow(TGridToolBarStyle* Style) {
  TFormAmbStyle form;
  form.SetToolBarStyle(Style);
  form.SetProgramPageVisible(StyleWindowShowsProgramPage(Style));
  // Columns, sort order and filter belong to a list window, and none is given here.
  for (int page : {1, 2, 3}) form.SetPageVisible(page, false);
  // The form lives on the stack, so the result is taken from the modal run before the form is
  // destroyed.
  return form.ShowModal() == mrOk;
}

void InstallStyleWindowHooks() {
  MainFormHooks::EditCommonStyle = [] { ShowStyleWindow(DefaultToolBarStyle); };
  // The form is returned without a style, order or filter; the caller sets these before showing
  // it.
  GridWindowHooks::CreateSettingsForm = [](QWidget* Owner) -> TAmbForm* { return new TFormAmbStyle(Owner); };
}
