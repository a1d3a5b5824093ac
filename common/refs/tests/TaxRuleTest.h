#pragma once
// What the lists of a rule and its argument (taxes, and the fees made from them) are tested for
// alike.
#include "FldComboBox.h"
#include "FldEdit.h"
#include "GridRefTax.h"
#include "ScriptedPrompter.h"

#include <QtCore/QStringList>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace amb::test {

// The rule and the argument come third and fourth among the shown columns.
inline void ExpectRuleColumns(TGridRefTax& Grid) {
  QStringList columns;
  Grid.GetColumns(columns);
  QStringList visible;
  for (const QString& c : columns)
    if (!c.endsWith(QLatin1String(";v"))) visible << c.section(QLatin1Char(';'), 0, 0);
  ASSERT_GE(visible.size(), 4) << columns.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(visible.at(2), QString::fromUtf8("Ф"));
  EXPECT_EQ(visible.at(3), QString::fromUtf8("Аргумент"));
}

// The rule Operation with the argument 0 chosen in the window.
inline void ChooseRuleWithZero(TFormTax& Form, const char* Operation) {
  Form.EOperation->SelectChoice(-1, QString::fromLatin1(Operation));
  Form.EOperation->Post();
  Form.EArgument->setText(QStringLiteral("0"));
}

// OK refused: the window stays with the focus on the argument; then it is left unsaved.
inline void ExpectArgumentRefused(TFormTax& Form) {
  Form.BtnOk->click();
  EXPECT_TRUE(Form.isVisible());
  EXPECT_EQ(Form.focusWidget(), Form.EArgument);
  leaveWithoutSaving([&] { Form.BtnCancel->click(); });
}

}  // namespace amb::test
