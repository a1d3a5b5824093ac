// The legal entity edit window: the INN + KPP warning, the bank by BIC, the registration box, the
// private person, the layout that follows the table's columns and the second layout under DAB.
#include "AmbDatabase.h"
#include "AmbFldRefLookup.h"
#include "AmbFormList.h"
#include "AmbPageControl.h"
#include "Bank.h"
#include "CustomArm.h"
#include "DataSet.h"
#include "Firm.h"
#include "FldComboBox.h"
#include "FldEdit.h"
#include "FormFrm.h"
#include "GridSpr.h"
#include "GuiTest.h"
#include "PgConnection.h"
#include "RefPopup.h"
#include "Prompter.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "WindowActions.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

const char* kRows =
    "TRUNCATE Firm, AmbBank;"
    "INSERT INTO AmbBank (ID, Name, Del, MFO, Kabank) VALUES"
    " (7, 'Второй банк', 0, '044525000', '30101810000000000002'),"
    " (3, 'Первый банк', 0, '044525000', '30101810000000000001');"
    "INSERT INTO Firm (code, shifr, name, del, path, flggrp, Kind, Inn, KPP, NameBank, MFO, Kabank, GuidID) VALUES"
    " (1, 'A', 'Альфа', 0, '\\', ' ', 0, '7701000001', '770101001', 'Первый банк', '044525000',"
    " '30101810000000000001', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'),"
    " (2, 'B', 'Бета', 0, '\\', ' ', 0, '7702000002', '770201001', NULL, NULL, NULL, NULL),"
    " (3, 'C', 'Иванов И.И.', 0, '\\', ' ', 2, NULL, NULL, NULL, NULL, NULL, NULL);";

class FormFrmTest : public ::testing::Test {
protected:
  void SetUp() override { Start({}, QString()); }
  void TearDown() override {
    Grid.reset();
    Arm.reset();
    ResetBankState();
    ResetFirmState();
    FreeCurrentDatabase();
  }
  void Start(const QStringList& Switches, const QString& ExtraSql) {
    ResetFirmState();
    ResetBankState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    if (!ExtraSql.isEmpty()) Admin->Exec(ExtraSql);
    Db = amb::test::OpenCurrentOnTest();
    if (!FormList()) CreateFormList();
    InstallPrompterHooks();
    InstallRefWindowHooks();
    Arm = std::make_unique<TCustomArm>();
    Arm->Switches = Switches;
    Arm->SetAsCurrent();
    TCustomRef* ref = FirmRef();
    ref->SetFlgZoom(false);
    ref->ShowTree = false;
    ref->BasePath = ref->GetRootPath();
    Grid = std::make_unique<TGridSpr>();
    Grid->SetRef(ref);
    Grid->resize(700, 400);
    Grid->show();
  }
  // Runs Action on row Code (0: where the list stands); the window gets Body, then OK unless
  // Body closed it. True when the window closed through OK.
  // Body runs in the window, then OK unless Ok is off; a window still open is left, and what
  // Body typed there (Typed) is dropped by "Нет" to the question.
  bool Edit(int Action, int Code, const std::function<void(TFormFrm&)>& Body, bool Ok = true, bool Typed = false) {
    if (Code) {
      EXPECT_TRUE(Grid->GetDataSet()->Locate(QStringLiteral("code"), Variant(Code), 0)) << Code;
    }
    bool seen = false, saved = false;
    amb::test::onModal([&](QWidget* Window) {
      auto* form = qobject_cast<TFormFrm*>(Window);
      if (!form) {
        ADD_FAILURE() << "no legal entity window";
        Window->close();
        return;
      }
      seen = true;
      Body(*form);
      if (Ok && form->isVisible()) form->BtnOk->click();
      saved = Ok && !form->isVisible();
      if (form->isVisible() && Typed)
        amb::test::leaveWithoutSaving([form] { form->BtnCancel->click(); });
      else if (form->isVisible())
        form->BtnCancel->click();
    });
    Grid->PerformAction(Action, true);
    EXPECT_TRUE(seen) << "action " << Action;
    return saved;
  }
  QString Scalar(const QString& Sql) { return Admin->Scalar(Sql); }
  static void Type(TFldEdit* Edit, const QString& Text) {
    Edit->setText(Text);
    Edit->PostToField();
  }
  std::unique_ptr<amb::pg::PgConnection> Admin;
  TAmbDatabase* Db = nullptr;
  std::unique_ptr<TCustomArm> Arm;
  std::unique_ptr<TGridSpr> Grid;
};

const QString kAskPair = U("Пара \"ИНН\"+\"КПП\" уже задействована у других юр.лиц\r\nЖелаете исправить?");

// The reference opens this window; the row's own INN + KPP never counts as a duplicate.
TEST_F(FormFrmTest, OwnPairAndUniquePairSaveWithoutQuestion) {
  EXPECT_EQ(FirmRef()->GetEditFormClass(), &TFormFrm::staticMetaObject);
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(Edit(actChange, 1, [](TFormFrm& f) { f.eName->setText(U("Альфа-М")); }));
  EXPECT_TRUE(Edit(actAdd, 0, [](TFormFrm& f) {
    f.eShifr->setText(QStringLiteral("D"));
    f.eName->setText(U("Дельта"));
    f.eInn->setText(QStringLiteral("7701000001"));
    f.eKPP->setText(QStringLiteral("770102001"));
  }));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT name FROM Firm WHERE code = 1")), U("Альфа-М"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM Firm WHERE shifr = 'D'")), QStringLiteral("1"));
}

// A pair another row has: "Да" goes back to the INN and saves nothing, "Нет" saves the duplicate.
TEST_F(FormFrmTest, UsedPairAsks) {
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes().AnswerNo();
  bool focusedInn = false;
  EXPECT_TRUE(Edit(actAdd, 0, [&](TFormFrm& f) {
    f.eShifr->setText(QStringLiteral("E"));
    f.eName->setText(U("Эпсилон"));
    f.eInn->setText(QStringLiteral("7702000002"));
    f.eKPP->setText(QStringLiteral("770201001"));
    f.BtnOk->click();
    EXPECT_TRUE(f.isVisible()) << "Да keeps the window";
    focusedInn = f.focusWidget() == f.eInn;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM Firm WHERE shifr = 'E'")), QStringLiteral("0"));
  }));
  EXPECT_TRUE(focusedInn);
  EXPECT_EQ(prompter.Texts(), (QStringList{kAskPair, kAskPair}));
  ASSERT_EQ(prompter.Asked().size(), 2);
  EXPECT_EQ(prompter.Asked().at(0).Caption, U("Дублирование"));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM Firm WHERE Inn = '7702000002'")), QStringLiteral("2"));
}

// A second private person without INN and KPP is a duplicate pair (empty matches empty); the
// hidden INN and KPP are not required.
TEST_F(FormFrmTest, PrivatePersonsWithoutInnWarn) {
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerNo();
  EXPECT_TRUE(Edit(actAdd, 0, [](TFormFrm& f) {
    f.eShifr->setText(QStringLiteral("F"));
    f.eName->setText(U("Петров П.П."));
    f.EKind->setCurrentIndex(2);
    emit f.EKind->activated(2);
    EXPECT_FALSE(f.eInn->isVisible());
  }));
  EXPECT_EQ(prompter.Texts(), QStringList{kAskPair});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT Kind FROM Firm WHERE shifr = 'F'")), QStringLiteral("2"));
}

// INN and KPP are required while saving only: leaving them empty is no error until OK.
TEST_F(FormFrmTest, InnAndKppRequiredOnSave) {
  amb::test::ScriptedPrompter prompter;
  prompter.Answer(IDOK);
  EXPECT_FALSE(Edit(actAdd, 0, [](TFormFrm& f) {
    EXPECT_FALSE(f.eInn->Required);
    f.eShifr->setText(QStringLiteral("G"));
    f.eName->setText(U("Гамма"));
    f.BtnOk->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.eInn->Required) << "only while the check runs";
  }, false, true));
  ASSERT_FALSE(prompter.Texts().isEmpty());
  EXPECT_TRUE(prompter.Texts().at(0).startsWith(U("Обязательный ввод!"))) << prompter.Texts().at(0).toStdString();
}

// "Частное лицо" hides the bank requisites, INN and KPP at once; another kind shows them again.
TEST_F(FormFrmTest, PrivatePersonHidesBankPanel) {
  Edit(actChange, 2, [](TFormFrm& f) {
    EXPECT_TRUE(f.PRecv->isVisible());
    EXPECT_EQ(f.EKind->count(), 3);
    EXPECT_EQ(f.EKind->itemText(2), U("Частное лицо"));
    f.EKind->setCurrentIndex(2);
    emit f.EKind->activated(2);
    EXPECT_FALSE(f.PRecv->isVisible());
    EXPECT_FALSE(f.eInn->isVisible());
    EXPECT_FALSE(f.eKPP->isVisible());
    f.EKind->setCurrentIndex(1);
    emit f.EKind->activated(1);
    EXPECT_TRUE(f.PRecv->isVisible());
    EXPECT_TRUE(f.eInn->isVisible());
  }, false, true);
  Edit(actView, 3, [](TFormFrm& f) { EXPECT_FALSE(f.PRecv->isVisible()) << "a stored private person"; }, false);
}

// A typed BIC fills the bank from the reference (the lower key of two); a filled
// correspondent account is replaced only after the question.
TEST_F(FormFrmTest, BicFillsBank) {
  amb::test::ScriptedPrompter prompter;
  prompter.AnswerYes();
  Edit(actChange, 2, [](TFormFrm& f) {
    EXPECT_NE(f.eNameBank->Button(), nullptr) << "the bank-name editor chooses from the bank list";
    f.eKabank->setText(QStringLiteral("111"));
    f.eKabank->PostToField();
    Type(f.eMFO, QStringLiteral("044525000"));
    EXPECT_EQ(f.eNameBank->text(), U("Первый банк"));
    EXPECT_EQ(f.eKabank->text(), QStringLiteral("30101810000000000001"));
  });
  EXPECT_EQ(prompter.Texts(), QStringList{U("Кор. счет банка уже установлен! Заменить?")});
  EXPECT_EQ(Scalar(QStringLiteral("SELECT NameBank || '|' || Kabank FROM Firm WHERE code = 2")),
            U("Первый банк|30101810000000000001"));
}

// The bank-name editor's button takes the bank matching the typed name with all its requisites.
TEST_F(FormFrmTest, BankChosenByName) {
  Edit(actChange, 2, [](TFormFrm& f) {
    f.eNameBank->setText(U("Второй"));
    f.eNameBankButtonClick();
    EXPECT_EQ(f.eNameBank->text(), U("Второй банк"));
    EXPECT_EQ(f.eMFO->text(), QStringLiteral("044525000"));
    EXPECT_EQ(f.eKabank->text(), QStringLiteral("30101810000000000002"));
  }, false, true);
}

// The registration box: a copy starts unregistered, ticked, and gets its own GUID on save; a
// registered row and the view never show the box; unticked, nothing is registered.
TEST_F(FormFrmTest, RegistrationBox) {
  EXPECT_TRUE(Edit(actCopy, 1, [](TFormFrm& f) {
    EXPECT_TRUE(f.eRegister->isVisible());
    EXPECT_TRUE(f.eRegister->isChecked());
    f.eShifr->setText(QStringLiteral("A2"));
    f.eKPP->setText(QStringLiteral("770109001"));
  }));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM Firm WHERE shifr = 'A2' AND GuidID IS NOT NULL"
                                  " AND GuidID <> (SELECT GuidID FROM Firm WHERE code = 1)")),
            QStringLiteral("1"));
  Edit(actChange, 1, [](TFormFrm& f) { EXPECT_FALSE(f.eRegister->isVisible()); }, false);
  Edit(actView, 2, [](TFormFrm& f) { EXPECT_FALSE(f.eRegister->isVisible()); }, false);
  EXPECT_TRUE(Edit(actChange, 2, [](TFormFrm& f) {
    EXPECT_TRUE(f.eRegister->isVisible());
    f.eRegister->setChecked(false);
  }));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GuidID IS NULL FROM Firm WHERE code = 2")), QStringLiteral("t"));
  EXPECT_TRUE(Edit(actChange, 2, [](TFormFrm&) {}));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT GuidID IS NULL FROM Firm WHERE code = 2")), QStringLiteral("f"));
}

// "Через кого": the requisites of the chosen legal entity, read only; the page comes first when
// the row has one.
TEST_F(FormFrmTest, ThroughWhomPage) {
  Admin->Exec(QStringLiteral("UPDATE Firm SET CorFirm = 1 WHERE code = 2"));
  Edit(actChange, 2, [](TFormFrm& f) {
    EXPECT_EQ(f.PageControl1->currentWidget(), f.pgCorFirm);
    f.ECorFirmUpdateDisplayControl();
    ASSERT_FALSE(f.CorFirmEdits.isEmpty());
    EXPECT_EQ(f.CorFirmEdits.at(0)->text(), U("Первый банк"));
    EXPECT_TRUE(f.CorFirmEdits.at(0)->isReadOnly());
    f.ECorFirm->SetKeyValue(Variant(3));
    f.ECorFirmUpdateDisplayControl();
    EXPECT_EQ(f.CorFirmEdits.at(0)->text(), QString()) << "a person without a bank";
  }, false);
  Edit(actChange, 1, [](TFormFrm& f) { EXPECT_EQ(f.PageControl1->currentWidget(), f.pageRecv); }, false);
}

// The first layout, grabbed for a person to look at.
TEST_F(FormFrmTest, FirstLayoutScreen) {
  Admin->Exec(U("UPDATE Firm SET FullName = 'ООО \"Бета\"', FIO = 'Бетов Б.Б.', address = 'г. Москва, ул. Лесная, 1',"
                " Phone = '123-45-67', Country = 'Россия', City = 'Москва', Account = '40702810000000000002',"
                " NameBank = 'Первый банк', MFO = '044525000', Kabank = '30101810000000000001' WHERE code = 2"));
  Edit(actChange, 2, [](TFormFrm& f) {
    EXPECT_FALSE(f.DabLayout());
    EXPECT_EQ(f.eInn->parentWidget(), f.pCor);
    EXPECT_TRUE(f.Panel1->isVisible());
    EXPECT_EQ(f.eNameClr, nullptr);
    EXPECT_NE(f.eSubAccount, nullptr) << "the table has SubAccount";
    EXPECT_EQ(f.lAddress->text(), U("Адрес (юр.)"));
    EXPECT_NE(f.eAddress->findChild<TPopupMenu_*>(), nullptr) << "the address references' menu";
    f.resize(640, f.sizeHint().height());
    EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/firm-edit.png")));
  }, false);
}

// Under DAB: INN and KPP on the code line, the cash centre's name and BIC above the bank
// manager, country and city among the bank requisites.
TEST_F(FormFrmTest, SecondLayoutUnderDab) {
  Grid.reset();
  FreeCurrentDatabase();
  Start({QStringLiteral("DAB")}, QString());
  Admin->Exec(U("UPDATE Firm SET FullName = 'ООО \"Бета\"', FIO = 'Бетов Б.Б.', address = 'г. Москва, ул. Лесная, 1',"
                " Country = 'Россия', City = 'Москва', NameClr = 'ГРКЦ ГУ Банка России', MFOClr = '044583001'"
                " WHERE code = 2"));
  Edit(actChange, 2, [](TFormFrm& f) {
    EXPECT_TRUE(f.DabLayout());
    EXPECT_EQ(f.eInn->parentWidget(), f.pShifr);
    EXPECT_EQ(f.eKPP->parentWidget(), f.pShifr);
    EXPECT_TRUE(f.eInn->isVisible());
    EXPECT_FALSE(f.Panel1->isVisible());
    EXPECT_EQ(f.eCountry->parentWidget(), f.PRecv);
    ASSERT_NE(f.eNameClr, nullptr);
    EXPECT_EQ(f.eNameClr->text(), U("ГРКЦ ГУ Банка России"));
    EXPECT_EQ(f.eMFOClr->text(), QStringLiteral("044583001"));
    // The new editors come in the tab order just before the bank manager.
    EXPECT_EQ(f.eMFOClr->nextInFocusChain(), f.eCountry);
    EXPECT_EQ(f.eCity->nextInFocusChain(), f.eBankManager);
    EXPECT_LT(f.eNameClr->geometry().top(), f.eBankManager->geometry().top());
    f.resize(640, f.sizeHint().height());
    EXPECT_TRUE(amb::test::grabPng(&f, amb::test::screensFolder() + QStringLiteral("/firm-edit-dab.png")));
  }, false);
}

// A table lacking the optional columns: the window opens and hides exactly their editors.
class FormFrmColumnsTest : public FormFrmTest {
protected:
  void SetUp() override {
    Start({}, QStringLiteral("ALTER TABLE Firm DROP COLUMN Kind, DROP COLUMN ShortName, DROP COLUMN Okato,"
                             " DROP COLUMN OKTMO, DROP COLUMN PrimBuh, DROP COLUMN FAddress, DROP COLUMN RgnCode,"
                             " DROP COLUMN CorFirm, DROP COLUMN SubAccount, DROP COLUMN BPCode, DROP COLUMN OFKCode,"
                             " DROP COLUMN BuhDol, DROP COLUMN BuhFIO, DROP COLUMN KasFIO, DROP COLUMN GuidID"));
  }
};

TEST_F(FormFrmColumnsTest, MissingColumnsHideTheirEditors) {
  Edit(actChange, 2, [](TFormFrm& f) {
    const QList<QWidget*> hidden{f.EKind, f.EShortName, f.EOkato, f.EOKTMO, f.ePrimBuh, f.pnFAddress, f.pRegion,
                                 f.EBPCode, f.EOFKCode, f.EBuhDol, f.EBuhFIO, f.EKasFIO, f.eRegister};
    // Hidden by the window itself, whether or not its page is in front.
    auto hiddenHere = [](QWidget* W) {
      QWidget* strip = W->parentWidget();
      return W->isHidden() || (strip->objectName().endsWith(QLatin1String("Strip")) && strip->isHidden());
    };
    for (QWidget* w : hidden) EXPECT_TRUE(hiddenHere(w)) << w->objectName().toStdString();
    EXPECT_EQ(f.eSubAccount, nullptr);
    EXPECT_FALSE(f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.pgCorFirm)));
    const QList<QWidget*> shown{f.eName, f.EFullName, f.eInn, f.eKPP, f.eFIO, f.eAddress, f.PRecv, f.eNameBank,
                                f.eMFO, f.eBankManager, f.el_id, f.eFIO_R};
    for (QWidget* w : shown) EXPECT_FALSE(hiddenHere(w)) << w->objectName().toStdString();
    EXPECT_EQ(f.lAddress->text(), U("Адрес"));
    // Without the kind, INN and KPP move one place left.
    EXPECT_LT(f.eInn->geometry().left(), f.eKPP->geometry().left());
    EXPECT_LE(f.eInn->geometry().left(), f.eFIO->geometry().left() + 1);
  }, false);
  amb::test::ScriptedPrompter prompter;
  EXPECT_TRUE(Edit(actChange, 2, [](TFormFrm& f) { f.eName->setText(U("Бета-2")); }));
  EXPECT_EQ(Scalar(QStringLiteral("SELECT name FROM Firm WHERE code = 2")), U("Бета-2"));
}

}  // namespace

namespace {

// A table without a code column: the code line stays for the group flag, at its left edge.
class FormFrmNoShifrTest : public FormFrmTest {
protected:
  void SetUp() override {
    ResetFirmState();
    ResetBankState();
    Admin = std::make_unique<amb::pg::PgConnection>(amb::test::TestDatabase::Instance().ConnInfo());
    Admin->Exec(U(kRows));
    Admin->Exec(QStringLiteral("ALTER TABLE Firm DROP COLUMN shifr"));
    Db = amb::test::OpenCurrentOnTest();
    InstallPrompterHooks();
  }
};

TEST_F(FormFrmNoShifrTest, GroupFlagKeepsTheCodeLine) {
  TCustomRef* ref = FirmRef();
  ASSERT_TRUE(ref->ReadByCode(Variant(2)));
  std::unique_ptr<TFormFrm> form(TChildFormAvto::CreateForRecord<TFormFrm>(nullptr, actView, ref->Record()));
  form->SetRef(ref);
  EXPECT_FALSE(form->pShifr->isHidden());
  EXPECT_TRUE(form->eShifr->isHidden());
  EXPECT_FALSE(form->eFlgGrp->isHidden());
  EXPECT_EQ(form->pShifr->layout()->indexOf(form->eFlgGrp), 0);
  EXPECT_EQ(form->eName->text(), U("Бета"));
}

}  // namespace
