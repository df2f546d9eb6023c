#include "frame/QORHomeViewController.h"

#include <QPushButton>
#include <QVBoxLayout>

QORHomeViewController::QORHomeViewController(QObject *parent) : ViewController(parent) {}

void QORHomeViewController::viewDidLoad()
{
    QWidget *root = view();
    root->setStyleSheet(QStringLiteral("background-color: rgb(34, 34, 34);"));
    auto *layout = new QVBoxLayout(root);
    layout->addStretch();
    m_experienceButton = new QPushButton(QStringLiteral("随便看看"), root);
    m_experienceButton->setAccessibleName(m_experienceButton->text());
    m_experienceButton->setStyleSheet(QStringLiteral("color: white; padding: 12px;"));
    layout->addWidget(m_experienceButton);
    connect(m_experienceButton, &QPushButton::clicked, this, [this] { experience(); });
}

void QORHomeViewController::experience()
{
    dismissViewController(true);
}
