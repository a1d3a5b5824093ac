/*
 * Signs marked equipment objects again for one cause, date and comment. ResignMarkedObjects drives
 * it: the dialog fills the answers kept for the run, then ResignObjects takes the keys in order,
 * each in its own transaction, and passes each signed key to the callback. The first object that
 * can't be signed ends the loop, and those signed before it stay signed.
 */
#include "EngResign.h"

#include "AmbDatabase.h"
#include "AmbQuery.h"
#include "DateEdit.h"
#include "EngEquipment.h"
#include "EngRecords.h"
#include "EngTransaction.h"
#include "FldRec.h"
#include "Prompter.h"
#include "SelectPanel.h"
#include "StrUtils.h"

#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kCauseRef = 608;

}  // namespace

// A function-local static, so callers share one set of answers, and the next dialog opens with it.
TResignAnswers& ResignAnswers() {
  static TResignAnswers answers;
  return answers;
}

TFormFltTcoHst::TFormFltTcoHst(QWidget* Parent) : TEditForm(Parent) {
  setObjectName(QStringLiteral("FormFltTcoHst"));
  setWindowTitle(QStringLiteral("Переподписать по причине"));
  BtnOk->setText(QStringLiteral("Выполнить"));
  auto* form = new QFormLayout(ClientArea());
  pCauCode = new TSelectPanel(ClientArea());
  pCauCode->setObjectName(QStringLiteral("pCauCode"));
  pCauCode->SetWithLabel(true);
  pCauCode->SetSprNums({kCauseRef});
  pCauCode->setMinimumWidth(360);
  form->addRow(QStringLiteral("Причина"), pCauCode);
  eComm = new QLineEdit(ClientArea());
  eComm->setObjectName(QStringLiteral("eComm"));
  eComm->setMaxLength(255);
  form->addRow(QStringLiteral("Комментарий"), eComm);
  eHstDate = new TDateEdit(ClientArea());
  eHstDate->setObjectName(QStringLiteral("eHstDate"));
  form->addRow(QStringLiteral("Дата"), eHstDate);
}

bool TFormFltTcoHst::Execute(TResignAnswers& Answers) {
  pCauCode->SetValues(kCauseRef, QString(), Answers.CauName, Answers.CauShifr, Answers.CauCode);
  eHstDate->SetDate(Answers.Used && !Answers.Date.IsZero() ? Answers.Date : TDateTime::Today());
  eComm->setText(Answers.Comm);
  // Cancel returns before any assignment, so the answers of the previous use stay whole.
  if (ShowModal() != mrOk) return false;
  Answers.CauCode = pCauCode->SelectedCode();
  Answers.CauName = pCauCode->Name();
  Answers.CauShifr = pCauCode->Shifr();
  Answers.Date = eHstDate->Date();
  Answers.Comm = eComm->text();
  Answers.Used = true;
  return true;
}

int ResignObjects(TAmbQuery* Query, const std::vector<int>& ObjKeys, const TResignAnswers& Answers,
                  const std::function<void(int)>& Unmark) {
  int signedCount = 0;
  TEngObjAprRec apr(Query->DatabaseName());
  for (const int key : ObjKeys) {
    TEngObjRec obj(Query->DatabaseName());
    if (!obj.ReadByKey(Variant(key))) {
      ShowMessage(QStringLiteral("Не могу прочитать запись"));
      break;
    }
    int last = 0;
    TDateTime lastDate;
    if (!LastSigning(Query, key, last, lastDate)) {
      ShowMessage(QStringLiteral("Не могу прочитать историю"));
      break;
    }
    if (last == 0) {
      ShowMessage(QStringLiteral("Объект не подписан"));
      break;
    }
    // The new signing must be strictly later than the latest one: after a signing on the 10th, the
    // 10th is refused and the 11th passes.
    if (lastDate >= Answers.Date) {
      ShowMessage(QStringLiteral("Есть история за ") + DateToStrDmy(lastDate));
      break;
    }
    // Restore, refresh and signing commit together: a failure leaves the desk as it was.
    QString failure = QStringLiteral("Рабочий стол не восстановился");
    // failure is captured by reference: it names the restore until that step succeeds and the
    // signing from then on, so the message below tells which half failed.
    const bool done = RunEngTransaction(Query, [&]() -> bool {
      if (!RestoreWorkDesk(Query, apr, key, last)) return false;
      failure = QStringLiteral("Объект не переподписывается");
      QStringList lines;
      RefreshDeskFromNomenclature(lines, key);
      RecalcEquipmentWeights(lines, false, key);
      Query->Close();
      // The statements collected in lines run here, ahead of ObjectEquipmentTotal, so that the
      // weight stored with the signing is that of the refreshed equipment.
      RunQueryLines(Query, false, lines);
      TEngObjHstRec hst(Query->DatabaseName());
      hst.FieldByName(QStringLiteral("ObjCode"))->SetAsInteger(key);
      hst.FieldByName(QStringLiteral("HstDate"))->SetAsDateTime(Answers.Date);
      hst.FieldByName(QStringLiteral("Wgh"))->SetAsFloat(ObjectEquipmentTotal(Query, key, 0));
      hst.FieldByName(QStringLiteral("CauCode"))->SetAsInteger(Answers.CauCode);
      hst.FieldByName(QStringLiteral("Comm"))->SetAsString(Answers.Comm);
      return SignEquipment(Query, apr, hst) != 0;
    });
    if (!done) {
      ShowMessage(failure);
      break;
    }
    if (Unmark) Unmark(key);
    ++signedCount;
  }
  return signedCount;
}

bool ResignMarkedObjects(const std::vector<int>& ObjKeys, const std::function<void(int)>& Unmark, QWidget* Parent) {
  TFormFltTcoHst form(Parent);
  if (!form.Execute(ResignAnswers())) return false;
  TAmbQuery q;
  q.SetDatabaseName(CurrentDatabaseName());
  // One signed object is enough for true: if two of five were signed before a failure, the list
  // has changed and the caller must refresh it.
  if (ResignObjects(&q, ObjKeys, ResignAnswers(), Unmark) == 0) return false;
  ShowMessage(QStringLiteral("Операция выполнена успешно"));
  return true;
}
