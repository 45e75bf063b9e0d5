// The designer's window's course panel (the folder's levels in course order, the open level's
// title and note) and its clipboard (the selection as the short JSON level document, and a
// document placed back with import's refusals and warnings).
#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <cmath>
#include <string>

#include "app/designer/course_panel.h"
#include "app/designer/design_clipboard.h"
#include "designer_fixture.h"
#include "edit/design/design_commands.h"
#include "edit/json/json.h"
#include "model/overlap_pixels.h"

namespace zeph::test {
namespace {

constexpr ObjectRef CHARGE_0{ObjectKind::Charge, 0};
constexpr ObjectRef CHARGE_1{ObjectKind::Charge, 1};
constexpr ObjectRef REGION_0{ObjectKind::Region, 0};

// The first charge's radius is a plain 7 instead of a ChargeRadius result, so the copy test can
// follow that number into the JSON text and back out of it.
Scene ChargeAndRegion() {
    Scene scene;
    scene.goal = GoalZone{820, 380, 0, 45};
    scene.charges[0] = PointCharge{300, 100, 500, 7};
    scene.charges[1] = PointCharge{400, 200, -500, ChargeRadius(-500)};
    scene.regions[0] = MagneticRegion{500, 500, 100, 60, RegionColor(100)};
    return scene;
}

// Reads the application's clipboard, so a test sees the text that Copy or Cut really left there.
QString Clipboard() { return QGuiApplication::clipboard()->text(); }

TEST_F(DesignerWindowTest, CopiedObjectsAreAnImportableDocumentAndPasteBackOffsetAsOneStep) {
    StartDesigner(WriteScene("level", ChargeAndRegion()));
    // CHARGE_1 stays out of the selection; the single entry expected in "charges" below shows that
    // unselected objects are not written.
    designer()->document().SetSelection(Selection({CHARGE_0, REGION_0}));
    ASSERT_TRUE(designer()->clipboard().Copy());

    // The value must be there before its members are read, hence the ASSERT; the parser's own
    // error is printed when it is not.
    const JsonParseResult parsed = ParseJson(Clipboard().toStdString());
    ASSERT_TRUE(parsed.value) << parsed.error;
    const JsonValue& charges = parsed.value->members.at("charges");
    ASSERT_EQ(charges.items.size(), 1u);
    // Numbers are compared by their text, so this also pins how they are written: "300", not
    // "300.0".
    EXPECT_EQ(charges.items[0].members.at("x").text, "300");
    EXPECT_EQ(charges.items[0].members.at("radius").text, "7");
    EXPECT_EQ(parsed.value->members.at("regions").items.size(), 1u);
    // The goal was not selected, yet the document carries the level's goal.
    EXPECT_EQ(parsed.value->members.at("goal").members.at("x").text, "820");

    const int steps = stack().count();
    EXPECT_EQ(designer()->clipboard().Paste(), EditStatus::Done);
    EXPECT_EQ(stack().count(), steps + 1);
    const Scene& scene = designer()->document().GetScene();
    // Slots 0 and 1 are taken, so the pasted charge lands in slot 2, moved by 10 each way: 300,100
    // becomes 310,110. Charge and radius are unchanged.
    const PointCharge& copy = scene.charges[2];
    EXPECT_EQ(copy.x, 310);
    EXPECT_EQ(copy.y, 110);
    EXPECT_EQ(copy.charge, 500);
    EXPECT_EQ(copy.radius, 7);
    // Two charges and one region, plus one pasted copy of each selected object.
    EXPECT_EQ(CountObjects(scene), (ObjectCounts{3, 2}));
    const Selection& selected = designer()->document().CurrentSelection();
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_TRUE(selected.Contains({ObjectKind::Charge, 2}));
    // The copied region is found through the selection, since paste selects what it placed. Its x
    // goes from 500 to 510.
    for (const ObjectRef ref : selected) {
        if (ref.kind == ObjectKind::Region) {
            EXPECT_EQ(scene.regions[ref.index].x, 510);
        }
    }

    // A single undo must take back both pasted objects, which shows that they were placed as one
    // step.
    stack().undo();
    EXPECT_EQ(CountObjects(designer()->document().GetScene()), (ObjectCounts{2, 1}));
}

TEST_F(DesignerWindowTest, CutLeavesTheDocumentOnTheClipboardAndTheObjectsDeleted) {
    StartDesigner(WriteScene("level", ChargeAndRegion()));
    designer()->document().SetSelection(Selection({CHARGE_1}));
    ASSERT_TRUE(designer()->clipboard().Cut());
    // In this level -500 belongs to CHARGE_1 alone: the other charge is 500 and the region's
    // strength 100. Finding it shows that the cut charge reached the clipboard.
    EXPECT_TRUE(Clipboard().contains(QStringLiteral("-500")));
    EXPECT_EQ(CountObjects(designer()->document().GetScene()), (ObjectCounts{1, 1}));
}

// A text that paste must refuse, the number of charges already in the level, and the words that
// tell the reason.
struct RefusedCase {
    const char* name;
    int charges_in_level;  // charges the level holds before the paste
    std::string text;
    const char* message;  // part of the status bar's message
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// Builds an otherwise valid document with `count` charges at x = 0, 1, 2 and so on, so that the
// number of charges is the reason for a refusal.
std::string ChargesDocument(int count) {
    std::string text = R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [)";
    for (int i = 0; i < count; ++i) {
        // The separator goes before each entry but the first, since JSON allows no trailing comma.
        // The explicit std::string is needed because two character pointers cannot be added.
        text += (i ? ", " : "") + std::string(R"({"x": )") + std::to_string(i) +
                R"(, "y": 100, "charge": 500})";
    }
    return text + "]}";
}

// The last two cases reach the limit of 60 by different ways: 61 entries are too many for a
// document by itself, while a document of 2 is refused because the level already holds 59. A
// charge of 0.4 is refused because it would be stored as 0, which would leave its slot free.
const RefusedCase REFUSED[] = {
    {"not_json", 1, "charge 500 at 10,10", "line 1"},
    {"out_of_range", 1,
     R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [{"x": 1, "y": 1e12, "charge": 5}]})",
     "charges[0].y 1e+12 does not fit"},
    {"frees_the_slot", 1,
     R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [{"x": 1, "y": 1, "charge": 0.4}]})",
     "would be stored as 0"},
    {"more_than_a_level_holds", 1, ChargesDocument(61), "at most 60 entries"},
    {"the_61st_charge", 59, ChargesDocument(2), "60"},
};

class DesignerPasteRefused : public DesignerWindowTest,
                             public testing::WithParamInterface<RefusedCase> {};

// A refusal must leave the scene, the undo stack and the selection as they were; each is recorded
// before the paste and compared after it.
TEST_P(DesignerPasteRefused, NothingChangesAndTheStatusBarSaysWhy) {
    const RefusedCase& c = GetParam();
    Scene level;
    // Each case has at least one charge in the level, so CHARGE_0 below names a real object.
    for (int i = 0; i < c.charges_in_level; ++i) {
        level.charges[i] = PointCharge{10.0 + i * 10, 300, 100, ChargeRadius(100)};
    }
    StartDesigner(WriteScene("level", level));
    designer()->document().SetSelection(Selection({CHARGE_0}));
    // This has to be a copy: a reference would follow the document, and the comparison below would
    // then hold whatever the paste did.
    const Scene before = designer()->document().GetScene();
    const int steps = stack().count();

    // PasteText is given the text directly, so the clipboard plays no part here. Which status
    // comes back is left open, as long as it is not Done.
    EXPECT_NE(designer()->clipboard().PasteText(QString::fromStdString(c.text)), EditStatus::Done);
    EXPECT_TRUE(SameScene(designer()->document().GetScene(), before));
    EXPECT_EQ(stack().count(), steps);
    EXPECT_EQ(designer()->document().CurrentSelection(), Selection({CHARGE_0}));
    EXPECT_TRUE(designer()->statusBar()->currentMessage().contains(QString::fromLatin1(c.message)))
        << designer()->statusBar()->currentMessage().toStdString();
}

// The names become test name suffixes, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DesignerPasteRefused, testing::ValuesIn(REFUSED),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the refused cases, a value that loses its fraction is still placed: the status is Done
// and the status bar carries the warning.
TEST_F(DesignerWindowTest, APastedFractionIsPlacedAsTheFileStoresItWithTheWarning) {
    StartDesigner(WriteScene("level", Scene{}));
    const QString text = QStringLiteral(
        R"({"goal": {"x": 800, "y": 380, "radius": 45}, "charges": [{"x": 100.5, "y": 50, "charge": 300}]})");
    EXPECT_EQ(designer()->clipboard().PasteText(text), EditStatus::Done);
    const PointCharge& placed = designer()->document().GetScene().charges[0];
    // The fraction is cut before the paste offset is added: 100.5 is stored as 100, and 100 + 10
    // gives 110.
    EXPECT_EQ(placed.x, 110);
    // The document names no radius, so it is derived from the charge, and it too loses its
    // fraction.
    EXPECT_EQ(placed.radius, std::trunc(ChargeRadius(300)));
    EXPECT_TRUE(designer()->statusBar()->currentMessage().contains(
        QStringLiteral("charges[0].x 100.5 is stored as 100")));
}

// Sets up a folder with a hand-written course list and reads the files back, so that tests can
// compare what the panel shows with what is on disk.
class DesignerCourseTest : public DesignerWindowTest {
  protected:
    // Levels a, b and c (told apart by their charge's x) and a list that names b twice.
    void MakeCourse() {
        for (const char* name : {"a", "b", "c"}) {
            Scene scene;
            // The letter gives the position: a is at x 100, b at 200 and c at 300. A later test
            // recognises level c by that 300.
            scene.charges[0] = Charge(100 + 100 * (name[0] - 'a'), 300, 500);
            WriteScene(QString::fromLatin1(name), scene);
        }
        // The blank line keeps the heading apart from the entries, while "# first" stands directly
        // above a and "# b again" above the second b. The tests below depend on which comments
        // travel with a row.
        WriteText(QStringLiteral("course.txt"), "# my course\n\n# first\na\nb\n# b again\nb\nc\n");
    }
    // The ASSERT leaves this helper but not the calling test, which is marked as failed and goes
    // on. The file is closed when `file` goes out of scope, so its text can be read once this
    // returns.
    void WriteText(const QString& name, const std::string& text) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    // A file that cannot be opened gives "(none)", which lets tests check for a missing file with
    // the same comparison as for its text.
    std::string ReadText(const QString& name) const {
        QFile file(Path(name));
        if (!file.open(QIODevice::ReadOnly)) return "(none)";
        return file.readAll().toStdString();
    }
    // Looks the list up in the current designer window, so it can be used only after
    // StartDesigner.
    QListWidget& List() {
        return *designer()->findChild<QListWidget*>(QStringLiteral("courseList"));
    }
    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < List().count(); ++i) rows << List().item(i)->text();
        return rows;
    }
    CoursePanel& Panel() { return designer()->course(); }
};

TEST_F(DesignerCourseTest, ADraggedRowRewritesTheListKeepingItsCommentsAndRepeats) {
    MakeCourse();
    StartDesigner(Path("a"));
    // A level named twice in the list has two rows, so row numbers count entries and not files: c
    // is row 3.
    EXPECT_EQ(Rows(), (QStringList{"a", "b", "b", "c"}));
    // Bold marks the row of the open level.
    EXPECT_TRUE(List().item(0)->font().bold());

    // The move a drag and drop of the list makes: c above a.
    ASSERT_TRUE(List().model()->moveRow(QModelIndex(), 3, QModelIndex(), 0));
    // The list's own move is given time to reach the file; MoveRow further down is checked as soon
    // as it returns.
    Settle();
    // c goes in above "# first", not between that comment and a, and the heading with its blank
    // line stays on top.
    EXPECT_EQ(ReadText("course.txt"), "# my course\n\nc\n# first\na\nb\n# b again\nb\n");
    EXPECT_EQ(Rows(), (QStringList{"c", "a", "b", "b"}));

    // The second argument is the row's final place, unlike the insert position of Qt's moveRow
    // above: c, a, b, b becomes c, b, b, a. The comment "# first" moves along with a.
    ASSERT_TRUE(Panel().MoveRow(1, 3));
    EXPECT_EQ(ReadText("course.txt"), "# my course\n\nc\nb\n# b again\nb\n# first\na\n");
}

TEST_F(DesignerCourseTest, TheTitleAndNoteAreWrittenBesideTheLevelWhenItIsSavedAfterAnEdit) {
    MakeCourse();
    // The comment line shows whether the file was rewritten, because text built from the panel's
    // fields does not contain it.
    const std::string hand_written = "# by hand\n[ja]\ntitle = あ\n\n[en]\ntitle = A\n";
    WriteText(QStringLiteral("a.about"), hand_written);
    StartDesigner(Path("a"));
    auto* title_ja = designer()->findChild<QLineEdit*>(QStringLiteral("aboutTitleJa"));
    auto* note_en = designer()->findChild<QPlainTextEdit*>(QStringLiteral("aboutNoteEn"));
    ASSERT_NE(title_ja, nullptr);
    ASSERT_NE(note_en, nullptr);
    EXPECT_EQ(title_ja->text(), QStringLiteral("あ"));

    // Saving with title and note untouched must leave the hand-written file exactly as it was,
    // comment included.
    ASSERT_TRUE(designer()->FileSave());
    EXPECT_EQ(ReadText("a.about"), hand_written);

    note_en->setPlainText(QStringLiteral("line one\nline two"));
    // An edit by itself writes nothing; the text reaches the disk with the next save.
    EXPECT_EQ(ReadText("a.about"), hand_written);
    ASSERT_TRUE(designer()->FileSave());
    const std::string written = ReadText("a.about");
    // The rewritten file drops the comment, keeps the titles that were not edited, and gives each
    // line of the note a "note =" line of its own.
    EXPECT_EQ(written, "[ja]\ntitle = あ\n\n[en]\ntitle = A\nnote = line one\nnote = line two\n");
    std::string error;
    // Reading the text back joins the repeated note lines with a line break, so the note survives
    // the round trip.
    const auto about = ParseLevelAbout(written, error);
    ASSERT_TRUE(about) << error;
    EXPECT_EQ(about->en.note, "line one\nline two");
}

TEST_F(DesignerCourseTest, AnEditedTitleIsAChangeToKeepUntilSaved) {
    MakeCourse();
    StartDesigner(Path("a"));
    auto* title_en = designer()->findChild<QLineEdit*>(QStringLiteral("aboutTitleEn"));
    ASSERT_NE(title_en, nullptr);
    // The flag must be clear before typing, or the checks below would prove nothing.
    ASSERT_FALSE(designer()->IsModified());
    QTest::keyClicks(title_en, QStringLiteral("Bend"));
    // The scene has not been touched, so the title alone makes the level count as modified.
    EXPECT_TRUE(designer()->IsModified());
    EXPECT_TRUE(designer()->isWindowModified());
    {
        // The script has to be ready before close(), since the question box opens inside that call
        // and waits there for an answer.
        ModalScript script;
        script.Expect<QMessageBox>(
            [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }, "save question");
        EXPECT_FALSE(designer()->close());
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    // Saving must clear both the designer's own flag and the window's mark.
    ASSERT_TRUE(designer()->FileSave());
    EXPECT_FALSE(designer()->IsModified());
    EXPECT_FALSE(designer()->isWindowModified());
    std::string error;
    const auto about = ParseLevelAbout(ReadText("a.about"), error);
    ASSERT_TRUE(about) << error;
    EXPECT_EQ(about->en.title, "Bend");
}

TEST_F(DesignerCourseTest, OpeningAnotherRowAsksToSaveFirst) {
    MakeCourse();
    StartDesigner(Path("a"));
    designer()->document().SelectAll();
    designer()->document().Nudge(1, 0);
    ASSERT_TRUE(designer()->IsModified());
    {
        ModalScript script;
        script.Expect<QMessageBox>(
            [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }, "save changes");
        // Cancel makes OpenRow report false and leaves level a open.
        EXPECT_FALSE(Panel().OpenRow(3));
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    EXPECT_EQ(QFileInfo(Panel().LevelAt(0)).fileName(), QStringLiteral("a"));
    EXPECT_TRUE(designer()->windowTitle().startsWith(QStringLiteral("a")));
    {
        ModalScript script;
        script.Expect<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); },
                                   "save changes");
        // No gives up the nudge and lets the opening go on; row 3 is c.
        EXPECT_TRUE(Panel().OpenRow(3));
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    EXPECT_TRUE(designer()->windowTitle().startsWith(QStringLiteral("c")));
    EXPECT_EQ(designer()->document().GetScene().charges[0].x, 300);
    EXPECT_TRUE(List().item(3)->font().bold());
}

TEST_F(DesignerCourseTest, RenameAndDeleteTakeTheFilesBesideAndDeleteAsksFirst) {
    MakeCourse();
    WriteText(QStringLiteral("b.keys"), "keys of b");
    StartDesigner(Path("a"));
    // Both rows of b name the same file, so renaming one of them changes the two, and b.keys
    // becomes z.keys with its text intact.
    ASSERT_TRUE(Panel().RenameRow(1, QStringLiteral("z")));
    EXPECT_EQ(Rows(), (QStringList{"a", "z", "z", "c"}));
    EXPECT_EQ(ReadText("z.keys"), "keys of b");
    EXPECT_EQ(ReadText("b.keys"), "(none)");
    {
        ModalScript script;
        script.Expect<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); },
                                   "delete?");
        // Answering No must leave the files in place, which the text of z.keys confirms.
        EXPECT_FALSE(Panel().DeleteRow(1));
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    EXPECT_EQ(ReadText("z.keys"), "keys of b");
    {
        ModalScript script;
        script.Expect<QMessageBox>(
            [](QMessageBox* box) {
                // The question has to name the file that would be deleted along with the level.
                EXPECT_TRUE(box->text().contains(QStringLiteral("z.keys")));
                box->button(QMessageBox::Yes)->click();
            },
            "delete?");
        EXPECT_TRUE(Panel().DeleteRow(1));
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    EXPECT_EQ(Rows(), (QStringList{"a", "c"}));
    EXPECT_EQ(ReadText("z"), "(none)");
    EXPECT_EQ(ReadText("z.keys"), "(none)");
    // Both entries of the deleted level are gone, but "# b again" stays in the list and now stands
    // above c. A moved row takes its comment along; a deleted one leaves it behind.
    EXPECT_EQ(ReadText("course.txt"), "# my course\n\n# first\na\n# b again\nc\n");
}

TEST_F(DesignerCourseTest, ANewLevelNeverTakesTheNameOfAFileThere) {
    MakeCourse();
    StartDesigner(Path("a"));
    // The file is no level and not in the list, so the refusal must come from the name being taken
    // on disk.
    WriteText(QStringLiteral("n"), "not a level");
    {
        ModalScript script;
        script.Expect<QMessageBox>([](QMessageBox* box) { box->accept(); }, "refused");
        EXPECT_FALSE(Panel().NewLevel(QStringLiteral("n")));
        EXPECT_TRUE(WaitUntil([&] { return script.Done(); }));
    }
    EXPECT_EQ(ReadText("n"), "not a level");
    EXPECT_TRUE(designer()->windowTitle().startsWith(QStringLiteral("a")));
    // A free name creates a readable level file, opens it at once and lists it directly after a,
    // the level that was open.
    ASSERT_TRUE(Panel().NewLevel(QStringLiteral("m")));
    EXPECT_TRUE(designer()->windowTitle().startsWith(QStringLiteral("m")));
    EXPECT_TRUE(ReadLevelFile(LocalPath(Path("m"))).level);
    EXPECT_EQ(Rows(), (QStringList{"a", "m", "b", "b", "c"}));
}

}  // namespace
}  // namespace zeph::test
