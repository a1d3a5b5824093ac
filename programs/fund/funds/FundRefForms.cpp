/*
 * Lets the user edit expense articles and their analytics codes. The article window hosts the
 * analytics grid as its second page, and the grid finds its article through MasterRecord, both to
 * filter its rows and to stamp new ones. That needs a stored key, so the window saves a new
 * article before it opens the page. The analytics window covers the opposite direction: there the
 * article is chosen through a lookup.
 */
#include "FundRefForms.h"

#include "AmbFldRefLookup.h"
#include "AmbPageControl.h"
#include "CustomRef.h"
#include "FldRec.h"
#include "FundRefs.h"
#include "Prompter.h"
#include "SqlUtils.h"
#include "TableRec.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

// ---- TGridParAnRef ----

TGridParAnRef::TGridParAnRef(QWidget* Parent) : TGridSpr(Parent) {}

// The host is recognised by its record name, compared without regard to case. No parent, no master
// record or a record of another table gives 0.
int TGridParAnRef::ArticleKey() {
  const auto* master = dynamic_cast<const TTableRec*>(MasterRecord);
  if (!parentWidget() || !master || master->RecName().compare(QLatin1String("AmbParagraf"), Qt::CaseInsensitive) != 0)
    return 0;
  const TFldRec* id = master->FindField(QStringLiteral("ID"));
  return id ? id->GetAsInteger() : 0;
}

// The host test is repeated rather than asking for a nonzero key: on an article page with key 0
// the condition becomes ParCode=0 instead of dropping out and listing the analytics of other
// articles. For article 17 it is ParCode=17.
void TGridParAnRef::GetWhere(QString& Text) {
  TGridSpr::GetWhere(Text);
  const auto* master = dynamic_cast<const TTableRec*>(MasterRecord);
  if (parentWidget() && master && master->RecName().compare(QLatin1String("AmbParagraf"), Qt::CaseInsensitive) == 0)
    AppendAndCond(Text, Ref()->GetAliasPrefix() + QStringLiteral("ParCode=") + SqlIntLiteral(ArticleKey()));
}

// The base runs first because it receives Action by reference and may change it. A copied row is
// stamped as well as a new one.
void TGridParAnRef::CheckAction(int& Action, const Variant& Key) {
  TGridSpr::CheckAction(Action, Key);
  if (Action != actAdd && Action != actCopy) return;
  const int article = ArticleKey();
  if (article == 0 || !DataRec) return;
  if (TFldRec* f = DataRec->FindField(QStringLiteral("ParCode"))) f->SetAsInteger(article);
}

// ---- TFormPargRef ----

TFormPargRef::TFormPargRef(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Статья расхода");
  Pages = new TAmbPageControl(this);
  Pages->setObjectName(QStringLiteral("PageControl"));
  QWidget* main = Pages->AddPage(QStringLiteral("Статья"), QStringLiteral("TabMain"));
  auto* layout = new QVBoxLayout(main);
  PMain->setParent(main);
  layout->addWidget(PMain);
  layout->addStretch(1);
  // This page stays empty here; GetPageFormClass names the form for index 1, so the order of the
  // AddPage calls matters.
  Pages->AddPage(QStringLiteral("Аналитика"), QStringLiteral("TabAnalitic"));
  AddControl(Pages, 1);
  SetPageControl(Pages);
  resize(560, 380);
}

TFormClass TFormPargRef::GetPageFormClass(int Index) {
  return Index == 1 ? TFormClass::Of<TGridParAnRef>() : TFormClass();
}

// The reference is set before the rights, and both come from the same object.
void TFormPargRef::InitPageForm(TAmbForm* Form, int Index) {
  TFormRef::InitPageForm(Form, Index);
  auto* grid = qobject_cast<TGridParAnRef*>(Form);
  if (!grid) return;
  TParAnRef* ref = ParAnRef();
  grid->SetRef(ref);
  TActionSet rights;
  ref->GetRights(rights);
  grid->SetRights(rights);
}

void TFormPargRef::ActivateCurrentPage() {
  if (PageControl && PageControl->currentIndex() == 1 && IsEditMode(Mode)) {
    // The analytics hang on the article's key: the article's values must be valid, and a new
    // article is stored first.
    const bool ready = ModeIn(ResultMode, {actAdd, actCopy}) ? SaveFromPage() : CheckMandatoryInput();
    if (!ready) {
      // Going back to the first page without the base call leaves the refused page unactivated.
      PageControl->setCurrentIndex(0);
      return;
    }
  }
  TFormRef::ActivateCurrentPage();
}

// ---- TFormParAnRef ----

TFormParAnRef::TFormParAnRef(QWidget* Parent) : TFormRef(Parent) {
  DesignCaption = QStringLiteral("Аналитика");
  auto* row = new QWidget(PMain);
  row->setObjectName(QStringLiteral("PParCode"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  LParCode = new QLabel(QStringLiteral("Статья расходов"), row);
  LParCode->setObjectName(QStringLiteral("LParCode"));
  LParCode->setMinimumWidth(90);
  // The article's name stands beside its code in the row's layout.
  EParCode = NewFldRefLookup(row, QStringLiteral("EParCode"), QStringLiteral("ParCode"), 90);
  h->addWidget(LParCode);
  h->addWidget(EParCode);
  h->addWidget(EParCode->DisplayControl(), 1);
  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) main->addWidget(row);
}

// PargRef() goes through the current database, so one must exist by now. A null Ref leaves the
// lookup as it was.
void TFormParAnRef::SetRef(TCustomRef* Ref) {
  TFormRef::SetRef(Ref);
  if (Ref) EParCode->SetupForRef(PargRef(), BtnOk->minimumWidth(), LParCode, true, 4);
}
