/*
 * Shows the town list handed over by the province screen and, on a tap, completes the location and
 * unwinds the navigation stack. The macro registers the scene as "selectTown" in the
 * "EditInformation" storyboard, the name the province screen uses to make it. The province screen
 * sets the title, province, towns, delegate and model before pushing it. Rows come straight from
 * m_townArray, so an empty list shows an empty table.
 */
#include "profile/QORSelectTownController.h"

#include "platform/fonts.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "profile/LVInfomationModel.h"

#include <QLabel>

LUMVANE_REGISTER_SCENE("EditInformation", "selectTown", QORSelectTownController);

namespace {

const QString kCellIdentifier = QStringLiteral("provinceCell");
constexpr int kRowHeight = 50;

} // namespace

QORSelectTownController::QORSelectTownController(QObject *parent)
    : LVTableViewController(TableView::Style::Plain, parent)
{
}

void QORSelectTownController::setDelegate(SelectedAreaDelegate *delegate)
{
    m_delegate = delegate;
    // Same rule as the province screen: only a QObject delegate is kept, so that its lifetime can
    // be checked.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    if (!m_delegateObject)
        m_delegate = nullptr;
}

void QORSelectTownController::viewDidLoad()
{
    LVTableViewController::viewDidLoad();
    _customWidget();
}

void QORSelectTownController::_customWidget()
{
    TableView *table = tableView();
    table->registerCellFactory(kCellIdentifier, [] {
        return new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
    });
    table->setEstimatedRowHeight(kRowHeight);
    // No separators under the last town.
    table->setTableFooterView(new QWidget);
}

int QORSelectTownController::numberOfRowsInSection(TableView *, int)
{
    return int(m_townArray.size());
}

TableViewCell *QORSelectTownController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    const QString town = m_townArray.value(indexPath.row);
    cell->textLabel()->setText(town);
    cell->textLabel()->setFont(Fonts::system(15));
    cell->setAccessibleName(town);
    return cell;
}

qreal QORSelectTownController::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return kRowHeight;
}

qreal QORSelectTownController::estimatedHeightForRowAtIndexPath(TableView *, IndexPath)
{
    return kRowHeight;
}

void QORSelectTownController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_townArray.size())
        return;
    const QString town = m_townArray.at(indexPath.row);
    // Nothing is stored or reported unless a live delegate is set, but the screen still goes back.
    if (SelectedAreaDelegate *told = delegate()) {
        // The province picker has put the province alone into the location.
        if (m_dataModel)
            m_dataModel->setLocation(QStringLiteral("%1 %2").arg(m_dataModel->location(), town));
        told->selectedResultAndTown(m_provience, town);
    }
    _popBackPastProvinces();
}

void QORSelectTownController::_popBackPastProvinces()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    const QList<ViewController *> stack = navigation->viewControllers();
    // The screen below the province list; a stack too shallow to have one goes back to its root.
    const qsizetype target = stack.size() - 3;
    if (target >= 0 && target < stack.size())
        navigation->popToViewController(stack.at(target), true);
    else
        navigation->popToRootViewController(true);
}
