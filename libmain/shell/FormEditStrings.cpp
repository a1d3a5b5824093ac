/*
 * Edits or shows a list of lines in a modal text window. EditStringList and ShowLog each build a
 * form on the stack, join the lines into its memo and run it; only EditStringList splits the text
 * back into the caller's list. The log viewer is the editor rewired: its OK button saves to a file
 * instead of closing, and a print button calls PrintLogHook.
 */
#include "FormEditStrings.h"

#include "AmbError.h"
#include "AmbFont.h"
#include "AmbIniFile.h"
#include "DMBmp.h"
#include "Prompter.h"
#include "ShellSettings.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

std::function<void(const QString&, const QStringList&, const QFont&)> PrintLogHook;

namespace {

// Lines that hold nothing but white space become an empty text, so a list of "" and "  " opens as
// an empty memo. Otherwise the text keeps its blank lines and indents, since the trimmed copy
// serves only the test.
QString LinesText(const QStringList& lines) {
  const QString text = lines.join(QLatin1Char('\n'));
  return text.trimmed().isEmpty() ? QString() : text;
}

}  // namespace

TFormEditStrings::TFormEditStrings(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("FormEditStrings"));
  resize(440, 320);
  Memo = new QPlainTextEdit(ClientArea());
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TFont font;
  font.Name = QStringLiteral("Courier New");
  font.Height = -13;
  font.CharSet = 204;
  font.Color = clWindowText;
  font.Style = 0;
  ApplyFontToWidget(Memo, font);
  auto* layout = new QVBoxLayout(ClientArea());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo);

  PanelBtn->setFrameStyle(QFrame::NoFrame);
  PanelBtn->setFixedHeight(29);
  PanelBtn->layout()->setContentsMargins(4, 2, 8, 2);
  // The cast relies on MakeButtonPanel giving the panel a QHBoxLayout; another layout type there
  // would break it here and in TFormEditLog.
  static_cast<QHBoxLayout*>(PanelBtn->layout())->setSpacing(25);
  BtnOk->setText(QStringLiteral("ОК"));
  BtnOk->setMinimumWidth(75);
  BtnCancel->setMinimumWidth(75);
}

TFormEditLog::TFormEditLog(QWidget* Parent) : TFormEditStrings(Parent) {
  setObjectName(QStringLiteral("FormEditLog"));
  Memo->setReadOnly(true);
  // "Файл" saves instead of closing the window.
  disconnect(BtnOk, &QPushButton::clicked, this, nullptr);
  BtnOk->setText(QStringLiteral("Файл"));
  BtnOk->setToolTip(QStringLiteral("Сохранить в файл"));
  // The TEditForm constructor gave this button mrOk; saving must leave the viewer open, so the
  // result is taken back.
  BtnOk->setProperty("ModalResult", mrNone);
  DMBmp->AssignButtonGlyph(49, BtnOk);
  // Must follow the disconnect above, which drops every clicked connection from this button to the
  // form and would take this one too.
  connect(BtnOk, &QPushButton::clicked, this, &TFormEditLog::SaveToFile);
  BtnCancel->setText(QStringLiteral("Выход"));

  BtnPrint = new QPushButton(QStringLiteral("Печать"), PanelBtn);
  BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
  BtnPrint->setToolTip(QStringLiteral("Распечатать лог"));
  BtnPrint->setMinimumSize(BtnOk->minimumSize());
  BtnPrint->setAutoDefault(false);
  DMBmp->AssignButtonGlyph(7, BtnPrint);
  auto* buttons = static_cast<QHBoxLayout*>(PanelBtn->layout());
  buttons->insertWidget(buttons->indexOf(BtnOk), BtnPrint);
  // The layout's spacing is 25, so the spacer is 5 - 25 = -20 and offsets all but 5 of the gap.
  // The index is asked for again because inserting BtnPrint moved BtnOk along by one.
  buttons->insertSpacing(buttons->indexOf(BtnOk), 5 - buttons->spacing());
  // Decided once, when the viewer is built: a hook set later does not enable a viewer already
  // open.
  BtnPrint->setEnabled(bool(PrintLogHook));
  connect(BtnPrint, &QPushButton::clicked, this, [this] {
    if (PrintLogHook) PrintLogHook(windowTitle(), Memo->toPlainText().split(QLatin1Char('\n')), Memo->font());
  });
}

void TFormEditLog::SaveToFile() {
  TAmbIniFile* store = ShellSettingsStore();
  const QString section = ClassNameWithoutT(this);
  const QString key = QStringLiteral("SaveDir");
  const QString lastDir = store ? store->ReadString(section, key, QString()) : QString();
  QString fileName;
  if (!SelectFileName(fileName, QStringLiteral("Файл протокола"), lastDir, QStringLiteral("txt"),
                      QStringLiteral("Текстовый файл *.txt|*.txt"), false))
    return;
  // The folder is remembered before the file is written, so it is kept even when the writing
  // fails.
  if (store) store->WriteStringUnlessDefault(section, key, QFileInfo(fileName).absolutePath(), QString());
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed write
  // leaves an existing file as it was.
  QSaveFile file(fileName);
  QString text = Memo->toPlainText();
  if (!text.isEmpty()) text += QLatin1Char('\n');
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
    throw EAmbError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
}

bool EditStringList(const QString& Caption, QStringList& Lines, bool CanSave) {
  TFormEditStrings form;
  form.setWindowTitle(Caption);
  form.Memo->setPlainText(LinesText(Lines));
  if (!CanSave) {
    form.BtnCancel->setText(QStringLiteral("Выход"));
    form.BtnOk->hide();
  }
  const bool ok = form.ShowModal() == mrOk;
  if (ok && CanSave) {
    const QString text = form.Memo->toPlainText();
    // Splitting an empty text would give a list of one empty string, so a blank text clears the
    // list instead.
    if (text.trimmed().isEmpty()) Lines.clear();
    else Lines = text.split(QLatin1Char('\n'));
  }
  return ok;
}

void ShowLog(const QString& Caption, const QStringList& Lines) {
  if (Lines.isEmpty()) return;
  TFormEditLog form;
  form.setWindowTitle(Caption);
  form.Memo->setPlainText(Lines.join(QLatin1Char('\n')));
  form.Memo->moveCursor(QTextCursor::Start);
  form.ShowModal();
}
