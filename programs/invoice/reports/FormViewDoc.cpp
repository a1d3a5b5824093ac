/*
 * Puts an invoice list and a payment list, both owned by the caller, into one modal window with a
 * vertical splitter. ViewDocLists moves each given list into its panel, limits its actions and
 * opens it, then takes the lists out again after the modal loop.
 */
#include "FormViewDoc.h"

#include "FormDataSet.h"
#include "WindowActions.h"

#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

TFormViewDoc::TFormViewDoc(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormViewDoc"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  const auto panel = [this](const char* Name) {
    auto* p = new QWidget(Splitter1);
    p->setObjectName(QLatin1String(Name));
    p->setLayout(new QVBoxLayout);
    p->layout()->setContentsMargins(0, 0, 0, 0);
    Splitter1->addWidget(p);
    return p;
  };
  pBill = panel("pBill");
  pPay = panel("pPay");
  box->addWidget(Splitter1);
  resize(900, 640);
}

// A single list gets the whole window: both panels start hidden, only those that receive a list
// are shown, and the splitter handle appears only between two lists.
void ViewDocLists(TFormDataSet* BillList, TFormDataSet* PayList) {
  if (!BillList && !PayList) return;
  TFormViewDoc view;
  view.pBill->hide();
  view.pPay->hide();
  view.Splitter1->handle(1)->setVisible(BillList && PayList);
  view.setWindowTitle(BillList && PayList ? QStringLiteral("Счета_фактуры сверху  - Платежи снизу ")
                                          : BillList ? QStringLiteral("Счета_фактуры") : QStringLiteral("Платежи"));
  const auto place = [&view](TFormDataSet* List, QWidget* Panel) {
    List->SetMasterWindow(&view);
    List->Embed(Panel);
    Panel->layout()->addWidget(List);
    Panel->show();
    // Has to come before Reopen below, or the list could still ask for its filter.
    List->AskFilter = false;
    TActionSet actions;
    // Starts from the list's own actions and only removes the editing ones, so whatever else it
    // offers stays.
    List->GetActions(actions);
    for (int a : {actAdd, actChange, actDelete, actCopy}) actions.reset(size_t(a));
    List->SetActions(actions);
    List->Reopen();
  };
  if (BillList) place(BillList, view.pBill);
  if (PayList) place(PayList, view.pPay);
  view.ShowModal();
  // The lists belong to the caller: they leave the window before it goes.
  for (TFormDataSet* list : {BillList, PayList})
    if (list) {
      list->SetQueryActive(false);
      list->hide();
      // The layout made the list a child of the panel, and Qt deletes children with their parent.
      list->setParent(nullptr);
    }
}
