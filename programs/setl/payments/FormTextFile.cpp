/*
 * Shows a text file in a maximised window of its own. ShowTextFile creates the form and has
 * LoadFile read the whole file into memory, decode it and hand it to the memo, where long lines
 * scroll instead of wrapping.
 */
#include "FormTextFile.h"

#include "TextCodec.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFontDatabase>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

TFormTextFile::TFormTextFile(QWidget* Parent) : TAmbForm(Parent) {
  setObjectName(QStringLiteral("FormTextFile"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  v->addWidget(Memo);
  resize(900, 600);
}

// On failure it returns before touching the memo or the title, so earlier content stays.
bool TFormTextFile::LoadFile(const QString& FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QString text = TTextCodec::Win1251().Decode(f.readAll());
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Memo->setPlainText(text);
  setWindowTitle(QFileInfo(FileName).fileName());
  return true;
}

void ShowTextFile(const QString& FileName) {
  auto* w = new TFormTextFile;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->LoadFile(FileName);
  w->showMaximized();
}
