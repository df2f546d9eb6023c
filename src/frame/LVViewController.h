#pragma once

#include "platform/collectionview.h"
#include "platform/navigationcontroller.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"

#include <QColor>

class QPushButton;

// Colours shared by the base screens.
namespace LVColors {
inline const QColor screenBackground{239, 239, 244};
inline const QColor tableSeparator{220, 220, 220};
inline const QColor brand{246, 98, 72};
} // namespace LVColors

// The back glyph of the icon font.
inline constexpr char32_t kBackGlyph = 0xE90B;

// Base of most screens: the grey background, the icon-font back button (also at a stack's root, where it does
// nothing), and the back swipe only where there is something to go back to.
class LVViewController : public ViewController, public GestureRecognizerDelegate
{
    Q_OBJECT
public:
    explicit LVViewController(QObject *parent = nullptr);

    // Builds the back button of the base screens: the glyph at the given size in the brand colour, 50 x 44 pt,
    // sitting at the left edge; the action runs on a tap.
    static QPushButton *makeBackButton(qreal glyphPoints, std::function<void()> action);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void _redefineNavigationBackItem();
    virtual void _pop();
    // A screen that is left only through its own question (unsaved changes, dropping an edit) turns the back swipe
    // off while it shows; the screens under it have it again.
    void setLeavesOnlyThroughBackButton(bool only) { m_leavesOnlyThroughBackButton = only; }

private:
    bool m_leavesOnlyThroughBackButton = false;
};

// The table screen: the same, with a table that fills the screen, whose separators are RGB(220, 220, 220) and whose
// background is the screen's. The screen is its table's data source and delegate; subclasses answer the rows (the
// base has none).
class LVTableViewController : public LVViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit LVTableViewController(QObject *parent = nullptr);
    explicit LVTableViewController(TableView::Style style, QObject *parent = nullptr);
    ~LVTableViewController() override;
    TableView *tableView();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    TableView::Style m_style = TableView::Style::Plain;
    QPointer<TableView> m_table;
};

// The collection screen: the same, with a grid (a vertical flow layout) filling the view. Like the phone's collection
// screen it is its grid's data source and delegate; subclasses answer the questions (an empty grid until they do).
class LVCollectionViewController : public LVViewController,
                                   public CollectionViewDataSource,
                                   public CollectionViewDelegateFlowLayout
{
    Q_OBJECT
public:
    explicit LVCollectionViewController(QObject *parent = nullptr);
    CollectionView *collectionView();

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;

protected:
    void loadView() override;

private:
    CollectionView *m_collection = nullptr;
};
