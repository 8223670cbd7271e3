#include "NavigationBar.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace zkw::widgets {

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigationBar"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("navContent"));
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(1);
    column_->addStretch(1);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    setStyleSheet(QStringLiteral(
        "QToolButton[navHeader=\"true\"] { text-align: left; padding: 5px 8px; font-weight: bold;"
        " border: 1px solid #8fa9cc; border-radius: 2px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #cbdcf2); }"
        "QToolButton[navHeader=\"true\"]:checked { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #fdf2d5, stop:1 #f7d88f); border-color: #c9a24a; }"
        "QWidget#navPage { background: #ffffff; }"
        "QToolButton[navButton=\"true\"] { border: none; padding: 4px; }"
        "QToolButton[navButton=\"true\"]:hover { background: #e5eefa; border-radius: 3px; }"));
}

QToolButton* NavigationBar::addHeader(const QString& name, const QString& caption)
{
    if (headers_.contains(name))
        return headers_[name].title;
    Header h;
    h.title = new QToolButton(this);
    h.title->setObjectName(name);
    h.title->setProperty("navHeader", true);
    h.title->setText(caption);
    h.title->setCheckable(true);
    h.title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    h.title->setArrowType(Qt::RightArrow);
    h.title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    h.page = new QWidget(this);
    h.page->setObjectName(QStringLiteral("navPage"));
    h.page->setAttribute(Qt::WA_StyledBackground);
    h.buttons = new QVBoxLayout(h.page);
    h.buttons->setContentsMargins(4, 6, 4, 6);
    h.buttons->setSpacing(4);
    h.page->hide();
    const int at = column_->count() - 1; // before the stretch
    column_->insertWidget(at, h.title);
    column_->insertWidget(at + 1, h.page);
    connect(h.title, &QToolButton::toggled, this, [this, name](bool open) {
        Header& header = headers_[name];
        header.page->setVisible(open && !header.title->isHidden());
        header.title->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        emit headerChanged(name, open);
    });
    headers_.insert(name, h);
    order_ << name;
    return h.title;
}

QToolButton* NavigationBar::addButton(const QString& header, const QString& name, const QString& caption,
                                      const QString& iconFile)
{
    auto it = headers_.find(header);
    if (it == headers_.end() || buttons_.contains(name))
        return buttons_.value(name);
    auto* b = new QToolButton(it->page);
    b->setObjectName(name);
    b->setProperty("navButton", true);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QPixmap icon(QDir(iconFolder_).filePath(iconFile));
    if (!iconFile.isEmpty() && !icon.isNull()) {
        b->setIcon(QIcon(icon));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    it->buttons->addWidget(b);
    it->buttonNames << name;
    buttons_.insert(name, b);
    connect(b, &QToolButton::clicked, this, [this, name] { emit buttonClicked(name); });
    return b;
}

QToolButton* NavigationBar::header(const QString& name) const { return headers_.value(name).title; }

QToolButton* NavigationBar::button(const QString& name) const { return buttons_.value(name); }

QStringList NavigationBar::buttonNames(const QString& header) const { return headers_.value(header).buttonNames; }

void NavigationBar::setHeaderOpen(const QString& name, bool open)
{
    if (QToolButton* t = header(name))
        t->setChecked(open);
}

bool NavigationBar::isHeaderOpen(const QString& name) const
{
    const QToolButton* t = header(name);
    return t && t->isChecked();
}

void NavigationBar::setHeaderVisible(const QString& name, bool visible)
{
    auto it = headers_.find(name);
    if (it == headers_.end())
        return;
    it->title->setVisible(visible);
    it->page->setVisible(visible && it->title->isChecked());
}

void NavigationBar::setButtonVisible(const QString& name, bool visible)
{
    if (QToolButton* b = button(name))
        b->setVisible(visible);
}

} // namespace zkw::widgets
