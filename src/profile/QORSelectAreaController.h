#pragma once

#include "frame/LVViewController.h"
#include "profile/LVInfomationModel.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

// Told the area the photographer chose: the province and the town (empty for "海外").
class SelectedAreaDelegate
{
public:
    virtual ~SelectedAreaDelegate() = default;
    virtual void selectedResultAndTown(const QString &province, const QString &town) = 0;
};

// The provinces of the area choice, in a fixed order, with "海外" last. A tap clears the model's location first; "海外"
// is stored as it is and ends the choice, any other province is stored and opens its towns.
class QORSelectAreaController : public LVTableViewController, public LVInfomationEditing
{
    Q_OBJECT
public:
    explicit QORSelectAreaController(QObject *parent = nullptr);

    LVInfomationModel *dataModel() const { return m_dataModel; }
    void setDataModel(LVInfomationModel *model) { m_dataModel = model; }
    SelectedAreaDelegate *delegate() const { return m_delegate; }
    // Held weakly: the delegate must be a QObject.
    void setDelegate(SelectedAreaDelegate *delegate);

    void setInfomationModel(LVInfomationModel *model) override { setDataModel(model); }
    // Tells the opener through a delegate of the screen's own, unless one is set.
    void setInfomationRefresh(std::function<void(bool)> refresh) override;

    // The 35 rows.
    QStringList province() const { return m_province; }
    // Province name -> town names, as the bundle's "cityData.plist" gives them; empty when it cannot be read.
    QVariantMap area() const { return m_area; }

    static QStringList provinces();
    static QString overseas() { return QStringLiteral("海外"); }
    // The towns of a province in an area table; a value that is not a list of texts gives none.
    static QStringList townsOf(const QVariantMap &area, const QString &province);

    static constexpr int arrowTag = 1136;
    static constexpr char32_t arrowGlyph = 0xE90D;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void _customWidget();
    void _loadData();

    QPointer<LVInfomationModel> m_dataModel;
    QPointer<QObject> m_delegateObject;
    SelectedAreaDelegate *m_delegate = nullptr;
    QStringList m_province;
    QVariantMap m_area;
};
