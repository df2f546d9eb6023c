#pragma once

#include "orders/LVOrderImageModel.h"
#include "platform/viewcontroller.h"

#include <QJsonObject>
#include <QList>
#include <optional>

class ImageView;
class QLabel;

// The photo lists of an order, by kind: the originals the photographer uploaded, the customer's selection of them,
// the retouched photos. Any other kind names no list.
namespace LVOrderPhotoKind {
QString title(qint64 kind);   // "原片", "选片", "精修片"; empty for no list
bool isList(qint64 kind);
// Sends the kind's request for the order; nothing (and false) for a kind without a list.
bool request(qint64 kind, qint64 orderID, std::function<void(const QJsonValue &)> success,
             std::function<void()> failure);
// The photo's picture in the image host's style of a thumbnail and of a full screen.
QString thumbnailURL(const LVOrderImageModel &photo);
QString previewURL(const LVOrderImageModel &photo);
} // namespace LVOrderPhotoKind

// A card of one photo list on the order details: its name, the number of photos and the first three thumbnails. It
// fetches the list when its view loads; a touch on it opens the grid of the whole list.
class LVSelectPhotoViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVSelectPhotoViewController(QObject *parent = nullptr);

    // The list kind, set before the view loads.
    qint64 status = 0;
    qint64 orderID = 0;

    // The card's height on a screen of that width.
    static int heightForWidth(int width) { return (width - 8) / 3 + 60; }

    QJsonObject dataDic() const { return m_dataDic; }
    QList<LVOrderImageModel> modelArray();

    QLabel *titleLabel() const { return m_title; }
    QLabel *imageCountLabel() const { return m_count; }
    QLabel *arrowLabel() const { return m_arrow; }
    ImageView *leftImageView() const { return m_thumbs.value(0); }
    ImageView *middleImageView() const { return m_thumbs.value(1); }
    ImageView *rightImageView() const { return m_thumbs.value(2); }
    QWidget *bottomView() const { return m_bottom; }

    void reloadData();
    void requestNetworkData();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void handleReply(const QJsonValue &reply);
    void openGrid();
    void layout();

    QJsonObject m_dataDic;
    std::optional<QList<LVOrderImageModel>> m_models;
    QLabel *m_title = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_arrow = nullptr;
    QList<ImageView *> m_thumbs;
    QWidget *m_bottom = nullptr;
    QWidget *m_card = nullptr;
};
