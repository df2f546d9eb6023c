#pragma once

#include "frame/LVViewController.h"
#include "works/authoring/QORCreateProStorage.h"

// The background-music picker of the work form, not built yet: it shows its name and keeps the work it was given.
// The finished picker writes the chosen music's URL and id into that work (backgroundMusicUrl, backgroundMusicId).
class QORSelectMusicViewController : public LVViewController
{
    Q_OBJECT
    Q_PROPERTY(QORCreateProStorage::Ptr dataStorage READ dataStorage WRITE setDataStorage)
public:
    explicit QORSelectMusicViewController(QObject *parent = nullptr);

    QORCreateProStorage::Ptr dataStorage() const { return m_dataStorage; }
    void setDataStorage(const QORCreateProStorage::Ptr &storage) { m_dataStorage = storage; }

protected:
    void viewDidLoad() override;

private:
    QORCreateProStorage::Ptr m_dataStorage;
};
