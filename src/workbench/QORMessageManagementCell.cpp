#include "workbench/QORMessageManagementCell.h"

#include "frame/LVGlobalHelper.h"
#include "frame/TKRoundImageView.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"

// --- Order task ------------------------------------------------------------------------------------------------------

QORMessageManagementCell::QORMessageManagementCell(TableViewCell::Style style, const QString &reuseIdentifier,
                                                   QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_headerImageView = new TKRoundImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_titleLabel = Labels::make(content, QString(), Fonts::system(16), QColor(51, 51, 51));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_descriptionLabel =
        Labels::make(content, QString(), Fonts::system(13), QColor(120, 120, 120), Qt::AlignLeft | Qt::AlignTop);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_descriptionLabel->setWordWrap(true);
    m_dateTimeLabel =
        Labels::make(content, QString(), Fonts::system(12), QColor(160, 160, 160), Qt::AlignRight | Qt::AlignVCenter);
    m_dateTimeLabel->setObjectName(QStringLiteral("dateTimeLabel"));
}

const OrderStateTable &QORMessageManagementCell::orderStateDictionary()
{
    if (!m_orderStateDictionary)
        m_orderStateDictionary = OrderStateTable::load();
    return *m_orderStateDictionary;
}

QString QORMessageManagementCell::descriptionText(const QORMessageModel &model, const OrderStateEntry &entry)
{
    // Closed orders tell why; every other state says what it waits for.
    if (model.state == 3102 || model.state == 3202 || model.state == 3302)
        return QStringLiteral("#%1# :%2").arg(model.customerName, model.cancel_reason);
    return QStringLiteral("#%1# %2").arg(model.customerName, entry.status());
}

void QORMessageManagementCell::setModel(const QORMessageModel &model)
{
    m_model = model;
    _loadData();
}

void QORMessageManagementCell::_loadData()
{
    const QImage placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(60, 60)).toImage();
    ImageLoader::shared().setImage(m_headerImageView, m_model.avatar_url, placeholder);
    const OrderStateEntry entry = orderStateDictionary().entry(m_model.state);
    m_titleLabel->setText(entry.title());
    m_descriptionLabel->setText(descriptionText(m_model, entry));
    const QDateTime changed = LVGlobalHelper::dateWithString(m_model.state_update_time,
                                                             QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
    m_dateTimeLabel->setText(LVGlobalHelper::compareCurrentTime(changed));
}

void QORMessageManagementCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int avatar = 56;
    m_headerImageView->setGeometry(15, (h - avatar) / 2, avatar, avatar);
    // Loaded pictures and the placeholder alike show as circles.
    m_headerImageView->setCornerRadius(avatar / 2.0);
    const int left = 15 + avatar + 12;
    m_dateTimeLabel->setGeometry(w - 15 - 90, 20, 90, 20);
    m_titleLabel->setGeometry(left, 20, qMax(0, w - left - 15 - 90), 22);
    m_descriptionLabel->setGeometry(left, 50, qMax(0, w - left - 15), qMax(0, h - 50 - 10));
}

// --- System task -----------------------------------------------------------------------------------------------------

QORSysMessageCell::QORSysMessageCell(TableViewCell::Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_postImageView = new ImageView(content);
    m_postImageView->setObjectName(QStringLiteral("postImageView"));
    m_postImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_postImageView->setCornerRadius(4);
    m_titleLabel = Labels::make(content, QString(), Fonts::system(16), QColor(51, 51, 51));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_pointView = new QWidget(content);
    m_pointView->setObjectName(QStringLiteral("pointView"));
    m_pointView->setFixedSize(6, 6);
    m_pointView->setStyleSheet(QStringLiteral("background: rgb(246, 98, 72); border-radius: 3px;"));
    m_integralLabel = Labels::make(content, QString(), Fonts::system(11), Qt::white, Qt::AlignCenter);
    m_integralLabel->setObjectName(QStringLiteral("integralLabel"));
    m_integralLabel->setStyleSheet(QStringLiteral("background: rgb(246, 98, 72); border-radius: 5px; color: white;"));
    m_subtitleButton = new QPushButton(content);
    m_subtitleButton->setObjectName(QStringLiteral("subtitleButton"));
    m_subtitleButton->setFlat(true);
    // Only the description's frame: a tap on it goes through to the row, which opens the task, so the Tab key passes
    // it by too and stops at the row.
    m_subtitleButton->setFocusPolicy(Qt::NoFocus);
    m_subtitleButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_subtitleButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // The button's title runs over as many lines as it needs.
    m_subtitleLabel = Labels::make(m_subtitleButton, QString(), Fonts::system(13), QColor(120, 120, 120));
    m_subtitleLabel->setObjectName(QStringLiteral("subtitleLabel"));
    m_subtitleLabel->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120);"));
    m_subtitleLabel->setWordWrap(true);
    m_subtitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void QORSysMessageCell::setTaskModel(const LVPendingTaskModel &taskModel)
{
    m_taskModel = taskModel;
    _reloadData();
}

void QORSysMessageCell::_reloadData()
{
    ImageLoader::shared().setImage(m_postImageView, m_taskModel.icon_url);
    m_titleLabel->setText(m_taskModel.title);
    m_integralLabel->setText(QStringLiteral("%1积分").arg(m_taskModel.score));
    m_subtitleButton->setAccessibleName(m_taskModel.content);
    m_subtitleLabel->setText(m_taskModel.content);
    layoutSubviews();
}

void QORSysMessageCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int picture = 60;
    m_postImageView->setGeometry(15, (h - picture) / 2, picture, picture);
    const int left = 15 + picture + 12;
    const int integralWidth = qMax(44, m_integralLabel->fontMetrics().horizontalAdvance(m_integralLabel->text()) + 12);
    m_integralLabel->setGeometry(w - 15 - integralWidth, 14, integralWidth, 18);
    m_pointView->move(m_integralLabel->x() - 10, 14 + 6);
    m_titleLabel->setGeometry(left, 12, qMax(0, m_pointView->x() - left - 6), 22);
    m_subtitleButton->setGeometry(left, 38, qMax(0, w - left - 15), qMax(0, h - 38 - 8));
    m_subtitleLabel->setGeometry(m_subtitleButton->rect());
}
