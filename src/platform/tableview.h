#pragma once

#include "platform/imageview.h"
#include "platform/indexpath.h"
#include "platform/rowfocus.h"
#include "platform/scrollview.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class TableView;

// One row of a table: a white strip with a content view that the row's own widgets go into. The default cell also
// offers the phone's stock layouts: a text label, a detail text label and an image view, laid out as the style
// says, and an accessory at the right edge (a disclosure chevron, a checkmark or a widget of the screen's own).
//
// Cells are reused: when a row scrolls away its cell goes back to the table's pool under its reuse identifier and
// comes out again, through prepareForReuse(), for another row. Widgets a cell makes once keep their tags
// (ViewTags), so a dequeued cell finds them again. Work started for a row that finishes late (an image download)
// compares reuseGeneration() with the value it started with and drops its result when the cell has moved on.
class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    // Default: one text at the left. Value1: a text at the left and a grey detail at the right. Subtitle: a text
    // with a smaller detail under it. Each may have an image at the left.
    enum class Style { Default, Value1, Subtitle };
    enum class SelectionStyle { None, Default };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark };
    enum class EditingStyle { None, Delete };

    explicit TableViewCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                           QWidget *parent = nullptr);
    ~TableViewCell() override;

    Style style() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Where the row's own widgets go; it spans the row but for the accessory and the editing controls.
    QWidget *contentView() const { return m_contentView; }

    // The stock widgets, made on first use.
    QLabel *textLabel();
    QLabel *detailTextLabel();
    ImageView *imageView();   // the image loader fills it like any image view

    AccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(AccessoryType type);
    // A widget of the screen's own in place of the stock accessory; the cell takes it over (the previous one is
    // deleted).
    QWidget *accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget *view);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    // White by default; a transparent colour lets the table's background show.
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);

    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isEditing() const { return m_editing; }

    // Changes each time the cell leaves its row (scrolled away, reloaded); late results check it.
    quint64 reuseGeneration() const { return m_generation; }
    // Called as the cell comes out of the pool: clears the highlight and selection. Subclasses clear what belonged
    // to the previous row (calling the base).
    virtual void prepareForReuse();

    // The height that fits the row's content at a width: from the content view's layout when it has one, else from
    // the stock labels (a word-wrapped text label grows the row). Rows of automatic height ask it.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // Places the stock widgets in the content view; runs whenever the cell's size or its parts change.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class TableView;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void _setHighlightLevel(qreal level);
    void _updateHighlight(bool animated);
    int _contentLeft() const;
    int _contentRightInset() const;
    void _layoutParts();
    TableView *_table() const;
    QString _rowAccessibleName() const;
    void _updateAutoAccessibleName();
    void _setEditShift(qreal shift);

    Style m_style;
    QString m_reuseIdentifier;
    QWidget *m_contentView = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_detailTextLabel = nullptr;
    ImageView *m_imageView = nullptr;
    QWidget *m_accessory = nullptr;   // the stock accessory glyph
    QPointer<QWidget> m_accessoryView;
    AccessoryType m_accessoryType = AccessoryType::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_background{Qt::white};
    bool m_highlighted = false;
    bool m_selected = false;
    qreal m_highlightLevel = 0;
    int m_highlightTween = 0;
    quint64 m_generation = 0;
    // The item the row shows, as its data source tells items apart (none: it does not).
    QVariant m_rowKey;

    // What the table sets.
    bool m_editing = false;
    bool m_showsDeleteControl = false;
    bool m_showsReorderControl = false;
    qreal m_swipeOffset = 0;   // <= 0: the content slid left over the delete button
    int m_swipeTween = 0;
    qreal m_editShift = 0;     // the content moved right for the delete control
    int m_editTween = 0;
    bool m_topLineVisible = false;
    bool m_bottomLineVisible = false;
    int m_lineInsetLeft = 0;
    int m_lineInsetRight = 0;
    bool m_autoAccessibleName = false;
    QString m_autoAccessibleNameText;   // the name the table last gave the row
    bool m_partsDirty = true;
    QWidget *m_topLine = nullptr;
    QWidget *m_bottomLine = nullptr;
    QWidget *m_deleteControl = nullptr;
    QWidget *m_reorderControl = nullptr;
    QPushButton *m_deleteButton = nullptr;
};

// What a table shows. The two first methods are required; the others are optional.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *tableView)
    {
        Q_UNUSED(tableView);
        return 1;
    }
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    // A cell for the row, usually from tableView->dequeueReusableCell(identifier, indexPath).
    virtual TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) = 0;
    // What tells the row's item from every other (the id of its data), for the keyboard: a row that holds the focus
    // when the rows are read again hands it to the row that shows the same item then, wherever that stands, or to
    // the table itself when the item is gone. None (the default) tells nothing: the focus then stays on the row's
    // place only while every section has as many rows as before, and goes to the table otherwise.
    virtual QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return {};
    }
    virtual QString titleForHeaderInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return {};
    }
    virtual QString titleForFooterInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return {};
    }
    // A row that can be edited can be swiped open to its delete button and shows the delete control while the
    // table is editing; the delete button's tap arrives here.
    virtual bool canEditRowAtIndexPath(TableView *tableView, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return false;
    }
    virtual void commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(style);
        Q_UNUSED(indexPath);
    }
    // A row that can move shows a handle while the table is editing; a drop arrives here (the table has already
    // moved the row).
    virtual bool canMoveRowAtIndexPath(TableView *tableView, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return false;
    }
    virtual void moveRowAtIndexPath(TableView *tableView, IndexPath from, IndexPath to)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(from);
        Q_UNUSED(to);
    }
};

// What a table asks of its screen about sizes and tells it about touches. Every method is optional; the defaults
// take the table's own settings.
class TableViewDelegate : public ScrollViewDelegate
{
public:
    // TableView::AutomaticDimension: the row fits its cell's content.
    virtual qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath);
    // Above 0: the row counts with this height until it first shows, and only then is its real height asked.
    virtual qreal estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath indexPath);
    virtual qreal heightForHeaderInSection(TableView *tableView, int section);
    virtual qreal heightForFooterInSection(TableView *tableView, int section);
    // The table takes the widget into its content; it deletes it once the section has been given another.
    virtual QWidget *viewForHeaderInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return nullptr;
    }
    virtual QWidget *viewForFooterInSection(TableView *tableView, int section)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(section);
        return nullptr;
    }
    // Asked as a finger comes down on a row: no means the row neither highlights nor gets selected.
    virtual bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return true;
    }
    virtual void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    virtual void didDeselectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
    }
    virtual TableViewCell::EditingStyle editingStyleForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
    {
        Q_UNUSED(tableView);
        Q_UNUSED(indexPath);
        return TableViewCell::EditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *tableView, IndexPath indexPath);
};

// A vertical list of rows in sections, in the phone's manner: plain (white, section headers that stay at the top
// while their section scrolls under them) or grouped (grey, sections set apart). Above the sections sits an optional
// table header view, below them a table footer view; each section may have a header and a footer (a widget or a
// title).
//
// Only the rows on screen have cells; a row that scrolls away gives its cell back to a pool, from which the data
// source dequeues one for the next row. Row positions are kept as running sums of the row heights, worked out again
// only from the first row whose height changed. Rows of estimated height count with the estimate until they first
// show; rows of automatic height take the height their cell's content needs at the table's width.
//
// A tap on a row highlights it while the finger is down and selects it on release; a finger that starts dragging
// selects nothing. A left swipe on an editable row reveals a red delete button; in editing mode rows show a delete
// control and, where they can move, a handle that drags the row to another place.
class TableView : public ScrollView
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class SeparatorStyle { None, SingleLine };
    enum class RowAnimation { None, Automatic };

    static constexpr qreal AutomaticDimension = -1;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }

    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDelegate *delegate() const { return m_tableDelegate; }
    void setDelegate(TableViewDelegate *delegate);

    // The sizes a delegate that does not answer gets. Row height 44; AutomaticDimension fits the content.
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    // 0 (the default): no estimates, every row's height is asked on a reload.
    qreal estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(qreal height);
    // AutomaticDimension (the default): the style's own spacing, taller when the section has a title.
    qreal sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(qreal height);
    qreal sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(qreal height);

    // Widgets above and below all sections, as wide as the table; their own height counts, and a change of it moves
    // the rows. The table takes them over; a replaced one is deleted.
    QWidget *tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(QWidget *view);

    // Lines between rows: a plain table without a footer view also draws them under its last row, down the screen.
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    // Left and right ends of the lines between rows (top and bottom are unused).
    EdgeInsets separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const EdgeInsets &inset);
    // White for plain tables, RGB(239, 239, 244) for grouped ones.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // Cells for reuse. A registered identifier always gives a cell; without one dequeueReusableCell(identifier)
    // answers a pooled cell or none, and dequeueReusableCell(identifier, indexPath) a default cell.
    void registerCellFactory(const QString &identifier, std::function<TableViewCell *()> factory);
    template<typename Cell>
    void registerCellClass(const QString &identifier)
    {
        registerCellFactory(identifier, [] { return new Cell(); });
    }
    TableViewCell *dequeueReusableCell(const QString &identifier);
    TableViewCell *dequeueReusableCell(const QString &identifier, IndexPath indexPath);

    // Reloading. Row changes keep the rest of the table as it is; with an animation the rows that stay slide to
    // their new places.
    void reloadData();
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation = RowAnimation::None);
    void reloadSections(const QList<int> &sections, RowAnimation animation = RowAnimation::None);
    void insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation = RowAnimation::None);
    void deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths, RowAnimation animation = RowAnimation::None);

    int numberOfSections();
    int numberOfRowsInSection(int section);

    // Geometry, in content coordinates. An invalid path (isValid() false) where there is no row: a header, a footer,
    // a gap between sections, or outside the rows.
    IndexPath indexPathForRowAtPoint(QPointF point);
    IndexPath indexPathForCell(const TableViewCell *cell) const;
    QRectF rectForRowAtIndexPath(IndexPath indexPath);
    QRectF rectForSection(int section);
    QRectF rectForHeaderInSection(int section);
    QRectF rectForFooterInSection(int section);
    // The cell of a row on screen, or none.
    TableViewCell *cellForRowAtIndexPath(IndexPath indexPath) const;
    QList<TableViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    QWidget *headerViewForSection(int section) const;
    QWidget *footerViewForSection(int section) const;
    void scrollToRowAtIndexPath(IndexPath indexPath, ScrollPosition position, bool animated);

    // Selection (one row at a time).
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);
    IndexPath indexPathForSelectedRow() const { return m_selectedPath; }
    void selectRowAtIndexPath(IndexPath indexPath, bool animated, ScrollPosition position);
    // Animated: the highlight fades out.
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated);

    // Editing mode: delete controls and move handles.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    // The parts the cells call (public for them; screens do not call these).
    void _activateCell(TableViewCell *cell);
    void _pressCell(TableViewCell *cell);
    void _commitDeleteForCell(TableViewCell *cell);
    void _showDeleteButtonForCell(TableViewCell *cell);
    void _beginReorder(TableViewCell *cell, QPointF globalPos);
    void _reorderTo(QPointF globalPos);
    void _endReorder();

protected:
    void layoutContent() override;
    bool takesContentTouches() const override { return true; }   // the rows highlight and select
    void contentPressed(QPointF point) override;
    void contentReleased(QPointF point) override;
    void contentTouchCancelled() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Section
    {
        int firstRow = 0;   // index of its first row among all rows
        int rows = 0;
        qreal header = 0;
        qreal footer = 0;
        qreal top = 0;      // where its header starts
        QString headerTitle;
        QString footerTitle;
    };
    struct SectionViews
    {
        QPointer<QWidget> header;
        QPointer<QWidget> footer;
        bool headerAsked = false;
        bool footerAsked = false;
    };

    // Model.
    void _setNeedsLayout();
    void _ensureData();
    void _loadAll();
    void _loadSectionInfo(int section);
    void _loadRowHeight(int globalRow, IndexPath path);
    qreal _defaultHeaderHeight(int section) const;
    qreal _defaultFooterHeight(int section) const;
    void _rebuildFirstRows();
    void _invalidateFrom(int section, int row);
    void _ensureLayout();
    int _totalRows() const { return int(m_heights.size()); }
    int _globalRow(IndexPath path) const;
    IndexPath _pathOfGlobalRow(int globalRow) const;
    int _sectionOfGlobalRow(int globalRow) const;
    bool _isValidPath(IndexPath path) const;
    qreal _sectionBottom(int section) const;
    qreal _footerTop(int section) const;
    qreal _rowsBottom() const;

    // Cells.
    TableViewCell *_makeCell(IndexPath path);
    // Notes where the keyboard is when a row of the table holds it (among the rows given, if any), before a reload
    // takes the rows' views away.
    void _noteFocus(const std::function<bool(IndexPath)> &among = {});
    QVector<int> _rowCounts() const;
    // The data source's key of a row now (none for a row it does not have).
    QVariant _keyOfRow(IndexPath path);
    // Where the row that holds the keyboard stands, if any: the table keeps its view (and its neighbours', for Tab
    // and Shift+Tab) while it is out of sight, unless a field being typed into holds it there.
    IndexPath _keyboardRow() const;
    void _orderTabStops();
    void _enqueueCell(TableViewCell *cell);
    void _configureCell(TableViewCell *cell, IndexPath path);
    bool _measureRow(int globalRow, TableViewCell *cell);
    void _placeCell(TableViewCell *cell, IndexPath path);
    void _tile();
    void _placeSectionViews(qreal top, qreal bottom);
    QWidget *_sectionView(int section, bool header);
    QWidget *_makeTitleView(const QString &title, bool header);
    void _dropSectionViews(int fromSection, bool all);
    void _placeTableViews();
    void _adoptTableView(QWidget *view, QPointer<QWidget> &slot);

    // Changes.
    using PathMap = std::function<IndexPath(IndexPath)>;
    QHash<IndexPath, qreal> _snapshotVisibleTops() const;
    void _afterModelChange(RowAnimation animation, const QHash<IndexPath, qreal> &oldTops, const PathMap &map);
    void _clampOffset();
    bool _consistentWithDataSource();

    // Touches.
    void _beginTouchOnRow(IndexPath path);
    void _cancelHeldTouch();
    void _setPressed(IndexPath path);
    void _selectByUser(IndexPath path);
    void _closeSwipe(bool animated);
    void _setSwipeOffset(TableViewCell *cell, qreal offset, bool animated);
    bool _canSwipe(IndexPath path);
    qreal _deleteButtonWidth(TableViewCell *cell) const;
    void _finishSwipe();
    void _updateEditingParts(TableViewCell *cell, IndexPath path, bool animated);
    void _applyReorderPositions();
    void _cancelReorder();
    int _reorderTarget() const;

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_tableDelegate = nullptr;
    qreal m_rowHeight = 44;
    qreal m_estimatedRowHeight = 0;
    qreal m_sectionHeaderHeight = AutomaticDimension;
    qreal m_sectionFooterHeight = AutomaticDimension;
    QPointer<QWidget> m_tableHeaderView;
    QPointer<QWidget> m_tableFooterView;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor{200, 199, 204};
    EdgeInsets m_separatorInset{0, 15, 0, 0};
    QColor m_backgroundColor;
    bool m_allowsSelection = true;
    bool m_editing = false;

    // The model as last read from the data source, and the running sums of the heights.
    bool m_needsReload = true;
    bool m_layoutPosted = false;
    bool m_inLayout = false;
    bool m_reloadPending = false;
    QList<Section> m_sections;
    std::vector<qreal> m_heights;
    std::vector<char> m_rowEstimated;  // the height is an estimate still
    std::vector<char> m_rowAutomatic;  // the height comes from the cell's content
    std::vector<qreal> m_rowTop;
    int m_dirtySection = 0;            // the running sums are right before this section ...
    int m_dirtyRow = -1;               // ... and, in it, before this row (-1: its header too)
    qreal m_tableHeaderHeight = 0;
    qreal m_tableFooterHeight = 0;
    qreal m_contentHeight = 0;
    int m_laidOutWidth = -1;

    // Cells and views on screen.
    QMap<IndexPath, QPointer<TableViewCell>> m_visible;
    QHash<QString, QList<QPointer<TableViewCell>>> m_pool;
    QHash<QString, std::function<TableViewCell *()>> m_factories;
    QHash<int, SectionViews> m_sectionViews;
    // The keyboard's place in a row that a reload takes away, given back to the view of the row's item once it is
    // laid out.
    RowFocus m_rowFocus;
    // The views in the Tab order as the table last placed them, in the order shown.
    QList<QPointer<QWidget>> m_tabOrder;

    // Row movements after an animated change.
    QHash<IndexPath, qreal> m_displacement;
    qreal m_displacementFactor = 0;
    int m_displacementTween = 0;

    // Touch state.
    IndexPath m_selectedPath{-1, -1};
    IndexPath m_pressedPath{-1, -1};
    bool m_pressConsumed = false;
    IndexPath m_touchPath{-1, -1};   // the row a held-back touch is on
    int m_touchDelayHandle = 0;      // the touch is held back until this runs (or the finger lifts)
    QPointF m_pressViewPos;
    bool m_swiping = false;
    IndexPath m_swipePath{-1, -1};
    qreal m_swipeStartOffset = 0;
    IndexPath m_openSwipePath{-1, -1};

    // Reordering.
    bool m_reordering = false;
    IndexPath m_reorderFrom{-1, -1};
    QPointer<TableViewCell> m_reorderCell;
    qreal m_reorderStartGlobalY = 0;
    qreal m_reorderStartTop = 0;
    qreal m_reorderTop = 0;
    bool m_scrollWasEnabled = true;
};
