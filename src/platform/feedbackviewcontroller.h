#pragma once

#include "platform/feedback.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"

#include "platform/textfield.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>

class AudioRecorder;

// The feedback client's screen: the messages sent so far, a field with "发送" for typed messages, and a button held
// down while speaking for spoken ones (16 kHz mono, sent as Opus). Without a microphone the button is off and a
// short note says why.
class FeedbackViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit FeedbackViewController(QObject *parent = nullptr);
    ~FeedbackViewController() override;

    // A spoken message must last this long to be sent, and stops by itself at the longest.
    static constexpr qint64 shortestVoiceMs = 1000;
    static constexpr qint64 longestVoiceMs = 60000;

    QList<FeedbackMessage> messages() const { return m_messages; }
    TableView *tableView() const { return m_table; }
    TextField *textField() const { return m_field; }
    QPushButton *sendButton() const { return m_sendButton; }
    QPushButton *recordButton() const { return m_recordButton; }
    QLabel *noInputLabel() const { return m_noInputLabel; }
    bool isRecording() const;

    // The row's text for a message as the list shows it.
    static QString displayText(const FeedbackMessage &message);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _loadMessages();
    void _sendText();
    void _startRecording();
    void _finishRecording();
    void _append(const FeedbackMessage &message);
    void _showFailure(const FeedbackClient::Failure &failure);
    void _layout();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QList<FeedbackMessage> m_messages;
    QPointer<TableView> m_table;
    QPointer<QWidget> m_panel;
    QPointer<TextField> m_field;
    QPointer<QPushButton> m_sendButton;
    QPointer<QPushButton> m_recordButton;
    QPointer<QLabel> m_noInputLabel;
    QPointer<QLabel> m_emptyLabel;
    AudioRecorder *m_recorder = nullptr;
    bool m_sendingText = false;
    int m_longestTimer = 0;
};
