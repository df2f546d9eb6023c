/*
 * Builds the base screens: a plain screen with the grey background and an icon-font back button,
 * plus table and grid screens that create their view in loadView and act as its data source and
 * delegate. The back button pops the navigation stack. The screen becomes the delegate of the
 * stack's back-swipe gesture and switches that gesture on or off each time it appears.
 */
#include "frame/LVViewController.h"

#include "platform/background.h"
#include "platform/fonts.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void setBackground(QWidget *view)
{
    fillBackground(view, LVColors::screenBackground);
}

} // namespace

// --- LVViewController ----------------------------------------------------------------------------------------------

LVViewController::LVViewController(QObject *parent)
    : ViewController(parent)
{
}

namespace {

// The glyph button of the navigation bars: the glyph at the left edge (after a small margin) in the title colour,
// or in the highlighted colour while pressed when it has one.
class BackGlyphButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    // Draws only the glyph text, with no button frame or fill, 12 px in from the left edge and
    // centred vertically.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colours come from dynamic properties; makeBackButton sets only titleColor, so the
        // pressed colour changes only where a caller also sets highlightedTitleColor.
        QColor colour = property("titleColor").value<QColor>();
        const QColor highlighted = property("highlightedTitleColor").value<QColor>();
        if (isDown() && highlighted.isValid())
            colour = highlighted;
        p.setPen(colour);
        p.setFont(font());
        p.drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

} // namespace

QPushButton *LVViewController::makeBackButton(qreal glyphPoints, std::function<void()> action)
{
    auto *button = new BackGlyphButton(Fonts::glyph(kBackGlyph));
    button->setObjectName(QStringLiteral("backButton"));
    button->setAccessibleName(QStringLiteral("返回"));
    button->setFont(Fonts::icon(glyphPoints));
    button->setFixedSize(50, 44);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("titleColor", LVColors::brand);
    // The button is the connection's context, so the action goes away with the button; an empty
    // action makes a tap do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

void LVViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setBackground(view());
    _redefineNavigationBackItem();
}

void LVViewController::_redefineNavigationBackItem()
{
    // The button may outlive the screen, so the tap checks the guarded pointer before popping.
    QPointer<LVViewController> self(this);
    QPushButton *button = makeBackButton(15, [self] {
        if (self)
            self->_pop();
    });
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(button));
    // A screen loaded outside a stack takes over the gesture later, in viewDidAppear.
    if (NavigationController *navigation = navigationController())
        navigation->interactivePopGestureRecognizer()->setDelegate(this);
}

void LVViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (NavigationController *navigation = navigationController()) {
        // The screen may have been loaded before it was pushed: take over the gesture now.
        navigation->interactivePopGestureRecognizer()->setDelegate(this);
        // The swipe works only with something under this screen: a stack of 1 (the root) turns it
        // off, a stack of 3 turns it on, unless the screen asked to be left only through its
        // button.
        navigation->interactivePopGestureRecognizer()->setEnabled(!m_leavesOnlyThroughBackButton
                                                                  && navigation->viewControllers().size() >= 2);
    }
}

void LVViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // Only a screen that turned the swipe off turns it back on as it goes.
    if (m_leavesOnlyThroughBackButton)
        if (NavigationController *navigation = navigationController())
            navigation->interactivePopGestureRecognizer()->setEnabled(true);
}

void LVViewController::_pop()
{
    // Outside a navigation stack the back button does nothing.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// --- LVTableViewController -----------------------------------------------------------------------------------------

LVTableViewController::LVTableViewController(QObject *parent)
    : LVViewController(parent)
{
}

LVTableViewController::LVTableViewController(TableView::Style style, QObject *parent)
    : LVViewController(parent), m_style(style)
{
}

LVTableViewController::~LVTableViewController()
{
    // The table may outlive its screen for a moment (its view is deleted after this part of the screen is gone).
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

void LVTableViewController::loadView()
{
    auto *v = new QWidget;
    // The table is a child of the view and goes with it; m_table is a guarded pointer, so it then
    // reads null.
    m_table = new TableView(m_style, v);
    m_table->setObjectName(QStringLiteral("tableView"));
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    setView(v);
}

void LVTableViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    // The base's viewDidLoad paints the screen first; the table is then given the same colour as
    // the screen behind it.
    m_table->setBackgroundColor(LVColors::screenBackground);
    m_table->setSeparatorColor(LVColors::tableSeparator);
}

TableView *LVTableViewController::tableView()
{
    // Asking for the view runs loadView if it has not run yet, so the table exists before it is
    // returned.
    view();
    return m_table;
}

int LVTableViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // No rows, so the base is never asked for a cell.
    return 0;
}

TableViewCell *LVTableViewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    return tableView->dequeueReusableCell(QStringLiteral("cell"), indexPath);
}

// --- LVCollectionViewController ------------------------------------------------------------------------------------

LVCollectionViewController::LVCollectionViewController(QObject *parent)
    : LVViewController(parent)
{
}

void LVCollectionViewController::loadView()
{
    auto *v = new QWidget;
    m_collection = new CollectionView(v);
    m_collection->setObjectName(QStringLiteral("collectionView"));
    m_collection->setDataSource(this);
    m_collection->setDelegate(this);
    auto *layout = new QVBoxLayout(v);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_collection);
    setView(v);
}

CollectionView *LVCollectionViewController::collectionView()
{
    // As in tableView(), loading the view is what creates the grid.
    view();
    return m_collection;
}

int LVCollectionViewController::numberOfItemsInSection(CollectionView *, int)
{
    // An empty grid until a subclass answers.
    return 0;
}

CollectionViewCell *LVCollectionViewController::cellForItemAtIndexPath(CollectionView *, IndexPath)
{
    return new CollectionViewCell;
}
