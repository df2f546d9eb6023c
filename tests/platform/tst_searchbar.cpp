// The search bar: a tap on the field starts the search, the cancel button ends it and takes the text and the keyboard
// with it.
#include "platform/searchbar.h"
#include "testapp.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// A screen with a search bar at its top.
class SearchScreen : public ViewController
{
public:
    // Set only in loadView, so it stays null until the screen has loaded its view; the test reads
    // it only after setRoot and processEvents.
    SearchBar *bar = nullptr;

protected:
    void loadView() override
    {
        auto *root = new QWidget;
        auto *layout = new QVBoxLayout(root);
        // Zero margins keep the bar flush with the screen's top and sides.
        layout->setContentsMargins(0, 0, 0, 0);
        bar = new SearchBar;
        bar->setPlaceholder("搜索");
        bar->setTintColor(QColor(246, 98, 72));
        layout->addWidget(bar);
        // The stretch takes the leftover height, so the layout does not stretch the bar and its
        // height can be compared with SearchBar::barHeight.
        layout->addStretch();
        setView(root);
    }
};

} // namespace

class TestSearchBar : public QObject
{
    Q_OBJECT

private slots:
    void tapStartsAndCancelEndsTheSearch()
    {
        TestApp app;
        auto *screen = new SearchScreen;
        app.setRoot(screen);
        app.processEvents();
        SearchBar *bar = screen->bar;
        QCOMPARE(bar->height(), SearchBar::barHeight);
        QCOMPARE(bar->textField()->placeholderText(), QStringLiteral("搜索"));
        // The spies are attached before the tap, so each one counts from zero.
        QSignalSpy began(bar, &SearchBar::textDidBeginEditing);
        QSignalSpy active(bar, &SearchBar::activeChanged);
        QSignalSpy texts(bar, &SearchBar::textChanged);
        QVERIFY(!bar->isActive());
        QVERIFY(!bar->cancelButton()->isVisible());

        QVERIFY(app.tap(bar->textField()));
        QCOMPARE(began.size(), 1);
        QVERIFY(bar->isActive());
        QCOMPARE(active.size(), 1);
        // The owner shows the cancel button, under its own title.
        bar->setShowsCancelButton(true, true);
        bar->setCancelButtonTitle("取消");
        // Lets the layout settle before the button's visibility and geometry are checked.
        app.processEvents();
        QVERIFY(bar->cancelButton()->isVisible());
        // The field ends to the left of the cancel button, so the two never overlap.
        QVERIFY(bar->textField()->geometry().right() < bar->cancelButton()->geometry().left());
        app.type(bar->textField(), "ab");
        QCOMPARE(bar->text(), QStringLiteral("ab"));
        // The last textChanged emission carries the whole new text as its first argument, not just
        // the last key typed.
        QCOMPARE(texts.last().first().toString(), QStringLiteral("ab"));
        app.screenshot("searchbar-active");

        QSignalSpy cancelled(bar, &SearchBar::cancelButtonClicked);
        // The button is found by the title set above, so this also shows that setCancelButtonTitle
        // reached the button.
        QVERIFY(app.tap("取消"));
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(!bar->isActive());
        QCOMPARE(active.last().first().toBool(), false);
        QCOMPARE(bar->text(), QString());
        QVERIFY(!bar->textField()->isFirstResponder());
        QVERIFY(!bar->cancelButton()->isVisible());
    }
};

QTEST_MAIN(TestSearchBar)
#include "tst_searchbar.moc"
