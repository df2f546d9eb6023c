// Text fields, keyboard notifications and the reachability service.
#include "platform/notificationcenter.h"
#include "platform/reachability.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"
#include "testapp.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Test screen holding two text fields and acting as the delegate of both. It records each delegate
// call in its public lists and counters, and its flags (allowClear, digitsOnly, pasteBound) let
// each test choose what the delegate answers.
class Form : public ViewController, public TextFieldDelegate
{
    Q_OBJECT
public:
    // Both stay null until viewDidLoad creates them, so the tests read them only after
    // app.setRoot(form).
    TextField *first = nullptr;
    TextField *second = nullptr;
    // The placeholder of each field whose return reached the delegate, in order. The return-chain
    // test expects the first field's placeholder and then the second's.
    QStringList returned;
    // Counts every textFieldShouldClear call, whether or not the clear was then allowed.
    int clearAsked = 0;
    bool allowClear = true;
    // When set, a replacement holding any non-digit is refused. An empty replacement, as from a
    // deletion, passes because the loop has nothing to check.
    bool digitsOnly = false;
    QStringList offered;   // what the user's input would put in, as the delegate heard it

    QStringList heard;     // location, length and replacement of every change asked about

    // Records the change before deciding, so a refused edit still shows up in offered and heard.
    // For example, 6999.50 is recorded and then refused at the '.' when digitsOnly is on.
    bool textFieldShouldChangeCharacters(TextField *, int location, int length, const QString &replacement) override
    {
        offered << replacement;
        // For example, inserting 99 at position 2 of 1234 is heard as 2,0,99.
        heard << QStringLiteral("%1,%2,%3").arg(location).arg(length).arg(replacement);
        if (!digitsOnly)
            return true;
        for (QChar c : replacement)
            if (!c.isDigit())
                return false;
        return true;
    }

    int pasteBound = -1;   // the characters a paste may fill the field to; -1: any number

    // Cuts the clipboard text so the field ends up at most pasteBound long. The room is pasteBound
    // minus the current length plus the length being replaced. With bound 6, field 1234 and
    // nothing selected, the room is 6-4+0=2, so 5678901234 becomes 56. With 123456 in the field
    // the room is 0 and the paste is empty. qMax keeps a negative room at 0.
    QString textFieldTextToPaste(TextField *field, int location, int length, const QString &pasted) override
    {
        Q_UNUSED(location);
        if (pasteBound < 0)
            return pasted;
        return pasted.left(qMax(0, pasteBound - int(field->text().size()) + length));
    }

    // Return in the first field moves focus on to the second. In any other field it calls
    // endEditing(view()), after which the test expects the second field to lose focus and the hide
    // notifications to be posted. It returns true either way.
    bool textFieldShouldReturn(TextField *field) override
    {
        returned << field->placeholderText();
        if (field == first)
            second->becomeFirstResponder();
        else
            endEditing(view());
        return true;
    }

    bool textFieldShouldClear(TextField *) override
    {
        ++clearAsked;
        return allowClear;
    }

protected:
    // Lays the two fields out top-down with a stretch below them. The second field hides its
    // characters, and tags 1 and 2 let app.findByTag reach them.
    void viewDidLoad() override
    {
        auto *layout = new QVBoxLayout(view());
        first = new TextField(view());
        first->setPlaceholder(QStringLiteral("请输入手机号"));
        first->setTag(1);
        second = new TextField(view());
        second->setPlaceholder(QStringLiteral("请输入密码"));
        second->setSecureTextEntry(true);
        second->setTag(2);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addStretch();
        // The delegates are set only after both fields exist, since textFieldShouldReturn reaches
        // the second field through the second member.
        first->setDelegate(this);
        second->setDelegate(this);
    }
};

} // namespace

class TestTextField : public QObject
{
    Q_OBJECT

private slots:
    // Walks focus from the first field to the second with Return and off the form with Enter. It
    // checks the keyboard notifications posted at each step and that the typed number stays in the
    // first field.
    void returnChainAndKeyboardNotifications()
    {
        TestApp app;
        auto *form = new Form;
        app.setRoot(form);
        QStringList posted;
        QList<QVariantMap> infos;
        // posted, infos and observer live on this test's stack, and the handlers capture the first
        // two by reference.
        QObject observer;
        // One handler per notification name appends the name and its userInfo, so posted keeps the
        // order of posting.
        for (const char *name : {Keyboard::willShowNotification, Keyboard::didShowNotification,
                                 Keyboard::willHideNotification, Keyboard::didHideNotification})
            NotificationCenter::defaultCenter().addObserver(&observer, QString::fromLatin1(name),
                                                            [&](const Notification &n) {
                                                                posted << n.name;
                                                                infos << n.userInfo;
                                                            });
        QCOMPARE(form->first->accessibleName(), QStringLiteral("请输入手机号"));
        QCOMPARE(ViewTags::tag(app.findByTag(2)), 2);
        QVERIFY(form->second->isSecureTextEntry());

        QVERIFY(form->first->becomeFirstResponder());
        app.processEvents();
        QCOMPARE(posted, (QStringList{"UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification"}));
        // The end frame of the show is 375 wide and 216 high, with its top at 667 - 216 = 451.
        QCOMPARE(infos.first().value("frameEnd").toRect(), QRect(0, 667 - 216, 375, 216));
        QVERIFY(Keyboard::shared().isVisible());

        // Cleared so the next check sees only what the Return key causes to be posted.
        posted.clear();
        app.type(form->first, QStringLiteral("13800138000"));
        QTest::keyClick(form->first, Qt::Key_Return);
        app.processEvents();
        QVERIFY(form->second->hasFocus());
        // Moving the responder from one field to the other posts exactly the show pair again, with
        // no hide in between.
        QCOMPARE(posted, (QStringList{"UIKeyboardWillShowNotification", "UIKeyboardDidShowNotification"}));

        posted.clear();
        // Enter on the second field reaches textFieldShouldReturn just as Return did on the first,
        // as the returned list shows.
        QTest::keyClick(form->second, Qt::Key_Enter);
        app.processEvents();
        QCOMPARE(form->returned, (QStringList{"请输入手机号", "请输入密码"}));
        QVERIFY(!form->second->hasFocus());
        QCOMPARE(posted, (QStringList{"UIKeyboardWillHideNotification", "UIKeyboardDidHideNotification"}));
        QVERIFY(!Keyboard::shared().isVisible());
        QCOMPARE(form->first->text(), QStringLiteral("13800138000"));
    }

    void clearButtonAsksTheDelegate()
    {
        TestApp app;
        auto *form = new Form;
        app.setRoot(form);
        app.processEvents();
        form->first->setClearButtonShown(true);
        int changes = 0;
        // form is the connection's context, so the counter is disconnected when form goes. changes
        // lives on this stack.
        connect(form->first, &TextField::textDidChange, form, [&] { ++changes; });
        app.type(form->first, "138");

        // With clearing refused, the delegate is still asked once and the text stays as typed.
        form->allowClear = false;
        form->first->tapClearButton();
        QCOMPARE(form->clearAsked, 1);
        QCOMPARE(form->first->text(), QStringLiteral("138"));

        // Typing emitted textDidChange signals of its own. The count is saved so the clear can be
        // checked to add exactly one.
        const int typed = changes;
        form->allowClear = true;
        form->first->tapClearButton();
        QCOMPARE(form->clearAsked, 2);
        QCOMPARE(form->first->text(), QString());
        QCOMPARE(changes, typed + 1);

        // An empty field has nothing to clear and asks nothing.
        form->first->tapClearButton();
        QCOMPARE(form->clearAsked, 2);
        form->first->setClearButtonShown(false);
        QVERIFY(!form->first->isClearButtonShown());
    }

    // A middle click pastes the desktop's selection where the click puts the cursor, as a paste the delegate vets:
    // refused, the field keeps its text; allowed, it goes in at the click, and the text in the field that was
    // selected stays. Only a platform with a selection clipboard has it: CTest runs this again under Xvfb.
    void middleClickPasteAsksTheDelegate()
    {
        TestApp app;
        QClipboard *clipboard = QGuiApplication::clipboard();
        // QSKIP ends the test here wherever no selection clipboard exists.
        if (!clipboard->supportsSelection())
            QSKIP("no selection clipboard on this platform (the run under Xvfb has one)");
        auto *form = new Form;
        // digitsOnly makes the '.' in 6999.50 refuse the first paste.
        form->digitsOnly = true;
        app.setRoot(form);
        app.processEvents();
        TextField *field = form->first;
        field->setText(QStringLiteral("12"));
        int changes = 0;
        connect(field, &TextField::textDidChange, form, [&] { ++changes; });
        // A point near the right end of the field, halfway down. The middle click puts the cursor
        // after the last character there, so each paste lands at the end.
        const QPoint end(field->width() - 4, field->height() / 2);

        clipboard->setText(QStringLiteral("6999.50"), QClipboard::Selection);
        // QTRY_COMPARE retries until the selection reads back, as setting it may take effect
        // later.
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("6999.50"));
        QTest::mouseClick(field, Qt::MiddleButton, {}, end);
        app.processEvents();
        // pasteBound is still -1 here, so the whole selection is offered. value() returns an empty
        // string when nothing was offered, so the compare fails instead of indexing out of range.
        QCOMPARE(form->offered.value(form->offered.size() - 1), QStringLiteral("6999.50"));
        QCOMPARE(field->text(), QStringLiteral("12"));
        QCOMPARE(changes, 0);

        clipboard->setText(QStringLiteral("34"), QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("34"));
        QTest::mouseClick(field, Qt::MiddleButton, {}, end);
        app.processEvents();
        // 34 is all digits and goes in after 12.
        QCOMPARE(field->text(), QStringLiteral("1234"));
        QCOMPARE(changes, 1);
        QVERIFY(!field->hasSelectedText());

        // A field bounded in length takes what fits of it, as from any paste.
        form->pasteBound = 6;
        // With bound 6 and field 1234 the room is 2, so 56 is offered and the field becomes
        // 123456.
        clipboard->setText(QStringLiteral("567890123"), QClipboard::Selection);
        QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("567890123"));
        QTest::mouseClick(field, Qt::MiddleButton, {}, end);
        app.processEvents();
        QCOMPARE(form->offered.value(form->offered.size() - 1), QStringLiteral("56"));
        QCOMPARE(field->text(), QStringLiteral("123456"));
    }

    // Every paste asks the delegate what of the clipboard goes in, then vets that as typed text: Ctrl+V, Shift+Insert
    // and the context menu's paste alike.
    void pasteTakesWhatTheDelegateLetsIn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("offered");
        // Each row gives how the paste is made, the clipboard text, the field text expected
        // afterwards, and the offered replacements joined by '|'.
        QTest::newRow("Ctrl+V, cut to fit") << "Ctrl+V" << "5678901234" << "123456" << "56";
        QTest::newRow("Shift+Insert, cut to fit") << "Shift+Insert" << "5678901234" << "123456" << "56";
        QTest::newRow("the menu's paste, cut to fit") << "menu" << "5678901234" << "123456" << "56";
        // 5a678 is cut to 5a, then refused by digitsOnly, so the field stays 1234.
        QTest::newRow("Ctrl+V, what fits refused") << "Ctrl+V" << "5a678" << "1234" << "5a";
        // The field starts full, so the room is 6-6+0=0, the paste offers empty text, and the
        // field stays 123456.
        QTest::newRow("Ctrl+V, nothing fits") << "Ctrl+V, full" << "5678" << "123456" << "";
    }
    void pasteTakesWhatTheDelegateLetsIn()
    {
        QFETCH(QString, how);
        QFETCH(QString, clipboard);
        QFETCH(QString, field);
        QFETCH(QString, offered);
        TestApp app;
        auto *form = new Form;
        form->digitsOnly = true;
        form->pasteBound = 6;
        app.setRoot(form);
        app.processEvents();
        TextField *input = form->first;
        // Only the row whose how ends in full starts at 123456; every other row starts at 1234.
        input->setText(how.endsWith(QLatin1String("full")) ? QStringLiteral("123456") : QStringLiteral("1234"));
        input->setFocus(Qt::OtherFocusReason);
        // end(false) puts the cursor after the last character without selecting, so the paste
        // replaces nothing and its length term is 0.
        input->end(false);
        // Cleared so offered holds only what the paste causes.
        form->offered.clear();
        QGuiApplication::clipboard()->setText(clipboard);
        // The row named "Ctrl+V, full" also starts with Ctrl+V and takes this branch.
        if (how.startsWith(QLatin1String("Ctrl+V"))) {
            QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        } else if (how == QLatin1String("Shift+Insert")) {
            QTest::keyClick(input, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            // unique_ptr deletes the menu at the end of the branch. The paste action is matched by
            // object name or by the text QLineEdit translates for it, and each match is triggered.
            std::unique_ptr<QMenu> menu(input->createContextMenu());
            for (QAction *action : menu->actions())
                if (action->objectName() == QLatin1String("edit-paste")
                    || action->text().startsWith(QLineEdit::tr("&Paste")))
                    action->trigger();
        }
        app.processEvents();
        QCOMPARE(input->text(), field);
        // Joining with '|' lets one string compare the whole list. An empty list and a list of one
        // empty string both give "", so the nothing-fits row passes either way.
        QCOMPARE(form->offered.join(QLatin1Char('|')), offered);
    }

    // The screen reader's edits are the user's input: the delegate hears each as typed text (where, how much, what),
    // a refused one leaves the text alone, and one let in is a change of the user's (textDidChange).
    void theScreenReadersEditsAskTheDelegate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("field");
        // A value set replaces the whole of 1234, so it is heard as location 0, length 4.
        QTest::newRow("value set, digits") << "value" << 0 << 0 << "13800001111" << "0,4,13800001111" << "13800001111";
        QTest::newRow("value set, letters") << "value" << 0 << 0 << "abc-DEF" << "0,4,abc-DEF" << "1234";
        QTest::newRow("value set, with a point") << "value" << 0 << 0 << "6999.50" << "0,4,6999.50" << "1234";
        // Inserting 99 at 2 is heard with length 0: 12 + 99 + 34 gives 129934.
        QTest::newRow("inserted, digits") << "insert" << 2 << 2 << "99" << "2,0,99" << "129934";
        QTest::newRow("inserted, letters") << "insert" << 4 << 4 << "x" << "4,0,x" << "1234";
        // Replacing from 1 to 3 is heard as length 2: 1 + 0 + 4 gives 104.
        QTest::newRow("replaced, digits") << "replace" << 1 << 3 << "0" << "1,2,0" << "104";
        QTest::newRow("replaced, letters") << "replace" << 0 << 4 << "电话" << "0,4,电话" << "1234";
        // Deleting from 0 to 2 is heard as an empty replacement of length 2. digitsOnly lets it
        // through, leaving 34.
        QTest::newRow("deleted") << "delete" << 0 << 2 << "" << "0,2," << "34";
    }
    void theScreenReadersEditsAskTheDelegate()
    {
        QFETCH(QString, how);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, input);
        QFETCH(QString, heard);
        QFETCH(QString, field);
        TestApp app;
        auto *form = new Form;
        form->digitsOnly = true;
        app.setRoot(form);
        app.processEvents();
        TextField *input1 = form->first;
        input1->setText(QStringLiteral("1234"));
        int changes = 0;
        // input1 is the context, so the counter is disconnected when the field goes.
        connect(input1, &TextField::textDidChange, input1, [&changes] { ++changes; });
        // Cleared after setText so the compare covers only the screen reader's edit.
        form->heard.clear();
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(input1);
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::EditableText);
        QCOMPARE(reader->text(QAccessible::Value), QStringLiteral("1234"));
        QAccessibleEditableTextInterface *editable = reader->editableTextInterface();
        QVERIFY(editable);
        // Any how other than value, insert or replace falls to deleteText; in the data that is
        // only the delete row.
        if (how == QLatin1String("value"))
            reader->setText(QAccessible::Value, input);
        else if (how == QLatin1String("insert"))
            editable->insertText(from, input);
        else if (how == QLatin1String("replace"))
            editable->replaceText(from, to, input);
        else
            editable->deleteText(from, to);
        app.processEvents();
        QCOMPARE(form->heard.join(QLatin1Char('|')), heard);
        QCOMPARE(input1->text(), field);
        // A refused edit leaves 1234 and emits no signal. Each allowed row changes the text and
        // expects exactly one textDidChange.
        QCOMPARE(changes, field == QLatin1String("1234") ? 0 : 1);
        QCOMPARE(reader->text(QAccessible::Value), field);
        // Both the Value text and the text interface's full range must show the new text.
        QCOMPARE(reader->textInterface()->text(0, reader->textInterface()->characterCount()), field);
        // A secure field tells its length, never its characters.
        form->second->setText(QStringLiteral("secret"));
        QAccessibleInterface *secure = QAccessible::queryAccessibleInterface(form->second);
        // Six asterisks for the six characters of secret.
        QCOMPARE(secure->text(QAccessible::Value), QStringLiteral("******"));
        QVERIFY(secure->state().passwordEdit);
        QVERIFY(secure->textInterface()->text(0, 6).isEmpty());
    }

    void reachabilityOverride()
    {
        // The override forces the answer both ways; nullopt removes it.
        Reachability::setOverride(false);
        QVERIFY(!Reachability::isInternetReachable());
        Reachability::setOverride(true);
        QVERIFY(Reachability::isInternetReachable());
        Reachability::setOverride(std::nullopt);
        // Without a system backend the answer is "reachable"; with one it follows the system. Either way it answers.
        if (!Reachability::hasSystemBackend())
            QVERIFY(Reachability::isInternetReachable());
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because this .cpp defines Q_OBJECT
// classes.
QTEST_MAIN(TestTextField)
#include "tst_textfield.moc"
