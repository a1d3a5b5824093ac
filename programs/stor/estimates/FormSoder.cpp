#include "FormSoder.h"

#include "AmbDatabase.h"
#include "AmbFormat.h"
#include "AmbIniFile.h"
#include "AmbPageControl.h"
#include "AmbQuery.h"
#include "DisplayFormats.h"
#include "FldRec.h"
#include "FormIssHdr.h"
#include "GridSmLsn.h"
#include "GridSmLst.h"
#include "GridSmLsw.h"
#include "Prompter.h"
#include "QueryUtils.h"
#include "ShellSettings.h"
#include "SmRec.h"
#include "SmSection.h"
#include "SqlUtils.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

namespace {
const QString kWidthSection = QStringLiteral("SmHdr");
const QString kWidthKey = QStringLiteral("pListIssWidth");
}  // namespace

TFormSoder::TFormSoder(QWidget* Parent) : TChildFormAvto(Parent), FIssRec(std::make_unique<TSmIssRec>()) {
  setObjectName(QStringLiteral("FormSoder"));
  DesignCaption = QStringLiteral("Содержание");
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("Splitter"));
  pListIss = new QWidget(split);
  pListIss->setObjectName(QStringLiteral("pListIss"));
  auto* lv = new QVBoxLayout(pListIss);
  lv->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QWidget(pListIss);
  buttons->setObjectName(QStringLiteral("pIssBtn"));
  auto* bl = new QHBoxLayout(buttons);
  bl->setContentsMargins(2, 2, 2, 2);
  auto button = [&](const char* Name, const char* Text, const char* Hint, int Action) {
    auto* b = new QToolButton(buttons);
    b->setObjectName(QString::fromLatin1(Name));
    b->setText(QString::fromUtf8(Text));
    b->setToolTip(QString::fromUtf8(Hint));
    b->setProperty("tag", Action);
    bl->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, Action] { IssBtnClick(Action); });
    return b;
  };
  BtnAdd = button("BtnAdd", "+", "Добавить раздел", actAdd);
  BtnChange = button("BtnChange", "Изм.", "Изменить раздел", actChange);
  BtnDel = button("BtnDel", "−", "Удалить раздел", actDelete);
  bl->addStretch(1);
  lv->addWidget(buttons);
  ListIss = new QTreeWidget(pListIss);
  ListIss->setObjectName(QStringLiteral("ListIss"));
  ListIss->setHeaderHidden(true);
  ListIss->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListIss->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListIss->setExpandsOnDoubleClick(false);
  ListIss->installEventFilter(this);
  lv->addWidget(ListIss, 1);
  pListIss->setMinimumWidth(buttons->sizeHint().width());
  connect(ListIss, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Current) { ListIssChange(Current); });
  connect(ListIss, &QTreeWidget::itemClicked, this, [this] {
    if (TAmbForm* f = PageControl ? GetPageForm(PageControl->currentIndex()) : nullptr) SetFormNeedsRefresh(f, true);
  });
  connect(ListIss, &QTreeWidget::itemDoubleClicked, this, [this] { IssBtnClick(actChange); });

  Pages = new TAmbPageControl(split);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->AddPage(QStringLiteral("Работы"), QStringLiteral("pgWork"));
  Pages->AddPage(QStringLiteral("Материалы"), QStringLiteral("pgNom"));
  Pages->AddPage(QStringLiteral("Вычисляемые значения"), QStringLiteral("pgLst"));
  split->setStretchFactor(1, 1);
  AddControl(split, 1);
  SetPageControl(Pages);
  PanelBtn->hide();

  int width = kDesignWidth;
  if (TAmbIniFile* store = ShellSettingsStore()) width = store->ReadInteger(kWidthSection, kWidthKey, kDesignWidth);
  split->setSizes({std::max(width, pListIss->minimumWidth()), 600});
  resize(760, 420);
}

// A page window closes with its owner, which destroys it without a close of its own.
TFormSoder::~TFormSoder() {
  if (TAmbIniFile* store = ShellSettingsStore()) store->WriteIntegerUnlessDefault(kWidthSection, kWidthKey, pListIss->width(), kDesignWidth);
}

QString TFormSoder::SectionText(int IssNum, const QString& Name, const QString& SumText) {
  return QString::number(IssNum) + QStringLiteral(". ") + Name + QStringLiteral(" (") + SumText + QLatin1Char(')');
}

void TFormSoder::LoadSections() {
  const QSignalBlocker block(ListIss);
  ListIss->setUpdatesEnabled(false);
  ListIss->clear();
  QString sub;
  GetSubType(sub);
  auto* root = new QTreeWidgetItem(ListIss, {sub});
  root->setData(0, Qt::UserRole, 0);
  const int key = MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("HdrKey")) : 0;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  q.SQL().Assign({QStringLiteral("SELECT IssNum,Name,AllSum FROM SmIssues "), QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(key),
                  QStringLiteral("Order By IssNum")});
  if (TryRunQuery(&q, true)) {
    for (q.First(); !q.Eof(); q.Next()) {
      const QString sum = FormatFloat(QStringLiteral("###0.00"), q.Fields(2)->AsFloat()) + FormatSettings().CurrencyString;
      auto* item = new QTreeWidgetItem(root, {SectionText(q.Fields(0)->AsInteger(), q.Fields(1)->AsString().trimmed(), sum)});
      item->setData(0, Qt::UserRole, q.Fields(0)->AsInteger());
    }
    q.Close();
  }
  ListIss->collapseAll();
  ListIss->setUpdatesEnabled(true);
}

int TFormSoder::GetSelectedSection() const {
  QTreeWidgetItem* item = ListIss->currentItem();
  return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TFormSoder::SelectRoot() {
  if (QTreeWidgetItem* root = ListIss->topLevelItem(0)) {
    ListIss->setCurrentItem(root);
    root->setExpanded(true);
  }
}

void TFormSoder::RefreshContents() {
  LoadSections();
  SelectRoot();
  ActivateCurrentPage();
  if (auto* list = GetActiveLineList(); list && list->IsDataSetActive()) list->Reopen();
}

TGridInhList* TFormSoder::GetActiveLineList() {
  return PageControl ? qobject_cast<TGridInhList*>(GetPageForm(PageControl->currentIndex())) : nullptr;
}

void TFormSoder::GetOwnerTableName(const TFormSoder* Contents, QString& Name) {
  Name.clear();
  const auto* rec = Contents ? dynamic_cast<const TTableRec*>(Contents->MasterRecord) : nullptr;
  if (rec) Name = rec->RecName();
}

TFormClass TFormSoder::GetPageFormClass(int Index) {
  switch (Index) {
    case 0: return TFormClass::Of<TGridSmLsw>();
    case 1: return TFormClass::Of<TGridSmLsn>();
    case 2: return TFormClass::Of<TGridSmLst>();
    default: return {};
  }
}

void TFormSoder::InitPageForm(TAmbForm* Form, int Index) {
  TChildFormAvto::InitPageForm(Form, Index);
  if (auto* list = qobject_cast<TGridInhList*>(Form)) {
    list->SetFormSubType(QStringLiteral("FIssue"));
    list->SectionTree = ListIss;
    list->SetMasterRecord(MasterRecord);
  }
}

bool TFormSoder::GetPageActions(TAmbForm* Form, int Index, TActionSet& Result, TFldsRec* Rec, int PageMode) {
  const bool editing = TChildFormAvto::GetPageActions(Form, Index, Result, Rec, PageMode);
  if (Index == 0 || Index == 1) Result.set(actSort);
  return editing;
}

void TFormSoder::OpenPageForm(TAmbForm* Form, int Index, TFldsRec* Rec, int PageMode) {
  TChildFormAvto::OpenPageForm(Form, Index, Rec, PageMode);
}

TFldsRec* TFormSoder::GetPageRecord(int Index) {
  (void)Index;
  return MasterRecord;
}

void TFormSoder::GetPageKeyFields(int Index, QString& Names) {
  (void)Index;
  Names = QStringLiteral("HdrKey");
}

void TFormSoder::SetMasterRecord(TFldsRec* Rec) {
  TChildFormAvto::SetMasterRecord(Rec);
  if (!Rec) return;
  LoadSections();
  SelectRoot();
}

void TFormSoder::ShowRecord(int NewMode, TFldsRec* Rec) {
  // The header belongs to the owner window: this one neither stores nor locks it.
  SetMode(NewMode);
  SetMasterRecord(Rec);
  ApplyModeToControls();
  setVisible(true);
  ActivateCurrentPage();
}

void TFormSoder::SetModified(bool Value) {
  TChildFormAvto::SetModified(Value);
  if (auto* owner = qobject_cast<TChildFormAvto*>(ListWindow.data()); owner && Value) owner->SetModified(true);
}

void TFormSoder::ActivateCurrentPage() {
  TChildFormAvto::ActivateCurrentPage();
  if (TAmbForm* f = PageControl ? GetPageForm(PageControl->currentIndex()) : nullptr) SetFormNeedsRefresh(f, true);
}

void TFormSoder::ApplyModeToControls() {
  TChildFormAvto::ApplyModeToControls();
  pListIss->setEnabled(true);
  UpdateSectionButtons();
}

void TFormSoder::CheckModeOrAbort() {
  TChildFormAvto::CheckModeOrAbort();
  ApplyModeToControls();
}

void TFormSoder::UpdateSectionButtons() {
  const bool editing = !ModeIn(Mode, {actDelete, actView});
  BtnAdd->setEnabled(editing);
  const bool section = GetSelectedSection() != 0;
  BtnChange->setEnabled(editing && section);
  BtnDel->setEnabled(editing && section);
}

void TFormSoder::ListIssChange(QTreeWidgetItem* Current) {
  (void)Current;
  // While the tree is rebuilt only the final selection counts.
  if (FReselect) return;
  if (auto* list = GetActiveLineList(); list && list->isVisible() && list->IsDataSetActive()) list->Reopen();
  UpdateSectionButtons();
}

void TFormSoder::IssBtnClick(int Action) {
  if (ModeIn(Mode, {actDelete, actView})) return;
  // A section hangs on its header's key: a new header is stored first.
  if (auto* owner = qobject_cast<TChildFormAvto*>(ListWindow.data());
      owner && MasterRecord && FieldIntOf(MasterRecord, QStringLiteral("HdrKey")) == 0 && !owner->SaveFromPage())
    return;
  const int hdr = MasterRecord ? FieldIntOf(MasterRecord, QStringLiteral("HdrKey")) : 0;
  if (hdr == 0) return;
  FIssRec->ClearValues();
  if (TFldRec* f = FIssRec->FindField(QStringLiteral("HdrCode"))) f->SetAsInteger(hdr);
  if (Action == actAdd) {
    TAmbQuery q;
    q.SetDatabaseName(CurrentDatabaseName());
    q.SQL().Assign({QStringLiteral("SELECT MAX(IssNum) MIssNum FROM SmIssues"), QStringLiteral("WHERE HdrCode=") + SqlIntLiteral(hdr)});
    if (!TryRunQuery(&q, true)) return;
    const int n = q.Fields(0)->AsInteger() + 1;
    q.Close();
    FIssRec->FindField(QStringLiteral("IssNum"))->SetAsInteger(n);
    if (TSmSection* s = EstimateSection()) {
      if (TFldRec* f = FIssRec->FindField(QStringLiteral("Cft"))) f->SetAsFloat(s->GetWorkCoefficient(n));
      if (TFldRec* f = FIssRec->FindField(QStringLiteral("WrkType"))) f->SetAsInteger(s->GetWorkType(n));
    }
  } else {
    const int n = GetSelectedSection();
    if (n == 0) return;
    FIssRec->FindField(QStringLiteral("IssNum"))->SetAsInteger(n);
    if (!FIssRec->Read()) {
      ShowMessage(QStringLiteral("Невозможно прочитать запись!"));
      return;
    }
  }
  const int selected = [this] {
    QTreeWidgetItem* c = ListIss->currentItem();
    return c && c->parent() ? c->parent()->indexOfChild(c) + 1 : 0;
  }();
  auto form = std::make_unique<TFormIssHdr>(this);
  form->HdrCode = hdr;
  form->SetModeAndRecord(Action, FIssRec.get());
  if (form->ShowModal() != mrOk) return;
  QTreeWidgetItem* root = ListIss->topLevelItem(0);
  FReselect = true;
  FReselectIndex = Action == actAdd ? (root ? root->childCount() : 0) + 1 : selected;
  LoadSections();
  root = ListIss->topLevelItem(0);
  const int last = root ? root->childCount() : 0;
  if (FReselectIndex > last) FReselectIndex = last;
  if (root) {
    root->setExpanded(true);
    ListIss->setCurrentItem(FReselectIndex == 0 ? root : root->child(FReselectIndex - 1));
  }
  FReselect = false;
  ListIssChange(ListIss->currentItem());
  ListIss->setFocus();
  SetModified(true);
}

bool TFormSoder::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == ListIss && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    int action = 0;
    if (k->key() == Qt::Key_Insert) action = actAdd;
    else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) action = actChange;
    else if (k->key() == Qt::Key_Delete) action = actDelete;
    if (action != 0 && k->modifiers() == Qt::NoModifier) {
      IssBtnClick(action);
      return true;
    }
  }
  return TChildFormAvto::eventFilter(Watched, Event);
}
