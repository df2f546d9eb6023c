#pragma once

#include "frame/LVViewController.h"

#include <QJsonObject>
#include <optional>

// The set editor, where a photographer creates a set or changes a saved one. For now it only keeps what its opener
// hands it and what the screens above it read.
class QOREditSetViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit QOREditSetViewController(QObject *parent = nullptr);

    bool isCreateNewSet() const { return m_isCreateNewSet; }
    void setIsCreateNewSet(bool create) { m_isCreateNewSet = create; }
    qint64 cid() const { return m_cid; }
    void setCid(qint64 cid) { m_cid = cid; }
    // The set as loaded from the server; nothing for a new set or before a load succeeded.
    std::optional<QJsonObject> editSetDataDict() const { return m_editSetDataDict; }
    void setEditSetDataDict(const std::optional<QJsonObject> &set) { m_editSetDataDict = set; }

    QString placeholderText() const;

protected:
    void viewDidLoad() override;

private:
    bool m_isCreateNewSet = false;
    qint64 m_cid = 0;
    std::optional<QJsonObject> m_editSetDataDict;
};
