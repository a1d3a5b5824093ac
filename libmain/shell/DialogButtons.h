#pragma once
#include <QtCore/QString>

class QBoxLayout;
class QPushButton;
class QWidget;
class TAmbForm;

// A dialog's closing row at the bottom right, appended to Layout: OK (the default button, result
// mrOk) and Cancel (result mrCancel), named "BtnOk" and "BtnCancel".
void AddOkCancelRow(TAmbForm* Form, QBoxLayout* Layout, const QString& OkCaption, const QString& CancelCaption, QPushButton*& Ok,
                    QPushButton*& Cancel);
// The same row of a plain dialog, what its buttons do left to the dialog.
void AddDialogButtonRow(QWidget* Dialog, QBoxLayout* Layout, const QString& OkCaption, const QString& CancelCaption, QPushButton*& Ok,
                        QPushButton*& Cancel);
