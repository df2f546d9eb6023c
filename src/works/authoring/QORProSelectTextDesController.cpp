/*
 * Presents a dark picker of text templates: it requests the template list once, keeps the full
 * reply and a filtered copy, and shows the copy in the main table. A category button toggles a
 * bubble holding a second table, which is built lazily; choosing a row there refilters the copy by
 * category id and reloads. Both tables use this controller as data source and delegate and are
 * told apart by pointer. Tapping a template dismisses the screen and, after the dismissal, hands
 * its content and ID to didSelectedTextContent.
 */
#include "works/authoring/QORProSelectTextDesController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVSignInSupport.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/storyboard.h"
#include "platform/tipbubble.h"
#include "platform/window.h"
#include "works/authoring/QORSelectDesTableViewCell.h"

#include <QHBoxLayout>

LUMVANE_REGISTER_SCENE("ProductionsManage", "editProSelectDescription", QORProSelectTextDesController);

namespace {

// Reuse identifiers: the template cells are registered in viewDidLoad, the category cells when the
// category table is first made.
const QString kTemplateCell = QStringLiteral("SelectTextDesTableViewCell");
const QString kCategoryCell = QStringLiteral("categoryCell");
const QColor kBackground(38, 38, 42);
const QColor kCategoryBackground(58, 58, 64);
const QColor kSeparator = QColor::fromRgbF(1, 1, 1, 0.55f);
// Tags let _buttonClicked tell the two header buttons apart, since both go through it.
constexpr int kCategoryTag = 1;
constexpr int kCancelTag = 2;

} // namespace

QORProSelectTextDesController::QORProSelectTextDesController(QObject *parent)
    : ViewController(parent)
{
}

QORProSelectTextDesController::~QORProSelectTextDesController()
{
    // The tables may outlive this part of the screen for a moment.
    for (TableView *table : {m_tableView.data(), m_categoryTableView.data()})
        if (table) {
            // Detaching both roles stops a table that is still alive from calling back into this
            // destroyed controller.
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    // The bubble is made without a parent in categoryBubble, so it is deleted here.
    delete m_bubble;
}

QStringList QORProSelectTextDesController::categoryRowTitles()
{
    // Row 0 means all categories; row r from 1 to 8 stands for category id r - 1, so the list
    // always has 9 titles, and _chooseCategory relies on this offset.
    QStringList titles{QStringLiteral("全部")};
    for (qint64 id = 0; id <= 7; ++id)
        titles.append(LVGlobalHelper::typeWithCategoryId(id));
    return titles;
}

void QORProSelectTextDesController::loadView()
{
    auto *v = new QWidget;
    fillBackground(v, kBackground);
    const int W = Screen::width();

    m_cancelButton = Buttons::glyph(0xE91B, QStringLiteral("取消"), Qt::white, 16, v);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    ViewTags::setTag(m_cancelButton, kCancelTag);
    m_cancelButton->setGeometry(4, 20, 44, 44);

    m_titleLabel = new QLabel(v);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(Fonts::system(17));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    // An 80-pixel inset on both sides keeps the centred count clear of the cancel button at the
    // left and the category button at the right.
    m_titleLabel->setGeometry(80, 20, W - 160, 44);

    m_selectTypeButton = new QPushButton(QStringLiteral("全部"), v);
    m_selectTypeButton->setObjectName(QStringLiteral("selectTypeButton"));
    m_selectTypeButton->setAccessibleName(QStringLiteral("选择分类"));
    m_selectTypeButton->setFont(Fonts::system(15));
    m_selectTypeButton->setCursor(Qt::PointingHandCursor);
    m_selectTypeButton->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:white;"
                                                     "text-align:right;padding-right:22px;}"));
    ViewTags::setTag(m_selectTypeButton, kCategoryTag);
    m_selectTypeButton->setGeometry(W - 92, 20, 88, 44);
    m_arrowLabel = new QLabel(m_selectTypeButton);
    m_arrowLabel->setTextFormat(Qt::PlainText);
    m_arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    m_arrowLabel->setFont(Fonts::icon(11));
    m_arrowLabel->setAlignment(Qt::AlignCenter);
    m_arrowLabel->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    // Presses go through the arrow to the button beneath it.
    m_arrowLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // At x 66 of the 88-wide button, the arrow fills the 22 pixels that the button's right padding
    // leaves free beside its text.
    m_arrowLabel->setGeometry(88 - 22, 0, 16, 44);

    m_textField = new TextField(v);
    m_textField->setObjectName(QStringLiteral("searchField"));
    m_textField->setPlaceholder(QStringLiteral("搜索文字"));
    m_textField->setGeometry(15, 72, W - 30, 32);
    m_textField->setDelegate(this);

    m_topSeperateLine = new QWidget(v);
    m_topSeperateLine->setAttribute(Qt::WA_StyledBackground);
    // The line sits at y 114, and the table starts just below it at 115 and fills the rest of the
    // screen height.
    m_topSeperateLine->setGeometry(0, 114, W, 1);

    m_tableView = new TableView(TableView::Style::Plain, v);
    m_tableView->setObjectName(QStringLiteral("templateTable"));
    m_tableView->setGeometry(0, 115, W, Screen::height() - 115);
    m_tableView->setBackgroundColor(kBackground);
    // The category table later gets the same data source and delegate, so every table callback
    // checks which table is asking.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    setView(v);
}

void QORProSelectTextDesController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The request goes out first; the widgets are ready long before it answers.
    _loadData();
    // The factory must exist before the first reload, which the reply handler triggers.
    m_tableView->registerCellFactory(kTemplateCell, [] { return new QORSelectDesTableViewCell(kTemplateCell); });
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setEstimatedRowHeight(120);
    m_tableView->setSeparatorColor(kSeparator);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { _buttonClicked(m_cancelButton); });
    connect(m_selectTypeButton, &QPushButton::clicked, this, [this] { _buttonClicked(m_selectTypeButton); });
    // Runs once now with an empty list, so the title reads 0 texts, and again from the reply
    // handler.
    _customWidgets();
}

void QORProSelectTextDesController::_customWidgets()
{
    auto *glyph = m_textField->findChild<QLabel *>(QStringLiteral("searchGlyph"));
    // _customWidgets runs more than once, so the glyph is looked up by name and added only the
    // first time.
    if (!glyph) {
        glyph = new QLabel(Fonts::glyph(0xE940), m_textField);
        glyph->setObjectName(QStringLiteral("searchGlyph"));
        glyph->setFont(Fonts::icon(15));
        glyph->setAlignment(Qt::AlignCenter);
        glyph->setStyleSheet(QStringLiteral("color:rgb(170,170,170);background:transparent;"));
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The glyph box is 64 high and centred on the field: for a 32-high field its top is at (32
        // - 64) / 2 = -16.
        glyph->setGeometry(0, (m_textField->height() - 64) / 2, 45, 64);
        // The 45-pixel inset keeps typed text clear of the glyph.
        m_textField->setLeftInset(45);
    }
    m_textField->setTintColor(QColor(246, 98, 72));
    // The radius is half the field height, 16 for a 32-high field, which rounds its ends fully.
    m_textField->setStyleSheet(QStringLiteral("QLineEdit{border:none;border-radius:%1px;background:white;"
                                              "color:rgb(33,33,33);}")
                                   .arg(m_textField->height() / 2));
    m_topSeperateLine->setStyleSheet(QStringLiteral("background:%1;").arg(kSeparator.name(QColor::HexArgb)));
    // While the bubble is open the arrow keeps its open glyph; otherwise a refresh would flip it.
    if (!isCategoryBubbleVisible())
        m_arrowLabel->setText(Fonts::glyph(closedArrowGlyph));
    // The count is set only here, so it shows the size of the list after load, not after a
    // category filter.
    m_titleLabel->setText(QStringLiteral("%1条文字").arg(m_dataSource.size()));
}

void QORProSelectTextDesController::_loadData()
{
    // The reply may arrive after the screen has gone; the weak pointer drops it then.
    QPointer<QORProSelectTextDesController> self(this);
    QORHTTPSessionManager::defaultManager()->requestTemplateListSuccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                self->m_requestDataSoure = ModelMapper::mapList<QORTextTemplateModel>(reply[QStringLiteral("datas")]);
                // A new list shows every template again, dropping any earlier category filter on
                // the rows.
                self->m_dataSource = self->m_requestDataSoure;
                self->m_tableView->reloadData();
                self->_customWidgets();
            } else {
                // A failed reply shows its own message, or the network fallback when it carries
                // none.
                HUD::showInfo(LVReply::message(reply, QStringLiteral("网络不给力")));
            }
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

TableView *QORProSelectTextDesController::categoryTableView()
{
    // Built on first use with no parent; its height is half the view's height at that moment.
    if (!m_categoryTableView) {
        m_categoryTableView = new TableView(TableView::Style::Plain);
        m_categoryTableView->setObjectName(QStringLiteral("categoryTable"));
        m_categoryTableView->resize(100, view()->height() / 2);
        m_categoryTableView->setBackgroundColor(kCategoryBackground);
        m_categoryTableView->setEstimatedRowHeight(45);
        m_categoryTableView->setSeparatorColor(QColor(80, 80, 86));
        m_categoryTableView->setTableFooterView(new QWidget);
        m_categoryTableView->setShowsVerticalScrollIndicator(false);
        m_categoryTableView->registerCellFactory(kCategoryCell, [] {
            auto *cell = new TableViewCell(TableViewCell::Style::Default, kCategoryCell);
            cell->setBackgroundColor(Qt::transparent);
            cell->textLabel()->setFont(Fonts::system(14));
            cell->textLabel()->setAlignment(Qt::AlignCenter);
            cell->textLabel()->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
            return cell;
        });
        m_categoryTableView->setDataSource(this);
        m_categoryTableView->setDelegate(this);
    }
    return m_categoryTableView;
}

TipBubble *QORProSelectTextDesController::categoryBubble()
{
    if (!m_bubble) {
        m_bubble = new TipBubble;
        // The bubble takes the table's colour so that its edge blends with the table.
        m_bubble->setBubbleColor(categoryTableView()->backgroundColor());
        m_bubble->setPadding(0);
        // Taps must reach the category rows rather than close the bubble.
        m_bubble->setDismissOnTap(false);
        // However the bubble goes away, the arrow returns to its closed glyph.
        connect(m_bubble, &TipBubble::dismissed, this, [this] {
            if (m_arrowLabel)
                m_arrowLabel->setText(Fonts::glyph(closedArrowGlyph));
        });
    }
    return m_bubble;
}

bool QORProSelectTextDesController::isCategoryBubbleVisible() const
{
    return m_bubble && m_bubble->isVisible();
}

void QORProSelectTextDesController::_hideBubble()
{
    if (isCategoryBubbleVisible())
        m_bubble->hide();
    // The arrow is reset even when the bubble was already hidden, so callers need not check.
    m_arrowLabel->setText(Fonts::glyph(closedArrowGlyph));
}

void QORProSelectTextDesController::_buttonClicked(QPushButton *sender)
{
    // Any header tap first closes the keyboard.
    m_textField->resignFirstResponder();
    if (ViewTags::tag(sender) == kCancelTag) {
        _hideBubble();
        // Set before dismissing so that a template tap during the dismissal animation does
        // nothing.
        m_closing = true;
        dismissViewController(true);
        return;
    }
    // The category button toggles: a second tap closes the open bubble.
    if (isCategoryBubbleVisible()) {
        _hideBubble();
        return;
    }
    m_arrowLabel->setText(Fonts::glyph(openArrowGlyph));
    // The arrow shows the open glyph before the bubble appears below the button.
    categoryBubble()->showWidget(categoryTableView(), m_selectTypeButton, TipBubble::Direction::Down);
}

void QORProSelectTextDesController::_chooseCategory(int row)
{
    _hideBubble();
    const QStringList titles = categoryRowTitles();
    // Row 0, or a negative row, restores the full list and the title for all.
    if (row <= 0) {
        m_dataSource = m_requestDataSoure;
        m_selectTypeButton->setText(titles.first());
    } else {
        // Example: row 3 selects category id 2, and the button shows the fourth title. A row past
        // the end filters by that id and leaves the button text empty, since value returns an
        // empty string.
        const qint64 categoryId = row - 1;
        m_dataSource.clear();
        for (const QORTextTemplateModel &item : std::as_const(m_requestDataSoure))
            if (item.category_id == categoryId)
                m_dataSource.append(item);
        m_selectTypeButton->setText(titles.value(row));
    }
    m_tableView->reloadData();
}

int QORProSelectTextDesController::numberOfRowsInSection(TableView *tableView, int)
{
    // The category table always has 9 rows, one per title; the template table counts the filtered
    // copy.
    if (tableView == m_categoryTableView)
        return int(categoryRowTitles().size());
    return int(m_dataSource.size());
}

QVariant QORProSelectTextDesController::keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (tableView == m_categoryTableView)
        return {};
    // Template rows are keyed by their template ID; out-of-range rows and category rows get an
    // empty key.
    return indexPath.row >= 0 && indexPath.row < m_dataSource.size() ? RowFocus::idKey(m_dataSource.at(indexPath.row).ID)
                                                                      : QVariant();
}

TableViewCell *QORProSelectTextDesController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (tableView == m_categoryTableView) {
        TableViewCell *cell = tableView->dequeueReusableCell(kCategoryCell, indexPath);
        const QString title = categoryRowTitles().value(indexPath.row);
        cell->textLabel()->setText(title);
        cell->setAccessibleName(title);
        return cell;
    }
    auto *cell = static_cast<QORSelectDesTableViewCell *>(tableView->dequeueReusableCell(kTemplateCell, indexPath));
    // value yields a default model for a row outside the filtered copy instead of failing.
    cell->setDataDict(m_dataSource.value(indexPath.row));
    return cell;
}

qreal QORProSelectTextDesController::heightForRowAtIndexPath(TableView *tableView, IndexPath)
{
    // Category rows are a fixed 45 high; template rows size to their content, with 120 as the
    // estimate.
    return tableView == m_categoryTableView ? 45 : TableView::AutomaticDimension;
}

qreal QORProSelectTextDesController::estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath)
{
    return tableView == m_categoryTableView ? 45 : 120;
}

void QORProSelectTextDesController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (tableView == m_categoryTableView) {
        // A category tap is deselected at once and refilters; it does not close the screen.
        tableView->deselectRowAtIndexPath(indexPath, false);
        _chooseCategory(indexPath.row);
        return;
    }
    // Once closing has started, later taps and stale rows are ignored, so the callback fires at
    // most once.
    if (m_closing || indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return;
    m_closing = true;
    _hideBubble();
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The chosen model and the callback are copied so the completion does not touch this
    // controller, which may be gone by then.
    const QORTextTemplateModel chosen = m_dataSource.at(indexPath.row);
    auto callback = didSelectedTextContent;
    dismissViewController(true, [callback, chosen] {
        // The callback runs after the dismissal completes, and only when the template's content
        // string is not null.
        if (callback && !chosen.content.isNull())
            callback(chosen.content, chosen.ID);
    });
}

void QORProSelectTextDesController::textFieldDidBeginEditing(TextField *)
{
    // Starting a search closes the category bubble.
    _hideBubble();
}

bool QORProSelectTextDesController::textFieldShouldReturn(TextField *textField)
{
    // Return only closes the keyboard.
    textField->resignFirstResponder();
    return false;
}
