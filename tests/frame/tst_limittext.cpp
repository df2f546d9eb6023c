// The length-limited text input and the growing text view, typed into as a person does (Chinese arrives from the
// input method as pre-edit and commit).
#include "frame/GVTextView.h"
#include "frame/NPLimitText.h"
#include "platform/fonts.h"
#include "platform/inputmethod.h"
#include "testapp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Returns whichever inner editor the control built: the single-line field when textField() is set,
// otherwise the text view. In these tests a type 0 form is driven through the field and a type 1
// form through the text view.
QWidget *innerOf(NPLimitText *limitText)
{
    return limitText->textField() ? static_cast<QWidget *>(limitText->textField())
                                  : static_cast<QWidget *>(limitText->textView());
}

// Reads the inner editor's own text, not NPLimitText::text().
// textKeepsWhatWasSetAndEditingIsReported shows that text() keeps the value given to setText and
// does not follow typing, so limits and reports are checked against the editor itself.
QString innerText(NPLimitText *limitText)
{
    return limitText->textField() ? limitText->textField()->text() : limitText->textView()->text();
}

// The input method shows pinyin that is still being composed.
void compose(QWidget *input, const QString &preedit)
{
    // An event with a preedit string, no attributes and no commit string only shows the
    // composition. Nothing enters the editor's text, which is why overLongInput expects no
    // delegate call and an unchanged text while pinyin is composed.
    QInputMethodEvent event(preedit, {});
    QCoreApplication::sendEvent(input, &event);
}

// The user chooses the characters.
void commit(QWidget *input, const QString &text)
{
    // An empty preedit with a commit string replaces the composition with the chosen characters.
    // That commit is the moment the length limit applies to Chinese input.
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(input, &event);
}

void paste(QWidget *input, const QString &text)
{
    // Goes through the clipboard and the standard Ctrl+V shortcut, so the editor's own paste
    // handling runs instead of a programmatic setText.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
}

// What the owner hears, in order.
struct Recording
{
    // Each delegate callback appends one entry: "input:<text>", "keyboard:<shown>:<height>",
    // "shouldBegin", "didBegin" or "overStop:<length>". Tests then compare whole sequences, so the
    // order of callbacks is checked as well as their content.
    QStringList calls;
};

// Joins the chosen delegate interface with Recording, so one object both receives the callbacks
// and keeps the log. pasteTwoAtNine reads the log through the Recording base whichever delegate
// type it installs.
template<typename Base> class Recorder : public Base, public Recording
{
public:
    void limitTextLimitInput(NPLimitText *, const QString &text) override { calls << "input:" + text; }
    void limitTextLimitInputKeyBordShow(NPLimitText *, bool show, const QVariantMap &info) override
    {
        // arg(bool) prints 1 or 0, and the number after it is the height of the "frameEnd" rect in
        // the info map. So "keyboard:1:216" means the keyboard was shown with an end frame 216
        // high.
        calls << QStringLiteral("keyboard:%1:%2").arg(show).arg(info.value("frameEnd").toRect().height());
    }
    void limitTextShouldBeginEditing(NPLimitText *) override { calls << "shouldBegin"; }
    void limitTextDidBeginEditing(NPLimitText *) override { calls << "didBegin"; }
};

using PlainDelegate = Recorder<NPLimitTextDelegate>;

// Also hears of over-long input; the number is the length the control's text had at that moment.
class OverStopDelegate : public Recorder<NPLimitTextOverStopDelegate>
{
public:
    void limitTextLimitInputOverStop(NPLimitText *t) override
    {
        // The length is read from the inner editor at the moment of the callback, which tells the
        // order of events. In the Latin rows, "abcdefghij" plus "k" gives 11, so over-stop came
        // before the cut. In the Chinese rows, nine characters plus "中国" are cut to 10 first, so
        // over-stop reports 10.
        calls << QStringLiteral("overStop:%1").arg(innerText(t).size());
    }
};

class Form : public ViewController
{
    Q_OBJECT
public:
    explicit Form(qint8 type) : m_type(type) {}
    NPLimitText *limitText = nullptr;

protected:
    void viewDidLoad() override
    {
        view()->setStyleSheet(QStringLiteral("background: rgb(239,239,244);"));
        // Built in viewDidLoad, so limitText stays null until the view loads. The tests read it
        // only after app.setRoot(form).
        limitText = new NPLimitText(m_type, view());
        // Type 0 gets a 40-point-high control and any other type gets 90.
        limitText->setGeometry(20, 80, 335, m_type == 0 ? 40 : 90);
        // Every test here counts against this limit of 10. Nine characters leave room for one
        // more, so a two-character commit or paste overflows by exactly one.
        limitText->setMaxLength(10);
    }

private:
    qint8 m_type;
};

class GrowDelegate : public GVTextViewDelegate
{
public:
    // will and did hold, in order, the heights passed to each callback. The growing test expects
    // the two lists to be equal, so each announced change must be followed by the same completed
    // change.
    QList<qreal> will;
    QList<qreal> did;
    void growingTextViewWillChangeHeight(GVTextView *, qreal height) override { will << height; }
    void growingTextViewDidChangeHeight(GVTextView *, qreal height) override { did << height; }
};

} // namespace

class TestLimitText : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, so a language forced by one data row cannot leak into the
    // next test.
    void cleanup() { InputLanguage::setOverride(QString()); }

    void overLongInput_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("calls");
        // Nine characters, one short of the limit of 10.
        const QString nine = QStringLiteral("一二三四五六七八九");
        // Expected for Chinese: the commit of "中国" is cut to 10, which keeps "中" and drops "国".
        // Over-stop then reports length 10, followed by a single input report of the cut text.
        const QStringList chinese{"overStop:10", "input:一二三四五六七八九中"};
        QTest::newRow("zh-Hans field: pinyin is left alone, a commit to 11 is cut, then over-stop, then the report")
            << 0 << "zh-Hans" << nine << "zhongguo" << "中国" << chinese;
        QTest::newRow("zh-Hans text view: the same")
            << 1 << "zh-Hans" << nine << "zhongguo" << "中国" << chinese;
        // Expected for other languages: over-stop sees 11 characters ("abcdefghij" plus "k"), then
        // the cut brings the text back to the original ten, which is reported once.
        const QStringList latin{"overStop:11", "input:abcdefghij"};
        QTest::newRow("another language, field: over-stop comes before the cut")
            << 0 << "en-US" << "abcdefghij" << "" << "k" << latin;
        QTest::newRow("another language, text view: the same") << 1 << "en-US" << "abcdefghij" << "" << "k" << latin;
    }

    void overLongInput()
    {
        QFETCH(int, type);
        QFETCH(QString, language);
        QFETCH(QString, before);
        QFETCH(QString, preedit);
        QFETCH(QString, input);
        QFETCH(QStringList, calls);
        TestApp app;
        InputLanguage::setOverride(language);
        auto *form = new Form(qint8(type));
        app.setRoot(form);
        OverStopDelegate delegate;
        form->limitText->setDelegate(&delegate);
        QWidget *inner = innerOf(form->limitText);
        // Types key by key, so each character produces its own input report: nine reports for the
        // Chinese rows and ten for "abcdefghij".
        app.type(inner, before);
        // One report per character.
        QCOMPARE(delegate.calls.filter(QRegularExpression("^input:")).size(), before.size());
        QCOMPARE(delegate.calls.last(), "input:" + before);
        // Cleared so that the comparison below sees only the calls caused by the overflowing
        // input.
        delegate.calls.clear();

        // Rows with an empty preedit have no composition step and type the overflowing character
        // directly.
        if (!preedit.isEmpty()) {
            compose(inner, preedit);
            // While pinyin is composed there is no report and no over-stop, because uncommitted
            // text does not count against the limit.
            QCOMPARE(delegate.calls, QStringList());
            QCOMPARE(innerText(form->limitText), before);
            commit(inner, input);
        } else {
            app.type(inner, input);
        }
        QCOMPARE(delegate.calls, calls);
        // Whichever order the callbacks come in, the text ends at exactly the limit of 10.
        QCOMPARE(innerText(form->limitText).size(), 10);
    }

    void pasteTwoAtNine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("overStopDelegate");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("calls");
        // With an over-stop delegate, pasting "xy" at nine characters is refused whole: the text
        // stays "123456789" and over-stop reports 9. With a plain delegate, the paste goes in as
        // 11 characters, is cut to "123456789x" and is reported once.
        QTest::newRow("field, over-stop delegate: refused and reported")
            << 0 << true << "123456789" << QStringList{"overStop:9"};
        QTest::newRow("field, plain delegate: pasted, then cut")
            << 0 << false << "123456789x" << QStringList{"input:123456789x"};
        QTest::newRow("text view, over-stop delegate: refused and reported")
            << 1 << true << "123456789" << QStringList{"overStop:9"};
        QTest::newRow("text view, plain delegate: pasted, then cut")
            << 1 << false << "123456789x" << QStringList{"input:123456789x"};
    }

    void pasteTwoAtNine()
    {
        QFETCH(int, type);
        QFETCH(bool, overStopDelegate);
        QFETCH(QString, result);
        QFETCH(QStringList, calls);
        TestApp app;
        // Forcing a non-Chinese language sends the paste through the path where over-stop is
        // checked before the cut.
        InputLanguage::setOverride(QStringLiteral("en-US"));
        auto *form = new Form(qint8(type));
        app.setRoot(form);
        OverStopDelegate withOverStop;
        PlainDelegate plain;
        // Both delegates live on the stack for the whole test. The Recording base is the one part
        // the two types share that holds the log, so it picks the log of whichever delegate gets
        // installed.
        Recording &recording = overStopDelegate ? static_cast<Recording &>(withOverStop) : plain;
        // The cast gives both branches of the conditional the type NPLimitTextDelegate*. It
        // compiles only because NPLimitTextOverStopDelegate derives from NPLimitTextDelegate.
        form->limitText->setDelegate(overStopDelegate ? static_cast<NPLimitTextDelegate *>(&withOverStop) : &plain);
        QWidget *inner = innerOf(form->limitText);
        app.type(inner, QStringLiteral("123456789"));
        recording.calls.clear();

        paste(inner, QStringLiteral("xy"));
        // Lets any deferred handling of the paste finish before the text and the log are compared.
        app.processEvents();
        QCOMPARE(innerText(form->limitText), result);
        QCOMPARE(recording.calls, calls);
    }

    void returnKey_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("editing");
        // In the field, Return ends editing (focus is lost) and inserts nothing. In the text view,
        // it inserts a newline and keeps focus.
        QTest::newRow("the field ends editing and types nothing") << 0 << "ab" << false;
        QTest::newRow("the text view starts a new line") << 1 << "ab\n" << true;
    }

    void returnKey()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, editing);
        TestApp app;
        auto *form = new Form(qint8(type));
        app.setRoot(form);
        QWidget *inner = innerOf(form->limitText);
        app.type(inner, QStringLiteral("ab"));
        QVERIFY(inner->hasFocus());
        QTest::keyClick(inner, Qt::Key_Return);
        app.processEvents();
        QCOMPARE(innerText(form->limitText), text);
        QCOMPARE(inner->hasFocus(), editing);
    }

    void textKeepsWhatWasSetAndEditingIsReported()
    {
        TestApp app;
        auto *form = new Form(0);
        app.setRoot(form);
        PlainDelegate delegate;
        form->limitText->setDelegate(&delegate);
        // The initial text is set and focus dropped, then the log is cleared, so the calls checked
        // below start at the focus change.
        form->limitText->setText(QStringLiteral("初始"));
        form->limitText->setIsBecomFirstResponder(false);
        app.processEvents();
        delegate.calls.clear();

        // Taking focus reports shouldBegin first. The keyboard-shown entry (height 216) and
        // didBegin must follow, in an order the test leaves open.
        form->limitText->setIsBecomFirstResponder(true);
        app.processEvents();
        QCOMPARE(delegate.calls.first(), QStringLiteral("shouldBegin"));
        QVERIFY(delegate.calls.contains(QStringLiteral("keyboard:1:216")));
        QVERIFY(delegate.calls.contains(QStringLiteral("didBegin")));
        app.type(form->limitText->textField(), QStringLiteral("x"));
        // text() still returns the value that was set, while the field shows the typed "x" and the
        // input report carries the field's own text.
        QCOMPARE(form->limitText->text(), QStringLiteral("初始"));
        QCOMPARE(form->limitText->textField()->text(), QStringLiteral("初始x"));
        QCOMPARE(delegate.calls.last(), QStringLiteral("input:初始x"));
        form->limitText->setIsBecomFirstResponder(false);
        app.processEvents();
        // Giving up focus reports the keyboard hidden as the last call.
        QCOMPARE(delegate.calls.last(), QStringLiteral("keyboard:0:216"));
        QVERIFY(form->limitText->isBecomFirstResponder() == false);
    }

    void textViewPlaceholderUntilTextIsSet()
    {
        TestApp app;
        auto *form = new Form(1);
        app.setRoot(form);
        NPLimitText *limitText = form->limitText;
        limitText->setPlaceholder(QStringLiteral("请输入简介"));
        app.processEvents();
        QLabel *label = limitText->labPlaceHolder();
        QVERIFY(label && label->isVisible());
        // The placeholder label sits at (6, 8), spans the full width of the text view and is 15
        // high.
        QCOMPARE(label->geometry(), QRect(6, 8, limitText->textView()->width(), 15));
        // The placeholder text also becomes the accessible name of the text view.
        QCOMPARE(limitText->textView()->accessibleName(), QStringLiteral("请输入简介"));

        // The label hides while there is text and comes back when Backspace empties the view.
        app.type(limitText->textView(), QStringLiteral("a"));
        QVERIFY(!label->isVisible());
        QTest::keyClick(limitText->textView(), Qt::Key_Backspace);
        QVERIFY(label->isVisible());

        // After setText(QString()) the label stays hidden, even when typing and deleting empties
        // the view again.
        limitText->setText(QString());
        QVERIFY(!label->isVisible());
        app.type(limitText->textView(), QStringLiteral("b"));
        QTest::keyClick(limitText->textView(), Qt::Key_Backspace);
        QCOMPARE(limitText->textView()->text(), QString());
        QVERIFY(!label->isVisible());
    }

    void growingTextViewFitsUpToItsRows_data()
    {
        QTest::addColumn<int>("direction");
        // Direction 1 keeps the top edge in place as the view grows; direction 0 keeps the bottom
        // edge.
        QTest::newRow("downward: the top stays") << 1;
        QTest::newRow("upward: the bottom stays") << 0;
    }

    void growingTextViewFitsUpToItsRows()
    {
        QFETCH(int, direction);
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        auto *textView = new GVTextView(screen->view());
        textView->setFont(Fonts::system(15));
        textView->setGeometry(20, 400, 200, 40);
        // The view grows with its content for up to three lines, then keeps its height and
        // scrolls.
        textView->setExtendLimitRow(3);
        textView->setExtendDirection(direction);
        GrowDelegate delegate;
        textView->setDelegate(&delegate);
        textView->show();
        app.processEvents();
        const int top = textView->y();
        const int bottom = textView->geometry().bottom();
        // Checks that the anchored edge has not moved from where it was laid out.
        auto edgeKept = [&] { return direction == 1 ? textView->y() == top : textView->geometry().bottom() == bottom; };

        // Word by word; each new line makes the view one line taller.
        QList<int> heights;
        quint32 lines = textView->numberOfLines();
        // Stops after 60 words or once a fifth line appears. Each change in the line count records
        // one height, so 2, 3, 4 and 5 lines give four entries.
        for (int words = 0; words < 60 && textView->numberOfLines() <= 4; ++words) {
            app.type(textView, QStringLiteral("photo "));
            if (textView->numberOfLines() != lines) {
                lines = textView->numberOfLines();
                heights << textView->height();
                QVERIFY(edgeKept());
            }
        }
        QCOMPARE(heights.size(), 4);   // lines 2, 3, 4 and 5
        QVERIFY(heights.at(0) < heights.at(1));
        // Growth stops at three lines, so the last height sent to didChange is the three-line
        // height, and the widget's integer height is that value rounded up.
        QCOMPARE(heights.at(1), int(std::ceil(delegate.did.last())));
        // Past three lines the view stops growing and scrolls.
        QCOMPARE(heights.at(2), heights.at(1));
        QCOMPARE(heights.at(3), heights.at(1));
        // Content taller than the view shows that extra lines scroll instead of growing the view.
        QVERIFY(textView->contentSize().height() > textView->height());
        QCOMPARE(delegate.will, delegate.did);

        // Deleting shrinks it again once the content is more than 8 points shorter than the view.
        while (textView->numberOfLines() > 1)
            QTest::keyClick(textView, Qt::Key_Backspace);
        app.processEvents();
        // After deleting back to one line, the height again equals the content height rounded up,
        // which is less than the two-line height.
        QCOMPARE(textView->height(), int(std::ceil(textView->contentSize().height())));
        QVERIFY(textView->height() < heights.at(0));
        QVERIFY(edgeKept());
    }

    void growingTextViewPlaceholderShowsWhileEmpty()
    {
        TestApp app;
        auto *screen = new ViewController;
        app.setRoot(screen);
        screen->view()->setStyleSheet(QStringLiteral("background: white;"));
        auto *textView = new GVTextView(screen->view());
        textView->setGeometry(20, 100, 335, 40);
        textView->setPlaceholder(QStringLiteral("写点什么吧"));
        textView->setPlaceholderColor(QColor(255, 0, 0));
        textView->show();
        app.processEvents();
        QCOMPARE(textView->accessibleName(), QStringLiteral("写点什么吧"));
        // The placeholder colour is set to pure red. Counting pixels with red above 200 and green
        // below 120 in a grab therefore measures only the placeholder; the threshold of 20 allows
        // for antialiasing.
        auto redPixels = [&] {
            const QImage shot = textView->grab().toImage();
            int red = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (const QColor c = shot.pixelColor(x, y); c.red() > 200 && c.green() < 120)
                        ++red;
            return red;
        };
        QVERIFY(redPixels() > 20);
        app.type(textView, QStringLiteral("a"));
        // Zero red pixels while text is present means the placeholder is not drawn at all.
        QCOMPARE(redPixels(), 0);
        textView->setText(QString());
        // Unlike the NPLimitText label, this placeholder returns after setText(QString()).
        QVERIFY(redPixels() > 20);
    }
};

QTEST_MAIN(TestLimitText)
#include "tst_limittext.moc"
