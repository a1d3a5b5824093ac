#pragma once
#include "Prompter.h"

#include <QtCore/QList>
#include <QtCore/QQueue>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <functional>

namespace amb::test {

// A prompter for tests: installed while it lives, answers from queues filled beforehand and
// records every question. A question with no answer left fails the test (and answers No where
// it may, else OK, Cancel or "cancelled").
class ScriptedPrompter : public TAmbPrompter {
public:
  struct Question {
    QString Kind;  // "message", "file", "font"
    QString Text;  // message text, or the file dialog's title
    QString Caption;
    int Flags = 0;
  };

  ScriptedPrompter();
  ~ScriptedPrompter() override;
  ScriptedPrompter(const ScriptedPrompter&) = delete;
  ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

  // The next message box answers Id (IDYES, IDNO, IDOK, ...).
  ScriptedPrompter& Answer(int Id);
  ScriptedPrompter& AnswerYes() { return Answer(IDYES); }
  ScriptedPrompter& AnswerNo() { return Answer(IDNO); }
  // The next file dialog answers Path; an empty path cancels it.
  ScriptedPrompter& AnswerFile(const QString& Path);
  // The next font dialog answers Font.
  ScriptedPrompter& AnswerFont(const QFont& Font);

  const QList<Question>& Asked() const { return FAsked; }
  // The message texts asked, in order.
  QStringList Texts() const;
  int Pending() const { return int(FAnswers.size() + FFiles.size() + FFonts.size()); }
  void Clear();

  int MessageBox(const QString& Text, const QString& Caption, int Flags) override;
  bool SelectFileName(QString& FileName, const QString& Title, const QString& InitialDir,
                      const QString& DefaultExt, const QString& Filter, bool Open) override;
  bool ChooseFont(QFont& Font) override;

  // The last file dialog's folder, extension and filter.
  QString LastInitialDir;
  QString LastDefaultExt;
  QString LastFilter;

private:
  TAmbPrompter* FPrevious;
  QList<Question> FAsked;
  QQueue<int> FAnswers;
  QQueue<QString> FFiles;
  QQueue<QFont> FFonts;
};

// Runs Leave, which leaves an edit window holding what the case typed, and answers "Нет" to the
// "Сохранить?" it must ask, as a clerk who drops the change; other questions of the case's own
// prompter are not touched.
void leaveWithoutSaving(const std::function<void()>& Leave);

}  // namespace amb::test
