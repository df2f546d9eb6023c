#pragma once

#include "platform/tableview.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"
#include "works/authoring/QORTextTemplateModel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

class TipBubble;

// The chooser of ready-made description texts: the server's templates, narrowed to one photo category through a
// bubble of nine rows ("全部" and the categories), shown in a dark list. A chosen text goes back to the form with its
// template id and the chooser closes; cancel closes it without a word.
class QORProSelectTextDesController : public ViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate,
                                      public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit QORProSelectTextDesController(QObject *parent = nullptr);
    ~QORProSelectTextDesController() override;

    std::function<void(const QString &text, qint64 templateId)> didSelectedTextContent;

    QList<QORTextTemplateModel> requestDataSoure() const { return m_requestDataSoure; }
    QList<QORTextTemplateModel> dataSource() const { return m_dataSource; }
    TableView *tableView() const { return m_tableView; }
    TableView *categoryTableView();
    QPushButton *selectTypeButton() const { return m_selectTypeButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    TextField *textField() const { return m_textField; }
    QLabel *arrowLabel() const { return m_arrowLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    TipBubble *categoryBubble();
    bool isCategoryBubbleVisible() const;

    // The category rows: "全部", then the names of ids 0 to 7.
    static QStringList categoryRowTitles();
    static constexpr char32_t closedArrowGlyph = 0xE90C;
    static constexpr char32_t openArrowGlyph = 0xE90A;

    // Tables.
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A template row is its template (the id); the category rows are always the same.
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // The search field.
    void textFieldDidBeginEditing(TextField *textField) override;
    bool textFieldShouldReturn(TextField *textField) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void _loadData();
    void _customWidgets();
    void _buttonClicked(QPushButton *sender);
    void _hideBubble();
    void _chooseCategory(int row);

    QList<QORTextTemplateModel> m_requestDataSoure;
    QList<QORTextTemplateModel> m_dataSource;
    QPointer<TableView> m_tableView;
    QPointer<TableView> m_categoryTableView;
    TipBubble *m_bubble = nullptr;
    QPushButton *m_selectTypeButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    TextField *m_textField = nullptr;
    QWidget *m_topSeperateLine = nullptr;
    QLabel *m_arrowLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    bool m_closing = false;
};
