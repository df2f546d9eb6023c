// The multi-line text view as a keyboard meets it: Tab and Shift+Tab move on as in a single-line field and never type
// into the text; the return key still starts a new line.
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QApplication>
#include <QVBoxLayout>

namespace {

// A field, a note and a field, in that order of the keyboard.
class NoteForm : public ViewController, public TextViewDelegate
{
    Q_OBJECT
public:
    // In layout order the widgets are before, note and after. The tests expect Tab and Shift+Tab
    // to move focus along that order.
    TextField *before = nullptr;
    TextView *note = nullptr;
    TextField *after = nullptr;
    // The tests check that "\t" never shows up here.
    QStringList offered;   // every replacement the note was asked to take

    // Accepts every change, so a tab missing from offered means the note never asked to insert
    // one.
    bool textViewShouldChangeText(TextView *, int, int, const QString &replacement) override
    {
        offered << replacement;
        return true;
    }

protected:
    void viewDidLoad() override
    {
        auto *layout = new QVBoxLayout(view());
        before = new TextField(view());
        before->setPlaceholder(QStringLiteral("姓名"));
        note = new TextView(view());
        note->setAccessibleName(QStringLiteral("备注"));
        note->setDelegate(this);
        after = new TextField(view());
        after->setPlaceholder(QStringLiteral("电话"));
        layout->addWidget(before);
        // Stretch factor 1 gives the note the spare height.
        layout->addWidget(note, 1);
        layout->addWidget(after);
    }
};

} // namespace

class TestTextView : public QObject
{
    Q_OBJECT

private slots:
    void tabMovesOnAndNeverTypes_data()
    {
        // Key and modifiers are stored as int and cast back when the key is clicked.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focusAfter");   // "before", "note" or "after"
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("Tab moves to the next field") << int(Qt::Key_Tab) << int(Qt::NoModifier) << "after"
                                                     << "客户家中XY";
        QTest::newRow("Shift+Tab moves to the field before")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "before" << "客户家中XY";
        // Ctrl+Tab neither moves focus nor adds to the text.
        QTest::newRow("Ctrl+Tab types nothing") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "note"
                                                << "客户家中XY";
        QTest::newRow("the return key still starts a new line")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << "note" << "客户家中XY\n";
    }
    void tabMovesOnAndNeverTypes()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focusAfter);
        QFETCH(QString, textAfter);
        TestApp app;
        auto *form = new NoteForm;
        app.setRoot(form);
        app.processEvents();
        // Typing leaves focus in the note, as checked next, so the key click below goes to it.
        app.type(form->note, QStringLiteral("客户家中XY"));
        QVERIFY(form->note->hasFocus());
        // Cleared so only the key under test is checked against offered.
        form->offered.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        app.processEvents();
        QCOMPARE(form->note->text(), textAfter);
        QVERIFY2(!form->offered.contains(QStringLiteral("\t")), "the note was asked to take a tab");
        // Maps the column's name to its widget; any other name means the note.
        QWidget *expected = focusAfter == QLatin1String("before") ? static_cast<QWidget *>(form->before)
                            : focusAfter == QLatin1String("after") ? static_cast<QWidget *>(form->after)
                                                                   : static_cast<QWidget *>(form->note);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    // With nowhere else to go, Tab leaves the text as it was.
    void aLoneNoteTypesNoTab()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *note = new TextView(screen->view());
        note->setGeometry(10, 100, 300, 120);
        note->show();
        app.processEvents();
        app.type(note, QStringLiteral("ab"));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : app.window(), Qt::Key_Tab);
        app.processEvents();
        QCOMPARE(note->text(), QStringLiteral("ab"));
    }
};

// QTEST_MAIN supplies main(), and the moc include builds the Q_OBJECT classes defined in this
// .cpp.
QTEST_MAIN(TestTextView)
#include "tst_textview.moc"
