#include "edit/dialogs/object_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "edit/dialog_number.h"
#include "edit/dialogs/qt_editor_host.h"
#include "modal_driver.h"
#include "tests/support/case_names.h"

namespace zeph {
namespace {

using test::ModalDriver;

class QtEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "object_dialogs_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
        // The offscreen platform's notice about size hints says nothing about the dialogs.
        previous_ = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (text.contains("propagateSizeHints")) return;
                if (previous_) previous_(type, context, text);
            });
    }
    void TearDown() override { delete app_; }

  private:
    QApplication* app_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
};
[[maybe_unused]] ::testing::Environment* const kQt =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::string Utf8(const QString& s) { return s.toStdString(); }

// What happened when the user typed `texts` and pressed OK.
struct Outcome {
    bool accepted = false;
    std::string message;         // the warning, if one came
    QWidget* focused = nullptr;  // focus after the warning
    bool whole_text_selected = false;
    bool box_ok = false;  // caption, icon, single OK button, modal over the dialog
};

// Types the texts into their inputs and presses OK. When `rejected`, expects one warning box,
// dismisses it, notes the focus and cancels.
Outcome Submit(ObjectDialog& dlg, const std::map<int, QString>& texts, bool rejected) {
    Outcome out;
    ModalDriver driver(3000);
    driver.OnDialog([&](QWidget*) {
        for (const auto& [id, text] : texts) dlg.Edit(id)->setText(text);
        dlg.Button(IDOK)->click();
    });
    if (rejected) {
        driver.OnMessageBox([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            out.message = Utf8(box->text());
            out.box_ok = box->windowTitle() == "Zeph" && box->icon() == QMessageBox::Warning &&
                         box->buttons().size() == 1 && box->button(QMessageBox::Ok) != nullptr &&
                         box->parentWidget() == &dlg;
            box->button(QMessageBox::Ok)->click();
        });
        driver.OnDialog([&](QWidget*) {
            out.focused = QApplication::focusWidget();
            if (auto* edit = qobject_cast<QLineEdit*>(out.focused)) {
                out.whole_text_selected = edit->selectedText() == edit->text();
            }
            dlg.Button(IDCANCEL)->click();
        });
    }
    out.accepted = dlg.DoModal();
    return out;
}

// Valid texts for every input of a dialog, to vary one at a time.
std::map<int, QString> ValidTexts(const ObjectDialog& dlg) {
    std::map<int, QString> texts;
    for (const DialogControl& c : dlg.Template().controls) {
        if (c.kind == ControlKind::Edit) texts[c.id] = "10";
    }
    return texts;
}

// Texts in the point-charge input (-100000 to 100000).
struct InputCase {
    const char* text;
    std::optional<double> accepted;
    const char* message;  // when rejected
};
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << test::Quoted(c.text);
    if (c.accepted) {
        *os << " accepted as " << test::Shortest(*c.accepted);
    } else {
        *os << " rejected: " << c.message;
    }
}

class ChargeInputTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(ChargeInputTest, AcceptedOrRejectedWithTheMessage) {
    const InputCase& c = GetParam();
    CChargeDlg dlg;
    dlg.m_charge = 1000;
    const Outcome out = Submit(dlg, {{1000, QString::fromUtf8(c.text)}}, !c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(out.accepted);
        EXPECT_EQ(dlg.m_charge, *c.accepted);
    } else {
        EXPECT_FALSE(out.accepted);
        EXPECT_EQ(out.message, c.message);
        EXPECT_TRUE(out.box_ok);
        EXPECT_EQ(out.focused, dlg.Edit(1000));
        EXPECT_TRUE(out.whole_text_selected);
    }
}

constexpr const char* kNaN = "数字を入力してください。";
constexpr const char* kChargeRange = "-100000 から 100000 までの数字を入力してください。";

INSTANTIATE_TEST_SUITE_P(
    Inputs, ChargeInputTest,
    ::testing::Values(InputCase{"", std::nullopt, kNaN}, InputCase{"0", 0.0, ""},
                      InputCase{" 0 ", 0.0, ""}, InputCase{"0.0", 0.0, ""},
                      InputCase{"-0", std::nullopt, kNaN}, InputCase{"+0", std::nullopt, kNaN},
                      InputCase{".0", std::nullopt, kNaN}, InputCase{"12abc", std::nullopt, kNaN},
                      InputCase{"1,000", std::nullopt, kNaN}, InputCase{"１２", std::nullopt, kNaN},
                      InputCase{"0x10", std::nullopt, kNaN}, InputCase{"nan", std::nullopt, kNaN},
                      InputCase{"inf", std::nullopt, kNaN}, InputCase{"1e3", 1000.0, ""},
                      InputCase{"12\t ", 12.0, ""}, InputCase{"100000", 100000.0, ""},
                      InputCase{"-100000", -100000.0, ""},
                      InputCase{"100000.5", std::nullopt, kChargeRange},
                      InputCase{"1e6", std::nullopt, kChargeRange},
                      InputCase{"1e999", std::nullopt, kChargeRange}),
    [](const auto& info) {
        return test::SpelledName(info.param.text) +
               (info.param.accepted ? "_accepted" : "_rejected");
    });

// Every input takes its bounds and refuses what lies just beyond them, naming the bounds.
TEST(DialogBoundsTest, EveryInputTakesItsBoundsAndRefusesBeyond) {
    struct Input {
        int dialog;
        int id;
        double minimum, maximum;
    };
    const Input inputs[] = {
        {IDD_CHARGE, 1000, -100000, 100000}, {IDD_START, 1000, -100, 100},
        {IDD_START, 1002, -100, 100},        {IDD_START, 1003, -1000, 1000},
        {IDD_START, 1004, 1, 1000},          {IDD_START, 1001, 1, 1000},
        {IDD_START, 1005, 0, 100},           {IDD_GOAL, 1003, 1, 100},
        {IDD_FIELD, 1000, -100000, 100000},  {IDD_FIELD, 1003, 3, 500},
    };
    auto make = [](int dialog) -> std::unique_ptr<ObjectDialog> {
        switch (dialog) {
            case IDD_CHARGE:
                return std::make_unique<CChargeDlg>();
            case IDD_START:
                return std::make_unique<CStartDlg>();
            case IDD_GOAL:
                return std::make_unique<CGoalDlg>();
            default:
                return std::make_unique<CFieldDlg>();
        }
    };
    for (const Input& f : inputs) {
        SCOPED_TRACE(testing::Message() << f.dialog << "/" << f.id);
        for (double v : {f.minimum, f.maximum}) {
            auto dlg = make(f.dialog);
            auto texts = ValidTexts(*dlg);
            texts[f.id] = QString::fromStdString(FormatDialogNumber(v));
            EXPECT_TRUE(Submit(*dlg, texts, false).accepted);
        }
        for (double v : {f.minimum - 0.01, f.maximum + 0.01}) {
            auto dlg = make(f.dialog);
            auto texts = ValidTexts(*dlg);
            texts[f.id] = QString::fromStdString(FormatDialogNumber(v));
            const Outcome out = Submit(*dlg, texts, true);
            EXPECT_EQ(out.message, RangeMessage(f.minimum, f.maximum));
            EXPECT_EQ(out.focused, dlg->Edit(f.id));
        }
    }
}

TEST(DialogValidationTest, RegionRadiusBelowThree) {
    CFieldDlg dlg;
    const Outcome out = Submit(dlg, {{1000, "100"}, {1003, "2.9"}}, true);
    EXPECT_EQ(out.message, "3 から 500 までの数字を入力してください。");
    EXPECT_EQ(out.focused, dlg.Edit(1003));
}

TEST(DialogValidationTest, FirstFailingInputInBindingOrderIsReported) {
    {
        CStartDlg dlg;
        auto texts = ValidTexts(dlg);
        texts[1000] = "abc";  // x velocity
        texts[1005] = "500";  // drag, also wrong
        const Outcome out = Submit(dlg, texts, true);
        EXPECT_EQ(out.message, kNaN);
        EXPECT_EQ(out.focused, dlg.Edit(1000));
    }
    {
        CFieldDlg dlg;  // the radius stands first, the strength is checked first
        const Outcome out = Submit(dlg, {{1003, "1"}, {1000, "x"}}, true);
        EXPECT_EQ(out.message, kNaN);
        EXPECT_EQ(out.focused, dlg.Edit(1000));
    }
}

TEST(DialogValidationTest, ConfirmedValuesLandInTheirMembers) {
    CStartDlg dlg;
    const Outcome out = Submit(
        dlg, {{1000, "1"}, {1002, "2"}, {1003, "3"}, {1004, "4"}, {1001, "5"}, {1005, "6"}}, false);
    ASSERT_TRUE(out.accepted);
    EXPECT_EQ(dlg.m_vx, 1);
    EXPECT_EQ(dlg.m_vy, 2);
    EXPECT_EQ(dlg.m_charge, 3);
    EXPECT_EQ(dlg.m_ax, 4);
    EXPECT_EQ(dlg.m_ay, 5);
    EXPECT_EQ(dlg.m_drag, 6);
}

TEST(QtEditorHostTest, CancelAfterARejectedValueChangesNothing) {
    QWidget owner;
    int invalidations = 0;
    QtEditorHost host(&owner, [&] { ++invalidations; });
    StartDlgData data{1, 2, 3, 4, 5, 6};
    {
        ModalDriver driver(3000);
        driver
            .OnDialog([](QWidget* w) {
                auto* dlg = static_cast<TemplateDialog*>(w);
                dlg->Edit(1000)->setText("7");  // valid, read before the bad one
                dlg->Edit(1002)->setText("bad");
                dlg->Button(IDOK)->click();
            })
            .OnMessageBox(
                [](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click(); })
            .OnDialog(
                [](QWidget* w) { static_cast<TemplateDialog*>(w)->Button(IDCANCEL)->click(); });
        EXPECT_FALSE(host.DoModal(data));
    }
    EXPECT_EQ(data.m_vx, 1);
    EXPECT_EQ(data.m_vy, 2);
    {
        ModalDriver driver(3000);
        driver.OnDialog([](QWidget* w) {
            auto* dlg = static_cast<TemplateDialog*>(w);
            dlg->Edit(1005)->setText("29");
            dlg->Button(IDOK)->click();
        });
        EXPECT_TRUE(host.DoModal(data));
    }
    EXPECT_EQ(data.m_drag, 29);
    EXPECT_EQ(data.m_ay, 5);
    host.InvalidateWithoutErase();
    EXPECT_EQ(invalidations, 1);
}

TEST(DialogCancelTest, EscapeAndTheCloseBoxCancelWithoutReading) {
    for (int way = 0; way < 2; ++way) {
        CGoalDlg dlg;
        dlg.m_radius = 3;
        ModalDriver driver(3000);
        driver.OnDialog([&](QWidget*) {
            dlg.Edit(1003)->setText("not a number");
            if (way == 0) {
                QTest::keyClick(dlg.Edit(1003), Qt::Key_Escape);
            } else {
                dlg.close();
            }
        });
        EXPECT_FALSE(dlg.DoModal());
        EXPECT_EQ(dlg.m_radius, 3);
    }
}

// Focus when the dialog opens: the first tab stop. In the point-charge dialog that is OK, so
// Enter confirms the prefilled value at once.
TEST(DialogFocusTest, ChargeDialogFocusesOkAndEnterConfirms) {
    CChargeDlg dlg;
    dlg.m_charge = -1500;
    QWidget* focused = nullptr;
    ModalDriver driver(3000);
    driver.OnDialog([&](QWidget*) {
        focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_Return);
    });
    EXPECT_TRUE(dlg.DoModal());
    EXPECT_EQ(focused, dlg.Button(IDOK));
    EXPECT_EQ(dlg.m_charge, -1500);
}

TEST(DialogFocusTest, OtherDialogsFocusTheirFirstInputWithItsTextSelected) {
    struct Case {
        std::unique_ptr<ObjectDialog> dlg;
        int first;
    };
    Case cases[] = {{std::make_unique<CStartDlg>(), 1000},
                    {std::make_unique<CGoalDlg>(), 1003},
                    {std::make_unique<CFieldDlg>(), 1003}};
    for (Case& c : cases) {
        QWidget* focused = nullptr;
        QString selected;
        ModalDriver driver(3000);
        driver.OnDialog([&](QWidget*) {
            focused = QApplication::focusWidget();
            selected = c.dlg->Edit(c.first)->selectedText();
            c.dlg->Button(IDCANCEL)->click();
        });
        c.dlg->DoModal();
        EXPECT_EQ(focused, c.dlg->Edit(c.first)) << c.dlg->Template().id;
        EXPECT_EQ(selected, "0");  // members start at 0
    }
}

TEST(DialogPrefillTest, MembersAreShownLikePercentG15) {
    CChargeDlg charge;
    charge.m_charge = 1000;
    CStartDlg start;
    start.m_drag = 0.5;
    start.m_vx = -100;
    CGoalDlg goal;
    goal.m_radius = 1e-5;  // out of range, shown without complaint
    std::map<int, QString> shown;
    for (ObjectDialog* dlg : std::initializer_list<ObjectDialog*>{&charge, &start, &goal}) {
        ModalDriver driver(3000);
        driver.OnDialog([&](QWidget*) {
            for (int id : {1000, 1003, 1005}) {
                if (QLineEdit* e = dlg->Edit(id))
                    shown[dlg->Template().id * 10000 + id] = e->text();
            }
            dlg->Button(IDCANCEL)->click();
        });
        dlg->DoModal();
    }
    EXPECT_EQ(shown[IDD_CHARGE * 10000 + 1000], "1000");
    EXPECT_EQ(shown[IDD_START * 10000 + 1005], "0.5");
    EXPECT_EQ(shown[IDD_START * 10000 + 1000], "-100");
    EXPECT_EQ(shown[IDD_GOAL * 10000 + 1003], "1e-005");
}

// A number longer than its input shows its beginning: every prefilled input has the cursor at
// its start, the focused first input too, with all its text still selected.
TEST(DialogPrefillTest, LongNumbersShowTheirBeginning) {
    constexpr double kLong = 999.123456789012;
    const QString shown = "999.123456789012";
    CChargeDlg charge;
    charge.m_charge = kLong;
    CStartDlg start;
    start.m_vx = start.m_vy = start.m_charge = start.m_ax = start.m_ay = start.m_drag = kLong;
    CGoalDlg goal;
    goal.m_radius = kLong;
    CFieldDlg region;
    region.m_strength = region.m_radius = kLong;
    struct Case {
        ObjectDialog* dlg;
        int focused;  // the input with the focus, 0 for none (OK has it)
    };
    for (const Case& c :
         {Case{&charge, 0}, Case{&start, 1000}, Case{&goal, 1003}, Case{&region, 1003}}) {
        ModalDriver driver(3000);
        driver.OnDialog([&](QWidget*) {
            for (const DialogControl& control : c.dlg->Template().controls) {
                if (control.kind != ControlKind::Edit) continue;
                SCOPED_TRACE(testing::Message() << c.dlg->Template().id << "/" << control.id);
                QLineEdit* edit = c.dlg->Edit(control.id);
                EXPECT_GT(QFontMetrics(edit->font()).horizontalAdvance(shown), edit->width());
                EXPECT_EQ(edit->text(), shown);
                EXPECT_EQ(edit->cursorPosition(), 0);
                EXPECT_EQ(edit->hasFocus(), control.id == c.focused);
                if (control.id == c.focused) {
                    EXPECT_EQ(edit->selectedText(), shown);
                }
                // Drawn, the input scrolls to its cursor: the start stays in view.
                edit->grab();
                const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                EXPECT_LT(cursor.center().x(), edit->width() / 4);
            }
            c.dlg->Button(IDCANCEL)->click();
        });
        c.dlg->DoModal();
    }
}

// The layout comes from the templates: caption, client size and control rectangles in dialog
// units of the substituted font, texts, and the tab order of the template.
TEST(DialogLayoutTest, BuiltFromTheTemplates) {
    std::unique_ptr<ObjectDialog> dialogs[] = {
        std::make_unique<CChargeDlg>(), std::make_unique<CStartDlg>(), std::make_unique<CGoalDlg>(),
        std::make_unique<CFieldDlg>()};
    for (auto& dlg : dialogs) {
        const DialogTemplate& t = dlg->Template();
        SCOPED_TRACE(t.id);
        EXPECT_EQ(Utf8(dlg->windowTitle()), t.caption);
        EXPECT_EQ(QFontInfo(dlg->font()).family(), "VL PGothic");
        const DialogBaseUnits u = dlg->BaseUnits();
        EXPECT_GE(u.x, 5);
        EXPECT_GE(u.y, 12);
        EXPECT_EQ(dlg->size(), DialogUnitsToPixels(u, 0, 0, t.cx, t.cy).size());
        ASSERT_EQ(dlg->Controls().size(), t.controls.size());
        std::vector<QWidget*> stops;
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const DialogControl& c = t.controls[i];
            QWidget* w = dlg->Controls()[i];
            EXPECT_EQ(w->geometry(), DialogUnitsToPixels(u, c.x, c.y, c.cx, c.cy));
            if (auto* label = qobject_cast<QLabel*>(w)) {
                EXPECT_EQ(Utf8(label->text()), c.text);
            }
            if (auto* button = qobject_cast<QPushButton*>(w)) {
                EXPECT_EQ(Utf8(button->text()), c.text);
                EXPECT_EQ(button->isDefault(), c.kind == ControlKind::DefaultButton);
            }
            if (c.kind == ControlKind::Edit) {
                EXPECT_EQ(w, dlg->Edit(c.id));
            }
            if (w->focusPolicy() & Qt::TabFocus) stops.push_back(w);
        }
        // Walking the focus chain from the first tab stop meets the others in template order.
        std::vector<QWidget*> chain{stops.front()};
        for (QWidget* w = stops.front()->nextInFocusChain();
             w != stops.front() && chain.size() < 50; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        }
        EXPECT_EQ(chain, stops);
    }
}

TEST(DialogLayoutTest, OpensCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 1000, 750);
    owner.show();
    CFieldDlg dlg(&owner);
    QPoint centre;
    ModalDriver driver(3000);
    driver.OnDialog([&](QWidget*) {
        centre = dlg.geometry().center();
        dlg.Button(IDCANCEL)->click();
    });
    dlg.DoModal();
    EXPECT_LE((centre - owner.geometry().center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace zeph
