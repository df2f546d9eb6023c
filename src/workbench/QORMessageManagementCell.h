#pragma once

#include "frame/TKRoundImageView.h"
#include "orders/LVOrderState.h"
#include "platform/tableview.h"
#include "workbench/LVPendingTaskModel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <optional>


// An order task of the task board: the customer's avatar, the state's title, "#customer# status" (or the reason of a
// closed order) and how long ago the state changed.
class QORMessageManagementCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORMessageManagementCell(TableViewCell::Style style = TableViewCell::Style::Default,
                                      const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    QORMessageModel model() const { return m_model; }
    void setModel(const QORMessageModel &model);

    TKRoundImageView *headerImageView() const { return m_headerImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *descriptionLabel() const { return m_descriptionLabel; }
    QLabel *dateTimeLabel() const { return m_dateTimeLabel; }

    // The order-state table, loaded from the bundle on first need and kept by the cell.
    const OrderStateTable &orderStateDictionary();
    // The row's second line for an order task.
    static QString descriptionText(const QORMessageModel &model, const OrderStateEntry &entry);

protected:
    void layoutSubviews() override;

private:
    void _loadData();

    QORMessageModel m_model;
    std::optional<OrderStateTable> m_orderStateDictionary;
    QPointer<TKRoundImageView> m_headerImageView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_descriptionLabel;
    QPointer<QLabel> m_dateTimeLabel;
};

// A system task of the task board: its picture, title, the points it earns on a brand-coloured tag with a dot, and
// its description over several lines.
class QORSysMessageCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORSysMessageCell(TableViewCell::Style style = TableViewCell::Style::Default,
                               const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    LVPendingTaskModel taskModel() const { return m_taskModel; }
    void setTaskModel(const LVPendingTaskModel &taskModel);

    ImageView *postImageView() const { return m_postImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *pointView() const { return m_pointView; }
    QLabel *integralLabel() const { return m_integralLabel; }
    QPushButton *subtitleButton() const { return m_subtitleButton; }
    QLabel *subtitleLabel() const { return m_subtitleLabel; }

protected:
    void layoutSubviews() override;

private:
    void _reloadData();

    LVPendingTaskModel m_taskModel;
    QPointer<ImageView> m_postImageView;
    QPointer<QLabel> m_titleLabel;
    QPointer<QWidget> m_pointView;
    QPointer<QLabel> m_integralLabel;
    QPointer<QPushButton> m_subtitleButton;
    QPointer<QLabel> m_subtitleLabel;   // the button's multi-line title
};
