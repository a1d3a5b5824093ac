/*
 * Installs itself as the program's prompter and answers dialogs from three first-in, first-out
 * queues, one each for message boxes, files and fonts. A dialog is logged in FAsked before its
 * queue is looked at, so an unexpected one is recorded too. Scripts can nest: each puts back the
 * prompter it displaced, so they must be destroyed in reverse order of creation.
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace amb::test {

ScriptedPrompter::ScriptedPrompter() : FPrevious(SetPrompter(this)) {}

ScriptedPrompter::~ScriptedPrompter() {
  SetPrompter(FPrevious == this ? nullptr : FPrevious);
  EXPECT_EQ(Pending(), 0) << "answers scripted but never asked for";
}

ScriptedPrompter& ScriptedPrompter::Answer(int Id) {
  FAnswers.enqueue(Id);
  return *this;
}

ScriptedPrompter& ScriptedPrompter::AnswerFile(const QString& Path) {
  FFiles.enqueue(Path);
  return *this;
}

ScriptedPrompter& ScriptedPrompter::AnswerFont(const QFont& Font) {
  FFonts.enqueue(Font);
  return *this;
}

QStringList ScriptedPrompter::Texts() const {
  QStringList texts;
  for (const Question& q : FAsked)
    if (q.Kind == QLatin1String("message")) texts << q.Text;
  return texts;
}

// Dropping unused answers also keeps the destructor's Pending check from failing; the three Last
// fields keep their values.
void ScriptedPrompter::Clear() {
  FAsked.clear();
  FAnswers.clear();
  FFiles.clear();
  FFonts.clear();
}

int ScriptedPrompter::MessageBox(const QString& Text, const QString& Caption, int Flags) {
  FAsked.append({QStringLiteral("message"), Text, Caption, Flags});
  if (FAnswers.isEmpty()) {
    ADD_FAILURE() << "unexpected message box: " << Text.toStdString();
    // "Нет" to a yes-no-cancel question lets the window it keeps open go, so the failed case ends.
    const int buttons = Flags & 0xF;
    // The mask keeps only the button set: flags 0x24 give 4, MB_YESNO, so the answer is IDNO.
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : buttons == MB_OK ? IDOK : IDCANCEL;
  }
  return FAnswers.dequeue();
}

bool ScriptedPrompter::SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                                      const QString& DefaultExt, const QString& Filter, bool Open) {
  FAsked.append({QStringLiteral("file"), Title, QString(), Open ? 1 : 0});
  LastInitialDir = InitialDir;
  LastDefaultExt = DefaultExt;
  LastFilter = Filter;
  if (FFiles.isEmpty()) {
    ADD_FAILURE() << "unexpected file dialog: " << Title.toStdString();
    return false;
  }
  const QString path = FFiles.dequeue();
  // The empty entry is used up and FileName keeps the caller's value.
  if (path.isEmpty()) return false;
  FileName = path;
  return true;
}

bool ScriptedPrompter::ChooseFont(QFont& Font) {
  FAsked.append({QStringLiteral("font"), Font.family(), QString(), 0});
  if (FFonts.isEmpty()) {
    ADD_FAILURE() << "unexpected font dialog";
    return false;
  }
  Font = FFonts.dequeue();
  return true;
}

void leaveWithoutSaving(const std::function<void()>& Leave) {
  // This queue holds a single No: a second message box fails the test, and if none is asked both
  // the text comparison and the destructor's check fail.
  ScriptedPrompter leave;
  leave.AnswerNo();
  Leave();
  EXPECT_EQ(leave.Texts(), QStringList{QStringLiteral("Сохранить?")});
}

}  // namespace amb::test
