/*
 * Lists the provinces as table rows and sends a tap either straight back to the opener (for "海外")
 * or on to the town screen, which it takes from the storyboard. The scene and its segue from the
 * "EditInformation" scene are registered when the file's statics are initialised, so the
 * storyboard can make this screen by name. viewDidLoad fills the rows from provinces() and then
 * loads the bundle's "cityData" table into m_area. A province's towns are looked up in that table
 * only when the province is tapped. The model, delegate and towns are handed to the town screen,
 * which finishes the location string that this screen starts.
 */
#include "profile/QORSelectAreaController.h"

#include "platform/bundle.h"
#include "platform/fonts.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "profile/LVInfomationModel.h"
#include "profile/QORSelectTownController.h"

#include <QLabel>

namespace {

const QString kStoryboard = QStringLiteral("EditInformation");
const QString kScene = QStringLiteral("editArea");
const QString kCellIdentifier = QStringLiteral("provinceCell");
constexpr int kRowHeight = 50;

// The flag only exists so that this lambda runs once, at static initialisation, for its
// registering side effects.
const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORSelectAreaController); });
    Storyboard::registerSegue(kStoryboard, QStringLiteral("EditInformation"), QStringLiteral("editToArea"), kScene);
    return true;
}();

} // namespace

QORSelectAreaController::QORSelectAreaController(QObject *parent)
    : LVTableViewController(TableView::Style::Plain, parent)
{
}

// Thirty-four provinces and regions in a fixed order, then overseas(), so "海外" is always the 35th
// and last row.
QStringList QORSelectAreaController::provinces()
{
    return {QStringLiteral("北京"), QStringLiteral("天津"), QStringLiteral("河北"), QStringLiteral("山西"),
            QStringLiteral("辽宁"), QStringLiteral("吉林"), QStringLiteral("黑龙江"), QStringLiteral("上海"),
            QStringLiteral("江苏"), QStringLiteral("浙江"), QStringLiteral("安徽"), QStringLiteral("福建"),
            QStringLiteral("江西"), QStringLiteral("山东"), QStringLiteral("河南"), QStringLiteral("湖北"),
            QStringLiteral("湖南"), QStringLiteral("广东"), QStringLiteral("广西"), QStringLiteral("海南"),
            QStringLiteral("重庆"), QStringLiteral("四川"), QStringLiteral("贵州"), QStringLiteral("云南"),
            QStringLiteral("西藏"), QStringLiteral("陕西"), QStringLiteral("甘肃"), QStringLiteral("青海"),
            QStringLiteral("宁夏"), QStringLiteral("新疆"), QStringLiteral("内蒙古"), QStringLiteral("台湾"),
            QStringLiteral("香港"), QStringLiteral("澳门"), overseas()};
}

QStringList QORSelectAreaController::townsOf(const QVariantMap &area, const QString &province)
{
    const QVariant value = area.value(province);
    // A province missing from the table gives an invalid QVariant, which fails this check and
    // yields no towns.
    if (value.typeId() != QMetaType::QVariantList)
        return {};
    QStringList towns;
    // Entries that are not strings, or are empty strings, are dropped one at a time; the rest of
    // the list is still used. For example, ["A", 3, "", "B"] gives ["A", "B"].
    for (const QVariant &town : value.toList())
        if (town.typeId() == QMetaType::QString && !town.toString().isEmpty())
            towns.append(town.toString());
    return towns;
}

namespace {

// Hands a chosen area on to a callback that wants to know only that the model changed.
class RefreshOnArea : public QObject, public SelectedAreaDelegate
{
public:
    RefreshOnArea(std::function<void(bool)> refresh, QObject *parent)
        : QObject(parent), m_refresh(std::move(refresh))
    {
    }
    void selectedResultAndTown(const QString &, const QString &) override
    {
        // The province and town are ignored; the opener only learns that something changed, always
        // with true.
        if (m_refresh)
            m_refresh(true);
    }

private:
    std::function<void(bool)> m_refresh;
};

} // namespace

void QORSelectAreaController::setInfomationRefresh(std::function<void(bool)> refresh)
{
    // Once a live delegate is held, a refresh callback is ignored, so a delegate set earlier wins.
    // The adapter is parented to this controller and lives as long as it does.
    if (m_delegateObject)
        return;
    setDelegate(new RefreshOnArea(std::move(refresh), this));
}

void QORSelectAreaController::setDelegate(SelectedAreaDelegate *delegate)
{
    m_delegate = delegate;
    // The QPointer is what later code uses to tell whether the raw pointer is still alive. A
    // delegate that is not a QObject therefore leaves both pointers null.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    if (!m_delegateObject)
        m_delegate = nullptr;
}

void QORSelectAreaController::viewDidLoad()
{
    // The base goes first; _loadData's reloadData needs the cell factory that _customWidget
    // registers.
    LVTableViewController::viewDidLoad();
    _customWidget();
    _loadData();
}

void QORSelectAreaController::_customWidget()
{
    setTitle(QStringLiteral("地区"));
    m_province = provinces();
    TableView *table = tableView();
    table->registerCellFactory(kCellIdentifier, [] {
        return new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
    });
    table->setEstimatedRowHeight(kRowHeight);
}

void QORSelectAreaController::_loadData()
{
    // On failure m_area stays as it was (empty on first load), and every province then opens an
    // empty town list.
    const QVariant plist = Bundle::propertyListForResource(QStringLiteral("cityData"));
    // A missing or unreadable table leaves the provinces without towns.
    if (plist.typeId() != QMetaType::QVariantMap)
        return;
    m_area = plist.toMap();
    tableView()->reloadData();
}

int QORSelectAreaController::numberOfRowsInSection(TableView *, int)
{
    return int(m_province.size());
}

TableViewCell *QORSelectAreaController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    const QString name = m_province.value(indexPath.row);
    cell->textLabel()->setText(name);
    cell->textLabel()->setFont(Fonts::system(15));
    cell->setAccessibleName(name);
    // Cells are reused, so the arrow is found by its tag and only made the first time a cell is
    // used. Later calls just move it and show or hide it.
    auto *arrow = qobject_cast<QLabel *>(ViewTags::viewWithTag(cell->contentView(), arrowTag));
    if (!arrow) {
        arrow = new QLabel(Fonts::glyph(arrowGlyph), cell->contentView());
        ViewTags::setTag(arrow, arrowTag);
        arrow->setFont(Fonts::icon(11));
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setStyleSheet(QStringLiteral("color: rgb(170, 170, 170); background: transparent;"));
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Centred 25 points from the right edge of the screen, half way down the row.
    const QPoint centre = cell->contentView()->mapFrom(tableView, QPoint(tableView->width() - 25, 0));
    // A 20 by 20 label centred on that x. For a 375-point table whose content view starts at its
    // left edge, the centre x is 350, so the label spans 340 to 360 and 15 to 35 down the 50-point
    // row.
    arrow->setGeometry(centre.x() - 10, kRowHeight / 2 - 10, 20, 20);
    // "海外" opens no further screen, so it gets no arrow.
    arrow->setVisible(name != overseas());
    return cell;
}

qreal QORSelectAreaController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return kRowHeight;
}

qreal QORSelectAreaController::estimatedHeightForRowAtIndexPath(TableView *, IndexPath)
{
    return kRowHeight;
}

void QORSelectAreaController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_province.size())
        return;
    const QString name = m_province.at(indexPath.row);
    // Both branches below start from a cleared location and then store the province name in it.
    if (m_dataModel)
        m_dataModel->setLocation(QString());
    NavigationController *navigation = navigationController();
    if (name == overseas()) {
        // Without a live delegate, "海外" is neither stored nor reported: the location stays cleared
        // and the screen just pops.
        if (m_delegate && m_delegateObject) {
            if (m_dataModel)
                m_dataModel->setLocation(name);
            m_delegate->selectedResultAndTown(name, QString());
        }
        if (navigation)
            navigation->popViewController(true);
        return;
    }
    // Only the province is stored here. The town screen appends a space and the town, so choosing
    // province P and then town T ends as "P T".
    if (m_dataModel)
        m_dataModel->setLocation(name);
    auto *towns = qobject_cast<QORSelectTownController *>(
        Storyboard::instantiate(kStoryboard, QStringLiteral("selectTown")));
    // If the scene cannot be made, the location keeps the province alone and nothing is pushed.
    if (!towns)
        return;
    towns->setTitle(name);
    towns->setProvience(name);
    towns->setTownArray(townsOf(m_area, name));
    // Only a delegate that is still alive is passed on; the town screen's setDelegate applies the
    // same QObject rule again.
    towns->setDelegate(m_delegateObject ? m_delegate : nullptr);
    towns->setDataModel(m_dataModel);
    if (navigation)
        navigation->pushViewController(towns, true);
}
