#pragma once

class QBoxLayout;
class QDate;
class QDateEdit;
class QPushButton;
class QWidget;

// A period bound of the report dialogs: named Name, shown as dd.MM.yyyy, with its calendar.
QDateEdit* ReportDateEdit(QWidget* Parent, const char* Name, const QDate& Date);
// The dialog's "Составить" and "Закрыть" at the right of a row of their own, added to Layout.
void AddReportButtons(QWidget* Parent, QBoxLayout* Layout, QPushButton*& Run, QPushButton*& Close);
