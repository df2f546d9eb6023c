#pragma once

#include "frame/LVViewController.h"
#include "platform/modelmapper.h"
#include "works/authoring/QORCreateProStorage.h"

#include <QJsonArray>
#include <QPointer>
#include <memory>

class MusicPlayer;
class QORSelectMusiceHeaderView;

// One piece of music of either list, as the server gives it ("id" a number or a numeric text).
struct QORMusicModel
{
    qint64 id = 0;
    QString name;
    QString url;

    static const ModelMapper::Fields<QORMusicModel> &modelFields();
};

// "背景音乐": the background music of the work being made. Two tabs list the server's music library and the
// photographer's own music; a tap on a row plays it once as a preview and marks it, and "保存" writes the marked
// music's URL and id into the work and goes back. Going back otherwise leaves the work's music as it was. The work
// it is given opens with its music marked when that music is in the library.
class QORSelectMusicViewController : public LVViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QORCreateProStorage::Ptr dataStorage READ dataStorage WRITE setDataStorage)
public:
    static constexpr int rowHeight = 50;
    static constexpr int checkTag = 1849;
    static constexpr char32_t checkGlyph = 0xE91A;
    static constexpr const char *cellIdentifier = "SelectMusicTableViewCell";

    explicit QORSelectMusicViewController(QObject *parent = nullptr);
    ~QORSelectMusicViewController() override;

    // The work that receives the choice; the screen does not keep it alive.
    QORCreateProStorage::Ptr dataStorage() const { return m_dataStorage.lock(); }
    void setDataStorage(const QORCreateProStorage::Ptr &storage) { m_dataStorage = storage; }

    // What it shows and holds.
    quint64 backgroudMusicType() const { return m_backgroudMusicType; }   // 0 library, 1 own music
    quint64 selectedType() const { return m_selectedType; }
    qint64 selectedMusicIndex() const { return m_selectedMusicIndex; }    // -1: none
    QJsonArray dataSource() const { return m_dataSource; }
    QJsonArray customMusicDataSource() const { return m_customMusicDataSource; }
    MusicPlayer *musicPlayer() const { return m_musicPlayer; }
    TableView *tableView() const { return m_tableView; }
    QORSelectMusiceHeaderView *headerView() const { return m_headerView; }
    BarButtonItem *saveItem() const { return m_saveItem; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its piece of music (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void _customWidget();
    void _loadData();
    void _processData(const QJsonValue &reply);
    void _processOwnData(const QJsonValue &reply);
    void _changeOwnMusicTableViewFooterView();
    void _playMusicWithURLString(const QString &url);
    void _stopMusic();
    void _save();
    const QJsonArray &_listOfType(quint64 type) const;

    std::weak_ptr<QORCreateProStorage> m_dataStorage;
    QPointer<TableView> m_tableView;
    QPointer<QORSelectMusiceHeaderView> m_headerView;
    QPointer<BarButtonItem> m_saveItem;
    QPointer<MusicPlayer> m_musicPlayer;
    quint64 m_backgroudMusicType = 0;
    quint64 m_selectedType = 0;
    qint64 m_selectedMusicIndex = -1;
    QJsonArray m_dataSource;
    QJsonArray m_customMusicDataSource;
};
