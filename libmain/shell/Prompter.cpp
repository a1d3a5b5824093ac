/*
 * Puts questions, messages, file choices and font choices to the user through one current prompter
 * object. The free functions call Prompter(), which gives the object set by SetPrompter or else
 * the built-in Qt one, so a replacement takes effect from the next call. For a message box the
 * flags are split into button set, icon and default button, and the answer comes back as the ID
 * stored on the pressed button. InstallPrompterHooks leads the database layer's hooks along the
 * same path and needs to run before those hooks are used.
 */
#include "Prompter.h"

#include "AmbHooks.h"
#include "StrUtils.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

// Made on first use and kept until the process ends, so its address stays valid for those who hold
// it.
TQtPrompter& QtPrompter() {
  static TQtPrompter prompter;
  return prompter;
}

// Null stands for the Qt prompter. The pointer is not owned: whoever sets an object must keep it
// alive until it is replaced.
TAmbPrompter* GPrompter = nullptr;

struct TButtonDef {
  int Id;
  const char16_t* Text;
  QMessageBox::ButtonRole Role;
};

// The order of each list matters: the default-button flag counts positions in it. The low four
// bits choose the set, and an unknown value gives a lone OK, so the list is never empty.
QList<TButtonDef> ButtonsOf(int flags) {
  const TButtonDef ok{IDOK, u"ОК", QMessageBox::AcceptRole};
  const TButtonDef cancel{IDCANCEL, u"Отмена", QMessageBox::RejectRole};
  const TButtonDef yes{IDYES, u"Да", QMessageBox::YesRole};
  const TButtonDef no{IDNO, u"Нет", QMessageBox::NoRole};
  const TButtonDef abort{IDABORT, u"Прервать", QMessageBox::RejectRole};
  const TButtonDef retry{IDRETRY, u"Повторить", QMessageBox::AcceptRole};
  const TButtonDef ignore{IDIGNORE, u"Пропустить", QMessageBox::AcceptRole};
  switch (flags & 0xF) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
  }
}

}  // namespace

// With a null Parent the caller must delete the box. The flags are read by hex digit: 0x124 is
// MB_YESNO (0x4), MB_ICONQUESTION (0x20) and MB_DEFBUTTON2 (0x100).
QMessageBox* TQtPrompter::CreateMessageBox(const QString& Text, const QString& Caption, int Flags,
                                           QWidget* Parent) {
  auto* box = new QMessageBox(Parent);
  box->setWindowTitle(Caption);
  box->setText(Text);
  switch (Flags & 0xF0) {
    case MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: break;
  }
  const QList<TButtonDef> defs = ButtonsOf(Flags);
  QList<QPushButton*> buttons;
  for (const TButtonDef& def : defs) {
    QPushButton* b = box->addButton(QString::fromUtf16(def.Text), def.Role);
    // The ID travels on the button itself, because QMessageBox reports custom buttons by pointer
    // and not by these codes.
    b->setProperty("AmbId", def.Id);
    buttons.append(b);
  }
  // 0x124 gives index 1, "Нет" in a Yes/No box. An index past the end falls back to the first
  // button, as with MB_DEFBUTTON3 on a lone OK.
  const int defIndex = (Flags & 0xF00) >> 8;
  box->setDefaultButton(buttons.value(defIndex, buttons.first()));
  // Esc answers as the platform's box did: Cancel where there is one, OK on a lone OK, else nothing.
  for (QPushButton* b : buttons)
    if (b->property("AmbId").toInt() == IDCANCEL) box->setEscapeButton(b);
  if (buttons.size() == 1) box->setEscapeButton(buttons.first());
  return box;
}

int TQtPrompter::MessageBox(const QString& Text, const QString& Caption, int Flags) {
  QMessageBox* box = CreateMessageBox(Text, Caption, Flags, QApplication::activeWindow());
  box->exec();
  // This answer holds when the box reports no clicked button; for a lone OK it becomes IDOK.
  int id = IDCANCEL;
  if (QAbstractButton* clicked = box->clickedButton()) id = clicked->property("AmbId").toInt();
  else if ((Flags & 0xF) == MB_OK) id = IDOK;
  // The clicked button belongs to the box, so its ID has to be read before this.
  delete box;
  return id;
}

QStringList TQtPrompter::NameFilters(const QString& Filter) {
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken in pairs, and a last description without a mask is dropped.
  // "Images|*.jpg;*.png" becomes "Images (*.jpg *.png)", since Qt separates masks by spaces. An
  // empty Filter gives an empty list.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
  }
  return filters;
}

bool TQtPrompter::SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                                 const QString& DefaultExt, const QString& Filter, bool Open) {
  QFileDialog dialog(QApplication::activeWindow(), Title, InitialDir);
  // Qt wants this option set before the other properties of the dialog.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Saving must accept a name that does not exist yet, opening must not.
  dialog.setFileMode(Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(DefaultExt);
  const QStringList filters = NameFilters(Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!FileName.isEmpty()) dialog.selectFile(FileName);
  // FileName is written only after this check, so a cancelled dialog leaves the caller's value
  // alone.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = dialog.selectedFiles().first();
  return true;
}

bool TQtPrompter::ChooseFont(QFont& Font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, Font, QApplication::activeWindow());
  // Font changes only when the user confirmed.
  if (ok) Font = chosen;
  return ok;
}

TAmbPrompter* Prompter() { return GPrompter ? GPrompter : &QtPrompter(); }

TAmbPrompter* SetPrompter(TAmbPrompter* NewPrompter) {
  // Prompter() is never null, so the result can be handed back to SetPrompter to restore the
  // earlier state, even when that was the Qt one.
  TAmbPrompter* old = Prompter();
  GPrompter = NewPrompter;
  return old;
}

int AppMessageBox(const QString& Text, const QString& Caption, int Flags) {
  return Prompter()->MessageBox(Text, Caption, Flags);
}

bool AskYesNo(const QString& Text, const QString& Caption, bool DefaultYes) {
  const int flags = MB_YESNO | MB_ICONQUESTION | (DefaultYes ? MB_DEFBUTTON1 : MB_DEFBUTTON2);
  // Any answer but IDYES counts as No, including the IDCANCEL of a box closed without a button.
  return AppMessageBox(Text, Caption, flags) == IDYES;
}

void ShowMessage(const QString& Text) {
  AppMessageBox(Text, QGuiApplication::applicationDisplayName(), MB_OK);
}

bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                    const QString& DefaultExt, const QString& Filter, bool Open) {
  return Prompter()->SelectFileName(FileName, Title, InitialDir, DefaultExt, Filter, Open);
}

void InstallPrompterHooks() {
  // The hook finds the prompter when it is called, so a later SetPrompter works here without
  // installing again. Unlike the version hooks, these replace whatever was set before.
  AmbHooks::AskYesNo = [](const QString& question, const QString& caption, bool defaultYes) {
    return AskYesNo(question, caption, defaultYes);
  };
  AmbHooks::ShowMessage = [](const QString& message) { ShowMessage(message); };
  // The system clipboard carries one text in every encoding its readers ask for.
  ClipboardHooks().SetText = [](const QString& Text) { QGuiApplication::clipboard()->setText(Text); };
  // The clipboard is fetched at each call, so the application object must exist by then, not yet
  // at installation.
  ClipboardHooks().GetText = [] { return QGuiApplication::clipboard()->text(); };
}
