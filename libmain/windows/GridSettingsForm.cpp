/*
 * Shows the settings of a list window on four pages and writes them back when it closes with OK.
 * The setters bring in the style, list window, sort order and filter, and build the embedded pages
 * on first use. CloseQuery decides whether closing is allowed, then either calls Save or cancels
 * the filter page's changes. FPageVisible is shared by these steps: a hidden page is neither
 * checked nor saved.
 */
#include "GridSettingsForm.h"

#include "AmbIniFile.h"
#include "CustomDBFlt.h"
#include "GridColsSet.h"
#include "GridOrderBy.h"
#include "GridTemplate.h"
#include "GridToolBarStyle.h"
#include "SetOrder.h"
#include "ShellSettings.h"

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TGridSettingsForm::TGridSettingsForm(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("GridSettingsForm"));
  setWindowTitle(QStringLiteral("Настройка таблицы"));
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(PageControl, 1);
  const auto page = [this](const char* name) {
    auto* w = new QWidget(PageControl);
    w->setObjectName(QLatin1String(name));
    return w;
  };
  PgGrid = page("PgGrid");
  PgCols = page("PgCols");
  PgSort = page("PgSort");
  PgFlt = page("PgFlt");
  // The tab positions 0 to 3 are also the page numbers in FPageVisible and SetPageVisible, so the
  // sequence of these calls must not change.
  PageControl->addTab(PgGrid, QStringLiteral("Панель управления таблицей"));
  PageControl->addTab(PgCols, QStringLiteral("Настройка колонок"));
  PageControl->addTab(PgSort, QStringLiteral("Сортировка"));
  PageControl->addTab(PgFlt, QStringLiteral("Фильтр"));

  auto* form = new QFormLayout(PgGrid);
  EVisible = new QComboBox(PgGrid);
  EVisible->setObjectName(QStringLiteral("EVisible"));
  EVisible->addItems({QStringLiteral("на правую кнопку мыши"), QStringLiteral("всегда")});
  EBarAlign = new QComboBox(PgGrid);
  EBarAlign->setObjectName(QStringLiteral("EBarAlign"));
  EBarAlign->addItems({QStringLiteral("Снизу"), QStringLiteral("Сверху"), QStringLiteral("Слева"), QStringLiteral("Справа"),
                       QStringLiteral("Без привязки")});
  EBarDisplayMode = new QComboBox(PgGrid);
  EBarDisplayMode->setObjectName(QStringLiteral("EBarDisplayMode"));
  EBarDisplayMode->addItems({QStringLiteral("Текст и картинки"), QStringLiteral("Картинки"), QStringLiteral("Текст")});
  cbFlat = new QCheckBox(QStringLiteral("Рельефные кнопки"), PgGrid);
  cbFlat->setObjectName(QStringLiteral("cbFlat"));
  form->addRow(EVisible);
  form->addRow(EBarAlign);
  form->addRow(EBarDisplayMode);
  form->addRow(cbFlat);
  // Position and button relief are offered only when the toolbar is set to be visible all the
  // time.
  connect(EVisible, &QComboBox::currentIndexChanged, this, [this](int index) {
    EBarAlign->setVisible(index == 1);
    cbFlat->setVisible(index == 1);
  });

  auto* flt = new QVBoxLayout(PgFlt);
  EFltCall = new QCheckBox(QStringLiteral("Вызывать фильтр перед показом таблицы"), PgFlt);
  EFltCall->setObjectName(QStringLiteral("EFltCall"));
  flt->addWidget(EFltCall);
  flt->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnOk = new QPushButton(QStringLiteral("Применить"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnCancel = new QPushButton(QStringLiteral("Отмена"), this);
  BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
  buttons->addWidget(BtnOk);
  buttons->addWidget(BtnCancel);
  layout->addLayout(buttons);
  SetButtonModalResult(BtnOk, mrOk);
  SetButtonModalResult(BtnCancel, mrCancel);
  resize(560, 420);
}

TGridSettingsForm::~TGridSettingsForm() = default;

QWidget* TGridSettingsForm::Page(int Index) const {
  switch (Index) {
    case 0: return PgGrid;
    case 1: return PgCols;
    case 2: return PgSort;
    case 3: return PgFlt;
    default: return nullptr;
  }
}

void TGridSettingsForm::SetToolBarStyle(TGridToolBarStyle* Style) {
  FStyle = Style;
  if (!Style) return;
  EVisible->setCurrentIndex(Style->GetVisible() ? 1 : 0);
  const int aligns[] = {4, 1, 0, 2, 3};  // style's 0 floating, 1 top, 2 bottom, 3 left, 4 right
  // Values above 4 are treated as 4. A style value of 3, left, gives list position 2, "Слева".
  EBarAlign->setCurrentIndex(aligns[std::min<int>(Style->GetAlign(), 4)]);
  const quint8 view = Style->GetButtonView();
  // View 2 selects pictures, 1 selects text, and other values select text with pictures; Save
  // holds the reverse mapping.
  EBarDisplayMode->setCurrentIndex(view == 2 ? 1 : view == 1 ? 2 : 0);
  // The box is captioned as raised buttons, the opposite of the style's flat flag, hence the
  // negation here and in Save.
  cbFlat->setChecked(!Style->GetFlat());
}

void TGridSettingsForm::SetListWindow(TGridCustomDataSet* Window) {
  // The embedded window is created once; later calls leave it as it is.
  if (!Window || FColsSet) return;
  FColsSet = new TGridColsSet(PgCols);
  FColsSet->Embed(PgCols);
  FColsSet->BtnSelect->setVisible(false);
  FColsSet->SetListWindow(Window);
}

void TGridSettingsForm::SetSortOrder(TSetOrder* Order) {
  FOrder = Order;
  if (!Order || FOrderBy) return;
  // The user's stored order first, so the page shows what the list uses.
  if (TAmbIniFile* file = ShellUserSettingsFile(); file && Order->AutoSave && !Order->Loaded()) Order->LoadFromIni(*file);
  FOrderBy = new TGridOrderBy(PgSort);
  FOrderBy->Embed(PgSort);
  FOrderBy->BtnSelect->setVisible(false);
  FOrderBy->SetOrder(Order);
}

void TGridSettingsForm::SetPageVisible(int Page, bool Visible) {
  if (Page < 0 || Page > 3) return;
  // The flag is kept separately from the tab because CloseQuery and Save consult it.
  FPageVisible[Page] = Visible;
  PageControl->setTabVisible(Page, Visible);
}

bool TGridSettingsForm::GetPageVisible(int Page) { return Page >= 0 && Page <= 3 && FPageVisible[Page]; }

void TGridSettingsForm::SetActivePage(int Page) {
  if (GetPageVisible(Page)) PageControl->setCurrentIndex(Page);
}

void TGridSettingsForm::SetToolbarPageCaption(const QString& Caption) { PageControl->setTabText(0, Caption); }

bool TGridSettingsForm::GetCallFilter() { return EFltCall->isChecked(); }

void TGridSettingsForm::SetCallFilter(bool Value) { EFltCall->setChecked(Value); }

void TGridSettingsForm::SetFilter(TCustomDBFlt* Filter) {
  FFilter = Filter;
  // The filter page comes from a hook and is made once. Without the hook, or when it returns null,
  // the page holds just the check box.
  if (!FFilterPage && ListFilterHooks::CreateFilterPage) {
    FFilterPage.reset(ListFilterHooks::CreateFilterPage(PgFlt));
    // Position 1 lies between the check box and the stretch added in the constructor.
    if (FFilterPage) static_cast<QVBoxLayout*>(PgFlt->layout())->insertWidget(1, FFilterPage->PageWidget(), 1);
  }
  if (FFilterPage) FFilterPage->SetFilter(Filter);
}

void TGridSettingsForm::CloseQuery(bool& CanClose) {
  TAmbForm::CloseQuery(CanClose);
  const bool filterPage = FFilterPage && FFilter && FPageVisible[3];
  // A failed field check keeps the window open, and then neither Save nor CancelChanges runs, so
  // the user's input stays for correction.
  if (CanClose && ModalResult() == mrOk && filterPage && !FFilterPage->CheckFields()) CanClose = false;
  if (CanClose && ModalResult() == mrOk) Save();
  if (CanClose && ModalResult() != mrOk && filterPage) FFilterPage->CancelChanges();
}

void TGridSettingsForm::Save() {
  if (FStyle && FPageVisible[0]) {
    const int mode = EBarDisplayMode->currentIndex();
    // List positions 0, 1 and 2 become views 3, 2 and 1.
    FStyle->SetButtonView(mode == 1 ? 2 : mode == 2 ? 1 : 3);
    FStyle->SetFlat(!cbFlat->isChecked());
    FStyle->SetVisible(EVisible->currentIndex() == 1);
    const quint8 aligns[] = {2, 1, 3, 4, 0};
    // This table reverses the one in SetToolBarStyle: position 2, "Слева", becomes 3. The clamp
    // turns a missing selection, -1, into position 0, which is bottom.
    FStyle->SetAlign(aligns[std::clamp(EBarAlign->currentIndex(), 0, 4)]);
    FStyle->SetUseDefault(false);
  }
  if (FOrderBy && FOrder && FPageVisible[2]) {
    // The rows must reach the order before it is written, or the file would receive the previous
    // sort.
    FOrderBy->ApplyMarkTable();
    if (TAmbIniFile* file = ShellUserSettingsFile(); file && FOrder->AutoSave) FOrder->SaveToIni(*file);
  }
  RefreshToolbars();
}
