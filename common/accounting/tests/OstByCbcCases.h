#pragma once
// The cases shared by the lists of balances by CBC: a new row saved as its edit window's OK saves
// it, and rows repeating the six values of another refused.
#include "AmbError.h"
#include "FldRec.h"
#include "OstByCbc.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>
#include <functional>
#include <vector>

namespace ostbycbctest {

// Opens the filled row Rec as a new one in a Form, sets its account to Acc as typed, then checks
// and saves it as its OK does; BetweenCheckAndSave runs between the two. Stamped tells whether
// the saved row came back with the server's change date.
template <class Form>
bool SaveAsNew(TOstByCbcRec& Rec, const char* Acc, const std::function<void()>& BetweenCheckAndSave, bool& Stamped) {
  Form form;
  try {
    form.SetModeAndRecord(actAdd, &Rec);
  } catch (const EAbort&) {
    return false;
  }
  SetFieldOf(Rec, QStringLiteral("Acc"), Acc ? Variant(QString::fromLatin1(Acc)) : Variant());
  // The editor shows what the user typed; the check posts it into the record.
  form.EAcc->ShowFieldValue();
  if (!form.CheckBeforeSave()) {
    form.CancelRecord(actNone, &Rec);
    return false;
  }
  if (BetweenCheckAndSave) BetweenCheckAndSave();
  const bool saved = form.SaveRecord(form.ResultMode, &Rec);
  if (!saved) form.CancelRecord(actNone, &Rec);
  else Stamped = !Rec.FieldByName(QStringLiteral("ChgDate"))->IsNull();
  return saved;
}

// A row that must be refused: opened with the account OpenAcc, saved with Acc; with
// OtherSavesFirst another workstation stores the same six values between the check and the save.
struct TRepeatCase {
  const char* Name;
  const char* OpenAcc;
  const char* Acc;
  bool OtherSavesFirst;
};

// Each case saved through Save(OpenAcc, Acc, BetweenCheckAndSave) is refused with the one message
// Duplicate; OtherSaves stores the other workstation's row.
inline void ExpectRepeatsRefused(amb::test::ScriptedPrompter& Prompter, const std::vector<TRepeatCase>& Cases, const QString& Duplicate,
                                 const std::function<bool(const char*, const char*, const std::function<void()>&)>& Save,
                                 const std::function<void()>& OtherSaves) {
  for (const TRepeatCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    Prompter.Clear();
    Prompter.Answer(IDOK);
    EXPECT_FALSE(Save(c.OpenAcc, c.Acc, [&c, &OtherSaves] {
      if (c.OtherSavesFirst) OtherSaves();
    }));
    EXPECT_EQ(Prompter.Texts(), QStringList{Duplicate});
  }
}

}  // namespace ostbycbctest
