/*
 * Builds the date field and the button row for the report dialogs; connecting the signals is left
 * to the caller.
 */
#include "ReportDialogControls.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPushButton>

QDateEdit* ReportDateEdit(QWidget* Parent, const char* Name, const QDate& Date) {
  auto* e = new QDateEdit(Date, Parent);
  e->setObjectName(QLatin1String(Name));
  e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  e->setCalendarPopup(true);
  return e;
}

// Run and Close are overwritten, whatever they held before. The stretch goes in first, which
// pushes both buttons to the right.
void AddReportButtons(QWidget* Parent, QBoxLayout* Layout, QPushButton*& Run, QPushButton*& Close) {
  auto* h = new QHBoxLayout;
  Run = new QPushButton(QStringLiteral("Составить"), Parent);
  Run->setObjectName(QStringLiteral("BtnRun"));
  Close = new QPushButton(QStringLiteral("Закрыть"), Parent);
  Close->setObjectName(QStringLiteral("BtnClose"));
  h->addStretch(1);
  h->addWidget(Run);
  h->addWidget(Close);
  Layout->addLayout(h);
}
