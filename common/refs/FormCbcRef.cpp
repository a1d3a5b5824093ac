/*
 * Extends the common reference window with a row for the short name and a row for the two validity
 * dates, each edit bound to its column by field name. It also watches the code edit for loss of
 * focus and then queues a length check, which shows a message and brings the user back to the
 * code.
 */
#include "FormCbcRef.h"

#include "CbcLoad.h"
#include "DateTimeEdit.h"
#include "FldEdit.h"
#include "Prompter.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

TFormCbcRef::TFormCbcRef(QWidget* Parent) : TFormRef(Parent) {
  auto* row = new QWidget(PMain);
  row->setObjectName(QStringLiteral("pUsrName"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  auto* lUsr = new QLabel(QStringLiteral("Краткое название"), row);
  lUsr->setMinimumWidth(90);
  EUsrNAme = new TFldEdit(row);
  EUsrNAme->setObjectName(QStringLiteral("EUsrNAme"));
  EUsrNAme->SetFieldName(QStringLiteral("UsrNAme"));
  EUsrNAme->SetLabelControl(lUsr);
  h->addWidget(lUsr);
  h->addWidget(EUsrNAme, 1);

  auto* dates = new QWidget(PMain);
  dates->setObjectName(QStringLiteral("pDates"));
  auto* d = new QHBoxLayout(dates);
  d->setContentsMargins(0, 0, 0, 0);
  auto* lBeg = new QLabel(QStringLiteral("Действует с "), dates);
  lBeg->setMinimumWidth(90);
  EBegDAte = new TCustomDateEdit(dates);
  EBegDAte->setObjectName(QStringLiteral("EBegDAte"));
  EBegDAte->SetFieldName(QStringLiteral("BegDAte"));
  EBegDAte->SetLabelControl(lBeg);
  auto* lEnd = new QLabel(QStringLiteral("по"), dates);
  EEndDate = new TCustomDateEdit(dates);
  EEndDate->setObjectName(QStringLiteral("EEndDate"));
  EEndDate->SetFieldName(QStringLiteral("EndDate"));
  EEndDate->SetLabelControl(lEnd);
  d->addWidget(lBeg);
  d->addWidget(EBegDAte);
  d->addWidget(lEnd);
  d->addWidget(EEndDate);
  d->addStretch(1);

  if (auto* main = qobject_cast<QBoxLayout*>(PMain->layout())) {
    main->addWidget(row);
    main->addWidget(dates);
  }
  // The code edit is as wide as the name edit.
  eShifr->setSizePolicy(QSizePolicy::Expanding, eShifr->sizePolicy().verticalPolicy());
  eShifr->installEventFilter(this);
}

// An empty message means the length is accepted. The check may run later than the event that asked
// for it, so the edit is tested again before it gets the focus.
bool TFormCbcRef::CheckShifrLength() {
  const QString message = CbcShifrLengthMessage(eShifr->text());
  if (message.isEmpty()) return true;
  ShowMessage(message);
  if (eShifr->isEnabled() && eShifr->isVisible()) eShifr->setFocus();
  return false;
}

// The zero timer runs the check once control is back in the event loop; with this window as its
// context, the call is dropped if the window is destroyed first. The event is not consumed here
// but goes on to the base class.
bool TFormCbcRef::eventFilter(QObject* Watched, QEvent* Event) {
  // After the common check of the code, which the edit runs on leaving.
  if (Watched == eShifr && Event->type() == QEvent::FocusOut && eShifr->isVisible())
    QTimer::singleShot(0, this, [this] { CheckShifrLength(); });
  return TFormRef::eventFilter(Watched, Event);
}
